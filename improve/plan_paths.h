#ifndef MOVRA_IMPROVE_PLAN_PATHS_H
#define MOVRA_IMPROVE_PLAN_PATHS_H

// A plan held as every robot's vertex at every step, the form in which the
// improvers cut windows out of it and splice new moves in.

#include "multirobot/multirobot_solution.h"
#include "search/move_schedule.h"

#include <vector>

namespace sMovra
{

class sPlanPaths
{
public:
    sPlanPaths() = default;
    // Robot r (1 ... R) starts at starts[r - 1] and makes the plan's moves.
    // Pre: every move of the plan starts where its robot stands.
    sPlanPaths(const std::vector<sInt_32>& starts, const sMultirobotSolution& plan);

    sInt_32 get_RobotCount() const { return sInt_32(m_paths.size()); }
    // Where robot r (0 ... R - 1) stands at the step; after its last move it stays.
    sInt_32 get_Position(sInt_32 robot, sInt_32 step) const
    {
        const std::vector<sInt_32>& path = m_paths[robot];
        return step < sInt_32(path.size()) ? path[step] : path.back();
    }
    // The step after the robot's last move (0 when it never moves).
    sInt_32 get_Arrival(sInt_32 robot) const { return sInt_32(m_paths[robot].size()) - 1; }
    // The latest arrival, and the sum of the arrivals.
    sScheduleCost get_Cost() const;

    // The robot's vertices at steps step ... step + walk.size() - 1 become
    // those of the walk; the later ones stay. Pre: the walk starts and ends
    // where the robot stands at those two steps.
    void replace_Window(sInt_32 robot, sInt_32 step, const std::vector<sInt_32>& walk);

    // The moves, step by step in robot order.
    sMultirobotSolution make_Plan() const;

private:
    std::vector<std::vector<sInt_32>> m_paths; // robot -> vertex at steps 0 ... arrival
};

// Lexicographic: the makespan first, then the sum of costs.
bool sIs_Better(const sScheduleCost& cost, const sScheduleCost& other);

} // namespace sMovra

#endif
