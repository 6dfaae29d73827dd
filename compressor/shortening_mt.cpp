/*
 * Shortens a multirobot solution by cutting it into runs of steps, giving each run to a pthread
 * worker and joining the results. The calling thread checks the input, unfolds the solution into
 * arrangements, builds one argument per run and joins the workers before it reads their outputs.
 * Workers share the compressor and the graph, but each has its own steps, start arrangement and
 * output. One cut is even, with a run per thread; the other picks stretches with steps to spare
 * and handles them in batches. The assembled solution leaves through sDeliver_Shortening, and the
 * optimisation procedures repeat such passes.
 */
#include "compressor/processing_argument.h"
#include "compressor/shortening_support.h"
#include "compressor/solution_compressor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <pthread.h>

namespace sMovra
{

typedef sMultirobotSolutionCompressor Compressor;

/* ---- records ---- */

Compressor::ProcessingArgument_CTX::ProcessingArgument_CTX()
    : m_compressor(nullptr), m_thread_number(-1), m_thread()
{
}

// The thread number stays at -1 and the handle unset until run_Workers fills them in, just before
// and during the start of the thread.
Compressor::ProcessingArgument_CTX::ProcessingArgument_CTX(sMultirobotSolutionCompressor* compressor)
    : m_compressor(compressor), m_thread_number(-1), m_thread()
{
}

Compressor::ProcessingArgument_IN::ProcessingArgument_IN() : m_begin(-1), m_end(-1), m_graph(nullptr) {}

// The arrangement and the steps are copied into the argument, while the graph is kept as a bare
// pointer. The caller's graph must therefore outlive the worker, which holds because the workers
// are joined before the procedures return.
Compressor::ProcessingArgument_IN::ProcessingArgument_IN(const sRobotArrangement& start_arrangement,
                                                         const sMultirobotSolution& solution,
                                                         const sUndirectedGraph* graph)
    : m_begin(-1), m_end(-1), m_start_arrangement(start_arrangement), m_solution(solution), m_graph(graph)
{
}

// The status starts at 0, which find_WorkerFailure reads as success; run_Worker overwrites it when
// the shortening ends.
Compressor::ProcessingArgument_OUT::ProcessingArgument_OUT() : m_result(0) {}

Compressor::ProcessingArgument::ProcessingArgument() {}

Compressor::ProcessingArgument::ProcessingArgument(const ProcessingArgument_CTX& ctx,
                                                   const ProcessingArgument_IN& in)
    : m_ctx(ctx), m_in(in)
{
}

Compressor::ProcessedSolutionRecord::ProcessedSolutionRecord() : m_begin(-1), m_end(-1) {}

Compressor::ProcessedSolutionRecord::ProcessedSolutionRecord(sInt_32 begin, sInt_32 end,
                                                             const sMultirobotSolution& solution)
    : m_begin(begin), m_end(end), m_solution(solution)
{
}

bool Compressor::ProcessedSolutionRecord::operator==(const ProcessedSolutionRecord& record) const
{
    // Stretches share no steps, so the begin alone identifies a record. Equality must look at the
    // same field as the ordering below, or the two would disagree on duplicates.
    return m_begin == record.m_begin;
}

bool Compressor::ProcessedSolutionRecord::operator<(const ProcessedSolutionRecord& record) const
{
    // Ordering by begin lets primeShorten_Solution_mt walk the records from the front of the
    // solution to its end, which its gap copying depends on.
    return m_begin < record.m_begin;
}

/* ---- partitions ---- */

sSegments_vector sCalc_EvenPartition(sInt_32 step_count, sInt_32 thread_count, sInt_32 makespan_limit)
{
    // One worker per full window of makespan_limit steps. Both this division and the remainder
    // below need a limit of at least 1, which check_Input ensures for the procedures here.
    sInt_32 worker_count = step_count / makespan_limit;
    // A leftover shorter than a window gets a worker of its own while threads are free: 10 steps
    // with limit 4 and 4 threads give 2 workers, then 3. With 0 steps there is no worker and the
    // result is empty.
    if (step_count % makespan_limit != 0 && worker_count < thread_count)
    {
        ++worker_count;
    }
    worker_count = std::min(worker_count, thread_count);

    sSegments_vector segments;
    // Holds the offset of the last step from start, one less than the number of steps left. This
    // is why each segment below adds 1 to last_offset.
    sInt_32 remaining = step_count - 1;
    sInt_32 start = 0;

    for (sInt_32 j = 0; j < worker_count; ++j)
    {
        // Once the steps have run out, remaining stays at -1: empty segments.
        sInt_32 last_offset = std::min(std::max(remaining / (worker_count - j), makespan_limit), remaining);
        // Segments are half open in steps, and each begins where the previous one ended. For 10
        // steps, limit 4 and 3 workers, remaining goes 9, 4, -1 and the segments are (0,5), (5,10)
        // and (10,10). The last worker divides by 1 and so takes whatever is left, which is how
        // the cut covers all steps.
        segments.push_back(sSegment(start, start + last_offset + 1));
        start += last_offset + 1;
        remaining -= last_offset + 1;
    }
    return segments;
}

// Scans greedily from the front for stretches that use more steps than the limit although the
// distance bound between their ends had not reached it before the last position. The stretches
// come out in rising order and share no steps.
sSegments_vector sCalc_StretchPartition(const Compressor::Arrangements_vector& unfolded_solution,
                                        const Compressor::Distances_vector& distances, sInt_32 makespan_limit)
{
    sSegments_vector stretches;
    // The unfolded solution has one arrangement more than the solution has steps, since it
    // includes the start.
    sInt_32 step_count = static_cast<sInt_32>(unfolded_solution.size()) - 1;

    for (sInt_32 begin = 0; begin < step_count;)
    {
        // The end grows until the bound from begin reaches the limit or the last position is met.
        // The bound is taken afresh from begin each time, not summed over single steps.
        sInt_32 end = begin + 1;
        while (end < step_count &&
               Compressor::calc_MakespanLowerBound(unfolded_solution[begin], unfolded_solution[end],
                                                   distances) < makespan_limit)
        {
            ++end;
        }
        // A run no longer than the limit is not worth a worker, so the scan retries one position
        // later. With limit 4, a bound first reaching 4 at begin + 4 is skipped, while one
        // reaching it at begin + 7 yields the stretch (begin, begin + 7).
        if (end - begin <= makespan_limit)
        {
            ++begin;
        }
        else
        {
            stretches.push_back(sSegment(begin, end));
            // Going on from the end keeps the stretches disjoint, so their shortened versions can
            // later replace them independently.
            begin = end;
        }
    }
    return stretches;
}

namespace
{

typedef void* (*ThreadEntry)(void*);
// Signature of the shortening methods a worker runs; the last parameter is the thread number.
typedef sInt_32 (Compressor::*SegmentShortening)(const sRobotArrangement&, const sMultirobotSolution&,
                                                 const sUndirectedGraph&, sMultirobotSolution&, sInt_32);
typedef sInt_32 (Compressor::*WholeShortening)(const sRobotArrangement&, const sMultirobotSolution&,
                                               const sUndirectedGraph&, sMultirobotSolution&);

// Common body of both thread entries. It reads its input from the argument and leaves solution and
// status there, so the pointer it returns carries nothing new and run_Workers ignores it.
void* run_Worker(void* argument, SegmentShortening shortening)
{
    Compressor::ProcessingArgument* processing = static_cast<Compressor::ProcessingArgument*>(argument);
    sInt_32 thread_number = processing->m_ctx.m_thread_number;
    printf("Thread %d started ...\n", thread_number);

    sInt_32 result;
    try
    {
        result = (processing->m_ctx.m_compressor->*shortening)(
            processing->m_in.m_start_arrangement, processing->m_in.m_solution, *processing->m_in.m_graph,
            processing->m_out.m_solution, thread_number);
    }
    catch (const std::exception&)
    {
        // The library throws nothing of its own; what the standard containers
        // throw means that memory ran out. It must not end the process from
        // a thread, so it becomes the worker's status.
        result = sCOMPRESSOR_MEMORY_ERROR;
    }
    // Non-negative results all become 0, so that a negative value alone means failure to
    // find_WorkerFailure.
    processing->m_out.m_result = result < 0 ? result : 0;
    if (result >= 0)
    {
        printf("Thread %d finished with ratio %.2f%%\n", thread_number,
               sCalc_StepRatio(processing->m_out.m_solution, processing->m_in.m_solution));
    }
    return argument;
}

// What every multithreaded procedure checks before it enters its phase or
// starts a thread: a pool of at least one worker, windows of at least one
// step (the even partition divides by the limit), an executable input.
sInt_32 check_Input(const Compressor& compressor, const sRobotArrangement& initial_arrangement,
                    const sMultirobotSolution& solution, const sUndirectedGraph& environment)
{
    // The settings are tested before the solution is executed, so a bad configuration is reported
    // even when the solution is invalid too.
    if (compressor.m_thread_Count < 1 || compressor.m_makespan_Limit < 1)
    {
        return sCOMPRESSOR_CONFIGURATION_ERROR;
    }
    if (!Compressor::verify_Unfolding(initial_arrangement, solution, environment))
    {
        return sCOMPRESSOR_VERIFICATION_ERROR;
    }
    return 0;
}

// The argument of the worker that shortens positions [segment.first,
// segment.second] of the unfolded solution, its steps renumbered from 0.
Compressor::ProcessingArgument make_Argument(Compressor& compressor, const sMultirobotSolution& solution,
                                             const Compressor::Arrangements_vector& unfolded_solution,
                                             const sUndirectedGraph& environment, const sSegment& segment)
{
    sMultirobotSolution steps;
    // The even partition can yield an empty segment such as (10,10). It gets an empty solution,
    // and its start arrangement is still a valid index because position 10 exists after 10 steps.
    if (segment.second > segment.first)
    {
        // The segment's end is exclusive but the extraction includes both bounds, hence the minus
        // 1: segment (5,10) takes steps 5 to 9.
        steps = solution.extract_Subsolution(segment.first, segment.second - 1);
        // Extracted steps keep their original indices, so removing the empty ones in front is what
        // makes the worker's steps begin at 0.
        steps.remove_EmptySteps();
    }
    Compressor::ProcessingArgument argument(
        Compressor::ProcessingArgument_CTX(&compressor),
        Compressor::ProcessingArgument_IN(unfolded_solution[segment.first], steps, &environment));
    // The bounds in the original solution are recorded for the placement print and for putting a
    // shortened stretch back in its place.
    argument.m_in.m_begin = segment.first;
    argument.m_in.m_end = segment.second;
    return argument;
}

// Starts a worker on every argument, in order with thread numbers 0, 1, ...,
// then joins every worker that was started, also after a failure, so no
// worker outlives the call and the arguments may be released afterwards.
// pthread_join fails only for a handle that is no joinable thread of ours,
// so nothing runs on the argument of a worker whose join failed. Returns 0
// or the first failure (-6003, -6004, -6005); the workers' own statuses are
// in their outputs.
sInt_32 run_Workers(Compressor::ProcessingArguments_vector& arguments, ThreadEntry entry,
                    bool print_placements)
{
    sInt_32 result = 0;
    // Counts the threads that exist and must be joined, not the attempts made.
    size_t started = 0;

    for (; started < arguments.size(); ++started)
    {
        // The thread receives the address of this element, so the vector must not grow or move
        // until the joins below are done.
        Compressor::ProcessingArgument& argument = arguments[started];
        argument.m_ctx.m_thread_number = static_cast<sInt_32>(started);
        if (print_placements)
        {
            printf("Placement: %d\n", argument.m_in.m_begin);
        }
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
        {
            result = sCOMPRESSOR_THREAD_ATTRIBUTE_ERROR;
            break;
        }
        bool created = pthread_create(&argument.m_ctx.m_thread, &attributes, entry, &argument) == 0;
        bool released = pthread_attr_destroy(&attributes) == 0;
        // A failed creation is reported ahead of a failed attribute release. The break skips the
        // increment, so the join loop leaves out this argument, which has no thread.
        if (!created)
        {
            result = sCOMPRESSOR_THREAD_CREATE_ERROR;
            break;
        }
        if (!released)
        {
            result = sCOMPRESSOR_THREAD_ATTRIBUTE_ERROR;
            // The thread is already running here although its attributes could not be released.
            // The break would skip the loop's increment, so it is counted by hand; otherwise it
            // would never be joined.
            ++started;
            break;
        }
    }
    for (size_t j = 0; j < started; ++j)
    {
        void* returned;
        // The join stands first in the condition so that it runs even when an earlier failure is
        // already held in result; only the recording of a new error is skipped then.
        if (pthread_join(arguments[j].m_ctx.m_thread, &returned) != 0 && result == 0)
        {
            result = sCOMPRESSOR_THREAD_JOIN_ERROR;
        }
    }
    return result;
}

// The first negative status among the workers, else 0.
sInt_32 find_WorkerFailure(const Compressor::ProcessingArguments_vector& arguments)
{
    // Arguments are in thread number order, so with several failures the lowest numbered worker
    // decides the status, whichever finished first.
    for (const Compressor::ProcessingArgument& argument : arguments)
    {
        if (argument.m_out.m_result < 0)
        {
            return argument.m_out.m_result;
        }
    }
    return 0;
}

// How far short of the limit the robots stay over every window of the
// limit's length: the steps such a window could give back.
void print_StepPotentials(const Compressor::Arrangements_vector& unfolded_solution,
                          const sUndirectedGraph& environment, sInt_32 makespan_limit)
{
    Compressor::Distances_vector distances;
    environment.calc_AllPairsShortestPaths(distances);

    sInt_32 position_count = static_cast<sInt_32>(unfolded_solution.size());
    // The last window ends at the last position. If the solution has fewer steps than the limit,
    // the range is empty and nothing is printed.
    for (sInt_32 t = 0; t < position_count - makespan_limit; ++t)
    {
        sInt_32 bound = Compressor::calc_MakespanLowerBound(unfolded_solution[t],
                                                            unfolded_solution[t + makespan_limit], distances);
        // With limit 5 and a bound of 3 between the two ends, the potential printed is 2.
        printf("%d: step potential: %d,%d: --> %d <-- (%d,%d,%d)\n", t, makespan_limit, bound,
               makespan_limit - bound, t, t + makespan_limit, bound);
    }
}

// The even partition: every segment on a worker of its own (plain or prime
// shortening), the shortened segments put back one after the other.
sInt_32 shorten_Evenly(Compressor& compressor, const sRobotArrangement& initial_arrangement,
                       const sMultirobotSolution& solution, const sUndirectedGraph& environment, bool prime,
                       sMultirobotSolution& shortened_solution)
{
    sInt_32 result = check_Input(compressor, initial_arrangement, solution, environment);
    if (result < 0)
    {
        return result;
    }
    // The guard starts after the input check, so a rejected call does not enter the phase.
    sPhaseGuard phase(prime ? "prime_shortening_MT" : "shortening_MT", true);
    printf("Solution shortening(mt) commenced ...\n");

    Compressor::Arrangements_vector unfolded_solution;
    Compressor::unfold_Solution(initial_arrangement, solution, unfolded_solution);
    if (prime)
    {
        print_StepPotentials(unfolded_solution, environment, compressor.m_makespan_Limit);
    }
    // There are never more segments than threads, so a single round of workers is enough here,
    // unlike in primeShorten_Solution_mt.
    sSegments_vector segments =
        sCalc_EvenPartition(solution.get_StepCount(), compressor.m_thread_Count, compressor.m_makespan_Limit);
    Compressor::ProcessingArguments_vector arguments;
    for (const sSegment& segment : segments)
    {
        arguments.push_back(make_Argument(compressor, solution, unfolded_solution, environment, segment));
    }
    result = run_Workers(arguments, prime ? s_prime_shorten_Solution_mt : s_shorten_Solution_mt, prime);
    // Worker statuses are consulted only when all threads were started and joined; after a thread
    // failure some outputs may never have been written.
    if (result == 0)
    {
        result = find_WorkerFailure(arguments);
    }
    if (result < 0)
    {
        return result;
    }
    sMultirobotSolution assembled_solution;
    for (const Compressor::ProcessingArgument& argument : arguments)
    {
        // The inner constructor shifts the part behind the steps collected so far, and the outer
        // one merges the two. Parts of 4 and 3 steps thus begin at 0 and 4, whatever their
        // original positions were.
        assembled_solution =
            sMultirobotSolution(assembled_solution, sMultirobotSolution(assembled_solution.get_StepCount(),
                                                                        argument.m_out.m_solution));
    }
    // The workers saw only their own segments, so the joined solution is verified as a whole
    // before the caller's output is written.
    result = sDeliver_Shortening(initial_arrangement, solution, assembled_solution, environment,
                                 shortened_solution);
    if (result < 0)
    {
        return result;
    }
    printf(prime ? "Solution prime shortening(mt) finished\n" : "Solution shortening(mt) finished\n");
    return 0;
}

// The texts of the multithreaded optimisation loops.
const sOptimizationTexts PLAIN_OPTIMIZATION_TEXTS = {
    "optimization_MT", "Solution optimization(mt) commenced ...\n", "Solution shortening(mt) pass %d ...\n",
    "Solution shortening pass %d finished with ratio %.2f%%\n",
    "Solution optimization finished with ratio %.2f%%\n"};

// The texts go by position: phase name, start, pass start, pass end, final line. All but the phase
// name are printed, the last three as printf formats, so their conversions must stay as they are:
// a pass number, a pass number with a ratio, and a ratio.
const sOptimizationTexts PRIME_OPTIMIZATION_TEXTS = {
    "prime_optimization_MT", "Solution prime optimization(mt) commenced ...\n",
    "Solution prime shortening(mt) pass %d ...\n",
    "Solution prime shortening pass %d finished with ratio %.2f%%\n",
    "Solution prime optimization finished with ratio %.2f%%\n"};

// Binds one of the whole-solution shortening methods to the generic pass loop. The input is
// checked here too, so that a bad call fails before the loop prints or enters its phase.
sInt_32 optimize_Passwise(Compressor& compressor, WholeShortening pass, const sOptimizationTexts& texts,
                          const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                          const sUndirectedGraph& environment, sMultirobotSolution& optimized_solution)
{
    sInt_32 result = check_Input(compressor, initial_arrangement, solution, environment);
    if (result < 0)
    {
        return result;
    }
    // The lambda fixes the start arrangement and the environment, leaving the loop to vary only
    // the solution. It captures by reference, which is enough because it is used only during this
    // call.
    return sOptimize_Passwise(
        compressor, texts,
        [&](const sMultirobotSolution& current_solution, sMultirobotSolution& next_solution)
        { return (compressor.*pass)(initial_arrangement, current_solution, environment, next_solution); },
        initial_arrangement, solution, environment, optimized_solution);
}

} // namespace

/* ---- worker entries ---- */

void* s_shorten_Solution_mt(void* argument)
{
    return run_Worker(argument, &Compressor::shorten_Solution);
}

// A free function with the signature pthread_create expects; it merely selects the member function
// for run_Worker.
void* s_prime_shorten_Solution_mt(void* argument)
{
    return run_Worker(argument, &Compressor::primeShorten_Solution);
}

/* ---- procedures ---- */

sInt_32 Compressor::shorten_Solution_mt(const sRobotArrangement& initial_arrangement,
                                        const sMultirobotSolution& solution,
                                        const sUndirectedGraph& environment,
                                        sMultirobotSolution& shortened_solution)
{
    return shorten_Evenly(*this, initial_arrangement, solution, environment, false, shortened_solution);
}

// Prime shortening on the even partition, in contrast to primeShorten_Solution_mt, which uses the
// stretch partition.
sInt_32 Compressor::primeShorten_Solution_mt2(const sRobotArrangement& initial_arrangement,
                                              const sMultirobotSolution& solution,
                                              const sUndirectedGraph& environment,
                                              sMultirobotSolution& shortened_solution)
{
    return shorten_Evenly(*this, initial_arrangement, solution, environment, true, shortened_solution);
}

// Shortens only the stretches found by sCalc_StretchPartition and copies the steps between them
// unchanged. There may be more stretches than threads, so they run in batches of m_thread_Count.
sInt_32 Compressor::primeShorten_Solution_mt(const sRobotArrangement& initial_arrangement,
                                             const sMultirobotSolution& solution,
                                             const sUndirectedGraph& environment,
                                             sMultirobotSolution& shortened_solution)
{
    sInt_32 result = check_Input(*this, initial_arrangement, solution, environment);
    if (result < 0)
    {
        return result;
    }
    sPhaseGuard phase("prime_shortening_MT", true);
    printf("Solution shortening(mt) commenced ...\n");
    solution.to_Screen("");
    initial_arrangement.to_Screen("");

    Arrangements_vector unfolded_solution;
    unfold_Solution(initial_arrangement, solution, unfolded_solution);
    Distances_vector distances;
    environment.calc_AllPairsShortestPaths(distances);

    sSegments_vector stretches = sCalc_StretchPartition(unfolded_solution, distances, m_makespan_Limit);
    ProcessedSolutionRecords_set processed_stretches;

    // A batch of workers lasts as long as its slowest one; all of it is
    // joined before the next batch takes the slots.
    // After a stop no further batch starts; the stretches left keep their steps.
    for (size_t batch_begin = 0; batch_begin < stretches.size() && !check_Stop(); batch_begin += m_thread_Count)
    {
        // With 7 stretches and 3 threads the batches are 0 to 2, 3 to 5, and 6 alone.
        size_t batch_end = std::min(stretches.size(), batch_begin + static_cast<size_t>(m_thread_Count));
        // Built anew for each batch, so thread numbers restart at 0. It can be released at the end
        // of the round because run_Workers has joined all its threads.
        ProcessingArguments_vector arguments;
        for (size_t i = batch_begin; i < batch_end; ++i)
        {
            arguments.push_back(make_Argument(*this, solution, unfolded_solution, environment, stretches[i]));
        }
        result = run_Workers(arguments, s_prime_shorten_Solution_mt, false);
        if (result == 0)
        {
            result = find_WorkerFailure(arguments);
        }
        if (result < 0)
        {
            // A failure in one batch gives up the whole call, including finished batches;
            // shortened_solution has not been touched yet.
            return result;
        }
        for (const ProcessingArgument& argument : arguments)
        {
            // Only finished stretches get a record. One that was left out after a stop appears as
            // a gap in the assembly and is copied from the input.
            processed_stretches.insert(ProcessedSolutionRecord(argument.m_in.m_begin, argument.m_in.m_end,
                                                               argument.m_out.m_solution));
        }
    }
    // Steps outside every stretch stay at their own indices; a shortened
    // stretch leaves empty steps behind it, removed at the end.
    sMultirobotSolution assembled_solution;
    // The first original step not yet placed. Take 25 steps with stretches (2,9) and (12,20):
    // steps 0 to 1, 9 to 11 and 20 to 24 are copied, and the stretches go in at 2 and 12.
    sInt_32 position = 0;
    for (const ProcessedSolutionRecord& record : processed_stretches)
    {
        // Adjacent stretches, or one starting at step 0, leave no gap, and the extraction would
        // then get an end before its beginning.
        if (record.m_begin > position)
        {
            assembled_solution = sMultirobotSolution(
                assembled_solution, solution.extract_Subsolution(position, record.m_begin - 1));
        }
        // The shortened stretch is shifted to its original begin. If (2,9) shrank from 7 steps to
        // 5, it fills indices 2 to 6 and leaves 7 and 8 empty.
        assembled_solution =
            sMultirobotSolution(assembled_solution, sMultirobotSolution(record.m_begin, record.m_solution));
        // Continues from the stretch's original end rather than its shortened one, since the
        // following steps still have their original indices.
        position = record.m_end;
    }
    // Copies the steps behind the last stretch. Without any stretch, position is still 0 and this
    // copies the entire solution.
    if (position < solution.get_StepCount())
    {
        assembled_solution = sMultirobotSolution(
            assembled_solution, solution.extract_Subsolution(position, solution.get_StepCount() - 1));
    }
    // The gain appears only here: closing the gaps behind the shortened stretches is what lowers
    // the step count.
    assembled_solution.remove_EmptySteps();

    result = sDeliver_Shortening(initial_arrangement, solution, assembled_solution, environment,
                                 shortened_solution);
    if (result < 0)
    {
        return result;
    }
    printf("Solution prime shortening(mt) finished\n");
    return 0;
}

sInt_32 Compressor::optimize_Solution_mt(const sRobotArrangement& initial_arrangement,
                                         const sMultirobotSolution& solution,
                                         const sUndirectedGraph& environment,
                                         sMultirobotSolution& optimized_solution)
{
    return optimize_Passwise(*this, &Compressor::shorten_Solution_mt, PLAIN_OPTIMIZATION_TEXTS,
                             initial_arrangement, solution, environment, optimized_solution);
}

// Repeats the stretch-based prime shortening, not the even variant in primeShorten_Solution_mt2.
sInt_32 Compressor::primeOptimize_Solution_mt(const sRobotArrangement& initial_arrangement,
                                              const sMultirobotSolution& solution,
                                              const sUndirectedGraph& environment,
                                              sMultirobotSolution& optimized_solution)
{
    return optimize_Passwise(*this, &Compressor::primeShorten_Solution_mt, PRIME_OPTIMIZATION_TEXTS,
                             initial_arrangement, solution, environment, optimized_solution);
}

// Runs the multithreaded plain optimisation first, then the compression cycles of
// sDeflate_Optimized on its result.
sInt_32 Compressor::deflate_Solution_mt(const sRobotArrangement& initial_arrangement,
                                        const sMultirobotSolution& solution,
                                        const sUndirectedGraph& environment,
                                        sMultirobotSolution& deflated_solution)
{
    sInt_32 result = check_Input(*this, initial_arrangement, solution, environment);
    if (result < 0)
    {
        return result;
    }
    // Every worker of the optimisation is joined when it returns, so the
    // compression cycles run alone.
    return sDeflate_Optimized(*this, &Compressor::optimize_Solution_mt, initial_arrangement, solution,
                              environment, deflated_solution);
}

} // namespace sMovra
