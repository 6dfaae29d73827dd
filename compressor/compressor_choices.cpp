/*
 * Maps names of encodings and optimization methods to what carries them out. Two static tables
 * hold the rows, and the find and join functions read the same tables, so a new row is enough to
 * make a name known. Adapters bring procedures with differing arguments to one signature, which
 * lets sRun_OptimizationMethod call every row alike. It picks the single or threaded entry, runs
 * it on the caller's compressor and then completes the run record where the method left it unset.
 */
#include "compressor/compressor_choices.h"

#include "compressor/optimal_makespan_search.h"
#include "foundation/named_rows.h"

namespace sMovra
{

namespace
{

typedef sMultirobotSolutionCompressor sCompressor;

// Adapters to one signature: the procedures differ in their arguments.
template <sInt_32 (sCompressor::*procedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                            const sUndirectedGraph&, sMultirobotSolution&)>
sInt_32 whole(sCompressor& compressor, const sMultirobotInstance& instance, const sMultirobotSolution& input,
              sMultirobotSolution& output, sOptimizationRun&)
{
    // The procedure is a template argument, so each instantiation is a plain function whose
    // address fits a table row.
    return (compressor.*procedure)(instance.m_initial_arrangement, input, instance.m_environment, output);
}

// Fixes the extra last argument at -1. Like whole, it ignores the run record, which
// sRun_OptimizationMethod completes from the compressor afterwards.
template <sInt_32 (sCompressor::*procedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                            const sUndirectedGraph&, sMultirobotSolution&, sInt_32)>
sInt_32 on_CallingThread(sCompressor& compressor, const sMultirobotInstance& instance,
                         const sMultirobotSolution& input, sMultirobotSolution& output, sOptimizationRun&)
{
    return (compressor.*procedure)(instance.m_initial_arrangement, input, instance.m_environment, output, -1);
}

// The search runs on copies of the compressor, so it tells its own stops.
sInt_32 whole_Instance(sCompressor& compressor, const sMultirobotInstance& instance,
                       const sMultirobotSolution& input, sMultirobotSolution& output, sOptimizationRun& run)
{
    sOptimalSearchOptions options;
    options.m_corridor = run.m_corridor;
    options.m_thread_Count = compressor.m_thread_Count;
    options.m_certify = run.m_certify;
    sOptimalMakespanSearch search(compressor, options);
    sOptimalSearchResult result;
    const sInt_32 status = search.improve_Solution(instance, input, result);
    // Copied before the status is looked at, so output is overwritten even when the search reports
    // an error.
    output = result.m_solution;
    // Written as 1 or 0 here; the other adapters leave this field as the caller set it.
    run.m_proven_Optimal = result.m_proven_Optimal ? 1 : 0;
    run.m_certified_By = result.m_certified_By;
    run.m_refuted_Count = result.m_refuted_Count;
    run.m_stop_Reason = search.get_StopReason();
    run.m_has_Unreadable = search.get_UnreadableResult(run.m_unreadable);
    if (result.m_outgrown_Makespan >= 0)
    {
        run.m_shortfall = sDescribe_OutgrownFormula(result);
    }
    return status;
}

} // namespace

const std::vector<sNamedEncoding>& sCompressorEncodings()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // rows stay valid.
    static const std::vector<sNamedEncoding> encodings = {
        {"inverse", sCompressor::ENCODING_INVERSE},
        {"advanced", sCompressor::ENCODING_ADVANCED},
        {"differential", sCompressor::ENCODING_DIFFERENTIAL},
        {"bijection", sCompressor::ENCODING_BIJECTION},
        {"heuristic-differential", sCompressor::ENCODING_HEURISTIC_DIFFERENTIAL},
        {"heuristic-bijection", sCompressor::ENCODING_HEURISTIC_BIJECTION},
        {"direct", sCompressor::ENCODING_DIRECT},
    };
    return encodings;
}

const std::vector<sOptimizationMethod>& sOptimizationMethods()
{
    // A null threaded entry, as for compress, means the single one runs at any thread count.
    // optimal lists one function twice because whole_Instance reads the thread count from the
    // compressor itself.
    static const std::vector<sOptimizationMethod> methods = {
        {"shorten", "one greedy pass over the plan", &on_CallingThread<&sCompressor::shorten_Solution>,
         &whole<&sCompressor::shorten_Solution_mt>},
        {"prime-shorten", "one pass that skips stretches shown unshortenable",
         &on_CallingThread<&sCompressor::primeShorten_Solution>,
         &whole<&sCompressor::primeShorten_Solution_mt>},
        {"optimize", "shortening passes until one gains no step", &whole<&sCompressor::optimize_Solution>,
         &whole<&sCompressor::optimize_Solution_mt>},
        {"prime-optimize", "prime shortening passes until one gains no step",
         &whole<&sCompressor::primeOptimize_Solution>, &whole<&sCompressor::primeOptimize_Solution_mt>},
        {"compress", "dynamic programming over all stretches (one thread only)",
         &whole<&sCompressor::compress_Solution>, nullptr},
        {"deflate", "optimisation, then compression until it gains no step",
         &whole<&sCompressor::deflate_Solution>, &whole<&sCompressor::deflate_Solution_mt>},
        {"optimal",
         "the whole-instance SAT search from the lower bound up to below the plan's makespan, which "
         "tells whether the result is optimal (threads: makespans probed at once)",
         &whole_Instance, &whole_Instance},
    };
    return methods;
}

const sNamedEncoding* sFind_CompressorEncoding(const std::string& name)
{
    return sFind_NamedRow(sCompressorEncodings(), name);
}

const sOptimizationMethod* sFind_OptimizationMethod(const std::string& name)
{
    return sFind_NamedRow(sOptimizationMethods(), name);
}

std::string sJoin_EncodingNames(const char* separator)
{
    return sJoin_RowNames(sCompressorEncodings(), separator);
}

std::string sJoin_MethodNames(const char* separator)
{
    return sJoin_RowNames(sOptimizationMethods(), separator);
}

sInt_32 sRun_OptimizationMethod(const sOptimizationMethod& method, sMultirobotSolutionCompressor& compressor,
                                const sMultirobotInstance& instance, const sMultirobotSolution& input,
                                sMultirobotSolution& output, sOptimizationRun& run)
{
    // With 4 threads shorten runs shorten_Solution_mt, while compress still runs
    // compress_Solution; with 1 thread both take m_single.
    const sOptimizationProcedure procedure =
        compressor.m_thread_Count > 1 && method.m_threaded != nullptr ? method.m_threaded : method.m_single;
    const sInt_32 status = procedure(compressor, instance, input, output, run);
    // A reason recorded by the method wins, because the whole-instance search stops on copies that
    // this compressor does not reflect. This relies on the caller passing a run that starts at
    // NONE.
    if (run.m_stop_Reason == sStopReason::NONE)
    {
        run.m_stop_Reason = compressor.get_StopReason();
    }
    // Same precedence: the compressor is asked only if the method reported no unreadable result.
    if (!run.m_has_Unreadable)
    {
        run.m_has_Unreadable = compressor.get_UnreadableResult(run.m_unreadable);
    }
    // The status passes through unchanged, and the run record is completed on failure too.
    return status;
}

} // namespace sMovra
