/*
 * Offers the SAT compressor's procedures and encodings as two lookup tables keyed by name. The
 * member functions differ in their argument lists, so two adapter templates bring each into the
 * plain sCompressorProcedure form, which lets a row hold an ordinary function pointer. The finders
 * search the tables by name, and a returned row stays valid because the tables are constant and
 * live until the program ends.
 */
#include "optimization_table.h"

#include "table_lookup.h"

namespace sMovra
{
namespace python
{

namespace
{

typedef sMultirobotSolutionCompressor sCompressor;

// Adapters to one signature: the procedures differ in their arguments.
template <sInt_32 (sCompressor::*procedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                            const sUndirectedGraph&, sMultirobotSolution&)>
sInt_32 whole(sCompressor& compressor, const sMultirobotInstance& instance, const sMultirobotSolution& input,
              sMultirobotSolution& output)
{
    // The procedure is a template argument, so each instantiation is a separate plain function
    // with no state of its own; settings such as limits and encoding travel in the compressor
    // object.
    return (compressor.*procedure)(instance.m_initial_arrangement, input, instance.m_environment, output);
}

// For procedures that take one more integer than whole's do. The adapter fixes it to -1, since the
// common signature has no place for it.
template <sInt_32 (sCompressor::*procedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                            const sUndirectedGraph&, sMultirobotSolution&, sInt_32)>
sInt_32 on_CallingThread(sCompressor& compressor, const sMultirobotInstance& instance,
                         const sMultirobotSolution& input, sMultirobotSolution& output)
{
    return (compressor.*procedure)(instance.m_initial_arrangement, input, instance.m_environment, output, -1);
}

} // namespace

const std::vector<sOptimizationMethod>& sOptimizationMethods()
{
    // Built on the first call and shared afterwards. Row order matters, because the first row is
    // the default. The compress row has nullptr as its threaded variant, so m_threaded must be
    // tested before it is called.
    static const std::vector<sOptimizationMethod> methods = {
        {"optimize", "shortening passes until one gains no step", &whole<&sCompressor::optimize_Solution>,
         &whole<&sCompressor::optimize_Solution_mt>},
        {"shorten", "one greedy pass over the plan", &on_CallingThread<&sCompressor::shorten_Solution>,
         &whole<&sCompressor::shorten_Solution_mt>},
        {"prime-shorten", "one pass that skips stretches shown unshortenable",
         &on_CallingThread<&sCompressor::primeShorten_Solution>, &whole<&sCompressor::primeShorten_Solution_mt>},
        {"prime-optimize", "prime shortening passes until one gains no step",
         &whole<&sCompressor::primeOptimize_Solution>, &whole<&sCompressor::primeOptimize_Solution_mt>},
        {"compress", "dynamic programming over all stretches (one thread only)",
         &whole<&sCompressor::compress_Solution>, nullptr},
        {"deflate", "optimisation, then compression until it gains no step", &whole<&sCompressor::deflate_Solution>,
         &whole<&sCompressor::deflate_Solution_mt>},
    };
    return methods;
}

const std::vector<sNamedEncoding>& sNamedEncodings()
{
    static const std::vector<sNamedEncoding> encodings = {
        {"heuristic-differential", sCompressor::ENCODING_HEURISTIC_DIFFERENTIAL},
        {"inverse", sCompressor::ENCODING_INVERSE},
        {"advanced", sCompressor::ENCODING_ADVANCED},
        {"differential", sCompressor::ENCODING_DIFFERENTIAL},
        {"bijection", sCompressor::ENCODING_BIJECTION},
        {"heuristic-bijection", sCompressor::ENCODING_HEURISTIC_BIJECTION},
    };
    return encodings;
}

const sOptimizationMethod* sFind_OptimizationMethod(const std::string& name)
{
    return sFind_Row(sOptimizationMethods(), name);
}

const sNamedEncoding* sFind_Encoding(const std::string& name)
{
    return sFind_Row(sNamedEncodings(), name);
}

} // namespace python
} // namespace sMovra
