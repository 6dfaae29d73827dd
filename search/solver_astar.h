#ifndef MOVRA_SEARCH_SOLVER_ASTAR_H
#define MOVRA_SEARCH_SOLVER_ASTAR_H

#include "graph/neighbor_table.h"
#include "search/astar_heuristic.h"
#include "search/configuration_store.h"
#include "search/multirobot_solver.h"
#include "search/open_queue.h"
#include "search/production_moves.h"

#include <vector>

namespace sMovra
{

// A* over whole arrangements: a transition moves one robot along one edge into
// a vacant vertex. A state's key is its parent's key plus the heuristic's
// estimate of the state; states come out by smallest key, the earliest
// generated first among equal keys, and a state once generated is never
// generated again. The search stops when it generates the goal, so an instance
// that starts solved is answered by a move out and back. The solution holds
// one move per step. A progress line "Open/close/exp size (steps): ..." is
// printed at growing intervals counted over all A* solvers of the process.
class sMultirobotSolver_Astar : public sMultirobotSolver
{
public:
    sMultirobotSolver_Astar();

    using sMultirobotSolver::setup_Solver;
    // The heuristic stays the caller's; it must outlive the solver's use.
    virtual void setup_Solver(sAstarHeuristic* heuristic);
    // Also sets up the heuristic.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // False, with the solution untouched, when every reachable arrangement was
    // expanded without generating the goal (outcome NO_SOLUTION) or a limit
    // stopped the search; the state cap counts the arrangements generated.
    // Each call searches afresh.
    bool solve_Instance(sMultirobotSolution& solution) override;

    // next becomes arrangement with the robot moved to target (the source is
    // not consulted); counts one move execution.
    void conduct_Move(sInt_32 robot_id, sInt_32 source_vertex_id, sInt_32 target_vertex_id,
                      const sRobotArrangement& arrangement, sRobotArrangement& next) const;

    sAstarHeuristic* m_heuristic;

private:
    void clear_Search();
    // Expands state number `state`; true when it generated the goal, the solution then complete.
    bool expand_Arrangement(sInt_32 state, sMultirobotSolution& solution);
    // Writes the moves up to and including production into the solution, one per step; returns their number.
    sInt_32 collect_Solution(sInt_32 production, sMultirobotSolution& solution);
    void load_Arrangement(sInt_32 state);
    sUInt_64 calc_Hash(const std::vector<sInt_32>& locations) const;
    // Opens the state just stored in m_States with its key and production.
    void add_State(sInt_32 cost, sInt_32 production);

    sNeighborTable m_neighbor_Table;
    sProductionMoves m_production_Moves;
    sOpenQueue m_open_Queue;
    sRobotArrangement m_work_Arrangement;
    std::vector<sMultirobotSolution::Move> m_path_Moves;

    // State n: robot r at m_States' configuration n, index r - 1; its key and production.
    sInt_32 m_robot_Count;
    sConfigurationStore m_States;
    std::vector<sInt_32> m_state_Costs;
    std::vector<sInt_32> m_state_Productions;
    sUInt_64 m_closed_Count;
    std::vector<sUInt_64> m_location_Keys; // random word per (robot, vertex), XORed into a state's hash
};

} // namespace sMovra

#endif
