/*
 * Runs a best-first search in which a state is a number that indexes parallel stores of robot
 * positions, keys and production moves. clear_Search empties them, then each pass pops the state
 * with the smallest key and expands it. Expansion tries and takes back moves on one shared work
 * arrangement, so only new arrangements are stored. A move that reaches the goal ends the search,
 * and its chain of moves is written out. setup_Solver must come before setup_Instance, and that
 * before solve_Instance.
 */
#include "search/solver_astar.h"

#include "foundation/phase_statistics.h"
#include "search/progress_counter.h"

#include <algorithm>
#include <cstdio>

namespace sMovra
{

namespace
{


// Shared by every A* solver of the process and never reset.
sProgressCounter& sAstar_Progress()
{
    static sProgressCounter progress;
    return progress;
}

// splitmix64: a fixed sequence, so that runs are repeatable.
sUInt_64 sNext_RandomWord(sUInt_64& state)
{
    sUInt_64 word = (state += 0x9E3779B97F4A7C15ULL);
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9ULL;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBULL;
    return word ^ (word >> 31);
}

} // namespace

sMultirobotSolver_Astar::sMultirobotSolver_Astar()
    : m_heuristic(nullptr), m_robot_Count(0), m_closed_Count(0)
{
}

void sMultirobotSolver_Astar::setup_Solver(sAstarHeuristic* heuristic)
{
    m_heuristic = heuristic;
}

void sMultirobotSolver_Astar::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver::setup_Instance(instance);
    m_heuristic->setup_Instance(instance);
    m_neighbor_Table.build_Table(m_instance.m_environment);
}

void sMultirobotSolver_Astar::conduct_Move(sInt_32 robot_id, sInt_32, sInt_32 target_vertex_id,
                                           const sRobotArrangement& arrangement,
                                           sRobotArrangement& next) const
{
    next = arrangement;
    next.move_Robot(robot_id, target_vertex_id);
}

void sMultirobotSolver_Astar::clear_Search()
{
    m_robot_Count = std::max(0, m_instance.m_initial_arrangement.get_RobotCount());
    sInt_32 vertex_count = m_instance.m_environment.get_VertexCount();

    sUInt_64 random_state = 0;
    // One row of vertex_count words per robot number; row 0 stays unused because robots count from
    // 1. With 10 vertices, robot 2 on vertex 3 uses word 23. The cast keeps the product from
    // overflowing 32 bits.
    m_location_Keys.resize(static_cast<size_t>(m_robot_Count + 1) * vertex_count);
    for (sUInt_64& key : m_location_Keys)
    {
        key = sNext_RandomWord(random_state);
    }
    m_production_Moves.clear_Moves();
    m_open_Queue.clear_Queue();
    m_States.reset_Store(m_robot_Count);
    m_state_Costs.clear();
    m_state_Productions.clear();
    m_closed_Count = 0;
    begin_Search();
    // load_Arrangement vacates the vertices listed here, so locations and occupancy must agree
    // before the first expansion.
    m_work_Arrangement = m_instance.m_initial_arrangement;
}

bool sMultirobotSolver_Astar::solve_Instance(sMultirobotSolution& solution)
{
    clear_Search();
    sInt_32 initial_cost =
        m_heuristic->calc_Heuristic(m_instance.m_initial_arrangement, m_instance.m_goal_arrangement);
    // The start becomes state 0 with production -1, which ends every chain of moves. The + 1 skips
    // the unused entry of robot 0, as stored configurations begin with robot 1.
    sUInt_64 initial_hash = calc_Hash(m_work_Arrangement.m_robot_Locations);
    m_States.add_Configuration(m_work_Arrangement.m_robot_Locations.data() + 1, initial_hash);
    add_State(initial_cost, -1);

    sProgressCounter& progress = sAstar_Progress();
    while (!m_open_Queue.is_Empty())
    {
        // Tested once per expansion, so the successors of one state can carry the count past the
        // cap before the search stops.
        if (is_LimitReached(m_state_Costs.size()))
        {
            return end_Search(false, sSearchOutcome::NO_SOLUTION);
        }
        if (progress.count_Step())
        {
            printf("Open/close/exp size (steps): %lu/%lu/%lu (%llu)\n",
                   static_cast<unsigned long>(m_open_Queue.get_Size()),
                   static_cast<unsigned long>(m_closed_Count),
                   static_cast<unsigned long>(m_open_Queue.get_Size()),
                   static_cast<unsigned long long>(progress.m_step_Count));
        }
        if (expand_Arrangement(static_cast<sInt_32>(m_open_Queue.pop_State()), solution))
        {
            return end_Search(true, sSearchOutcome::SOLVED);
        }
    }
    return end_Search(false, sSearchOutcome::NO_SOLUTION);
}

bool sMultirobotSolver_Astar::expand_Arrangement(sInt_32 state, sMultirobotSolution& solution)
{
    ++m_expansion_Count;
    load_Arrangement(state);
    std::vector<sInt_32>& locations = m_work_Arrangement.m_robot_Locations;
    std::vector<sInt_32>& occupancy = m_work_Arrangement.m_vertex_Occupancy;
    const std::vector<sInt_32>& goal_locations = m_instance.m_goal_arrangement.m_robot_Locations;

    // Counting the robots on their goals once lets each successor be tested by looking at the
    // moved robot alone.
    sInt_32 placed_count = 0;
    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
    {
        placed_count += (locations[robot_id] == goal_locations[robot_id]) ? 1 : 0;
    }
    sUInt_64 hash = m_States.get_Hash(state);
    sInt_32 cost = m_state_Costs[state];
    sInt_32 production = m_state_Productions[state];
    sInt_32 vertex_count = m_neighbor_Table.get_VertexCount();
    sInt_64 move_count = 0;
    bool goal_reached = false;

    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count && !goal_reached; ++robot_id)
    {
        sInt_32 vertex_id = locations[robot_id];
        sInt_32 goal_vertex = goal_locations[robot_id];
        // The moving robot is left out here and judged again at its new vertex. With 3 robots, 2
        // of them placed and the third moving onto its goal, the test below gets 2 + 1 = 3.
        sInt_32 placed_others = placed_count - ((vertex_id == goal_vertex) ? 1 : 0);
        const sUInt_64* robot_keys = &m_location_Keys[static_cast<size_t>(robot_id) * vertex_count];

        for (const sInt_32* neighbor = m_neighbor_Table.begin_Neighbors(vertex_id);
             neighbor != m_neighbor_Table.end_Neighbors(vertex_id); ++neighbor)
        {
            sInt_32 next_vertex = *neighbor;
            if (occupancy[next_vertex] != sRobotArrangement::VACANT_VERTEX)
            {
                continue;
            }
            // The successor is built in place and taken back after the tests.
            occupancy[vertex_id] = sRobotArrangement::VACANT_VERTEX;
            locations[robot_id] = next_vertex;
            occupancy[next_vertex] = robot_id;
            ++move_count;

            sMultirobotSolution::Move move(robot_id, vertex_id, next_vertex);
            if (placed_others + ((next_vertex == goal_vertex) ? 1 : 0) == m_robot_Count)
            {
                // The number of earlier moves is also the step of this last one: after moves at
                // steps 0 to 4, step is 5.
                sInt_32 step = collect_Solution(production, solution);
                solution.add_Move(step, move);
                goal_reached = true;
                break;
            }
            // The first XOR takes the old vertex's word out and the second puts the new one in,
            // which equals calc_Hash of the successor without a pass over all robots.
            sUInt_64 next_hash = hash ^ robot_keys[vertex_id] ^ robot_keys[next_vertex];
            bool added = false;
            m_States.insert_Configuration(locations.data() + 1, next_hash, added);
            if (added)
            {
                // The estimate must be taken while the work arrangement still holds the successor.
                // Estimates add up along a path: with 4 at the start, then 3 and 2, the keys are
                // 4, 7 and 9.
                sInt_32 next_cost =
                    cost + m_heuristic->calc_Heuristic(m_work_Arrangement, m_instance.m_goal_arrangement);
                add_State(next_cost, m_production_Moves.add_Move(production, move));
            }
            // Puts the expanded state back, which the next neighbor and the next robot start from.
            occupancy[next_vertex] = sRobotArrangement::VACANT_VERTEX;
            locations[robot_id] = vertex_id;
            occupancy[vertex_id] = robot_id;
        }
    }
    s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions += move_count;
    if (!goal_reached)
    {
        ++m_closed_Count;
    }
    return goal_reached;
}

sInt_32 sMultirobotSolver_Astar::collect_Solution(sInt_32 production, sMultirobotSolution& solution)
{
    m_production_Moves.collect_Moves(production, m_path_Moves);
    for (size_t step = 0; step < m_path_Moves.size(); ++step)
    {
        solution.add_Move(static_cast<sInt_32>(step), m_path_Moves[step]);
    }
    return static_cast<sInt_32>(m_path_Moves.size());
}

void sMultirobotSolver_Astar::load_Arrangement(sInt_32 state)
{
    std::vector<sInt_32>& locations = m_work_Arrangement.m_robot_Locations;
    std::vector<sInt_32>& occupancy = m_work_Arrangement.m_vertex_Occupancy;
    const sInt_32* state_locations = m_States.get_Configuration(state);

    // All robots are lifted before any is put down. In a single pass, robot 1 going from 3 to 5
    // would be erased again when robot 2 is lifted from 5.
    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
    {
        occupancy[locations[robot_id]] = sRobotArrangement::VACANT_VERTEX;
    }
    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
    {
        locations[robot_id] = state_locations[robot_id - 1];
        occupancy[locations[robot_id]] = robot_id;
    }
}

sUInt_64 sMultirobotSolver_Astar::calc_Hash(const std::vector<sInt_32>& locations) const
{
    sInt_32 vertex_count = m_neighbor_Table.get_VertexCount();
    sUInt_64 hash = 0;
    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
    {
        hash ^= m_location_Keys[static_cast<size_t>(robot_id) * vertex_count + locations[robot_id]];
    }
    return hash;
}

void sMultirobotSolver_Astar::add_State(sInt_32 cost, sInt_32 production)
{
    // Costs, productions and configurations must grow together, because this index also serves as
    // the configuration's number in m_States.
    sInt_32 state = static_cast<sInt_32>(m_state_Costs.size());
    m_state_Costs.push_back(cost);
    m_state_Productions.push_back(production);
    m_open_Queue.push_State(cost, static_cast<sUInt_32>(state));
}

} // namespace sMovra
