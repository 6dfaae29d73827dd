/*
 * Looks for the smallest makespan at which a multirobot instance can be solved, asking the SAT
 * solver about one makespan at a time through run_SATAttempt. The searches given only a maximum
 * step down from it; those given a minimum as well go through bisect_Makespan. Result files are
 * named by layer count and thread, and just the file of the best satisfiable makespan is kept for
 * the caller to extract. Overloads without a context parameter use a private one and delete that
 * file too. A negative status is a failure; makespan -1 with status 0 means the search ended
 * without a result.
 */
#include <algorithm>
#include <cstdint>

#include "compressor/solution_compressor.h"

namespace sMovra
{

namespace
{

// The layer count of a makespan, one more, has to fit its integer.
const sInt_32 LARGEST_MAKESPAN = INT32_MAX - 1;

// The result file a search keeps for its extraction; superseded ones go at
// once so that a long optimisation does not fill the disk.
class sKeptResultFile
{
public:
    // Keeps filename in place of the file kept so far.
    sInt_32 replace(const std::string& filename)
    {
        // The new name is stored even when removing the old file fails, so a later discard still
        // knows the new file.
        sInt_32 result = discard();
        m_filename = filename;
        return result;
    }

    // Deletes the kept file and returns the status of the removal, or 0 when nothing was kept. No
    // destructor does this, so a search that succeeds leaves its last file on disk for the caller.
    sInt_32 discard()
    {
        std::string filename;
        // The name is cleared before the removal, so a second discard does nothing even if the
        // first one failed.
        filename.swap(m_filename);
        return filename.empty() ? 0 : sMultirobotSolutionCompressor::remove_WorkingFile(filename);
    }

private:
    // Empty until a satisfiable attempt has been kept.
    std::string m_filename;
};

// The first error of two, else 0.
sInt_32 sFirst_Error(sInt_32 result_A, sInt_32 result_B)
{
    // Both removals have already run by the time their statuses arrive here, so a failure of one
    // does not skip the other.
    return result_A < 0 ? result_A : result_B;
}

// After a search with a private context: nothing can decode the model without
// that context, so the kept result file goes as well.
sInt_32 sDiscard_Model(const sMultirobotSolutionCompressor& compressor,
                       sInt_32 result,
                       sInt_32 makespan,
                       sInt_32 thread_id)
{
    // A failed search passes its status through, even when its makespan still holds an earlier
    // find. Makespan -1 means there is no model, hence no file to remove.
    if (result >= 0 && makespan >= 0)
    {
        // Files go by layer count, one more than the makespan: the model of makespan 6 is in the
        // file for 7 layers.
        return sMultirobotSolutionCompressor::remove_WorkingFile(
            compressor.calc_OutputFilename(makespan + 1, thread_id));
    }
    return result;
}

} // namespace

// Steps down from the maximum and ends at the first unsatisfiable makespan, taking it that no
// shorter one can work then. With maximum 5, where 5, 4 and 3 are satisfiable and 2 is not, it
// makes four attempts, returns 3 and keeps the file for 4 layers. The last makespan tried is 1; a
// maximum below 1 makes no attempt and gives -1.
sInt_32 sMultirobotSolutionCompressor::compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                                               sInt_32 thread_id)
{
    sMultirobotInstance instance(environment, start_arrangement, final_arrangement);
    optimal_makespan = -1;
    sKeptResultFile kept;

    // The maximum is capped before 1 is added, so the sum cannot overflow.
    for (sInt_32 layer_count = std::min(maximum_makespan, LARGEST_MAKESPAN) + 1; layer_count >= 2; --layer_count)
    {
        Answer answer;
        sInt_32 result = run_SATAttempt(instance, layer_count, final_encoding_context, answer, thread_id);
        if (result < 0)
        {
            // The attempt itself failed, so a model found for a longer makespan is given up as
            // well.
            kept.discard();
            return result;
        }
        std::string output_filename = calc_OutputFilename(layer_count, thread_id);

        switch (answer)
        {
        case ANSWER_SAT:
            optimal_makespan = layer_count - 1;
            // This model is for a shorter makespan than the kept one and takes its place. If the
            // old file cannot be removed, the check after the switch ends the search.
            result = kept.replace(output_filename);
            break;
        case ANSWER_UNSAT:
            // The last satisfiable makespan stands as the result and its file stays. If the very
            // first attempt ends here, optimal_makespan is still -1.
            return remove_WorkingFile(output_filename);
        case ANSWER_INDET:
            // Without an answer here, a longer makespan already found cannot be called optimal, so
            // it is withdrawn together with its file.
            optimal_makespan = -1;
            return sFirst_Error(remove_WorkingFile(output_filename), kept.discard());
        case ANSWER_UNRECOGNISED:
            // Nothing learnt about this makespan; the next one is still worth a try.
            result = remove_WorkingFile(output_filename);
            break;
        case ANSWER_STOPPED:
            // The best makespan so far and its kept result file stand.
            return 0;
        }
        // Only the satisfiable and the unrecognised case get here, as the others have returned;
        // the status is that of their file removal.
        if (result < 0)
        {
            kept.discard();
            return result;
        }
    }
    return 0;
}

// For callers that want only the number: the context needed to decode the model ends with this
// call, so the model's file is deleted.
sInt_32 sMultirobotSolutionCompressor::compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sInt_32 thread_id)
{
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = compute_OptimalMakespan(start_arrangement, final_arrangement, environment, maximum_makespan,
                                             optimal_makespan, encoding_context, thread_id);
    return sDiscard_Model(*this, result, optimal_makespan, thread_id);
}

// Bisects until the bounds meet. Makespans below minimum_makespan are assumed unsatisfiable and
// never tried, so a minimum set too high can give a result above the true optimum.
sInt_32 sMultirobotSolutionCompressor::compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 minimum_makespan,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                                               sInt_32 thread_id)
{
    return bisect_Makespan(start_arrangement, final_arrangement, environment, minimum_makespan, maximum_makespan, false,
                           optimal_makespan, final_encoding_context, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 minimum_makespan,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sInt_32 thread_id)
{
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = bisect_Makespan(start_arrangement, final_arrangement, environment, minimum_makespan,
                                     maximum_makespan, false, optimal_makespan, encoding_context, thread_id);
    return sDiscard_Model(*this, result, optimal_makespan, thread_id);
}

// Ends at the first satisfiable makespan the bisection meets, which may lie above the optimum but
// needs no further attempts. Between 3 and 10 the first attempt is 7; if that is satisfiable, 7 is
// returned at once.
sInt_32 sMultirobotSolutionCompressor::compute_SuboptimalMakespan(
    const sRobotArrangement& start_arrangement,
    const sRobotArrangement& final_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 minimum_makespan,
    sInt_32 maximum_makespan,
    sInt_32& suboptimal_makespan,
    sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sInt_32 thread_id)
{
    return bisect_Makespan(start_arrangement, final_arrangement, environment, minimum_makespan, maximum_makespan, true,
                           suboptimal_makespan, final_encoding_context, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::compute_SuboptimalMakespan(const sRobotArrangement& start_arrangement,
                                                                  const sRobotArrangement& final_arrangement,
                                                                  const sUndirectedGraph& environment,
                                                                  sInt_32 minimum_makespan,
                                                                  sInt_32 maximum_makespan,
                                                                  sInt_32& suboptimal_makespan,
                                                                  sInt_32 thread_id)
{
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = bisect_Makespan(start_arrangement, final_arrangement, environment, minimum_makespan,
                                     maximum_makespan, true, suboptimal_makespan, encoding_context, thread_id);
    return sDiscard_Model(*this, result, suboptimal_makespan, thread_id);
}

// With minimum 3 and maximum 10 the bounds start at 2 and 11. If the optimum is 6, the attempts
// are 7 (satisfiable, hi = 7), 5 (unsatisfiable, lo = 5) and 6 (satisfiable, hi = 6); the bounds
// are then neighbours and hi is the result. This rests on every makespan above a satisfiable one
// being satisfiable too.
sInt_32 sMultirobotSolutionCompressor::bisect_Makespan(const sRobotArrangement& start_arrangement,
                                                       const sRobotArrangement& final_arrangement,
                                                       const sUndirectedGraph& environment,
                                                       sInt_32 minimum_makespan,
                                                       sInt_32 maximum_makespan,
                                                       bool stop_at_first,
                                                       sInt_32& makespan,
                                                       sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                                       sInt_32 thread_id)
{
    sMultirobotInstance instance(environment, start_arrangement, final_arrangement);
    makespan = -1;
    sKeptResultFile kept;

    // Exclusive bounds: lo unsatisfiable (or assumed so), hi satisfiable. 64
    // bits keep the bounds of extreme arguments from overflowing; makespans
    // below 0 do not exist, so lo never goes below -1.
    sInt_64 lo = std::max<sInt_64>(sInt_64(minimum_makespan) - 1, -1);
    sInt_64 hi = sInt_64(std::min(maximum_makespan, LARGEST_MAKESPAN)) + 1;

    // A gap of 1 leaves no makespan between the bounds to test. A minimum above the maximum starts
    // without a larger gap, so no attempt is made.
    while (hi - lo > 1)
    {
        // Rounds towards hi and lies strictly between the bounds, so either answer narrows the
        // gap. It is at least 0 and below hi, so both mid and mid + 1 fit 32 bits.
        sInt_32 mid = sInt_32(hi - (hi - lo) / 2);
        Answer answer;
        sInt_32 result = run_SATAttempt(instance, mid + 1, final_encoding_context, answer, thread_id);
        if (result < 0)
        {
            kept.discard();
            return result;
        }
        std::string output_filename = calc_OutputFilename(mid + 1, thread_id);

        switch (answer)
        {
        case ANSWER_UNSAT:
            result = remove_WorkingFile(output_filename);
            lo = mid;
            break;
        case ANSWER_SAT:
            result = kept.replace(output_filename);
            hi = mid;
            if (stop_at_first)
            {
                // The file just kept belongs to mid, so the makespan and the model on disk agree.
                makespan = mid;
                return result;
            }
            break;
        case ANSWER_INDET:
        case ANSWER_UNRECOGNISED:
            // No answer: the bounds would not move, so the search ends here.
            makespan = -1;
            return sFirst_Error(remove_WorkingFile(output_filename), kept.discard());
        case ANSWER_STOPPED:
            // Stopped from outside: the best satisfiable makespan so far stands.
            if (maximum_makespan >= hi)
            {
                makespan = sInt_32(hi);
            }
            return 0;
        }
        if (result < 0)
        {
            kept.discard();
            return result;
        }
    }
    // With maximum 10, hi starts at 11 and moves only on a satisfiable answer, so an hi of 11 here
    // means nothing was found and makespan stays -1.
    if (maximum_makespan >= hi)
    {
        makespan = sInt_32(hi);
    }
    return 0;
}

} // namespace sMovra
