/*
 * Shortens a plan by dynamic programming over its windows, where window (begin, end) covers steps
 * begin to end - 1. compress_Solution verifies and unfolds the plan, sizes a square table and lets
 * fill_CompressionTable complete it from short windows to long ones. A longer window keeps its
 * best split into two finished windows unless the solver finds something strictly shorter, and the
 * cell of the whole plan is the result. A negative solver result ends the call before anything is
 * delivered.
 */
#include "compressor/shortening_support.h"
#include "compressor/solution_compressor.h"

#include "foundation/progress.h"

#include <algorithm>

namespace sMovra
{

sMultirobotSolutionCompressor::CompressionRecord::CompressionRecord()
    : m_makespan(-1), m_begin(-1), m_end(-1), m_left(nullptr), m_right(nullptr)
{
}

sMultirobotSolutionCompressor::CompressionRecord::CompressionRecord(sInt_32 begin, sInt_32 end)
    : m_makespan(-1), m_begin(begin), m_end(end), m_left(nullptr), m_right(nullptr)
{
}

// left and right point to the two cells a split was joined from; both are null when the moves came
// straight from the input or the solver.
sMultirobotSolutionCompressor::CompressionRecord::CompressionRecord(sInt_32 makespan, sInt_32 begin,
                                                                    sInt_32 end, CompressionRecord* left,
                                                                    CompressionRecord* right,
                                                                    const sMultirobotSolution& solution)
    : m_makespan(makespan), m_begin(begin), m_end(end), m_left(left), m_right(right), m_solution(solution)
{
}

namespace
{

// One more window of length 2 or more is final.
void report_Cell(sInt_32 done, sInt_32 total)
{
    sProgressReport report;
    report.m_stage = "compression";
    report.m_done = done;
    report.m_total = total;
    sReport_Progress(report);
}

// Fills the table on the calling thread; every cell it stores holds a valid
// solution of its window at the input's step indices, no longer than the window.
// After a stop no solver is asked: the remaining cells are best splits.
sInt_32 fill_CompressionTable(sMultirobotSolutionCompressor& compressor, const sMultirobotSolution& solution,
                              const sMultirobotSolutionCompressor::Arrangements_vector& unfolded_solution,
                              const sMultirobotSolutionCompressor::Distances_vector& distances,
                              const sUndirectedGraph& environment,
                              sMultirobotSolutionCompressor::CompressionTable_vector& table)
{
    typedef sMultirobotSolutionCompressor::CompressionRecord CompressionRecord;
    sInt_32 step_count = solution.get_StepCount();
    // Windows of two or more steps: 4 steps give 3 + 2 + 1 = 6 = 4 * 3 / 2.
    const sInt_32 cell_count = step_count * (step_count - 1) / 2;
    sInt_32 cells_done = 0;

    // Single steps cost 1 and are not sent to the solver. They must be in place first, since a
    // split may cut off one step at either end. extract_Subsolution includes its last step, hence
    // (begin, begin).
    for (sInt_32 begin = 0; begin < step_count; ++begin)
    {
        table[begin][begin + 1] = CompressionRecord(1, begin, begin + 1, nullptr, nullptr,
                                                    solution.extract_Subsolution(begin, begin));
    }
    for (sInt_32 begin = 0; begin + 2 <= step_count; ++begin)
    {
        // Stays -1 when a stop skips the solver, which sends the cell to the fallback below.
        sInt_32 makespan = -1;
        sMultirobotSolution pair_solution;
        if (!compressor.check_Stop())
        {
            sInt_32 result =
                compressor.compute_OptimalSolution(unfolded_solution[begin], unfolded_solution[begin + 2],
                                                   environment, 3, makespan, pair_solution, -1);
            if (result < 0)
            {
                return result;
            }
        }
        // No answer, or an answer longer than the pair: the pair keeps its own
        // two steps, so no split ever sums a cost that has no moves behind it.
        if (makespan == -1 || makespan > 2)
        {
            table[begin][begin + 2] = CompressionRecord(2, begin, begin + 2, nullptr, nullptr,
                                                        solution.extract_Subsolution(begin, begin + 1));
        }
        else
        {
            // The solver numbers its steps on its own, so its plan is rebuilt from begin to line
            // up with neighbouring cells when they are joined.
            table[begin][begin + 2] = CompressionRecord(makespan, begin, begin + 2, nullptr, nullptr,
                                                        sMultirobotSolution(begin, pair_solution));
        }
        report_Cell(++cells_done, cell_count);
    }
    // Lengths grow so that both parts of a split, being shorter, are final when read. For begin 0
    // and length 4 the splits are (0,1)+(1,4), (0,2)+(2,4) and (0,3)+(3,4).
    for (sInt_32 length = 3; length <= step_count; ++length)
    {
        for (sInt_32 begin = 0; begin + length <= step_count; ++begin)
        {
            sInt_32 end = begin + length;
            sInt_32 best_split = 1;
            for (sInt_32 split = 2; split < length; ++split)
            {
                // The strict comparison keeps the earliest split on a tie: costs 1 + 2, 2 + 1 and
                // 3 + 1 for splits 1, 2 and 3 give split 1 at cost 3.
                if (table[begin][begin + split].m_makespan + table[begin + split][end].m_makespan <
                    table[begin][begin + best_split].m_makespan + table[begin + best_split][end].m_makespan)
                {
                    best_split = split;
                }
            }
            // These point into the table itself, whose size is fixed before filling; resizing it
            // would leave the stored left and right dangling.
            CompressionRecord* left = &table[begin][begin + best_split];
            CompressionRecord* right = &table[begin + best_split][end];
            CompressionRecord cell(left->m_makespan + right->m_makespan, begin, end, left, right,
                                   sMultirobotSolution(left->m_solution, right->m_solution));

            sInt_32 lower_bound = sMultirobotSolutionCompressor::calc_MakespanLowerBound(
                unfolded_solution[begin], unfolded_solution[end], distances);
            // Only a makespan below the split's cost can win, so the search
            // asks for nothing longer, and none at all when the bound rules
            // out any gain.
            if (lower_bound <= compressor.m_makespan_Limit && lower_bound < cell.m_makespan &&
                !compressor.check_Stop())
            {
                sInt_32 upper_bound =
                    length < compressor.m_makespan_Limit ? length + 1 : compressor.m_makespan_Limit;
                // With length 6, a split cost of 5 and a limit of 10, the first bound is 7 and
                // this lowers it to 4. The conditions above keep lower_bound at or below the
                // outcome, so the range is not empty.
                upper_bound = std::min(upper_bound, cell.m_makespan - 1);
                sInt_32 makespan;
                sMultirobotSolution window_solution;
                sInt_32 result = compressor.compute_OptimalSolution(
                    unfolded_solution[begin], unfolded_solution[end], environment, lower_bound, upper_bound,
                    makespan, window_solution, -1);
                if (result < 0)
                {
                    return result;
                }
                // -1 needs its own test, since it would otherwise count as less than the split
                // cost.
                if (makespan != -1 && makespan < cell.m_makespan)
                {
                    cell = CompressionRecord(makespan, begin, end, nullptr, nullptr,
                                             sMultirobotSolution(begin, window_solution));
                }
            }
            table[begin][end] = cell;
            report_Cell(++cells_done, cell_count);
        }
    }
    return 0;
}

} // namespace

// The plan is verified first because the windows take their end arrangements from unfolding it. A
// plan of one step passes through the table unchanged, as no window is long enough to be searched.
sInt_32 sMultirobotSolutionCompressor::compress_Solution(const sRobotArrangement& initial_arrangement,
                                                         const sMultirobotSolution& solution,
                                                         const sUndirectedGraph& environment,
                                                         sMultirobotSolution& compressed_solution)
{
    if (!verify_Unfolding(initial_arrangement, solution, environment))
    {
        return sCOMPRESSOR_VERIFICATION_ERROR;
    }
    sPhaseGuard phase("compression", true);

    Arrangements_vector unfolded_solution;
    unfold_Solution(initial_arrangement, solution, unfolded_solution);
    Distances_vector distances;
    environment.calc_AllPairsShortestPaths(distances);

    sInt_32 step_count = solution.get_StepCount();
    // Nothing to gain: stopped before the start, or already at the bound.
    if (check_Stop() ||
        (m_stop_At_LowerBound &&
         step_count <= calc_MakespanLowerBound(unfolded_solution.front(), unfolded_solution.back(), distances)))
    {
        return sDeliver_Shortening(initial_arrangement, solution, solution, environment, compressed_solution);
    }
    // One row and one column per arrangement, step_count + 1 of each; only cells with begin < end
    // get filled, the rest keep makespan -1.
    CompressionTable_vector table(step_count + 1, CompressionRecords_vector(step_count + 1));
    for (sInt_32 begin = 0; begin <= step_count; ++begin)
    {
        for (sInt_32 end = 0; end <= step_count; ++end)
        {
            table[begin][end] = CompressionRecord(begin, end);
        }
    }
    sInt_32 result = fill_CompressionTable(*this, solution, unfolded_solution, distances, environment, table);
    if (result < 0)
    {
        return result;
    }
    // Cells keep the input's step indices, so shortened windows leave gaps: if steps 0 and 1
    // shrink to one step, the next window still starts at step 2. Removing the empty steps closes
    // these gaps, on a copy that leaves the table as it was.
    sMultirobotSolution result_solution = table[0][step_count].m_solution;
    result_solution.remove_EmptySteps();

    return sDeliver_Shortening(initial_arrangement, solution, result_solution, environment,
                               compressed_solution);
}

sInt_32 sMultirobotSolutionCompressor::deflate_Solution(const sRobotArrangement& initial_arrangement,
                                                        const sMultirobotSolution& solution,
                                                        const sUndirectedGraph& environment,
                                                        sMultirobotSolution& deflated_solution)
{
    return sDeflate_Optimized(*this, &sMultirobotSolutionCompressor::optimize_Solution, initial_arrangement,
                              solution, environment, deflated_solution);
}

} // namespace sMovra
