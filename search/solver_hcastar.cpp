/*
 * Plans each robot by a search over (vertex, step) pairs that avoids what earlier robots have
 * reserved. solve_Robot pops states and hands them to expand_State, which opens moves and waits
 * until a move reaches the goal for good. collect_Subsolution then writes the path into the shared
 * solution and reserves it, so that later robots plan around it. The table and the per-vertex
 * arrays together answer is_Occupied. setup_Instance, which resets them, has to run before each
 * solve_Instance.
 */
#include "search/solver_hcastar.h"

#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

namespace sMovra
{

namespace
{

char* sWrite_Int(char* cursor, sInt_32 value)
{
    char digits[12];
    sInt_32 count = 0;
    // Widened before negating, because the negative of the smallest 32-bit value does not fit in
    // 32 bits.
    sInt_64 rest = value < 0 ? -static_cast<sInt_64>(value) : value;
    // Digits come out lowest first, hence the reversed copy below. Testing at the end gives 0 its
    // one digit.
    do
    {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
    {
        *cursor++ = '-';
    }
    while (count > 0)
    {
        *cursor++ = digits[--count];
    }
    return cursor;
}

// The trace prints a line per expansion; formatting it by hand instead of with
// printf keeps the trace from costing more than the search it reports.
void sPrint_Pair(const std::string& prefix, sInt_32 first, char separator, sInt_32 second)
{
    // Two numbers of at most 11 characters, the separator and the newline take 24 at most; the
    // prefix is written separately.
    char line[64];
    char* cursor = sWrite_Int(line, first);
    *cursor++ = separator;
    cursor = sWrite_Int(cursor, second);
    *cursor++ = '\n';
    fwrite(prefix.data(), 1, prefix.size(), stdout);
    fwrite(line, 1, cursor - line, stdout);
}

const std::string EXPANSION_PREFIX = "Expanding state:";
const std::string NO_PREFIX = "";

} // namespace

sMultirobotSolver_HCAstar::sMultirobotSolver_HCAstar() : m_heuristic(nullptr), m_latest_Reservation(0) {}

void sMultirobotSolver_HCAstar::setup_Solver(sAstarHeuristic* heuristic)
{
    m_heuristic = heuristic;
}

void sMultirobotSolver_HCAstar::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver::setup_Instance(instance);
    m_heuristic->setup_Instance(instance);
    m_neighbor_Table.build_Table(m_instance.m_environment);

    sInt_32 vertex_count = m_instance.m_environment.get_VertexCount();
    m_reservation_Table.clear_Reservations();
    m_goal_Arrivals.assign(vertex_count, INT_MAX);
    m_latest_Reservations.assign(vertex_count, -1);
    m_latest_Reservation = 0;

    sInt_32 robot_count = m_instance.m_initial_arrangement.get_RobotCount();
    // Robots not yet planned hold their start vertex at step 0 too, so an earlier robot cannot
    // enter it with its first move.
    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        reserve_Vertex(m_instance.m_initial_arrangement.get_RobotLocation(robot_id), 0);
    }
}

bool sMultirobotSolver_HCAstar::solve_Instance(sMultirobotSolution& solution)
{
    begin_Search();
    sInt_32 robot_count = m_instance.m_initial_arrangement.get_RobotCount();
    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        if (!solve_Robot(robot_id, solution))
        {
            if (!is_Stopped())
            {
                printf("Robot %d not solved\n", robot_id);
            }
            return end_Search(false, sSearchOutcome::GAVE_UP);
        }
    }
    return end_Search(true, sSearchOutcome::SOLVED);
}

bool sMultirobotSolver_HCAstar::solve_Robot(sInt_32 robot_id, sMultirobotSolution& solution)
{
    sInt_32 start_vertex = m_instance.m_initial_arrangement.get_RobotLocation(robot_id);
    sInt_32 goal_vertex = m_instance.m_goal_arrangement.get_RobotLocation(robot_id);

    m_search.reset_Search();
    m_search.open_Start(start_vertex, m_heuristic->calc_Heuristic(start_vertex, goal_vertex));

    // After the last reservation nothing changes any more, and within V further
    // steps the robot reaches every vertex it can reach at all.
    sInt_32 step_bound = m_latest_Reservation + m_neighbor_Table.get_VertexCount();
    while (m_search.has_Open())
    {
        if (is_LimitReached(m_search.get_StateCount()))
        {
            return false;
        }
        StateRecord state = m_search.pop_Open();
        // With the last reservation at step 6 and 10 vertices, step_bound is 16: states at step 15
        // are still expanded, those at step 16 are dropped.
        if (state.m_step < step_bound && expand_State(robot_id, state, solution))
        {
            return true;
        }
    }
    return false;
}

bool sMultirobotSolver_HCAstar::expand_State(sInt_32 robot_id, const StateRecord& state,
                                             sMultirobotSolution& solution)
{
    sInt_32 vertex_id = state.m_vertex_id;
    sInt_32 step = state.m_step;
    sInt_32 goal_vertex = m_instance.m_goal_arrangement.get_RobotLocation(robot_id);

    sPrint_Pair(EXPANSION_PREFIX, step, ',', vertex_id);
    ++m_expansion_Count;

    for (const sInt_32* neighbor = m_neighbor_Table.begin_Neighbors(vertex_id);
         neighbor != m_neighbor_Table.end_Neighbors(vertex_id); ++neighbor)
    {
        sInt_32 next_vertex = *neighbor;
        // The vertex must be free at both steps, or two robots could swap places. If robot 1 goes
        // from 5 to 4 at step 3, robot 2 cannot go from 4 to 5 then, since 5 is reserved at step
        // 3.
        if (is_Occupied(next_vertex, step) || is_Occupied(next_vertex, step + 1) ||
            m_search.is_Known(next_vertex, step + 1))
        {
            continue;
        }
        StateRecord next_state =
            m_search.produce_State(state, robot_id, next_vertex,
                                   m_heuristic->calc_Heuristic(next_vertex, goal_vertex) + state.m_cost);

        // A robot planned earlier that comes to the goal later would run into
        // this robot resting there, so the search has to go on past it.
        if (next_vertex == goal_vertex && m_latest_Reservations[next_vertex] <= step)
        {
            collect_Subsolution(next_state, solution);
            return true;
        }
        // The goal vertex gets here too while a later reservation exists on it: with one at step
        // 9, an arrival from step 5 is kept only as a state to pass through.
        m_search.open_State(next_state);
    }
    // A wait is produced as a move onto the same vertex, which is how collect_Subsolution
    // recognizes it. It is not tested as an arrival.
    if (!is_Occupied(vertex_id, step) && !is_Occupied(vertex_id, step + 1) &&
        !m_search.is_Known(vertex_id, step + 1))
    {
        m_search.open_State(m_search.produce_State(
            state, robot_id, vertex_id, m_heuristic->calc_Heuristic(vertex_id, goal_vertex) + state.m_cost));
    }
    return false;
}

sInt_32 sMultirobotSolver_HCAstar::collect_Subsolution(const StateRecord& state,
                                                       sMultirobotSolution& solution)
{
    m_search.collect_Moves(state, m_path_Moves);
    sInt_32 length = static_cast<sInt_32>(m_path_Moves.size());

    // Each step reserves the vertex the robot stands on before moving. The path 2 to 3, wait, 3 to
    // 7 reserves vertex 2 at step 0 and vertex 3 at steps 1 and 2; vertex 7 follows below with
    // arrival step 3.
    for (sInt_32 step = 0; step < length; ++step)
    {
        const sMultirobotSolution::Move& move = m_path_Moves[step];
        if (move.m_src_vrtx_id == move.m_dest_vrtx_id)
        {
            printf("Waiting...\n");
        }
        else
        {
            add_OrderedMove(step, move, solution);
        }
        sPrint_Pair(NO_PREFIX, move.m_src_vrtx_id, '-', step);
        reserve_Vertex(move.m_src_vrtx_id, step);
    }
    // The path is not empty, as expand_State calls this only after producing a move.
    sInt_32 goal_vertex = m_path_Moves.back().m_dest_vrtx_id;
    reserve_Vertex(goal_vertex, length);
    m_goal_Arrivals[goal_vertex] = length;
    sPrint_Pair(NO_PREFIX, goal_vertex, '-', length);
    printf("Reservation table size:%ld\n", static_cast<long>(m_reservation_Table.get_RecordCount()));

    return length;
}

// The arrival step stands for all later ones, so a resting robot needs no further table entries:
// arrival 5 covers steps 5, 6 and on. A vertex without reservations holds -1 and skips the lookup.
bool sMultirobotSolver_HCAstar::is_Occupied(sInt_32 vertex_id, sInt_32 step) const
{
    // Most vertices are reserved, if at all, long before the steps searched now.
    return step >= m_goal_Arrivals[vertex_id] ||
           (step <= m_latest_Reservations[vertex_id] && m_reservation_Table.is_Reserved(vertex_id, step));
}

// Reservations have to go through here: is_Occupied ignores table entries later than
// m_latest_Reservations, and solve_Robot takes its step bound from m_latest_Reservation.
void sMultirobotSolver_HCAstar::reserve_Vertex(sInt_32 vertex_id, sInt_32 step)
{
    m_reservation_Table.add_Reservation(vertex_id, step);
    if (step > m_latest_Reservations[vertex_id])
    {
        m_latest_Reservations[vertex_id] = step;
    }
    if (step > m_latest_Reservation)
    {
        m_latest_Reservation = step;
    }
}

void sMultirobotSolver_HCAstar::add_OrderedMove(sInt_32 step, const sMultirobotSolution::Move& move,
                                                sMultirobotSolution& solution) const
{
    solution.add_Move(step, move);
    // Only a robot planned earlier can enter the vertex this move leaves in the
    // same step (later robots avoid it); its move must then come second.
    if (!is_Occupied(move.m_src_vrtx_id, step + 1))
    {
        return;
    }
    std::list<sMultirobotSolution::Move>& moves = solution.m_Steps[step].m_Moves;
    for (auto entering = moves.begin(); entering != std::prev(moves.end()); ++entering)
    {
        if (entering->m_dest_vrtx_id == move.m_src_vrtx_id)
        {
            // Relinks the new move, expected last in the list, in front of the entering one: with
            // 4 to 5 listed, a new 5 to 6 ends up first. No other pair is upset, because the new
            // move's target was already vacant at this step.
            moves.splice(entering, moves, std::prev(moves.end()));
            return;
        }
    }
}

void sMultirobotSolver_HCAstar::to_Screen(const sReservationTable& table, const std::string& indent) const
{
    table.to_Screen(indent);
}

} // namespace sMovra
