#include "compressor/shortening_support.h"

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"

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

} // namespace sMovra
