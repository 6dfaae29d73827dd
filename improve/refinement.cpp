#include "improve/refinement.h"

#include "improve/cut_bound.h"

#include "improve/span_replanner.h"

#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "multirobot/vacancy_check.h"
#include "search/plan_improver.h"
#include "search/prioritized_planner.h"
#include "search/solver_lacam.h"

#include <algorithm>
#include <thread>

namespace sMovra
{

namespace
{

// The planner's own refinement gets this share of the time after its first
// plan, and prioritized planning this share of what is left then, for at
// most so many seconds. On the dense instances both paid (without the first,
// 10 s ended worse; a larger second share did not pay); where prioritized
// planning finds nothing, its time is lost to the improvers, hence the cap.
const double PLANNER_SHARE = 0.3;
const double PRIORITIZED_SHARE = 0.2;
const double PRIORITIZED_SECONDS = 2.0;
// Span replanning (sSpanReplanner) gets this share of the time left after the
// planner, and this weight in each round alone. On the dense instances at
// 10 s (geometric mean of makespan / LB over 30 runs, 1.98 without it) a
// share of 0.3 without rounds gave 1.87, 0.5 with a weight of 0.5 1.84,
// 0.8 with 1.0 1.84; planning the whole plan under 16 seeds first and
// refining the best of them gave 1.84 too.
const double SPAN_SHARE = 0.5;
const double SPAN_WEIGHT = 0.5;
// Both scale with the best plan's gap to the bound, fully from twice the
// bound: room-32-32-4 N=100, whose plans lie within 1.15 times the bound
// after the planner, reached its optimum within 30 s in 2 of 10 runs with the
// full share (the prover's whole-instance formulas lost the time), and with
// the planner's start order in 3 of 10 when scaled fully from 1.5 times the
// bound, 6 of 10 from twice (4 of 10 without span replanning); the dense
// instances did not change (geometric mean 1.698 at 10 s either way).
const double SPAN_FULL_GAP = 1.0;
// Shares of a round alone: neighbourhoods 1, the improver and the prover
// these; the prover most while the whole instance's formulas fit, for those
// also give optimal plans (with this share and the prover's weight of the
// whole instance, room-32-32-4 N=100 reached its optimum within 30 s in 7 of
// 10 runs, against 3 of 10 with half of each; the larger instances, whose
// formulas do not fit, are not affected). Since the improver reschedules
// the plan after its better groups it pays more: 1.5 in place of 0.3 gave
// 1.537 against 1.571-1.580 on the dense instances at 10 s (3.0: 1.527).
const double IMPROVER_WEIGHT = 1.5;
const double PROVER_WEIGHT = 0.5;
const double WHOLE_PROVER_WEIGHT = 3.0;

// Seconds of one round: a tenth of what is left, within bounds.
double sRound_Seconds(const sDeadline& deadline)
{
    // With 50 seconds left a round takes 3, with 12 left 1.2 and with 2 left 0.3, so rounds
    // shorten as the deadline nears.
    return deadline.is_Set() ? std::min(3.0, std::max(0.3, deadline.seconds_Left() / 10.0)) : 3.0;
}

void sReport_Refinement(const sScheduleCost& cost)
{
    sReport_BetterPlan("refine", cost.m_makespan, cost.m_sum_of_Costs);
}

} // namespace

bool sMultirobotSolver_Refining::solve_Instance(sMultirobotSolution& solution)
{
    begin_Search();
    sMultirobotSolver_LaCAM planner;
    sLaCAMOptions planner_Options;
    planner_Options.m_seed = m_options.m_seed;
    planner_Options.m_refine = true;
    planner_Options.m_refine_Share = PLANNER_SHARE;
    planner.setup_Solver(planner_Options);
    planner.setup_Instance(m_instance);
    planner.set_Limits(m_limits);
    sMultirobotSolution first;
    const bool found = planner.solve_Instance(first);
    m_expansion_Count = planner.m_expansion_Count;
    if (!found)
    {
        m_outcome = planner.get_Outcome();
        return false;
    }
    prepare_Tables();
    m_paths = sPlanPaths(m_tables.m_starts, first);
    m_bound = std::max(m_tables.calc_LargestDistance(), m_bounds.m_known_Bound);
    sSpanReplanner spans(m_instance, span_Options(0));
    replan_Spans(spans, m_limits.m_deadline);
    seed_Prioritized(m_limits.m_deadline);
    m_prover_Done = false;
    if (m_options.m_thread_Count > 1)
    {
        improve_Together(m_limits.m_deadline);
    }
    else
    {
        improve_Alone(spans, m_limits.m_deadline);
    }
    solution = m_paths.make_Plan();
    m_outcome = sSearchOutcome::SOLVED;
    return true;
}

void sMultirobotSolver_Refining::prepare_Tables()
{
    // The goal rows are made here, before threads read them.
    m_tables.setup_Tables(m_instance);
    m_distances.clear();
    for (size_t robot = 0; robot < m_tables.m_starts.size(); ++robot)
    {
        m_distances.push_back(m_tables.get_Distance(robot));
    }
    m_distance_Sum = m_tables.calc_DistanceSum();
    m_bounds = m_options.m_bounds;
    m_bounds.m_known_Bound = std::max(m_bounds.m_known_Bound,
                                      sCalc_CutBound(m_tables.m_neighbors, m_tables.m_starts, m_tables.m_goals));
}

void sMultirobotSolver_Refining::improve_Alone(sSpanReplanner& spans, const sDeadline& deadline)
{
    sNeighbourhoodImprover neighbourhoods(m_instance, m_tables.m_neighbors, m_tables.m_goal_Rows,
                                          neighbourhood_Options(m_options.m_seed));
    sLowerBoundProver prover(m_instance, m_distances, m_bounds);
    sInt_32 failures = 0;
    double prover_Idle = 0.0;
    while (!sMust_Stop(deadline))
    {
        const double round = sRound_Seconds(deadline);
        const sDeadline slice = sDeadline::after(round).earliest(deadline);
        bool paid = false;
        sNeighbourhoodChange change;
        while (!sMust_Stop(slice) && (deadline.is_Set() || failures < m_options.m_neighbourhood_Patience))
        {
            const bool found = neighbourhoods.find_Change(m_paths, slice, change) && merge_Change(change);
            failures = found ? 0 : failures + 1;
            paid = paid || found;
        }
        paid = run_PlanImprover(deadline.is_Set() ? sDeadline::after(round * IMPROVER_WEIGHT).earliest(deadline)
                                                  : sDeadline()) ||
               paid;
        sPlanPaths paths = copy_Plan();
        const sDeadline span_Slice =
            deadline.is_Set() ? sDeadline::after(round * SPAN_WEIGHT * span_Room()).earliest(deadline) : sDeadline();
        paid = (spans.improve_Plan(paths, span_Slice) && offer_Plan(paths.make_Plan())) || paid;
        if (!m_prover_Done && !is_Settled())
        {
            const double seconds = round * (prover.works_Whole() ? WHOLE_PROVER_WEIGHT : PROVER_WEIGHT);
            const sInt_32 bound = m_bound;
            const double began = sGet_WC_Seconds();
            take_Progress(prover, prover.advance(m_paths.get_Cost().m_makespan,
                                                 sDeadline::after(seconds).earliest(deadline), deadline));
            prover_Idle = m_bound > bound ? 0.0 : prover_Idle + (sGet_WC_Seconds() - began);
            m_prover_Done = m_prover_Done || (!deadline.is_Set() && prover_Idle >= m_options.m_prover_Patience);
        }
        if (!deadline.is_Set() && !paid && failures >= m_options.m_neighbourhood_Patience && (m_prover_Done || is_Settled()))
        {
            return;
        }
    }
}

void sMultirobotSolver_Refining::improve_Together(const sDeadline& deadline)
{
    std::vector<std::thread> threads;
    threads.emplace_back([this, &deadline]() { prove_Bounds(deadline); });
    // With 4 threads this starts workers 1 and 2; the prover's thread and the calling thread, as
    // worker 0, make up the rest. With 2 threads it starts none.
    for (sInt_32 worker = 1; worker + 1 < m_options.m_thread_Count; ++worker)
    {
        threads.emplace_back([this, worker, &deadline]() { search_Neighbourhoods(worker, deadline); });
    }
    search_Neighbourhoods(0, deadline);
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

void sMultirobotSolver_Refining::search_Neighbourhoods(sInt_32 worker, const sDeadline& deadline)
{
    sNeighbourhoodImprover neighbourhoods(m_instance, m_tables.m_neighbors, m_tables.m_goal_Rows,
                                          neighbourhood_Options(m_options.m_seed + 0x9E3779B97F4A7C15ULL * sUInt_64(worker)));
    sInt_32 failures = 0;
    while (!sMust_Stop(deadline) && (deadline.is_Set() || failures < m_options.m_neighbourhood_Patience))
    {
        sNeighbourhoodChange change;
        const sDeadline slice = sDeadline::after(sRound_Seconds(deadline)).earliest(deadline);
        const bool found = neighbourhoods.find_Change(copy_Plan(), slice, change) && merge_Change(change);
        failures = found ? 0 : failures + 1;
        // Worker 0 polishes the sum of costs with the improver now and then.
        if (worker == 0 && failures > 0 && failures % 8 == 0 &&
            run_PlanImprover(deadline.is_Set()
                                 ? sDeadline::after(sRound_Seconds(deadline) * IMPROVER_WEIGHT).earliest(deadline)
                                 : sDeadline()))
        {
            failures = 0;
        }
    }
}

void sMultirobotSolver_Refining::prove_Bounds(const sDeadline& deadline)
{
    sLowerBoundProver prover(m_instance, m_distances, m_bounds);
    const sDeadline patience =
        deadline.is_Set() ? deadline : sDeadline::after(m_options.m_prover_Patience);
    sDeadline stop = patience;
    while (!sMust_Stop(stop) && !is_Settled())
    {
        const sInt_32 makespan = copy_Plan().get_Cost().m_makespan;
        const sDeadline slice = sDeadline::after(sRound_Seconds(deadline)).earliest(stop);
        const sLowerBoundProver::Progress progress = prover.advance(makespan, slice, stop);
        if (!take_Progress(prover, progress))
        {
            break;
        }
        if (progress == sLowerBoundProver::RAISED && !deadline.is_Set())
        {
            stop = sDeadline::after(m_options.m_prover_Patience);
        }
    }
    m_prover_Done = true;
}

bool sMultirobotSolver_Refining::take_Progress(sLowerBoundProver& prover, sLowerBoundProver::Progress progress)
{
    switch (progress)
    {
    case sLowerBoundProver::PLAN:
        // This must come before the lock below: offer_Plan locks m_mutex itself, and a std::mutex
        // may not be locked twice by one thread. The case then falls through to record the bound,
        // but returns false, as a plan at the bound ends the proving.
        offer_Plan(prover.get_Plan());
        [[fallthrough]];
    case sLowerBoundProver::RAISED:
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bound = std::max(m_bound, prover.get_Bound());
        sReport_Refinement(m_paths.get_Cost());
        return progress == sLowerBoundProver::RAISED;
    }
    case sLowerBoundProver::STOPPED:
        return true;
    case sLowerBoundProver::EXHAUSTED:
        break;
    }
    m_prover_Done = true;
    return false;
}

void sMultirobotSolver_Refining::replan_Spans(sSpanReplanner& spans, const sDeadline& deadline)
{
    const double seconds = SPAN_SHARE * span_Room() * deadline.seconds_Left();
    if (!deadline.is_Set() || seconds <= 0.0)
    {
        return;
    }
    const sDeadline stage = sDeadline::after(seconds).earliest(deadline);
    std::vector<std::thread> threads;
    for (sInt_32 worker = 1; worker < m_options.m_thread_Count; ++worker)
    {
        threads.emplace_back(
            [this, worker, &stage]()
            {
                sSpanReplanner own(m_instance, span_Options(worker));
                replan_SpansWith(own, stage);
            });
    }
    replan_SpansWith(spans, stage);
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

void sMultirobotSolver_Refining::replan_SpansWith(sSpanReplanner& spans, const sDeadline& deadline)
{
    while (!sMust_Stop(deadline))
    {
        sPlanPaths paths = copy_Plan();
        if (paths.get_Cost().m_makespan == 0 || is_Settled())
        {
            break;
        }
        if (spans.try_Span(paths, deadline))
        {
            offer_Plan(paths.make_Plan());
        }
    }
}

double sMultirobotSolver_Refining::span_Room()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const sScheduleCost cost = m_paths.get_Cost();
    const double gap = m_options.m_objective == sCostObjective::SUM_OF_COSTS
                           ? double(cost.m_sum_of_Costs) / double(std::max<sInt_64>(1, m_distance_Sum))
                           : double(cost.m_makespan) / double(std::max(1, m_bound));
    return std::min(1.0, std::max(0.0, (gap - 1.0) / SPAN_FULL_GAP));
}

sSpanOptions sMultirobotSolver_Refining::span_Options(sInt_32 worker) const
{
    sSpanOptions options;
    options.m_seed = m_options.m_seed + 0x9E3779B97F4A7C15ULL * sUInt_64(worker + 1);
    options.m_objective = m_options.m_objective;
    return options;
}

void sMultirobotSolver_Refining::seed_Prioritized(const sDeadline& deadline)
{
    sPrioritizedOptions options;
    options.m_seed = m_options.m_seed;
    sPrioritizedPlanner planner;
    planner.setup_Planner(m_tables.m_neighbors, m_tables.m_starts, m_tables.m_goals, m_tables.m_goal_Rows, options);
    sMultirobotSolution plan;
    sScheduleCost cost = m_paths.get_Cost();
    // Without a deadline (seconds_Left is huge then) the cap alone.
    const double seconds = std::min(PRIORITIZED_SECONDS, PRIORITIZED_SHARE * deadline.seconds_Left());
    const sDeadline slice = sDeadline::after(seconds).earliest(deadline);
    if (planner.plan_Robots(slice, plan, cost))
    {
        offer_Plan(plan);
    }
}

bool sMultirobotSolver_Refining::run_PlanImprover(const sDeadline& deadline)
{
    sPlanPaths paths = copy_Plan();
    sMultirobotSolution plan = paths.make_Plan();
    const sScheduleCost cost = paths.get_Cost();
    sPlanImproverOptions options;
    options.m_seed = m_options.m_seed;
    sPlanImprover improver;
    improver.setup_Improver(m_tables.m_neighbors, m_tables.m_goals, m_tables.m_goal_Rows, options);
    const sScheduleCost better = improver.improve_Plan(m_tables.m_starts, plan, cost, deadline, [](const sScheduleCost&) {});
    return sIs_Better(better, cost, m_options.m_objective) && offer_Plan(plan);
}

bool sMultirobotSolver_Refining::merge_Change(const sNeighbourhoodChange& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    sPlanPaths merged = m_paths;
    for (size_t k = 0; k < change.m_robots.size(); ++k)
    {
        const std::vector<sInt_32>& walk = change.m_walks[k];
        const sInt_32 robot = change.m_robots[k];
        const sInt_32 last = change.m_first_Step + sInt_32(walk.size()) - 1;
        // Found on an older copy: its robots must still stand where it starts and ends.
        if (merged.get_Position(robot, change.m_first_Step) != walk.front() ||
            merged.get_Position(robot, last) != walk.back())
        {
            return false;
        }
        merged.replace_Window(robot, change.m_first_Step, walk);
    }
    const sScheduleCost cost = merged.get_Cost();
    if (!sIs_Better(cost, m_paths.get_Cost(), m_options.m_objective) ||
        !sFind_FollowingMove(m_instance.m_initial_arrangement, merged.make_Plan()).empty())
    {
        return false;
    }
    m_paths = merged;
    sReport_Refinement(cost);
    return true;
}

bool sMultirobotSolver_Refining::offer_Plan(const sMultirobotSolution& plan)
{
    sPlanPaths offered(m_tables.m_starts, plan);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!sIs_Better(offered.get_Cost(), m_paths.get_Cost(), m_options.m_objective))
    {
        return false;
    }
    m_paths = offered;
    sReport_Refinement(offered.get_Cost());
    return true;
}

sPlanPaths sMultirobotSolver_Refining::copy_Plan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

bool sMultirobotSolver_Refining::is_Settled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options.m_objective == sCostObjective::SUM_OF_COSTS ? m_paths.get_Cost().m_sum_of_Costs <= m_distance_Sum
                                                                 : m_paths.get_Cost().m_makespan <= m_bound;
}

sNeighbourhoodOptions sMultirobotSolver_Refining::neighbourhood_Options(sUInt_64 seed) const
{
    sNeighbourhoodOptions options;
    options.m_seed = seed;
    options.m_objective = m_options.m_objective;
    return options;
}

} // namespace sMovra
