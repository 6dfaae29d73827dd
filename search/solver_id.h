#ifndef MOVRA_SEARCH_SOLVER_ID_H
#define MOVRA_SEARCH_SOLVER_ID_H

#include "graph/neighbor_table.h"
#include "search/astar_heuristic.h"
#include "search/multirobot_solver.h"
#include "search/progress_counter.h"

namespace sMovra
{

// Depth-first search on one mutable arrangement, repeated with growing bounds;
// robots are tried in number order and arcs in neighbour-list order, and no
// visited arrangements are remembered. Solutions hold one move per step. At
// growing intervals a line "Current depth/limit (steps): ..." shows one dot per
// unit of the current limit.
class sMultirobotSolver_Deepening : public sMultirobotSolver
{
public:
    sMultirobotSolver_Deepening();

    // Also starts the search arrangement at the initial one and counts the robots already placed.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // Moves the robot standing at source_vertex_id to target_vertex_id on the
    // search arrangement, keeping m_placed_Count up to date; counts one move execution.
    void conduct_Move(sInt_32 robot_id, sInt_32 source_vertex_id, sInt_32 target_vertex_id);

    sInt_32 m_depth_Limit;  // largest bound to try; negative for none
    sInt_32 m_placed_Count; // robots standing on their goal in m_current_Arrangement
    sRobotArrangement m_current_Arrangement;

protected:
    sInt_32 m_longest_Plan; // number of distinct arrangements minus one, at most INT_MAX - 1
    sSearchOutcome m_failure = sSearchOutcome::GAVE_UP; // why a search without plan ended
    // The move without its count, which the searches add up and hand over at the end.
    void shift_Robot(sInt_32 robot_id, sInt_32 source_vertex_id, sInt_32 target_vertex_id)
    {
        sInt_32 goal_vertex = m_instance.m_goal_arrangement.m_robot_Locations[robot_id];
        if (source_vertex_id != target_vertex_id)
        {
            if (source_vertex_id == goal_vertex)
            {
                --m_placed_Count;
            }
            else if (target_vertex_id == goal_vertex)
            {
                ++m_placed_Count;
            }
        }
        std::vector<sInt_32>& locations = m_current_Arrangement.m_robot_Locations;
        m_current_Arrangement.m_vertex_Occupancy[locations[robot_id]] = sRobotArrangement::VACANT_VERTEX;
        locations[robot_id] = target_vertex_id;
        m_current_Arrangement.m_vertex_Occupancy[target_vertex_id] = robot_id;
        ++m_pending_Moves;
    }
    // Makes every possible move in turn, robots in number order and arcs in
    // neighbour-list order, and hands it to descend; takes the move back
    // unless descend answers true, which ends the tries with true; a limit
    // that stopped the search ends them with false.
    template <typename Descend> bool try_Moves(Descend descend)
    {
        const std::vector<sInt_32>& occupancy = m_current_Arrangement.m_vertex_Occupancy;
        for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
        {
            sInt_32 vertex_id = m_current_Arrangement.m_robot_Locations[robot_id];
            for (const sInt_32* neighbor = m_neighbor_Table.begin_Neighbors(vertex_id);
                 neighbor != m_neighbor_Table.end_Neighbors(vertex_id); ++neighbor)
            {
                sInt_32 next_vertex = *neighbor;
                if (occupancy[next_vertex] != sRobotArrangement::VACANT_VERTEX)
                {
                    continue;
                }
                shift_Robot(robot_id, vertex_id, next_vertex);
                if (descend(sMultirobotSolution::Move(robot_id, vertex_id, next_vertex)))
                {
                    return true;
                }
                shift_Robot(robot_id, next_vertex, vertex_id);
                if (is_Stopped())
                {
                    return false;
                }
            }
        }
        return false;
    }
    void flush_MoveExecutions();
    // Counts one node of the search and prints the progress line when it is
    // due; false, counting nothing, when a limit stops the search.
    bool count_Node(sProgressCounter& progress, sInt_32 depth, sInt_32 limit);
    sInt_32 get_RobotCount() const { return m_robot_Count; }

    sNeighborTable m_neighbor_Table;

private:
    sInt_32 m_robot_Count;
    sInt_64 m_pending_Moves;
};

// Iterative deepening on the number of moves: limits 1, 2, 3, ... up to
// m_depth_Limit. A limit of 0 fails at once, even on a solved instance. It
// also stops, failing, after an iteration that the limit did not cut, or once
// the limit reaches the number of distinct arrangements minus one: a shortest
// solution never visits an arrangement twice. Both of those prove that no
// solution exists (outcome NO_SOLUTION); the depth limit ends with GAVE_UP.
class sMultirobotSolver_ID : public sMultirobotSolver_Deepening
{
public:
    using sMultirobotSolver::setup_Solver;
    virtual void setup_Solver(sInt_32 depth_limit);
    bool solve_Instance(sMultirobotSolution& solution) override;

private:
    bool deepen_Limit(sMultirobotSolution& solution);
    // True when the goal was reached below; the moves from depth on are then in the solution.
    bool search_Goal(sInt_32 depth, sInt_32 limit, sMultirobotSolution& solution);

    bool m_limit_Cut = false;
};

// Iterative-deepening A*: the bound starts at 0 and becomes the smallest
// depth-plus-estimate that exceeded it; a successor is pruned when the
// estimate of its arrangement plus the depth of its parent exceeds the bound
// (so the trivial heuristic lets bound b make b + 1 moves). Stops, failing,
// when the bound passes a non-negative m_depth_Limit, or after an iteration
// that pruned no move within the number of distinct arrangements (nothing at
// all, for a start where no robot can move), which proves that no solution
// exists (NO_SOLUTION); the depth limit ends with GAVE_UP.
class sMultirobotSolver_IDAstar : public sMultirobotSolver_Deepening
{
public:
    sMultirobotSolver_IDAstar();

    using sMultirobotSolver::setup_Solver;
    // The heuristic stays the caller's; it must outlive the solver's use.
    virtual void setup_Solver(sInt_32 depth_limit, sAstarHeuristic* heuristic);
    // Also sets up the heuristic.
    void setup_Instance(const sMultirobotInstance& instance) override;
    bool solve_Instance(sMultirobotSolution& solution) override;

    sAstarHeuristic* m_heuristic;

private:
    bool deepen_Bound(sMultirobotSolution& solution);
    // As for ID; next_bound receives the smallest pruned cost, INT_MAX when nothing was pruned.
    bool search_Goal(sInt_32 depth, sInt_32 bound, sInt_32& next_bound, sMultirobotSolution& solution);

    bool m_plan_Pruned = false; // a move within m_longest_Plan moves was pruned in this iteration
};

} // namespace sMovra

#endif
