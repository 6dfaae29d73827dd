#ifndef MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H
#define MOVRA_COMPRESSOR_SHORTENING_SUPPORT_H

// What every procedure that makes a whole solution shorter shares: the check
// of its result before it is handed out, and a phase that is left on every
// way out of the procedure.

#include <string>

#include "graph/undirected_graph.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

namespace sMovra
{

// True when shortened can stand in for solution: it is executable from the
// initial arrangement, ends in the arrangement solution ends in, and has no
// more steps than solution. Pre: solution is executable from initial.
bool sVerify_Shortening(const sRobotArrangement& initial_arrangement,
                        const sMultirobotSolution& solution,
                        const sMultirobotSolution& shortened_solution,
                        const sUndirectedGraph& environment);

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
