#include "compressor/optimal_makespan_search.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "compressor/shortening_support.h"
#include "encoding/direct_layout.h"
#include "foundation/usable_memory.h"
#include "foundation/progress.h"

namespace sMovra
{

namespace
{

// Memory per visible variable of a direct formula with the linked solver:
// 4.8 GB for the 2.4 million of random-32-32-10 with 200 robots at 54 layers.
const sUInt_64 BYTES_PER_VISIBLE = 2048;

enum class sVerdict
{
    SATISFIABLE,
    UNSATISFIABLE,
    UNDECIDED,
    TOO_LARGE, // undecided: the full formula was not built
    OUTGROWN,  // not even the first formula fits, nor will any above it
    STOPPED
};

struct sProbeOutcome
{
    sInt_32 m_status = 0;
    sVerdict m_verdict = sVerdict::UNDECIDED;
    sMultirobotSolution m_solution;
};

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

// The corridor of the first formula tried at a makespan: the narrow one when
// it is narrower than the full one, else the full one (-1).
sInt_32 sFirst_Corridor(const sMultirobotSolutionCompressor& compressor, sInt_32 makespan, sInt_32 corridor,
                        sInt_32 smallest_distance)
{
    // Every robot may already stray that far within the makespan: the corridor changes nothing.
    const bool narrowed = compressor.m_encoding == sMultirobotSolutionCompressor::ENCODING_DIRECT && corridor >= 0 &&
                          sInt_64(smallest_distance) + corridor < makespan;
    return narrowed ? corridor : -1;
}

// One makespan: the corridor formula when it is narrower than the full one,
// then the full formula unless the corridor's already gave a plan. A direct
// formula estimated above the budget is not built.
sProbeOutcome sProbe_Makespan(sMultirobotSolutionCompressor& compressor, const sMultirobotInstance& instance,
                              sInt_32 makespan, sInt_32 corridor, sInt_32 smallest_distance, sUInt_64 budget,
                              sInt_32 thread_id)
{
    sProbeOutcome outcome;
    std::vector<sInt_32> corridors;
    if (sFirst_Corridor(compressor, makespan, corridor, smallest_distance) >= 0)
    {
        corridors.push_back(corridor);
    }
    corridors.push_back(-1);
    for (sInt_32 pass_corridor : corridors)
    {
        // Formulas grow with the makespan, and the full one is never the smaller.
        if (compressor.m_encoding == sMultirobotSolutionCompressor::ENCODING_DIRECT &&
            sOptimalMakespanSearch::estimate_FormulaBytes(instance, makespan, pass_corridor) > budget)
        {
            outcome.m_verdict = pass_corridor == corridors.front() ? sVerdict::OUTGROWN : sVerdict::TOO_LARGE;
            return outcome;
        }
        compressor.m_corridor = pass_corridor;
        sMultirobotEncodingContext_CNFsat context;
        sMultirobotSolutionCompressor::Answer answer;
        outcome.m_status = compressor.run_SATAttempt(instance, makespan + 1, context, answer, thread_id);
        if (outcome.m_status < 0)
        {
            return outcome;
        }
        if (answer == sMultirobotSolutionCompressor::ANSWER_SAT)
        {
            outcome.m_status = compressor.extract_VerifiedSolution(
                instance.m_initial_arrangement, instance.m_goal_arrangement, instance.m_environment, makespan,
                context, outcome.m_solution, thread_id);
            outcome.m_verdict = sVerdict::SATISFIABLE;
            return outcome;
        }
        outcome.m_status =
            sMultirobotSolutionCompressor::remove_WorkingFile(compressor.calc_OutputFilename(makespan + 1, thread_id));
        if (outcome.m_status < 0)
        {
            return outcome;
        }
        if (answer == sMultirobotSolutionCompressor::ANSWER_STOPPED)
        {
            outcome.m_verdict = sVerdict::STOPPED;
            return outcome;
        }
        outcome.m_verdict =
            answer == sMultirobotSolutionCompressor::ANSWER_UNSAT ? sVerdict::UNSATISFIABLE : sVerdict::UNDECIDED;
    }
    return outcome;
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

// A worker thread probing one makespan with a compressor of its own.
struct sProbeSlot
{
    sProbeSlot(const sMultirobotSolutionCompressor& prototype, sInt_32 thread_id)
        : m_compressor(prototype), m_thread_id(thread_id)
    {
        m_compressor.m_cancel_Flag = &m_cancel;
    }

    sMultirobotSolutionCompressor m_compressor;
    sInt_32 m_thread_id;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    sInt_32 m_makespan = -1;
    bool m_busy = false;
    bool m_done = false;
    sProbeOutcome m_outcome;
};

} // namespace

sOptimalMakespanSearch::sOptimalMakespanSearch(const sMultirobotSolutionCompressor& compressor,
                                               const sOptimalSearchOptions& options)
    : m_compressor(compressor), m_options(options), m_stop_Reason(sStopReason::NONE), m_has_Unreadable(false)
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

sUInt_64 sOptimalMakespanSearch::estimate_FormulaBytes(const sMultirobotInstance& instance, sInt_32 makespan,
                                                       sInt_32 corridor)
{
    return sUInt_64(sDirectLayout::count_VisibleVariables(instance, makespan + 1, corridor)) * BYTES_PER_VISIBLE;
}

bool sOptimalMakespanSearch::get_UnreadableResult(sMultirobotSolutionCompressor::UnreadableResult& result) const
{
    if (m_has_Unreadable)
    {
        result = m_unreadable;
    }
    return m_has_Unreadable;
}

sInt_32 sOptimalMakespanSearch::solve_Instance(const sMultirobotInstance& instance, sInt_32 maximum_makespan,
                                               sOptimalSearchResult& result)
{
    result = sOptimalSearchResult();
    return search(instance, maximum_makespan < INT32_MAX ? maximum_makespan + 1 : INT32_MAX, result);
}

sInt_32 sOptimalMakespanSearch::improve_Solution(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                                 sOptimalSearchResult& result)
{
    result = sOptimalSearchResult();
    result.m_solution = plan;
    result.m_makespan = plan.get_StepCount();
    return search(instance, result.m_makespan, result);
}

sInt_32 sOptimalMakespanSearch::search(const sMultirobotInstance& instance, sInt_32 known_feasible,
                                       sOptimalSearchResult& result)
{
    sPhaseGuard phase("optimal_search", true);
    m_stop_Reason = sStopReason::NONE;
    m_has_Unreadable = false;
    const sDistanceBounds bounds = sCalc_DistanceBounds(instance);
    result.m_lower_Bound = bounds.m_largest;
    if (bounds.m_largest < 0)
    {
        return 0;
    }
    sSearchState state{bounds.m_largest - 1, known_feasible, known_feasible};
    const sUInt_64 usable = m_options.m_memory_Budget > 0 ? m_options.m_memory_Budget : sGet_UsableMemory() / 4 * 3;
    sInt_32 slot_count = std::max(m_options.m_thread_Count, 1);
    if (usable > 0 && slot_count > 1 && m_compressor.m_encoding == sMultirobotSolutionCompressor::ENCODING_DIRECT)
    {
        // No more probes at once than the first formula at the lower bound fits times in memory.
        const sUInt_64 first_bytes = estimate_FormulaBytes(
            instance, bounds.m_largest,
            sFirst_Corridor(m_compressor, bounds.m_largest, m_options.m_corridor, bounds.m_smallest));
        slot_count = sInt_32(std::max<sUInt_64>(1, std::min<sUInt_64>(slot_count, usable / std::max<sUInt_64>(first_bytes, 1))));
    }
    const sUInt_64 budget = usable > 0 ? usable / slot_count : UINT64_MAX;
    std::vector<std::unique_ptr<sProbeSlot>> slots;
    for (sInt_32 k = 0; k < slot_count; ++k)
    {
        // One thread works on the caller's thread number.
        slots.emplace_back(new sProbeSlot(m_compressor, slot_count == 1 ? -1 : k));
    }
    std::mutex mutex;
    std::condition_variable finished;

    auto probe = [&](sProbeSlot& slot)
    {
        try
        {
            slot.m_outcome = sProbe_Makespan(slot.m_compressor, instance, slot.m_makespan, m_options.m_corridor,
                                             bounds.m_smallest, budget, slot.m_thread_id);
        }
        catch (const std::exception&)
        {
            // The containers throw only when memory runs out (or a formula is
            // too large to number); on a worker thread that must become a
            // status, not the end of the process.
            slot.m_outcome = sProbeOutcome();
            slot.m_outcome.m_status = sCOMPRESSOR_MEMORY_ERROR;
        }
    };
    auto take = [&](sProbeSlot& slot)
    {
        slot.m_busy = false;
        if (state.take(slot.m_makespan, slot.m_outcome, slot.m_cancel.load()))
        {
            result.m_solution = slot.m_outcome.m_solution;
            result.m_makespan = slot.m_makespan;
        }
        // An unreadable answer stops this slot's compressor; the other probes go too.
        state.m_stopping = state.m_stopping || slot.m_compressor.is_Stopped();
        if (slot.m_outcome.m_verdict != sVerdict::STOPPED)
        {
            sReport_Verdict(slot.m_makespan, slot.m_outcome.m_verdict, result.m_makespan);
        }
        for (const auto& other : slots)
        {
            // Above a plan or below a proof, a running probe can teach nothing.
            if (other->m_busy && (other->m_makespan >= state.m_feasible_From ||
                                  other->m_makespan <= state.m_infeasible_Up_To || state.m_stopping))
            {
                other->m_cancel = true;
            }
        }
    };

    sInt_32 next_makespan = bounds.m_largest;
    std::unique_lock<std::mutex> lock(mutex);
    while (true)
    {
        for (const auto& slot : slots)
        {
            if (slot->m_busy || state.m_stopping || next_makespan >= state.m_feasible_From ||
                next_makespan >= state.m_outgrown_From)
            {
                continue;
            }
            slot->m_makespan = next_makespan++;
            slot->m_cancel = false;
            slot->m_done = false;
            slot->m_busy = true;
            if (slot_count == 1)
            {
                probe(*slot);
                slot->m_done = true;
                continue;
            }
            sProbeSlot* worker = slot.get();
            try
            {
                worker->m_thread = std::thread(
                    [&, worker]
                    {
                        probe(*worker);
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
                state.take(worker->m_makespan, failure, false);
            }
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
                take(*slot);
            }
        }
    }
    for (const auto& slot : slots)
    {
        if (m_stop_Reason == sStopReason::NONE)
        {
            m_stop_Reason = slot->m_compressor.get_StopReason();
        }
        if (!m_has_Unreadable)
        {
            m_has_Unreadable = slot->m_compressor.get_UnreadableResult(m_unreadable);
        }
    }
    if (state.m_outgrown_From < known_feasible)
    {
        result.m_outgrown_Makespan = state.m_outgrown_From;
        result.m_outgrown_Bytes = estimate_FormulaBytes(
            instance, state.m_outgrown_From,
            sFirst_Corridor(m_compressor, state.m_outgrown_From, m_options.m_corridor, bounds.m_smallest));
        result.m_memory_Budget = budget;
    }
    result.m_proven_Optimal = result.m_makespan >= 0 && (result.m_makespan == bounds.m_largest ||
                                                         state.m_infeasible_Up_To >= result.m_makespan - 1);
    return state.m_first_Error;
}

} // namespace sMovra
