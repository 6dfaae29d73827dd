/*
 * Shortens a valid plan by replacing windows of consecutive steps with solver plans between the
 * same two arrangements that are no longer than the window. run_Shortening makes one pass: it
 * verifies and unfolds the input, lets a window search pick the next window, appends the
 * replacement and goes on behind it. The plain search wants the longest window solvable within the
 * makespan limit, the prime one the longest window that gets shorter. Replacements keep the
 * input's step indices, so the gaps they leave are removed after the last window. The optimize
 * methods hand such a pass to sOptimize_Passwise.
 */
#include "compressor/shortening_support.h"
#include "compressor/solution_compressor.h"

#include "foundation/progress.h"

#include <cstdio>
#include <string>

namespace sMovra
{

namespace
{

// Steps of the accumulated solution that hold moves: its true length so far.
sInt_32 count_KeptSteps(const sMultirobotSolution& accumulated_solution)
{
    // A replacement shorter than its window leaves empty steps behind it, which must not count. If
    // steps 10 to 17 are replaced by a plan of 5 steps, steps 15 to 17 are empty.
    return accumulated_solution.get_StepCount() - accumulated_solution.calc_EmptySteps();
}

// Pre: position and step_count are above 0, as both are divisors. At position 40 of 100 with 30
// steps kept, progress is 40% and the ratio 75%.
void print_ShorteningProgress(sInt_32 thread_id, sInt_32 position, sInt_32 step_count, sInt_32 kept_steps)
{
    double progress = static_cast<double>(position) / step_count * 100.0;
    double ratio = static_cast<double>(kept_steps) / position * 100.0;

    if (thread_id == -1)
    {
        printf("Shortening progress = %.2f%% (current ratio = %.2f%%)\n", progress, ratio);
    }
    else
    {
        printf("Thread %d shortening progress = %.2f%% (current ratio = %.2f%%)\n", thread_id, progress,
               ratio);
    }
}

const sOptimizationTexts PLAIN_OPTIMIZATION_TEXTS = {
    "optimization", "Solution optimization commenced ...\n", "Solution shortening pass %d ...\n",
    "Solution shortening pass %d finished with ratio %.2f%%\n",
    "Solution optimization finished with ratio %.2f%%\n"};

const sOptimizationTexts PRIME_OPTIMIZATION_TEXTS = {
    "prime_optimization", "Solution prime optimization commenced ...\n",
    "Solution prime shortening pass %d ...\n",
    "Solution prime shortening pass %d finished with ratio %.2f%%\n",
    "Solution prime optimization finished with ratio %.2f%%\n"};

// The signature shared by shorten_Solution and primeShorten_Solution, so that run_Optimization can
// take either as its pass.
typedef sInt_32 (sMultirobotSolutionCompressor::*WholeShortening)(const sRobotArrangement&,
                                                                  const sMultirobotSolution&,
                                                                  const sUndirectedGraph&,
                                                                  sMultirobotSolution&, sInt_32);

// The window just finished, for whoever shows progress: on the calling
// thread with the makespan the pass is heading for, on a worker with its
// segment's position only.
void report_ShorteningProgress(const std::string& phase_name, sInt_32 thread_id, sInt_32 position,
                               sInt_32 step_count, sInt_32 kept_steps)
{
    sProgressReport report;
    report.m_stage = thread_id == -1 ? phase_name : phase_name + " thread " + std::to_string(thread_id);
    report.m_done = position;
    report.m_total = step_count;
    if (thread_id == -1)
    {
        // The steps kept so far plus the input's untouched rest: with 30 kept at position 40 of
        // 100, the pass is heading for 90. It can only speak for the whole plan, so a worker
        // leaves it out.
        report.m_best_Makespan = kept_steps + step_count - position;
    }
    sReport_Progress(report);
}

// What the window searches of one shortening pass read.
struct ShorteningPass
{
    // The members are references, so the pass must not outlive the locals of run_Shortening.
    // m_unfolded_solution[i] is the arrangement before step i; the entry at the step count is the
    // final one.
    const sMultirobotSolution& m_solution;
    const sUndirectedGraph& m_environment;
    const sMultirobotSolutionCompressor::Arrangements_vector& m_unfolded_solution;
    const sMultirobotSolutionCompressor::Distances_vector& m_distances;
    sInt_32 m_thread_id;
};

// Finds the window that replaces the input from position begin on: its
// replacement at the input's step indices, and the position after it.
typedef sInt_32 (*WindowSearch)(sMultirobotSolutionCompressor& compressor, const ShorteningPass& pass,
                                sInt_32 begin, sMultirobotSolution& replacement, sInt_32& end);

// The longest window the solver still solves within the makespan limit.
sInt_32 search_LongestSolvedWindow(sMultirobotSolutionCompressor& compressor, const ShorteningPass& pass,
                                   sInt_32 begin, sMultirobotSolution& replacement, sInt_32& end)
{
    // The fallback: if no window can be solved, the single input step at begin is kept as it is.
    replacement = pass.m_solution.extract_Subsolution(begin, begin);
    sInt_32 lower = begin;
    // Exclusive bound, so middle reaches at most the step count, the last position. From begin 0
    // with 10 steps, upper is 11 and the first window tried is 5 steps long.
    sInt_32 upper = pass.m_solution.get_StepCount() + 1;

    while (upper - lower > 1)
    {
        // The bisection takes it that once a window fails, longer ones from the same begin fail
        // too, so they are not tried.
        sInt_32 middle = lower + (upper - lower) / 2;
        sInt_32 window_length = middle - begin;
        const sRobotArrangement& start_arrangement = pass.m_unfolded_solution[begin];
        const sRobotArrangement& final_arrangement = pass.m_unfolded_solution[middle];
        sInt_32 lower_bound = sMultirobotSolutionCompressor::calc_MakespanLowerBound(
            start_arrangement, final_arrangement, pass.m_distances);
        // Even the lower bound exceeds the limit, so the window is ruled out without asking the
        // solver.
        if (lower_bound > compressor.m_makespan_Limit)
        {
            upper = middle;
            continue;
        }
        // A window shorter than the limit may use one step more than it has; a makespan of that
        // size is turned down below. With limit 8, a window of 5 steps gets 6 and one of 20 steps
        // gets 8.
        sInt_32 upper_bound =
            window_length < compressor.m_makespan_Limit ? window_length + 1 : compressor.m_makespan_Limit;
        printf("Makespan lower:upper %d:%d\n", lower_bound, upper_bound);

        sInt_32 window_makespan;
        sMultirobotSolution window_solution;
        sInt_32 result = compressor.compute_OptimalSolution(
            start_arrangement, final_arrangement, pass.m_environment, lower_bound, upper_bound,
            window_makespan, window_solution, pass.m_thread_id);
        if (result < 0)
        {
            return result;
        }
        // A replacement longer than its window would run into the next
        // window's steps, so it counts as unsolved.
        if (window_makespan == -1 || window_makespan > window_length)
        {
            upper = middle;
        }
        else
        {
            // The window's plan is moved to start at step begin, and lower moves with it, so
            // replacement and lower describe the same window.
            replacement = sMultirobotSolution(begin, window_solution);
            lower = middle;
        }
    }
    // The pass advances by at least one step, which matches the fallback replacement; without that
    // its loop would not end.
    end = lower == begin ? begin + 1 : lower;
    return 0;
}

// The longest window the solver makes shorter than it is; windows it cannot
// shorten go into the attempt database and are never asked again.
sInt_32 search_LongestShorterWindow(sMultirobotSolutionCompressor& compressor, const ShorteningPass& pass,
                                    sInt_32 begin, sMultirobotSolution& replacement, sInt_32& end)
{
    replacement = pass.m_solution.extract_Subsolution(begin, begin);
    // Unlike in the plain search, end is kept apart from lower, because lower also moves past
    // windows that bring no replacement. Until one does, replacement and end describe the single
    // step at begin.
    end = begin + 1;
    sInt_32 lower = begin;
    sInt_32 upper = pass.m_solution.get_StepCount() + 1;

    while (upper - lower > 1)
    {
        sInt_32 middle = lower + (upper - lower) / 2;
        sInt_32 window_length = middle - begin;
        const sRobotArrangement& start_arrangement = pass.m_unfolded_solution[begin];
        const sRobotArrangement& final_arrangement = pass.m_unfolded_solution[middle];
        sInt_32 lower_bound = sMultirobotSolutionCompressor::calc_MakespanLowerBound(
            start_arrangement, final_arrangement, pass.m_distances);
        // The solver is never allowed more steps than the window has: with limit 8, a window of 6
        // steps gets 6 and one of 20 steps gets 8.
        sInt_32 upper_bound =
            window_length < compressor.m_makespan_Limit ? window_length : compressor.m_makespan_Limit;

        if (lower_bound >= upper_bound)
        {
            // Within the limit such a window is as short as its bound: try longer ones.
            if (lower_bound <= compressor.m_makespan_Limit)
            {
                // Only the search moves on; replacement and end stay with the last window that
                // became shorter. With limit 8, a window of 6 steps whose lower bound is 6 comes
                // here without a solver call.
                lower = middle;
            }
            else
            {
                // The lower bound is over the limit, for instance 9 with limit 8, so shorter
                // windows are tried.
                upper = middle;
            }
            continue;
        }
        // The database is keyed by the two arrangements, so a window known to resist shortening is
        // recognised wherever in the plan it turns up.
        if (compressor.lookup_Attempt(start_arrangement, final_arrangement))
        {
            upper = middle;
            continue;
        }
        sInt_32 window_makespan;
        sMultirobotSolution window_solution;
        sInt_32 result = compressor.compute_OptimalSolution(
            start_arrangement, final_arrangement, pass.m_environment, lower_bound, upper_bound,
            window_makespan, window_solution, pass.m_thread_id);
        if (result < 0)
        {
            return result;
        }
        // No plan came back within the bounds. That does not show the window to be as short as
        // possible, so it is not put into the database.
        if (window_makespan == -1)
        {
            upper = middle;
        }
        else if (window_makespan < window_length)
        {
            // A real gain: the replacement, its end and the search's lower bound move together,
            // and longer windows are tried next.
            replacement = sMultirobotSolution(begin, window_solution);
            end = middle;
            lower = middle;
        }
        else
        {
            // The solver needed the window's full length, so asking about this pair of
            // arrangements again would gain nothing.
            compressor.insert_Attempt(start_arrangement, final_arrangement);
            upper = middle;
        }
    }
    return 0;
}

// One pass along the solution, window after window.
sInt_32 run_Shortening(sMultirobotSolutionCompressor& compressor, const std::string& phase_name,
                       WindowSearch search, const sRobotArrangement& initial_arrangement,
                       const sMultirobotSolution& solution, const sUndirectedGraph& environment,
                       sMultirobotSolution& shortened_solution, sInt_32 thread_id)
{
    // Checked before unfolding, since the windows take their start and final arrangements from the
    // unfolded input.
    if (!sMultirobotSolutionCompressor::verify_Unfolding(initial_arrangement, solution, environment))
    {
        return sCOMPRESSOR_VERIFICATION_ERROR;
    }
    // The second argument is true only on the calling thread, which has thread number -1.
    sPhaseGuard phase(phase_name, thread_id == -1);

    sMultirobotSolutionCompressor::Arrangements_vector unfolded_solution;
    sMultirobotSolutionCompressor::unfold_Solution(initial_arrangement, solution, unfolded_solution);
    sMultirobotSolutionCompressor::Distances_vector distances;
    // Computed once per pass and shared by all lower bounds, as the environment does not change
    // between windows.
    environment.calc_AllPairsShortestPaths(distances);
    ShorteningPass pass = {solution, environment, unfolded_solution, distances, thread_id};

    sInt_32 step_count = solution.get_StepCount();
    // With m_stop_At_LowerBound the pass ends once the plan so far plus the
    // input's rest is as short as the bound: no window can gain a step then.
    const sInt_32 bound =
        compressor.m_stop_At_LowerBound
            ? sMultirobotSolutionCompressor::calc_MakespanLowerBound(unfolded_solution.front(),
                                                                     unfolded_solution.back(), distances)
            : -1;
    sMultirobotSolution accumulated_solution;
    // The length of accumulated_solution without its empty steps, renewed after each window.
    sInt_32 kept_steps = 0;
    // There is no increment here: the search must return an end above begin, as both searches do.
    for (sInt_32 begin = 0; begin < step_count;)
    {
        // With 100 steps, begin 40, 30 steps kept and bound 90, the plan would be 30 + 60 = 90
        // steps, so the pass ends. A bound of -1 never triggers this, since at least one step
        // remains. A stop is noticed between windows, so the plan is still completed from the
        // input.
        if (compressor.check_Stop() || kept_steps + step_count - begin <= bound)
        {
            // The rest of the input stays as it is, at its own step indices.
            accumulated_solution =
                sMultirobotSolution(accumulated_solution, solution.extract_Subsolution(begin, step_count - 1));
            break;
        }
        sMultirobotSolution replacement;
        sInt_32 end;
        sInt_32 result = search(compressor, pass, begin, replacement, end);
        // The partly built plan is dropped and shortened_solution is not written.
        if (result < 0)
        {
            return result;
        }
        // The replacement lies at steps begin to end - 1 at most, so it cannot overlap what was
        // gathered before.
        accumulated_solution = sMultirobotSolution(accumulated_solution, replacement);
        kept_steps = count_KeptSteps(accumulated_solution);
        print_ShorteningProgress(thread_id, end, step_count, kept_steps);
        report_ShorteningProgress(phase_name, thread_id, end, step_count, kept_steps);
        begin = end;
    }
    // Done only now, because removing steps earlier would shift the indices at which later windows
    // are added.
    accumulated_solution.remove_EmptySteps();
    return sDeliver_Shortening(initial_arrangement, solution, accumulated_solution, environment,
                               shortened_solution);
}

// Optimisation on the calling thread with the given single-threaded pass.
sInt_32 run_Optimization(sMultirobotSolutionCompressor& compressor, WholeShortening shortening,
                         const sOptimizationTexts& texts, const sRobotArrangement& initial_arrangement,
                         const sMultirobotSolution& solution, const sUndirectedGraph& environment,
                         sMultirobotSolution& optimized_solution)
{
    if (!sMultirobotSolutionCompressor::verify_Unfolding(initial_arrangement, solution, environment))
    {
        return sCOMPRESSOR_VERIFICATION_ERROR;
    }
    // The lambda fixes everything but the plan, so each pass can work on the result of the one
    // before. Thread number -1 makes the passes run as the calling thread.
    return sOptimize_Passwise(
        compressor, texts,
        [&](const sMultirobotSolution& current_solution, sMultirobotSolution& next_solution) {
            return (compressor.*shortening)(initial_arrangement, current_solution, environment, next_solution,
                                            -1);
        },
        initial_arrangement, solution, environment, optimized_solution);
}

} // namespace

// Can keep a window at its old length as long as the solver solves it within the limit, so a pass
// may advance far without gaining a step.
sInt_32 sMultirobotSolutionCompressor::shorten_Solution(const sRobotArrangement& initial_arrangement,
                                                        const sMultirobotSolution& solution,
                                                        const sUndirectedGraph& environment,
                                                        sMultirobotSolution& shortened_solution,
                                                        sInt_32 thread_id)
{
    return run_Shortening(*this, "shortening", search_LongestSolvedWindow, initial_arrangement, solution,
                          environment, shortened_solution, thread_id);
}

// Replaces only windows that become shorter and copies the others step by step, so the attempt
// database matters here and not in shorten_Solution.
sInt_32 sMultirobotSolutionCompressor::primeShorten_Solution(const sRobotArrangement& initial_arrangement,
                                                             const sMultirobotSolution& solution,
                                                             const sUndirectedGraph& environment,
                                                             sMultirobotSolution& shortened_solution,
                                                             sInt_32 thread_id)
{
    return run_Shortening(*this, "prime_shortening", search_LongestShorterWindow, initial_arrangement,
                          solution, environment, shortened_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::optimize_Solution(const sRobotArrangement& initial_arrangement,
                                                         const sMultirobotSolution& solution,
                                                         const sUndirectedGraph& environment,
                                                         sMultirobotSolution& optimized_solution)
{
    return run_Optimization(*this, &sMultirobotSolutionCompressor::shorten_Solution, PLAIN_OPTIMIZATION_TEXTS,
                            initial_arrangement, solution, environment, optimized_solution);
}

sInt_32 sMultirobotSolutionCompressor::primeOptimize_Solution(const sRobotArrangement& initial_arrangement,
                                                              const sMultirobotSolution& solution,
                                                              const sUndirectedGraph& environment,
                                                              sMultirobotSolution& optimized_solution)
{
    return run_Optimization(*this, &sMultirobotSolutionCompressor::primeShorten_Solution,
                            PRIME_OPTIMIZATION_TEXTS, initial_arrangement, solution, environment,
                            optimized_solution);
}

} // namespace sMovra
