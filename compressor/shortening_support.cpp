/*
 * Holds what the shortening procedures share: the final check of a result, the loop that repeats a
 * pass until it gains nothing, and the deflation that adds compression cycles after an
 * optimisation. Both loops carry the best solution forward, report progress at each stage and can
 * end early on a stop request or, if the compressor allows it, at a lower bound on the steps.
 * Their results go through sDeliver_Shortening, which writes the caller's output only after
 * verification, so an error leaves that output as it was.
 */
#include "compressor/shortening_support.h"

#include "analysis/solution_analyzer.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"

#include <cstdio>

namespace sMovra
{

namespace
{

// Accepts a result that has no more steps than the input and that verify_Solution confirms against
// the input's own start and final arrangement.
bool verify_Shortening(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                       const sMultirobotSolution& shortened_solution, const sUndirectedGraph& environment)
{
    // An equal count is accepted, because a pass may gain no step yet still save moves.
    if (shortened_solution.get_StepCount() > solution.get_StepCount())
    {
        return false;
    }
    sRobotArrangement final_arrangement;
    // The goal is not passed in; executing the input solution yields it.
    solution.execute_Solution(initial_arrangement, final_arrangement);

    return sMultirobotSolutionCompressor::verify_Solution(initial_arrangement, final_arrangement,
                                                          shortened_solution, environment);
}

} // namespace

sInt_32 sDeliver_Shortening(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                            const sMultirobotSolution& shortened_solution,
                            const sUndirectedGraph& environment, sMultirobotSolution& output_solution)
{
    if (!verify_Shortening(initial_arrangement, solution, shortened_solution, environment))
    {
        return sCOMPRESSOR_VERIFICATION_ERROR;
    }
    output_solution = shortened_solution;
    return 0;
}

// Steps of solution as a percentage of those of reference: 8 steps against 10 give 80.
double sCalc_StepRatio(const sMultirobotSolution& solution, const sMultirobotSolution& reference)
{
    // Avoids a division by zero; an empty reference counts as unchanged.
    if (reference.get_StepCount() == 0)
    {
        return 100.0;
    }
    return static_cast<double>(solution.get_StepCount()) / reference.get_StepCount() * 100.0;
}

// Depends only on the two end arrangements of the plan, not on the route between them, so
// solutions with the same ends share the bound.
sInt_32 sCalc_PlanLowerBound(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                             const sUndirectedGraph& environment)
{
    sRobotArrangement final_arrangement;
    solution.execute_Solution(initial_arrangement, final_arrangement);
    return sMultirobotSolutionCompressor::calc_MakespanLowerBound(initial_arrangement, final_arrangement,
                                                                  environment);
}

namespace
{

// The bound a procedure may stop at, -1 when it must not stop there.
sInt_32 calc_StoppingBound(const sMultirobotSolutionCompressor& compressor,
                           const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                           const sUndirectedGraph& environment)
{
    return compressor.m_stop_At_LowerBound ? sCalc_PlanLowerBound(initial_arrangement, solution, environment) : -1;
}

bool is_AtBound(const sMultirobotSolution& solution, sInt_32 bound)
{
    // A bound of -1 switches the test off, while 0 is a real bound, met by a solution without
    // steps.
    return bound >= 0 && solution.get_StepCount() <= bound;
}

void report_Stage(const std::string& stage, const sMultirobotSolution& best_solution, bool improved)
{
    sProgressReport report;
    report.m_stage = stage;
    report.m_best_Makespan = best_solution.get_StepCount();
    report.m_is_Event = improved;
    sReport_Progress(report);
}

} // namespace

// Feeds each pass the result of the previous one. The step count must fall strictly for another
// round, so the loop ends even without a bound, stop or timeout.
sInt_32 sOptimize_Passwise(sMultirobotSolutionCompressor& compressor, const sOptimizationTexts& texts,
                           const sShorteningPass& pass, const sRobotArrangement& initial_arrangement,
                           const sMultirobotSolution& solution, const sUndirectedGraph& environment,
                           sMultirobotSolution& optimized_solution)
{
    sMultirobotSolution current_solution = solution;
    // Remains the input itself if the loop never starts because the input is already at the bound.
    sMultirobotSolution result_solution = solution;
    sPhaseGuard phase(texts.m_phase, true);
    const sInt_32 bound = calc_StoppingBound(compressor, initial_arrangement, solution, environment);

    printf("%s", texts.m_commenced);
    double start_seconds = sGet_WC_Seconds();

    // The condition tests the unchanging input, so it can only prevent the first pass; later exits
    // are the breaks inside.
    for (sInt_32 pass_number = 1; !is_AtBound(solution, bound); ++pass_number)
    {
        const std::string stage = "pass " + std::to_string(pass_number);
        report_Stage(stage, current_solution, false);
        printf(texts.m_pass, pass_number);

        sMultirobotSolution next_solution;
        sInt_32 result = pass(current_solution, next_solution);
        if (result < 0)
        {
            // A failed pass ends the whole optimisation, and gains from earlier passes are not
            // delivered.
            return result;
        }
        printf(texts.m_pass_finished, pass_number, sCalc_StepRatio(next_solution, current_solution));

        printf("Intermediate statistics:\n");
        sMultirobotSolutionAnalyzer analyzer;
        // The input is analysed again in each pass so that its figures appear next to those of the
        // new solution.
        analyzer.analyze_Solution(solution, initial_arrangement, environment);
        analyzer.to_Screen("");
        analyzer.analyze_Solution(next_solution, initial_arrangement, environment);
        analyzer.to_Screen("");
        s_GlobalPhaseStatistics.to_Screen("");
        report_Stage(stage, next_solution, next_solution.get_StepCount() < current_solution.get_StepCount());

        // No step was gained, so this is the last pass. Moves then decide: at 40 steps each, a
        // solution with 95 moves replaces one with 100, and a tie keeps the current one.
        if (next_solution.get_StepCount() >= current_solution.get_StepCount())
        {
            result_solution = next_solution.get_MoveCount() < current_solution.get_MoveCount()
                                  ? next_solution
                                  : current_solution;
            break;
        }
        // Reached only after a gain, so next_solution is taken without comparing moves. The time
        // is checked between passes, so a running pass is not cut off by this limit and the total
        // can exceed it.
        if (compressor.check_Stop() || is_AtBound(next_solution, bound) ||
            sGet_WC_Seconds() - start_seconds > compressor.m_total_Timeout)
        {
            result_solution = next_solution;
            break;
        }
        current_solution = next_solution;
    }
    // Measured against the original input, whereas the ratio after each pass is measured against
    // the solution that pass started from.
    printf(texts.m_finished, sCalc_StepRatio(result_solution, solution));
    return sDeliver_Shortening(initial_arrangement, solution, result_solution, environment,
                               optimized_solution);
}

sInt_32 sDeflate_Optimized(sMultirobotSolutionCompressor& compressor, sWholeOptimization optimization,
                           const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                           const sUndirectedGraph& environment, sMultirobotSolution& deflated_solution)
{
    sPhaseGuard phase("deflation", true);

    sMultirobotSolution optimized_solution;
    // Runs to its end before the compression cycles begin. Its verified output is their starting
    // point and also the result if no cycle runs.
    sInt_32 result =
        (compressor.*optimization)(initial_arrangement, solution, environment, optimized_solution);
    if (result < 0)
    {
        return result;
    }
    const sInt_32 bound = calc_StoppingBound(compressor, initial_arrangement, solution, environment);
    // compressed_solution is a candidate only when the last cycle gained no step.
    sMultirobotSolution compressed_solution;
    bool compressed_is_Candidate = false;
    // Both conditions are tested before each cycle, so a stop during the optimisation still
    // delivers the optimised solution.
    for (sInt_32 cycle = 1; !compressor.check_Stop() && !is_AtBound(optimized_solution, bound); ++cycle)
    {
        const std::string stage = "deflation cycle " + std::to_string(cycle);
        report_Stage(stage, optimized_solution, false);
        // Clears the previous cycle's result so that each compression starts with an empty output.
        compressed_solution = sMultirobotSolution();
        result = compressor.compress_Solution(initial_arrangement, optimized_solution, environment,
                                              compressed_solution);
        if (result < 0)
        {
            return result;
        }
        if (compressed_solution.get_StepCount() >= optimized_solution.get_StepCount())
        {
            // The compressed solution saved no step but may save moves, so it is kept for the
            // comparison after the loop.
            compressed_is_Candidate = true;
            break;
        }
        report_Stage(stage, compressed_solution, true);
        // After a gain both variables hold the same solution. If the loop then ends through its
        // condition, the flag is still false and optimized_solution is delivered.
        optimized_solution = compressed_solution;
    }
    // Both operands are existing objects of the same type, so the reference binds to one of them
    // without a copy. Equal move counts keep optimized_solution.
    const sMultirobotSolution& result_solution =
        compressed_is_Candidate && compressed_solution.get_MoveCount() < optimized_solution.get_MoveCount()
            ? compressed_solution
            : optimized_solution;
    return sDeliver_Shortening(initial_arrangement, solution, result_solution, environment,
                               deflated_solution);
}

} // namespace sMovra
