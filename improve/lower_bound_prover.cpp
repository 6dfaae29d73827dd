/*
 * Raises a lower bound on the makespan one step at a time by asking whether a formula with m_bound
 * + 1 layers has a model. advance loops over build_Formula, solve and take_Answer until the bound
 * rises, a plan turns up, the slice ends or nothing is left. m_stage says which formula comes
 * next, and m_formula stays set between calls while its question is open. take_Answer drops the
 * formula once it is decided, because the next question needs another stage, bound or subset.
 */
#include "improve/lower_bound_prover.h"

#include "optimal/direct_prober.h"
#include "encoding/direct_layout.h"
#include "foundation/usable_memory.h"

#include <algorithm>
#include <new>

namespace sMovra
{

sLowerBoundProver::sLowerBoundProver(const sMultirobotInstance& instance, const std::vector<sInt_32>& distances,
                                     const sLowerBoundOptions& options)
    : m_instance(instance), m_options(options)
{
    for (sInt_32 robot = 0; robot < sInt_32(distances.size()); ++robot)
    {
        m_by_Distance.push_back(robot);
        m_bound = std::max(m_bound, distances[robot]);
    }
    // The stable order keeps equal distances in robot order, and each subset is a prefix of the
    // next larger one.
    std::stable_sort(m_by_Distance.begin(), m_by_Distance.end(),
                     [&](sInt_32 a, sInt_32 b) { return distances[a] > distances[b]; });
    if (m_options.m_memory_Budget == 0)
    {
        m_options.m_memory_Budget = sGet_UsableMemory() / 4;
    }
    if (m_options.m_corridor < 0)
    {
        m_stage = WHOLE_FULL;
    }
    m_subset.m_environment = instance.m_environment;
}

sLowerBoundProver::Progress sLowerBoundProver::advance(sInt_32 makespan, const sDeadline& slice,
                                                       const sDeadline& overall)
{
    while (m_stage != DONE && m_bound < makespan)
    {
        if (slice.has_Passed() || sIs_Interrupted())
        {
            return STOPPED;
        }
        // A failed build has already changed m_stage: the next round either lays out a subset or
        // finds DONE and leaves the loop.
        if (!m_formula && !build_Formula(overall))
        {
            continue;
        }
        sSATLimits limits;
        limits.m_deadline = slice;
        const Progress progress = take_Answer(m_formula->solve({}, limits));
        // STOPPED covers both an undecided call, whose formula is kept, and a decided one that
        // only moved the search on. The loop goes round in both cases, and the check at its top
        // decides whether to return.
        if (progress != STOPPED)
        {
            return progress;
        }
    }
    return EXHAUSTED;
}

bool sLowerBoundProver::build_Formula(const sDeadline& overall)
{
    const bool whole = m_stage != SUBSET;
    const sInt_32 corridor = m_stage == WHOLE_CORRIDOR ? m_options.m_corridor : sInt_32(sDirectLayout::NO_CORRIDOR);
    if (!whole)
    {
        choose_Subset();
    }
    const sMultirobotInstance& instance = whole ? m_instance : m_subset;
    if (sDirectProber::estimate_FormulaBytes(instance, m_bound, corridor) > m_options.m_memory_Budget)
    {
        // The whole instance outgrew the budget: subsets from now on; a
        // subset that outgrew it ends the search.
        m_stage = whole ? SUBSET : DONE;
        return false;
    }
    sSATLimits intake;
    intake.m_deadline = overall;
    try
    {
        m_formula.reset(new sDirectFormula(instance, m_bound + 1, corridor, nullptr, intake));
    }
    catch (const std::bad_alloc&)
    {
        m_stage = whole ? SUBSET : DONE;
        return false;
    }
    if (!m_formula->is_Complete())
    {
        m_formula.reset();
        m_stage = DONE;
        return false;
    }
    return true;
}

void sLowerBoundProver::choose_Subset()
{
    const sInt_32 size = sInt_32(std::min(m_subset_Size, m_by_Distance.size()));
    const sInt_32 vertex_count = m_instance.m_environment.get_VertexCount();
    m_subset.m_initial_arrangement = sRobotArrangement(vertex_count, size);
    m_subset.m_goal_arrangement = sRobotArrangement(vertex_count, size);
    for (sInt_32 k = 0; k < size; ++k)
    {
        // Robots are renumbered 1 ... size here, so a model of the subset does not speak of the
        // instance's robot ids; take_Answer reads no walks in this stage.
        const sInt_32 robot_id = m_by_Distance[k] + 1;
        m_subset.m_initial_arrangement.place_Robot(k + 1, m_instance.m_initial_arrangement.get_RobotLocation(robot_id));
        m_subset.m_goal_arrangement.place_Robot(k + 1, m_instance.m_goal_arrangement.get_RobotLocation(robot_id));
    }
}

sLowerBoundProver::Progress sLowerBoundProver::take_Answer(sSATSolver::Answer answer)
{
    if (answer == sSATSolver::STOPPED || answer == sSATSolver::UNDECIDED || answer == sSATSolver::CANCELLED)
    {
        return STOPPED;
    }
    const bool satisfiable = answer == sSATSolver::SATISFIABLE;
    std::vector<std::vector<sInt_32>> walks;
    if (satisfiable && m_stage != SUBSET)
    {
        // The model has to be read before the reset below destroys the solver.
        walks = m_formula->get_Walks();
    }
    m_formula.reset();
    switch (m_stage)
    {
    case WHOLE_CORRIDOR:
    case WHOLE_FULL:
        if (satisfiable)
        {
            m_plan = sMultirobotSolution();
            for (size_t robot = 0; robot < walks.size(); ++robot)
            {
                for (size_t layer = 1; layer < walks[robot].size(); ++layer)
                {
                    if (walks[robot][layer] != walks[robot][layer - 1])
                    {
                        m_plan.add_Move(sInt_32(layer) - 1, sMultirobotSolution::Move(sInt_32(robot) + 1,
                                                                                    walks[robot][layer - 1],
                                                                                    walks[robot][layer]));
                    }
                }
            }
            m_stage = DONE;
            return PLAN;
        }
        if (m_stage == WHOLE_CORRIDOR)
        {
            // Without a model the corridor formula rules out only plans that stay within the
            // corridor, so the bound may not rise yet; the full formula at the same bound decides.
            m_stage = WHOLE_FULL;
            return STOPPED;
        }
        ++m_bound;
        m_stage = m_options.m_corridor >= 0 ? WHOLE_CORRIDOR : WHOLE_FULL;
        return RAISED;
    case SUBSET:
        if (!satisfiable)
        {
            ++m_bound;
            return RAISED;
        }
        // A satisfiable subset leaves the bound where it is, so a larger one is asked at the same
        // bound. Once the subset held every robot there is no larger one.
        if (m_subset_Size >= m_by_Distance.size())
        {
            m_stage = DONE;
        }
        m_subset_Size *= 2;
        return STOPPED;
    case DONE:
        break;
    }
    return EXHAUSTED;
}

} // namespace sMovra
