#include "optimal/direct_prober.h"

#include <algorithm>
#include <cmath>

#include "encoding/direct_encoding.h"
#include "encoding/direct_layout.h"
#include "foundation/phase_statistics.h"
#include "multirobot/plan_check.h"
#include "sat/linked_sat_solver.h"
#include "sat/solver_disposal.h"
#include "sat/working_files.h"

namespace sMovra
{

namespace
{

// A corridor narrower than the widest is a gamble on a plan close to the
// shortest paths, whose "no" can be as hard to show as the full formula's
// and proves nothing: it gets as many CPU seconds as its formula took to
// build, and at least this many.
const double NARROW_CPU_SECONDS = 1.0;

// Memory per visible variable of a direct formula with the linked solver:
// 4.8 GB for the 2.4 million of random-32-32-10 with 200 robots at 54 layers.
const sUInt_64 BYTES_PER_VISIBLE = 2048;

// The answer counted in the current phase as the compressor counts its attempts.
void sCount_Call(sSATSolver::Answer answer)
{
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    ++phase->m_total_SAT_Calls;
    if (answer == sSATSolver::SATISFIABLE)
    {
        ++phase->m_satisfiable_SAT_Calls;
    }
    else if (answer == sSATSolver::UNSATISFIABLE)
    {
        ++phase->m_unsatisfiable_SAT_Calls;
    }
    else if (answer == sSATSolver::UNDECIDED)
    {
        ++phase->m_indeterminate_SAT_Calls;
    }
}

// Whether the solver finished a call, which counts as a solver call.
bool sHas_Run(const sSATSolver& solver, sSATSolver::Answer answer)
{
    return answer == sSATSolver::SATISFIABLE || answer == sSATSolver::UNSATISFIABLE ||
           answer == sSATSolver::UNDECIDED || (answer == sSATSolver::FAILED && solver.find_Unreadable() != nullptr);
}

// The plan of a model, checked against the instance; false when the model
// holds no plan of it (the solver's answer does not fit its formula).
bool sDecode_Plan(const sMultirobotInstance& instance, const sDirectLayout& layout, const std::vector<sInt_32>& model,
                  sMultirobotSolution& solution)
{
    std::vector<bool> values(model.size() + 1, false);
    for (sInt_32 literal : model)
    {
        if (literal > 0)
        {
            values[size_t(literal)] = true;
        }
    }
    sMultirobotSolution decoded;
    if (!layout.decode_Solution(values, decoded) ||
        !sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement, instance.m_goal_arrangement, decoded)
             .empty())
    {
        return false;
    }
    solution = decoded;
    return true;
}

// x(r, v, t) for the vertex v of every robot r at every layer t of the
// layout in the hint (beyond its end, where the hint left it), where the
// formula has that variable.
std::vector<sInt_32> sHint_Literals(const sMultirobotInstance& instance, const sDirectLayout& layout,
                                    const sMultirobotSolution& hint)
{
    std::vector<sInt_32> positions(size_t(layout.get_RobotCount()) + 1, 0);
    for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
    {
        positions[robot_id] = instance.m_initial_arrangement.get_RobotLocation(robot_id);
    }
    std::vector<sInt_32> literals;
    for (sInt_32 layer = 0; layer < layout.get_LayerCount(); ++layer)
    {
        if (layer > 0 && layer <= hint.get_StepCount())
        {
            for (const sMultirobotSolution::Move& move : hint.m_Steps[layer - 1].m_Moves)
            {
                positions[move.m_robot_id] = move.m_dest_vrtx_id;
            }
        }
        for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
        {
            const sInt_32 variable = layout.find_Variable(robot_id, positions[robot_id], layer);
            if (variable > 0)
            {
                literals.push_back(variable);
            }
        }
    }
    return literals;
}

} // namespace

sDirectProber::sDirectProber(const sSATBackendChoice& solver, const sSATLimits& limits, bool stop_at_unreadable)
    : m_solver(solver), m_limits(limits), m_stop_At_Unreadable(stop_at_unreadable)
{
}

sUInt_64 sDirectProber::estimate_FormulaBytes(const sMultirobotInstance& instance, sInt_32 makespan,
                                              sInt_32 corridor)
{
    // Beside the variables, the layout's table of occupants by layer and vertex.
    const sUInt_64 table = sUInt_64(makespan + 1) * sUInt_64(instance.m_environment.get_VertexCount() + 1) * 4;
    return sUInt_64(sDirectLayout::count_VisibleVariables(instance, makespan + 1, corridor)) * BYTES_PER_VISIBLE +
           table;
}

sUInt_64 sDirectProber::estimate_Bytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor) const
{
    return estimate_FormulaBytes(instance, makespan, corridor);
}

void sDirectProber::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop_Reason = sStopReason::NONE;
    m_has_Unreadable = false;
}

bool sDirectProber::is_Stopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop_Reason != sStopReason::NONE || (m_stop_At_Unreadable && m_has_Unreadable);
}

sStopReason sDirectProber::get_StopReason() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop_Reason;
}

bool sDirectProber::get_Unreadable(sUnreadableResult& result) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_has_Unreadable)
    {
        result = m_unreadable;
    }
    return m_has_Unreadable;
}

void sDirectProber::note_Stop(sStopReason reason)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop_Reason == sStopReason::NONE)
    {
        m_stop_Reason = reason;
    }
}

void sDirectProber::note_Unreadable(const sUnreadableResult& result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_has_Unreadable)
    {
        m_unreadable = result;
        m_has_Unreadable = true;
    }
}

sProbeOutcome sDirectProber::probe(const sMultirobotInstance& instance, const sProbeRequest& request)
{
    std::vector<sInt_32> formulas = request.m_corridors;
    if (request.m_full)
    {
        formulas.push_back(sDirectLayout::NO_CORRIDOR);
    }
    sProbeOutcome outcome;
    bool ran_out = false;
    for (size_t k = 0; k < formulas.size(); ++k)
    {
        const sUInt_64 bytes = estimate_Bytes(instance, request.m_makespan, formulas[k]);
        if (request.m_reserve && !request.m_reserve(bytes))
        {
            const bool cancelled = request.m_cancel != nullptr && request.m_cancel->load();
            const bool first = k == 0 && !request.m_corridors_Asked;
            outcome.m_verdict = cancelled ? sVerdict::STOPPED : first ? sVerdict::OUTGROWN : sVerdict::TOO_LARGE;
            return outcome;
        }
        const bool narrow = k + 1 < request.m_corridors.size();
        outcome = decide(instance, request.m_makespan, formulas[k], narrow, request);
        ran_out = ran_out || outcome.m_verdict == sVerdict::UNDECIDED;
        outcome.m_ran_Out = ran_out;
        if (request.m_release)
        {
            request.m_release(bytes);
        }
        if (outcome.m_status < 0 || outcome.m_verdict == sVerdict::SATISFIABLE ||
            outcome.m_verdict == sVerdict::STOPPED)
        {
            return outcome;
        }
    }
    // After a corridor's unsatisfiable answer only the full formula proves anything.
    if (!request.m_full && outcome.m_verdict == sVerdict::UNSATISFIABLE)
    {
        outcome.m_verdict = sVerdict::UNDECIDED;
    }
    return outcome;
}

sProbeOutcome sDirectProber::decide(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor,
                                    bool narrow, const sProbeRequest& request)
{
    sProbeOutcome outcome;
    const sStopReason stop = sCheck_Stop(m_limits.m_deadline);
    if (stop != sStopReason::NONE)
    {
        note_Stop(stop);
    }
    if (is_Stopped() || (request.m_cancel != nullptr && request.m_cancel->load()))
    {
        outcome.m_verdict = sVerdict::STOPPED;
        return outcome;
    }
    sSATLimits limits = m_limits;
    limits.m_cancel = request.m_cancel;
    std::unique_ptr<sSATSolver> solver =
        m_solver.make(sDIRECT_CNF_PREFIX, sDIRECT_RESULT_PREFIX, makespan + 1, request.m_thread_id);
    solver->watch_Intake(limits);
    sMultirobotEncodingContext_CNFsat context(makespan + 1);
    const double build_start = sGet_WC_Seconds();
    // A model is read as walks only, so the narrow corridors and the full
    // formula leave the robots' at-most-one out: a third less memory where
    // most plans are found (random-32-32-10 with 200 robots: 668 MB, before
    // 911 MB), and proofs as fast or faster (its corridor of 2 steps at the
    // lower bound with 300 robots: unsatisfiable in 1.5 s, one-hot undecided
    // after 200 s). The widest corridor, where plans are found that the narrow
    // ones miss, keeps the one-hot form: without it the one of room-32-32-4
    // with 100 robots took 12-15 s instead of 3 s.
    const bool widest = !narrow && corridor != sDirectLayout::NO_CORRIDOR;
    sEmit_DirectCNFsat(instance, context, corridor, *solver, nullptr,
                       widest ? sDirectPositions::EXACTLY_ONE : sDirectPositions::AT_LEAST_ONE);
    const sInt_32 narrow_seconds = sInt_32(std::ceil(std::max(NARROW_CPU_SECONDS, sGet_WC_Seconds() - build_start)));
    const sInt_32 variable_count = context.m_variable_Store.get_Last_CNFVariable() - 1;
    solver->reserve_Variables(variable_count);
    sLinkedSATSolver* linked = dynamic_cast<sLinkedSATSolver*>(solver.get());
    if (request.m_hint != nullptr && linked != nullptr && context.m_direct_Layout != nullptr)
    {
        linked->prefer_Phases(sHint_Literals(instance, *context.m_direct_Layout, *request.m_hint));
    }
    limits.m_cpu_Seconds = limits.calc_EffectiveCPULimit();
    const sInt_32 cap = narrow ? narrow_seconds : widest && !request.m_full ? request.m_widest_Seconds : -1;
    if (cap >= 0)
    {
        limits.m_cpu_Seconds = limits.m_cpu_Seconds < 0 ? cap : std::min(limits.m_cpu_Seconds, cap);
    }
    const sSATSolver::Answer answer = solver->solve(limits);
    if (sHas_Run(*solver, answer))
    {
        sCount_Call(answer);
    }
    switch (answer)
    {
    case sSATSolver::SATISFIABLE:
        outcome.m_verdict = sVerdict::SATISFIABLE;
        if (context.m_direct_Layout == nullptr ||
            !sDecode_Plan(instance, *context.m_direct_Layout, solver->get_Model(variable_count), outcome.m_solution))
        {
            outcome.m_status = sCOMPRESSOR_DECODING_ERROR;
        }
        break;
    case sSATSolver::UNSATISFIABLE:
        outcome.m_verdict = sVerdict::UNSATISFIABLE;
        break;
    case sSATSolver::UNDECIDED:
        outcome.m_verdict = sVerdict::UNDECIDED;
        break;
    case sSATSolver::STOPPED:
        note_Stop(solver->get_StopReason());
        outcome.m_verdict = sVerdict::STOPPED;
        break;
    case sSATSolver::CANCELLED:
        outcome.m_verdict = sVerdict::STOPPED;
        break;
    case sSATSolver::FAILED:
        if (solver->find_Unreadable() != nullptr)
        {
            note_Unreadable(*solver->find_Unreadable());
        }
        // An unrecognised word tells nothing about this makespan; the next may still be worth a try.
        outcome.m_status = solver->get_Status();
        outcome.m_verdict = sVerdict::UNDECIDED;
        break;
    }
    // A stopped search ends here: its caller need not wait while the formula
    // is freed. (A program's solver removes its working files: that is done now.)
    if ((answer == sSATSolver::STOPPED || answer == sSATSolver::CANCELLED) && is_Stopped() && m_solver.m_linked)
    {
        sFree_Apart(std::move(solver));
    }
    return outcome;
}

} // namespace sMovra
