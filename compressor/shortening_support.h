#ifndef MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H
#define MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H

// What the procedures that make a whole solution shorter share, on one
// thread or on several: the check of a result before it is handed out, a
// phase left on every way out, the optimisation loop over passes and the
// deflation chain.

#include "compressor/solution_compressor.h"
#include "foundation/definitions.h"
#include "foundation/phase_guard.h"
#include "graph/undirected_graph.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <functional>
#include <string>

namespace sMovra
{

// Hands a procedure's result out when it can stand in for the input
// solution: executable from the initial arrangement, ending where solution
// ends, with no more steps. Then copies shortened into output and returns 0;
// otherwise returns sCOMPRESSOR_VERIFICATION_ERROR and leaves output as it
// was. Pre: solution is executable from the initial arrangement.
sInt_32 sDeliver_Shortening(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                            const sMultirobotSolution& shortened_solution,
                            const sUndirectedGraph& environment, sMultirobotSolution& output_solution);

// Steps of solution as a percentage of the steps of reference; 100 when
// reference has none (nothing grew or shrank).
double sCalc_StepRatio(const sMultirobotSolution& solution, const sMultirobotSolution& reference);

// The phase of an optimisation loop and the lines it prints: "... commenced
// ...\n", "... pass %d ...\n", "... pass %d finished with ratio %.2f%%\n" and
// "... finished with ratio %.2f%%\n".
struct sOptimizationTexts
{
    const char* m_phase;
    const char* m_commenced;
    const char* m_pass;
    const char* m_pass_finished;
    const char* m_finished;
};

// One shortening pass over a whole solution; returns 0 or a negative code.
typedef std::function<sInt_32(const sMultirobotSolution& current_solution,
                              sMultirobotSolution& next_solution)>
    sShorteningPass;

// The optimisation loop, in the phase of texts (entered here): passes until
// one gains no step (the result is then whichever of the pass's input and
// output has fewer moves, its input on a tie) or until more than the
// compressor's m_total_Timeout seconds have passed since the start (tested
// between passes). After each pass it prints the analyses of the input
// solution and of the pass's result and the phase statistics. After a stop
// of the compressor (check_Stop), and with m_stop_At_LowerBound once a pass
// reaches the lower bound, no further pass starts and the last pass's result
// stands; with m_stop_At_LowerBound an input already at its bound runs no
// pass. A pass's negative code ends it; the result goes out through
// sDeliver_Shortening. Pre: solution is executable from the initial
// arrangement.
sInt_32 sOptimize_Passwise(sMultirobotSolutionCompressor& compressor, const sOptimizationTexts& texts,
                           const sShorteningPass& pass, const sRobotArrangement& initial_arrangement,
                           const sMultirobotSolution& solution, const sUndirectedGraph& environment,
                           sMultirobotSolution& optimized_solution);

// The makespan lower bound of a whole plan, from the initial arrangement to
// the one the plan ends in (counts the move executions of one replay).
sInt_32 sCalc_PlanLowerBound(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                             const sUndirectedGraph& environment);

// Deflation in the phase "deflation" (entered here): the given optimisation
// of the compressor, then compress_Solution again and again until it gains no
// step; the result is the last two candidates' one with fewer moves, the
// optimised one on a tie. After a stop, and with m_stop_At_LowerBound once the
// plan is at its bound, no further compression cycle starts. Negative codes
// end it at once.
typedef sInt_32 (sMultirobotSolutionCompressor::*sWholeOptimization)(const sRobotArrangement&,
                                                                     const sMultirobotSolution&,
                                                                     const sUndirectedGraph&,
                                                                     sMultirobotSolution&);
sInt_32 sDeflate_Optimized(sMultirobotSolutionCompressor& compressor, sWholeOptimization optimization,
                           const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                           const sUndirectedGraph& environment, sMultirobotSolution& deflated_solution);

} // namespace sMovra

#endif
