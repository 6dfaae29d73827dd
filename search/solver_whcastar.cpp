/*
 * Plans many robots in repeated windows of limited length. solve_Windows asks solve_Window for a
 * plan, carries out its first half, makes the arrangement reached the new start and goes on.
 * solve_Window orders the robots, and solve_Robot searches (vertex, step) states for one of them.
 * collect_Subsolution turns the path found into moves and reservations, which bind the robots
 * planned after it. setup_Solver has to run before setup_Instance, which already uses the
 * heuristic.
 */
#include "search/solver_whcastar.h"

#include "foundation/phase_statistics.h"

#include <algorithm>

namespace sMovra
{

// Until setup_Solver is called, the sizes of 0 make solve_Windows fail at its first test and the
// heuristic is null.
sMultirobotSolver_WHCAstar::sMultirobotSolver_WHCAstar()
    : m_window_Size(0), m_max_Iterations(0), m_heuristic(nullptr), m_search_Steps(0)
{
}

void sMultirobotSolver_WHCAstar::setup_Solver(sAstarHeuristic* heuristic, sInt_32 window_size,
                                              sInt_32 max_iterations)
{
    m_heuristic = heuristic;
    m_window_Size = window_size;
    m_max_Iterations = max_iterations;
}

void sMultirobotSolver_WHCAstar::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver::setup_Instance(instance);
    m_heuristic->setup_Instance(instance);
    m_neighbor_Table.build_Table(m_instance.m_environment);
}

bool sMultirobotSolver_WHCAstar::solve_Instance(sMultirobotSolution& solution)
{
    s_GlobalPhaseStatistics.enter_Phase("WHCA*_solving");
    begin_Search();
    bool solved = solve_Windows(solution);
    s_GlobalPhaseStatistics.leave_Phase();
    return end_Search(solved, sSearchOutcome::GAVE_UP);
}

bool sMultirobotSolver_WHCAstar::solve_Windows(sMultirobotSolution& solution)
{
    // A window shorter than one step plans nothing and would never get anywhere.
    if (m_max_Iterations < 1 || m_window_Size < 1)
    {
        return false;
    }
    // A reference, not a copy: assigning to current below moves the start that solve_Window and
    // solve_Robot read from m_instance.
    sRobotArrangement& current = m_instance.m_initial_arrangement;
    const sRobotArrangement& goal = m_instance.m_goal_arrangement;
    sInt_32 robot_count = current.get_RobotCount();
    sInt_32 offset = 0;

    for (sInt_32 iteration = 0; iteration < m_max_Iterations; ++iteration)
    {
        sMultirobotSolution window_solution;
        if (!solve_Window(window_solution))
        {
            return false;
        }
        // Waits add no moves, so a window solution can be shorter than half the window; the
        // minimum keeps the loop over m_Steps in range. A window of 8 with moves in 3 steps
        // executes 3, with moves in 6 steps 4.
        sInt_32 executed_steps = std::min(m_window_Size / 2, window_solution.get_StepCount());

        sRobotArrangement next;
        window_solution.execute_Solution(current, next, executed_steps);
        sInt_32 placed_count = 0;
        for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
        {
            if (next.get_RobotLocation(robot_id) == goal.get_RobotLocation(robot_id))
            {
                ++placed_count;
            }
        }
        current = next;

        for (sInt_32 step = 0; step < executed_steps; ++step)
        {
            for (const sMultirobotSolution::Move& move : window_solution.m_Steps[step].m_Moves)
            {
                // Window steps count from 0, so they are shifted by those already executed: after
                // two windows of 4 steps, step 1 of the third becomes 9.
                solution.add_Move(offset + step, move);
            }
        }
        offset += executed_steps;

        if (placed_count == robot_count)
        {
            return true;
        }
    }
    return false;
}

bool sMultirobotSolver_WHCAstar::solve_Window(sMultirobotSolution& window_solution)
{
    const sRobotArrangement& current = m_instance.m_initial_arrangement;
    const sRobotArrangement& goal = m_instance.m_goal_arrangement;
    sInt_32 robot_count = current.get_RobotCount();

    m_reservation_Table.clear_Reservations();
    m_latest_Reservations.assign(m_neighbor_Table.get_VertexCount(), -1);
    std::vector<sInt_32> estimates(robot_count + 1, 0);
    m_robot_Order.clear();
    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        // All starts are reserved before any robot is planned, so the first robots already keep
        // clear of those whose turn comes later.
        reserve_Vertex(current.get_RobotLocation(robot_id), 0);
        estimates[robot_id] = m_heuristic->calc_Heuristic(current.get_RobotLocation(robot_id),
                                                          goal.get_RobotLocation(robot_id));
        m_robot_Order.push_back(robot_id);
    }
    // Stable, so equal estimates keep the order of the ids: estimates 5, 2, 5 for robots 1, 2, 3
    // give the order 2, 1, 3.
    std::stable_sort(m_robot_Order.begin(), m_robot_Order.end(),
                     [&estimates](sInt_32 a, sInt_32 b) { return estimates[a] < estimates[b]; });

    for (sInt_32 robot_id : m_robot_Order)
    {
        if (!solve_Robot(robot_id, window_solution))
        {
            return false;
        }
    }
    return true;
}

bool sMultirobotSolver_WHCAstar::solve_Robot(sInt_32 robot_id, sMultirobotSolution& window_solution)
{
    if (m_window_Size < 1)
    {
        return false;
    }
    sInt_32 start_vertex = m_instance.m_initial_arrangement.get_RobotLocation(robot_id);
    sInt_32 goal_vertex = m_instance.m_goal_arrangement.get_RobotLocation(robot_id);

    m_search.reset_Search();
    m_search.open_Start(start_vertex, m_heuristic->calc_Heuristic(start_vertex, goal_vertex));
    m_search_Steps = 1;

    bool planned = false;
    while (m_search.has_Open() && !is_LimitReached(m_search.get_StateCount()))
    {
        StateRecord state = m_search.pop_Open();
        // Depth ends the search, not arrival: a robot that reaches its goal early is planned on to
        // the end of the window, so its path covers all the steps later robots plan for.
        if (state.m_step >= m_window_Size)
        {
            collect_Subsolution(state, window_solution);
            planned = true;
            break;
        }
        expand_State(robot_id, state);
    }
    s_GlobalPhaseStatistics.get_CurrentPhase()->m_search_Steps += m_search_Steps;
    return planned;
}

bool sMultirobotSolver_WHCAstar::is_Free(sInt_32 vertex_id, sInt_32 step) const
{
    // Most vertices are reserved, if at all, before the steps searched now.
    if (step > m_latest_Reservations[vertex_id])
    {
        return true;
    }
    // A state of step 3 tests the vertex it would enter at 3, 4 and 5: the robot arrives at 4, and
    // the vertex must be unreserved one step before and after as well. Testing the step before
    // also keeps two robots from trading places over an edge.
    return !m_reservation_Table.is_Reserved(vertex_id, step) &&
           !m_reservation_Table.is_Reserved(vertex_id, step + 1) &&
           !m_reservation_Table.is_Reserved(vertex_id, step + 2);
}

bool sMultirobotSolver_WHCAstar::expand_State(sInt_32 robot_id, const StateRecord& state)
{
    sInt_32 vertex_id = state.m_vertex_id;
    sInt_32 step = state.m_step;
    sInt_32 goal_vertex = m_instance.m_goal_arrangement.get_RobotLocation(robot_id);
    bool generated = false;
    ++m_expansion_Count;

    for (const sInt_32* neighbor = m_neighbor_Table.begin_Neighbors(vertex_id);
         neighbor != m_neighbor_Table.end_Neighbors(vertex_id); ++neighbor)
    {
        sInt_32 next_vertex = *neighbor;
        if (is_Free(next_vertex, step) && !m_search.is_Known(next_vertex, step + 1))
        {
            // The key sums the estimates of the vertices visited, with no charge per step:
            // estimates 3, 2, 1, 0 along a path give the keys 3, 5, 6, 6, and further steps at
            // estimate 0 cost nothing.
            m_search.open_State(
                m_search.produce_State(state, robot_id, next_vertex,
                                       m_heuristic->calc_Heuristic(next_vertex, goal_vertex) + state.m_cost));
            generated = true;
        }
        ++m_search_Steps;
    }
    if (is_Free(vertex_id, step) && !m_search.is_Known(vertex_id, step + 1))
    {
        m_search.open_State(m_search.produce_State(
            state, robot_id, vertex_id, m_heuristic->calc_Heuristic(vertex_id, goal_vertex) + state.m_cost));
        generated = true;
    }
    ++m_search_Steps;
    return generated;
}

sInt_32 sMultirobotSolver_WHCAstar::collect_Subsolution(const StateRecord& state,
                                                        sMultirobotSolution& window_solution)
{
    m_search.collect_Moves(state, m_path_Moves);
    sInt_32 length = static_cast<sInt_32>(m_path_Moves.size());

    for (sInt_32 step = 0; step < length; ++step)
    {
        const sMultirobotSolution::Move& move = m_path_Moves[step];
        if (move.m_src_vrtx_id != move.m_dest_vrtx_id)
        {
            window_solution.add_Move(step, move);
        }
        reserve_Vertex(move.m_src_vrtx_id, step);
    }
    // The loop reserves only the source of each move, so the last vertex needs its own entry. The
    // path is not empty, as solve_Robot refuses windows below 1.
    reserve_Vertex(m_path_Moves.back().m_dest_vrtx_id, length);
    return length;
}

void sMultirobotSolver_WHCAstar::reserve_Vertex(sInt_32 vertex_id, sInt_32 step)
{
    m_reservation_Table.add_Reservation(vertex_id, step);
    // Reservations do not arrive in order of time: a robot planned later may use the vertex
    // earlier. Without the maximum, is_Free would then overlook the later reservation.
    m_latest_Reservations[vertex_id] = std::max(m_latest_Reservations[vertex_id], step);
}

void sMultirobotSolver_WHCAstar::to_Screen(const sReservationTable& table, const std::string& indent) const
{
    table.to_Screen(indent);
}

} // namespace sMovra
