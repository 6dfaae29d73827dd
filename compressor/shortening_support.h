#ifndef MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H
#define MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H

// What every procedure that makes a whole solution shorter shares: the check
// of its result before it is handed out, and a phase that is left on every
// way out of the procedure.

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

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

// Enters the named phase of s_GlobalPhaseStatistics on construction when
// active, and leaves it on destruction. Calling thread only.
class sPhaseGuard
{
public:
    sPhaseGuard(const std::string& phase_name, bool active);
    ~sPhaseGuard();

    sPhaseGuard(const sPhaseGuard&) = delete;
    sPhaseGuard& operator=(const sPhaseGuard&) = delete;

private:
    bool m_active;
};

} // namespace sMovra

#endif
