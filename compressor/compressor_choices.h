#ifndef MOVRA_COMPRESSOR_COMPRESSOR_CHOICES_H
#define MOVRA_COMPRESSOR_COMPRESSOR_CHOICES_H

// The compressor's encodings and optimisation methods by name, one table
// each, for the front ends (mrp optimize, the Python module) to offer, check
// and run: a new encoding or method is one more row here.

#include "compressor/solution_compressor.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <string>
#include <vector>

namespace sMovra
{

struct sNamedEncoding
{
    const char* m_name;
    sMultirobotSolutionCompressor::Encoding m_encoding;
};

// What one run of a method takes and gives beside the plans.
struct sOptimizationRun
{
    // In, the whole-instance search only: extra steps per robot in the
    // widest corridor formula tried before the full one at each makespan
    // (-1: the full formula only).
    sInt_32 m_corridor = 6;
    // In, the whole-instance search only: confirm its proof by the other solver.
    bool m_certify = false;

    // Out: 1 or 0 when the method tells whether the plan's makespan is
    // optimal (the whole-instance search), else -1.
    sInt_32 m_proven_Optimal = -1;
    // Out: why the run ended early; NONE when it ran to its end.
    sStopReason m_stop_Reason = sStopReason::NONE;
    // Out: the first result file that held no answer.
    bool m_has_Unreadable = false;
    sMultirobotSolutionCompressor::UnreadableResult m_unreadable;
    // Out: why the whole-instance search stopped short of its end although
    // nothing stopped it (its formulas outgrew memory); "" for none.
    std::string m_shortfall;
    // Out, with m_certify: sOptimalSearchResult::m_certified_By and m_refuted_Count.
    std::string m_certified_By;
    sInt_32 m_refuted_Count = 0;
};

typedef sInt_32 (*sOptimizationProcedure)(sMultirobotSolutionCompressor& compressor,
                                          const sMultirobotInstance& instance,
                                          const sMultirobotSolution& input, sMultirobotSolution& output,
                                          sOptimizationRun& run);

struct sOptimizationMethod
{
    const char* m_name;
    const char* m_summary;
    sOptimizationProcedure m_single;
    // Run when the compressor has more than one thread; nullptr when the
    // method has no multithreaded variant (m_single runs then).
    sOptimizationProcedure m_threaded;
};

// In the order mrp lists them.
const std::vector<sNamedEncoding>& sCompressorEncodings();
const std::vector<sOptimizationMethod>& sOptimizationMethods();

// The row of that name; nullptr when there is none.
const sNamedEncoding* sFind_CompressorEncoding(const std::string& name);
const sOptimizationMethod* sFind_OptimizationMethod(const std::string& name);

// The names joined by separator ("a|b|c" for option tables, "a, b, c" for messages).
std::string sJoin_EncodingNames(const char* separator);
std::string sJoin_MethodNames(const char* separator);

// Runs the method on a valid plan of the instance with the compressor as
// configured (its thread count picks the variant), then fills run's outputs.
// Returns the procedure's status: 0, or the negative code of a failure.
sInt_32 sRun_OptimizationMethod(const sOptimizationMethod& method, sMultirobotSolutionCompressor& compressor,
                                const sMultirobotInstance& instance, const sMultirobotSolution& input,
                                sMultirobotSolution& output, sOptimizationRun& run);

} // namespace sMovra

#endif
