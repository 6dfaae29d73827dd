#ifndef MOVRA_SEARCH_SOLVER_WHCASTAR_H
#define MOVRA_SEARCH_SOLVER_WHCASTAR_H

#include "graph/neighbor_table.h"
#include "search/astar_heuristic.h"
#include "search/multirobot_solver.h"
#include "search/reservation_table.h"
#include "search/space_time_search.h"

#include <string>
#include <vector>

namespace sMovra
{

// Windowed cooperative A*: every robot is planned for exactly m_window_Size
// steps against the robots planned before it in the window (nearest to its
// goal first), the first half window is executed and appended to the
// solution, and planning starts again from the arrangement reached. Runs in
// the phase "WHCA*_solving", counts search steps there and prints nothing.
class sMultirobotSolver_WHCAstar : public sMultirobotSolver
{
public:
    typedef sSpaceTimeSearch::StateRecord StateRecord;

    sMultirobotSolver_WHCAstar();

    using sMultirobotSolver::setup_Solver;
    // The heuristic stays the caller's. A window size below 1 makes every
    // solve fail, as does a maximum of fewer than 1 window.
    virtual void setup_Solver(sAstarHeuristic* heuristic, sInt_32 window_size, sInt_32 max_iterations);
    // Also sets up the heuristic; reserves nothing.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // True once an executed half window leaves every robot on its goal; false
    // when a window cannot be planned or m_max_Iterations windows did not
    // suffice, with the executed prefixes kept in the solution. Moves the
    // instance's initial arrangement along to the arrangement reached. A
    // limit makes the window fail; the state cap counts the states of one
    // robot's search.
    bool solve_Instance(sMultirobotSolution& solution) override;
    // Plans one window for all robots into a window solution whose step 0 is now.
    virtual bool solve_Window(sMultirobotSolution& window_solution);
    // Plans m_window_Size steps of one robot against the window's reservations.
    virtual bool solve_Robot(sInt_32 robot_id, sMultirobotSolution& window_solution);
    // Prints a reservation table on standard output.
    virtual void to_Screen(const sReservationTable& table, const std::string& indent = "") const;

    sInt_32 m_window_Size;
    sInt_32 m_max_Iterations;
    sAstarHeuristic* m_heuristic;
    sReservationTable m_reservation_Table;

private:
    bool solve_Windows(sMultirobotSolution& solution);
    bool expand_State(sInt_32 robot_id, const StateRecord& state);
    sInt_32 collect_Subsolution(const StateRecord& state, sMultirobotSolution& window_solution);
    // Nobody planned holds the vertex at this step or the two after it.
    bool is_Free(sInt_32 vertex_id, sInt_32 step) const;
    void reserve_Vertex(sInt_32 vertex_id, sInt_32 step);

    sNeighborTable m_neighbor_Table;
    sSpaceTimeSearch m_search;
    std::vector<sMultirobotSolution::Move> m_path_Moves;
    std::vector<sInt_32> m_robot_Order;
    std::vector<sInt_32>
        m_latest_Reservations; // per vertex: latest step reserved in this window, -1 for none
    sInt_64 m_search_Steps;    // counted locally, added to the phase when a robot's search ends
};

} // namespace sMovra

#endif
