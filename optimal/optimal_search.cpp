#include "optimal/optimal_search.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/phase_guard.h"
#include "foundation/progress.h"
#include "foundation/usable_memory.h"
#include "optimal/direct_prober.h"
#include "optimal/heuristic_plan.h"
#include "optimal/memory_pool.h"

namespace sMovra
{

namespace
{

// The largest and the smallest distance of a robot to its goal; the largest
// is -1 when some robot has no start, no goal or no way there.
struct sDistanceBounds
{
    sInt_32 m_largest = 0;
    sInt_32 m_smallest = 0;
};

sDistanceBounds sCalc_DistanceBounds(const sMultirobotInstance& instance)
{
    const sRobotArrangement& initial = instance.m_initial_arrangement;
    const sRobotArrangement& goal = instance.m_goal_arrangement;
    const sInt_32 vertex_count = instance.m_environment.get_VertexCount();
    sDistanceBounds bounds;
    std::vector<sInt_32> distances;
    for (sInt_32 robot_id = 1; robot_id <= initial.get_RobotCount(); ++robot_id)
    {
        sInt_32 start = initial.get_RobotLocation(robot_id);
        sInt_32 target = robot_id <= goal.get_RobotCount() ? goal.get_RobotLocation(robot_id) : -1;
        if (start < 0 || start >= vertex_count || target < 0 || target >= vertex_count)
        {
            return {-1, -1};
        }
        instance.m_environment.calc_SingleSourceShortestPaths(start, distances);
        if (distances[target] < 0)
        {
            return {-1, -1};
        }
        bounds.m_largest = std::max(bounds.m_largest, distances[target]);
        bounds.m_smallest = robot_id == 1 ? distances[target] : std::min(bounds.m_smallest, distances[target]);
    }
    return bounds;
}

// The corridors tried before the full formula at a makespan, narrowest
// first: shortest paths only, two extra steps, then the corridor, each only
// where it is narrower than the full formula (where every robot may already
// stray that far within the makespan, a corridor changes nothing). Most
// plans at the lower bound fit a narrow corridor, whose formula takes a
// fraction of the memory and time of a wide one.
std::vector<sInt_32> sCorridors(sInt_32 makespan, sInt_32 corridor, sInt_32 smallest_distance)
{
    std::vector<sInt_32> corridors;
    for (sInt_32 candidate : {sInt_32(0), sInt_32(2), corridor})
    {
        if (corridor >= 0 && candidate <= corridor && sInt_64(smallest_distance) + candidate < makespan &&
            (corridors.empty() || corridors.back() < candidate))
        {
            corridors.push_back(candidate);
        }
    }
    return corridors;
}

void sReport_Verdict(sInt_32 makespan, sVerdict verdict, sInt_32 best_makespan)
{
    static const char* const WORDS[] = {"satisfiable", "unsatisfiable", "undecided",
                                        "undecided (full formula too large for memory)",
                                        "undecided (formula too large for memory)"};
    sProgressReport report;
    report.m_stage = "makespan " + std::to_string(makespan) + " " + WORDS[int(verdict)];
    report.m_best_Makespan = best_makespan;
    report.m_is_Event = verdict == sVerdict::SATISFIABLE;
    sReport_Progress(report);
}

// What the probes found so far, and what it proves.
struct sSearchState
{
    // Every makespan up to this one has no plan (the full formula said so,
    // or it lies below the lower bound).
    sInt_32 m_infeasible_Up_To;
    // The smallest makespan known to have a plan, or one past the largest
    // the search may try.
    sInt_32 m_feasible_From;
    // The smallest makespan none of whose formulas fits in memory, or one past
    // the largest the search may try.
    sInt_32 m_outgrown_From;
    sInt_32 m_first_Error = 0;
    bool m_stopping = false;

    // Takes a probe's outcome; true when it holds a new best plan.
    bool take(sInt_32 makespan, const sProbeOutcome& outcome, bool cancelled)
    {
        if (outcome.m_status < 0)
        {
            m_first_Error = m_first_Error < 0 ? m_first_Error : outcome.m_status;
            m_stopping = true;
            return false;
        }
        switch (outcome.m_verdict)
        {
        case sVerdict::SATISFIABLE:
            if (makespan < m_feasible_From)
            {
                m_feasible_From = makespan;
                return true;
            }
            break;
        case sVerdict::UNSATISFIABLE:
            m_infeasible_Up_To = std::max(m_infeasible_Up_To, makespan);
            break;
        case sVerdict::STOPPED:
            m_stopping = m_stopping || !cancelled;
            break;
        case sVerdict::OUTGROWN:
            m_outgrown_From = std::min(m_outgrown_From, makespan);
            break;
        case sVerdict::UNDECIDED:
        case sVerdict::TOO_LARGE:
            break;
        }
        return false;
    }
};

// With the upper side, the widest corridor at the lower bound gets this
// share of the time left: room-32-32-4 with 100 robots finds its plan there
// in 3 s, the instances whose corridors stay undecided for minutes go on
// to the upper side.
const double WIDEST_SHARE = 0.05;
// Nor does the upper side wait for a formula to run out where the corridors
// at the lower bound have no plan and its full formula is estimated this
// large: on room-32-32-4 with 150 robots, scenario 2, they and the full
// formula were unsatisfiable within 7 s, and the makespans above stayed
// undecided for the rest of 300 s.
const sUInt_64 LARGE_FORMULA_BYTES = 1000000000;

// Refinement's plan, when shorter than any known, becomes the search's best
// plan and its proven bound the search's; true when there is a plan to
// probe downward from.
bool sTake_HeuristicPlan(const sMultirobotInstance& instance, const sOptimalSearchOptions& options,
                         sInt_32 thread_count, sSearchState& state, sOptimalSearchResult& result)
{
    const double seconds = options.m_deadline.seconds_Left() * options.m_plan_Share;
    const sDeadline deadline = sDeadline::after(seconds).earliest(options.m_deadline);
    const sHeuristicPlan plan = options.m_plan_Source ? options.m_plan_Source(instance, deadline, thread_count)
                                                      : sFind_HeuristicPlan(instance, deadline, thread_count);
    if (!plan.m_found)
    {
        return false;
    }
    state.m_infeasible_Up_To = std::max(state.m_infeasible_Up_To, plan.m_proven_Bound - 1);
    const sInt_32 makespan = plan.m_solution.get_StepCount();
    if (makespan < state.m_feasible_From)
    {
        state.m_feasible_From = makespan;
        result.m_solution = plan.m_solution;
        result.m_makespan = makespan;
        sProgressReport report;
        report.m_stage = "heuristic plan";
        report.m_best_Makespan = makespan;
        report.m_is_Event = true;
        sReport_Progress(report);
    }
    return true;
}

// A worker thread probing one makespan.
struct sProbeSlot
{
    explicit sProbeSlot(sInt_32 thread_id) : m_thread_id(thread_id) {}

    sInt_32 m_thread_id;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    sProbeRequest m_request;
    bool m_busy = false;
    bool m_done = false;
    sProbeOutcome m_outcome;
};

// A probe on the calling thread or a worker's; the containers throw only
// when memory runs out (or a formula is too large to number), which must
// become a status, not the end of the process.
sProbeOutcome sRun_Probe(sMakespanProber& prober, const sMultirobotInstance& instance, const sProbeRequest& request)
{
    try
    {
        return prober.probe(instance, request);
    }
    catch (const std::exception&)
    {
        sProbeOutcome failure;
        failure.m_status = sCOMPRESSOR_MEMORY_ERROR;
        return failure;
    }
}

std::shared_ptr<sMakespanProber> sMake_DirectProber(const sOptimalSearchOptions& options,
                                                     const sSATBackendChoice& solver)
{
    sSATLimits limits;
    limits.m_cpu_Seconds = options.m_cpu_Limit;
    limits.m_deadline = options.m_deadline;
    return std::make_shared<sDirectProber>(solver, limits, options.m_stop_At_Unreadable);
}

// The other solver: the certifier program beside the linked solver, the
// linked solver beside a program.
sSATBackendChoice sOther_Solver(const sOptimalSearchOptions& options)
{
    sSATBackendChoice other = options.m_solver;
    other.m_linked = !options.m_solver.m_linked;
    other.m_program_Path = options.m_certifier;
    return other;
}

} // namespace

sOptimalSearch::sOptimalSearch(const sOptimalSearchOptions& options) : sOptimalSearch(options, nullptr)
{
}

sOptimalSearch::sOptimalSearch(const sOptimalSearchOptions& options, const std::shared_ptr<sMakespanProber>& prober)
    : m_options(options), m_prober(prober != nullptr ? prober : sMake_DirectProber(options, options.m_solver)),
      m_certifier(sMake_DirectProber(options, sOther_Solver(options)))
{
}

std::string sDescribe_OutgrownFormula(const sOptimalSearchResult& result)
{
    auto gigabytes = [](sUInt_64 bytes)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f GB", double(bytes) / 1e9);
        return std::string(text);
    };
    return "the formula for makespan " + std::to_string(result.m_outgrown_Makespan) + " would take about " +
           gigabytes(result.m_outgrown_Bytes) + " of memory, more than the " + gigabytes(result.m_memory_Budget) +
           " at hand";
}

sUInt_64 sOptimalSearch::estimate_FormulaBytes(const sMultirobotInstance& instance, sInt_32 makespan,
                                               sInt_32 corridor)
{
    return sDirectProber::estimate_FormulaBytes(instance, makespan, corridor);
}

sStopReason sOptimalSearch::get_StopReason() const
{
    const sStopReason reason = m_prober->get_StopReason();
    return reason != sStopReason::NONE ? reason : m_certifier->get_StopReason();
}

bool sOptimalSearch::get_UnreadableResult(sUnreadableResult& result) const
{
    return m_prober->get_Unreadable(result) || m_certifier->get_Unreadable(result);
}

sInt_32 sOptimalSearch::solve_Instance(const sMultirobotInstance& instance, sInt_32 maximum_makespan,
                                       sOptimalSearchResult& result)
{
    result = sOptimalSearchResult();
    return search(instance, maximum_makespan < INT32_MAX ? maximum_makespan + 1 : INT32_MAX, result);
}

sInt_32 sOptimalSearch::improve_Solution(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                         sOptimalSearchResult& result)
{
    result = sOptimalSearchResult();
    result.m_solution = plan;
    result.m_makespan = plan.get_StepCount();
    return search(instance, result.m_makespan, result);
}

sInt_32 sOptimalSearch::search(const sMultirobotInstance& instance, sInt_32 known_feasible,
                               sOptimalSearchResult& result)
{
    sPhaseGuard phase("optimal_search", true);
    m_prober->reset();
    m_certifier->reset();
    const sDistanceBounds bounds = sCalc_DistanceBounds(instance);
    result.m_lower_Bound = bounds.m_largest;
    if (bounds.m_largest < 0)
    {
        return 0;
    }
    sSearchState state{bounds.m_largest - 1, known_feasible, known_feasible};
    const sUInt_64 budget = m_options.m_memory_Budget > 0 ? m_options.m_memory_Budget : sGet_UsableMemory() / 4 * 3;
    // The upward probes' pool; once the search probes downward, that probe
    // has a pool of its own, cut from the budget, so the upward probes of
    // more threads never take its room.
    std::unique_ptr<sMemoryPool> pool(new sMemoryPool(budget));
    std::unique_ptr<sMemoryPool> down_pool;
    const sInt_32 slot_count = std::max(m_options.m_thread_Count, 1);
    std::vector<std::unique_ptr<sProbeSlot>> slots;
    for (sInt_32 k = 0; k < slot_count; ++k)
    {
        // One thread works on the caller's thread number.
        slots.emplace_back(new sProbeSlot(slot_count == 1 ? -1 : k));
    }
    std::mutex mutex;
    std::condition_variable finished;

    // key orders the waiters of the pool: lower first.
    auto request_For = [&](sProbeSlot& slot, sInt_32 makespan, std::vector<sInt_32> corridors, bool full,
                           sMemoryPool& from, sInt_32 key)
    {
        sProbeRequest& request = slot.m_request;
        request = sProbeRequest();
        request.m_makespan = makespan;
        request.m_corridors = corridors;
        request.m_full = full;
        request.m_corridors_Asked = false;
        request.m_thread_id = slot.m_thread_id;
        request.m_cancel = &slot.m_cancel;
        sMemoryPool* chosen = &from;
        request.m_reserve = [chosen, &slot, key](sUInt_64 bytes)
        { return chosen->reserve(bytes, key, &slot.m_cancel) == sMemoryPool::GRANTED; };
        request.m_release = [chosen](sUInt_64 bytes) { chosen->release(bytes); };
    };
    auto wake_Pools = [&]
    {
        pool->wake_All();
        if (down_pool)
        {
            down_pool->wake_All();
        }
    };
    auto take = [&](sProbeSlot& slot)
    {
        slot.m_busy = false;
        const sInt_32 makespan = slot.m_request.m_makespan;
        if (state.take(makespan, slot.m_outcome, slot.m_cancel.load()))
        {
            result.m_solution = slot.m_outcome.m_solution;
            result.m_makespan = makespan;
        }
        state.m_stopping = state.m_stopping || m_prober->is_Stopped();
        if (slot.m_outcome.m_verdict != sVerdict::STOPPED)
        {
            sReport_Verdict(makespan, slot.m_outcome.m_verdict, result.m_makespan);
        }
        for (const auto& other : slots)
        {
            // Above a plan or below a proof, a running probe can teach nothing.
            const sInt_32 other_Makespan = other->m_request.m_makespan;
            if (other->m_busy && (other_Makespan >= state.m_feasible_From ||
                                  other_Makespan <= state.m_infeasible_Up_To || state.m_stopping))
            {
                other->m_cancel = true;
            }
        }
        wake_Pools();
    };

    sInt_32 next_makespan = bounds.m_largest;
    std::vector<sInt_32> first_Corridors = sCorridors(next_makespan, m_options.m_corridor, bounds.m_smallest);
    bool lower_Corridors_Asked = false;
    const bool guided = m_options.m_plan_Share > 0.0 && m_options.m_deadline.is_Set();
    // Slot 0 probes downward from the best plan once the upper side gave one.
    bool downward = false;
    if ((slot_count > 1 || guided) && !first_Corridors.empty() && next_makespan < known_feasible)
    {
        // The corridors at the lower bound alone first: where one has a plan,
        // as at most instances, nothing else is built.
        sProbeSlot& slot = *slots.front();
        request_For(slot, next_makespan, first_Corridors, false, *pool, next_makespan);
        if (guided)
        {
            slot.m_request.m_widest_Seconds =
                sInt_32(std::ceil(std::max(1.0, m_options.m_deadline.seconds_Left() * WIDEST_SHARE)));
        }
        slot.m_outcome = sRun_Probe(*m_prober, instance, slot.m_request);
        // Its "no" proves nothing and is not worth a line.
        if (slot.m_outcome.m_verdict != sVerdict::UNDECIDED || slot.m_outcome.m_status < 0)
        {
            slot.m_busy = true;
            take(slot);
        }
        first_Corridors.clear();
        lower_Corridors_Asked = true;
        const bool large = slot.m_outcome.m_ran_Out ||
                           m_prober->estimate_Bytes(instance, bounds.m_largest, -1) >= LARGE_FORMULA_BYTES;
        if (guided && large && slot.m_outcome.m_verdict == sVerdict::UNDECIDED && slot.m_outcome.m_status == 0 &&
            !state.m_stopping)
        {
            downward = sTake_HeuristicPlan(instance, m_options, slot_count, state, result);
            next_makespan = std::max(next_makespan, state.m_infeasible_Up_To + 1);
        }
    }
    // The downward probe's formula: the full one led by the best plan where
    // the budget holds it, else the widest corridor's.
    auto down_Corridors = [&](sInt_32 makespan)
    {
        const bool full_fits = m_prober->estimate_Bytes(instance, makespan, -1) <= budget;
        return full_fits || m_options.m_corridor < 0 ? std::vector<sInt_32>()
                                                     : std::vector<sInt_32>{m_options.m_corridor};
    };
    if (downward)
    {
        const sInt_32 makespan = state.m_feasible_From - 1;
        const std::vector<sInt_32> corridors = down_Corridors(makespan);
        const sUInt_64 room =
            m_prober->estimate_Bytes(instance, makespan, corridors.empty() ? -1 : corridors.front());
        downward = budget == 0 || room <= budget;
        if (downward && budget > 0)
        {
            down_pool.reset(new sMemoryPool(room));
            // What is left for the upward probes; a pool of 0 bytes would hold everything.
            pool.reset(new sMemoryPool(std::max<sUInt_64>(budget - room, 1)));
        }
        else if (downward)
        {
            down_pool.reset(new sMemoryPool(0));
        }
    }
    auto is_Probed = [&](sInt_32 makespan)
    {
        return std::any_of(slots.begin(), slots.end(),
                           [&](const auto& slot) { return slot->m_busy && slot->m_request.m_makespan == makespan; });
    };
    auto start = [&](sProbeSlot* worker)
    {
        worker->m_cancel = false;
        worker->m_done = false;
        worker->m_busy = true;
        if (slot_count == 1)
        {
            worker->m_outcome = sRun_Probe(*m_prober, instance, worker->m_request);
            worker->m_done = true;
            return;
        }
        try
        {
            worker->m_thread = std::thread(
                [&, worker]
                {
                    worker->m_outcome = sRun_Probe(*m_prober, instance, worker->m_request);
                    std::lock_guard<std::mutex> done_lock(mutex);
                    worker->m_done = true;
                    finished.notify_all();
                });
        }
        catch (const std::system_error&)
        {
            worker->m_busy = false;
            sProbeOutcome failure;
            failure.m_status = sCOMPRESSOR_THREAD_CREATE_ERROR;
            state.take(worker->m_request.m_makespan, failure, false);
        }
    };
    std::unique_lock<std::mutex> lock(mutex);
    while (true)
    {
        for (const auto& slot : slots)
        {
            if (slot->m_busy || state.m_stopping)
            {
                continue;
            }
            if (downward && slot == slots.front())
            {
                const sInt_32 makespan = state.m_feasible_From - 1;
                if (makespan > state.m_infeasible_Up_To && !is_Probed(makespan))
                {
                    request_For(*slot, makespan, down_Corridors(makespan), true, *down_pool, -1);
                    slot->m_request.m_hint = std::make_shared<const sMultirobotSolution>(result.m_solution);
                    start(slot.get());
                }
                continue;
            }
            // Below the downward probe's makespan.
            if (next_makespan >= state.m_feasible_From - (downward ? 1 : 0) || next_makespan >= state.m_outgrown_From)
            {
                continue;
            }
            const sInt_32 makespan = next_makespan++;
            request_For(*slot, makespan,
                        makespan == bounds.m_largest ? first_Corridors
                                                     : sCorridors(makespan, m_options.m_corridor, bounds.m_smallest),
                        true, *pool, makespan);
            slot->m_request.m_corridors_Asked = makespan == bounds.m_largest && lower_Corridors_Asked;
            start(slot.get());
        }
        bool any_busy = std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot->m_busy; });
        if (!any_busy)
        {
            break;
        }
        finished.wait(lock, [&] {
            return std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot->m_busy && slot->m_done; });
        });
        for (const auto& slot : slots)
        {
            if (slot->m_busy && slot->m_done)
            {
                if (slot->m_thread.joinable())
                {
                    lock.unlock();
                    slot->m_thread.join();
                    lock.lock();
                }
                // A downward probe that neither finds a plan nor proves one
                // would ask the same again: the slot goes upward then.
                const sVerdict verdict = slot->m_outcome.m_verdict;
                if (downward && slot == slots.front() && !slot->m_cancel.load() &&
                    verdict != sVerdict::SATISFIABLE && verdict != sVerdict::UNSATISFIABLE)
                {
                    downward = false;
                }
                take(*slot);
            }
        }
    }
    lock.unlock();
    if (state.m_outgrown_From < known_feasible)
    {
        result.m_outgrown_Makespan = state.m_outgrown_From;
        const std::vector<sInt_32> corridors = sCorridors(state.m_outgrown_From, m_options.m_corridor, bounds.m_smallest);
        result.m_outgrown_Bytes = m_prober->estimate_Bytes(instance, state.m_outgrown_From,
                                                           corridors.empty() ? -1 : corridors.front());
        result.m_memory_Budget = budget;
    }
    result.m_proven_Optimal = result.m_makespan >= 0 && (result.m_makespan == bounds.m_largest ||
                                                         state.m_infeasible_Up_To >= result.m_makespan - 1);
    if (state.m_first_Error == 0 && m_options.m_certify && result.m_proven_Optimal &&
        result.m_makespan > bounds.m_largest)
    {
        return certify(instance, result);
    }
    return state.m_first_Error;
}

sInt_32 sOptimalSearch::certify(const sMultirobotInstance& instance, sOptimalSearchResult& result)
{
    while (result.m_proven_Optimal && result.m_makespan > result.m_lower_Bound)
    {
        sProbeRequest request;
        request.m_makespan = result.m_makespan - 1;
        const sProbeOutcome outcome = sRun_Probe(*m_certifier, instance, request);
        if (outcome.m_status < 0)
        {
            result.m_proven_Optimal = false;
            return outcome.m_status;
        }
        if (outcome.m_verdict == sVerdict::UNSATISFIABLE)
        {
            result.m_certified_By = sOther_Solver(m_options).get_Name();
            return 0;
        }
        if (outcome.m_verdict != sVerdict::SATISFIABLE)
        {
            result.m_proven_Optimal = false;
            return 0;
        }
        // The searching solver was wrong about this makespan: its plan counts.
        ++result.m_refuted_Count;
        result.m_solution = outcome.m_solution;
        result.m_makespan = request.m_makespan;
        sReport_Verdict(result.m_makespan, sVerdict::SATISFIABLE, result.m_makespan);
    }
    if (result.m_proven_Optimal)
    {
        result.m_certified_By = sOther_Solver(m_options).get_Name();
    }
    return 0;
}

} // namespace sMovra
