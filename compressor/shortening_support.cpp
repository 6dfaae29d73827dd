#include "compressor/shortening_support.h"

#include "analysis/solution_analyzer.h"
#include "foundation/phase_statistics.h"

#include <cstdio>

namespace sMovra
{

namespace
{

bool verify_Shortening(const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                       const sMultirobotSolution& shortened_solution, const sUndirectedGraph& environment)
{
    if (shortened_solution.get_StepCount() > solution.get_StepCount())
    {
        return false;
    }
    sRobotArrangement final_arrangement;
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

sPhaseGuard::sPhaseGuard(const std::string& phase_name, bool active) : m_active(active)
{
    if (m_active)
    {
        s_GlobalPhaseStatistics.enter_Phase(phase_name);
    }
}

sPhaseGuard::~sPhaseGuard()
{
    if (m_active)
    {
        s_GlobalPhaseStatistics.leave_Phase();
    }
}

double sCalc_StepRatio(const sMultirobotSolution& solution, const sMultirobotSolution& reference)
{
    if (reference.get_StepCount() == 0)
    {
        return 100.0;
    }
    return static_cast<double>(solution.get_StepCount()) / reference.get_StepCount() * 100.0;
}

sInt_32 sOptimize_Passwise(const sOptimizationTexts& texts, const sShorteningPass& pass,
                           sInt_32 total_timeout, const sRobotArrangement& initial_arrangement,
                           const sMultirobotSolution& solution, const sUndirectedGraph& environment,
                           sMultirobotSolution& optimized_solution)
{
    sMultirobotSolution current_solution = solution;
    sMultirobotSolution result_solution;
    sPhaseGuard phase(texts.m_phase, true);

    printf("%s", texts.m_commenced);
    double start_seconds = sGet_WC_Seconds();

    for (sInt_32 pass_number = 1;; ++pass_number)
    {
        printf(texts.m_pass, pass_number);

        sMultirobotSolution next_solution;
        sInt_32 result = pass(current_solution, next_solution);
        if (result < 0)
        {
            return result;
        }
        printf(texts.m_pass_finished, pass_number, sCalc_StepRatio(next_solution, current_solution));

        printf("Intermediate statistics:\n");
        sMultirobotSolutionAnalyzer analyzer;
        analyzer.analyze_Solution(solution, initial_arrangement, environment);
        analyzer.to_Screen("");
        analyzer.analyze_Solution(next_solution, initial_arrangement, environment);
        analyzer.to_Screen("");
        s_GlobalPhaseStatistics.to_Screen("");

        if (next_solution.get_StepCount() >= current_solution.get_StepCount())
        {
            result_solution = next_solution.get_MoveCount() < current_solution.get_MoveCount()
                                  ? next_solution
                                  : current_solution;
            break;
        }
        if (sGet_WC_Seconds() - start_seconds > total_timeout)
        {
            result_solution = next_solution;
            break;
        }
        current_solution = next_solution;
    }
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
    sInt_32 result =
        (compressor.*optimization)(initial_arrangement, solution, environment, optimized_solution);
    if (result < 0)
    {
        return result;
    }
    sMultirobotSolution compressed_solution;
    while (true)
    {
        compressed_solution = sMultirobotSolution();
        result = compressor.compress_Solution(initial_arrangement, optimized_solution, environment,
                                              compressed_solution);
        if (result < 0)
        {
            return result;
        }
        if (compressed_solution.get_StepCount() >= optimized_solution.get_StepCount())
        {
            break;
        }
        optimized_solution = compressed_solution;
    }
    const sMultirobotSolution& result_solution =
        compressed_solution.get_MoveCount() < optimized_solution.get_MoveCount() ? compressed_solution
                                                                                 : optimized_solution;
    return sDeliver_Shortening(initial_arrangement, solution, result_solution, environment,
                               deflated_solution);
}

} // namespace sMovra
