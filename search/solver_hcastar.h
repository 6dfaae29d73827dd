#ifndef MOVRA_SEARCH_SOLVER_HCASTAR_H
#define MOVRA_SEARCH_SOLVER_HCASTAR_H

#include "graph/neighbor_table.h"
#include "search/astar_heuristic.h"
#include "search/multirobot_solver.h"
#include "search/reservation_table.h"
#include "search/space_time_search.h"

#include <string>
#include <vector>

namespace sMovra
{

// Cooperative A*: robots are planned one after another in number order, each
// alone over (vertex, step) pairs against a reservation table of the robots
// planned before it; a robot may move along an edge or wait. The moves of all
// robots share one solution, so robots move in parallel in the result. The
// search traces every expansion and every planned path on standard output.
//
// A robot stays on its goal once it arrives, so its goal vertex is reserved
// from the arrival step on; a robot accepts its goal only when no robot
// planned before it comes to that vertex later. Within a step, a move that
// leaves a vertex is placed before the move that enters it, so every solution
// can be executed move by move in list order. A robot that has not reached its
// goal V steps (V the vertex count) after the last reserved step never will,
// and fails there.
class sMultirobotSolver_HCAstar : public sMultirobotSolver
{
public:
    typedef sSpaceTimeSearch::StateRecord StateRecord;

    sMultirobotSolver_HCAstar();

    using sMultirobotSolver::setup_Solver;
    // The heuristic stays the caller's; it must outlive the solver's use.
    virtual void setup_Solver(sAstarHeuristic* heuristic);
    // Also sets up the heuristic and reserves every robot's initial vertex at
    // step 0, forgetting the reservations of an instance set up before.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // Plans robots 1..N; at the first that fails prints "Robot %d not solved"
    // and returns false, keeping the moves of the robots planned before it.
    // A limit stops it without that line; the state cap counts the states of
    // one robot's search.
    bool solve_Instance(sMultirobotSolution& solution) override;
    // Plans one robot against the reservations; on success its moves are in
    // the solution and its path is reserved.
    virtual bool solve_Robot(sInt_32 robot_id, sMultirobotSolution& solution);
    // Prints a reservation table on standard output.
    virtual void to_Screen(const sReservationTable& table, const std::string& indent = "") const;

    sAstarHeuristic* m_heuristic;
    sReservationTable m_reservation_Table;
    std::vector<sInt_32> m_goal_Arrivals;       // per vertex: step from which a robot rests there for good
    std::vector<sInt_32> m_latest_Reservations; // per vertex: latest reserved step, -1 for none
    sInt_32 m_latest_Reservation;               // latest reserved step over all vertices

private:
    bool expand_State(sInt_32 robot_id, const StateRecord& state, sMultirobotSolution& solution);
    sInt_32 collect_Subsolution(const StateRecord& state, sMultirobotSolution& solution);
    bool is_Occupied(sInt_32 vertex_id, sInt_32 step) const;
    void reserve_Vertex(sInt_32 vertex_id, sInt_32 step);
    void add_OrderedMove(sInt_32 step, const sMultirobotSolution::Move& move,
                         sMultirobotSolution& solution) const;

    sNeighborTable m_neighbor_Table;
    sSpaceTimeSearch m_search;
    std::vector<sMultirobotSolution::Move> m_path_Moves;
};

} // namespace sMovra

#endif
