/*
 * Searches depth first in rounds, raising a limit after each failed round: one solver by a single
 * move, the other to the smallest cost that exceeded the bound. Both work on one current
 * arrangement and a count of placed robots instead of storing states. Each node passes count_Node
 * first, where a limit or an interruption stops the recursion. m_failure starts as GAVE_UP and
 * becomes NO_SOLUTION only when a round shows that a higher limit cannot help.
 */
#include "search/solver_id.h"

#include "foundation/phase_statistics.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace sMovra
{

namespace
{

// Each class keeps its own pace for the process, never reset.
sProgressCounter& sID_Progress()
{
    static sProgressCounter progress;
    return progress;
}

sProgressCounter& sIDAstar_Progress()
{
    static sProgressCounter progress;
    return progress;
}

// Number of distinct arrangements of the robots on the vertices, at most INT_MAX.
sInt_32 sCount_Arrangements(sInt_32 vertex_count, sInt_32 robot_count)
{
    sInt_64 count = 1;
    // Stopping at INT_MAX keeps the 64-bit product from overflowing, as both factors stay within
    // 31 bits.
    for (sInt_32 placed = 0; placed < robot_count && count < INT_MAX; ++placed)
    {
        // 4 vertices and 2 robots give 4 * 3 = 12 arrangements, so m_longest_Plan becomes 11. The
        // floor of 1 keeps the product from turning 0 or negative.
        count *= std::max(1, vertex_count - placed);
    }
    return static_cast<sInt_32>(std::min<sInt_64>(count, INT_MAX));
}

} // namespace

sMultirobotSolver_Deepening::sMultirobotSolver_Deepening()
    : m_depth_Limit(0), m_placed_Count(0), m_longest_Plan(0), m_robot_Count(0), m_pending_Moves(0)
{
}

void sMultirobotSolver_Deepening::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver::setup_Instance(instance);
    m_neighbor_Table.build_Table(m_instance.m_environment);
    m_current_Arrangement = m_instance.m_initial_arrangement;
    m_robot_Count = std::max(0, m_current_Arrangement.get_RobotCount());
    // A shortest plan visits no arrangement twice.
    m_longest_Plan = sCount_Arrangements(m_neighbor_Table.get_VertexCount(), m_robot_Count) - 1;

    // search_Goal relies on this count instead of comparing arrangements, so it has to match
    // m_current_Arrangement from the start.
    m_placed_Count = 0;
    for (sInt_32 robot_id = 1; robot_id <= m_robot_Count; ++robot_id)
    {
        if (m_instance.m_goal_arrangement.get_RobotLocation(robot_id) ==
            m_current_Arrangement.get_RobotLocation(robot_id))
        {
            ++m_placed_Count;
        }
    }
}

void sMultirobotSolver_Deepening::conduct_Move(sInt_32 robot_id, sInt_32 source_vertex_id,
                                               sInt_32 target_vertex_id)
{
    shift_Robot(robot_id, source_vertex_id, target_vertex_id);
    flush_MoveExecutions();
}

void sMultirobotSolver_Deepening::flush_MoveExecutions()
{
    s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions += m_pending_Moves;
    m_pending_Moves = 0;
}

bool sMultirobotSolver_Deepening::count_Node(sProgressCounter& progress, sInt_32 depth, sInt_32 limit)
{
    // Passes 0 because no states are stored. The false result unwinds the recursion, after which
    // the deepening loops check is_Stopped.
    if (is_LimitReached(0))
    {
        return false;
    }
    ++m_expansion_Count;
    if (progress.count_Step())
    {
        fputs("Current depth/limit (steps): ", stdout);
        for (sInt_32 unit = 0; unit < limit; ++unit)
        {
            putchar('.');
        }
        printf(" %d/%d (%llu)\n", depth, limit, static_cast<unsigned long long>(progress.m_step_Count));
    }
    return true;
}

void sMultirobotSolver_ID::setup_Solver(sInt_32 depth_limit)
{
    m_depth_Limit = depth_limit;
}

bool sMultirobotSolver_ID::solve_Instance(sMultirobotSolution& solution)
{
    begin_Search();
    m_failure = sSearchOutcome::GAVE_UP;
    bool solved = deepen_Limit(solution);
    flush_MoveExecutions();
    return end_Search(solved, m_failure);
}

bool sMultirobotSolver_ID::deepen_Limit(sMultirobotSolution& solution)
{
    // A negative m_depth_Limit puts no cap on the rounds.
    for (sInt_32 limit = 1; m_depth_Limit < 0 || limit <= m_depth_Limit; ++limit)
    {
        m_limit_Cut = false;
        if (search_Goal(0, limit, solution))
        {
            return true;
        }
        if (is_Stopped())
        {
            return false;
        }
        // Without a cut the whole tree was searched, and beyond m_longest_Plan moves no shortest
        // plan is left to find. With 12 arrangements the rounds end after limit 11 at the latest.
        if (!m_limit_Cut || limit >= m_longest_Plan)
        {
            m_failure = sSearchOutcome::NO_SOLUTION;
            return false;
        }
    }
    return false;
}

bool sMultirobotSolver_ID::search_Goal(sInt_32 depth, sInt_32 limit, sMultirobotSolution& solution)
{
    if (!count_Node(sID_Progress(), depth, limit))
    {
        return false;
    }
    // Tested before the depth, so a goal reached with exactly limit moves counts. A solved start
    // returns here with no moves.
    if (m_placed_Count == get_RobotCount())
    {
        return true;
    }
    if (depth >= limit)
    {
        m_limit_Cut = true;
        return false;
    }
    return try_Moves(
        [&](const sMultirobotSolution::Move& move)
        {
            // search_Goal is given no arrangement, so the move has to be in effect on
            // m_current_Arrangement when this callback runs.
            if (search_Goal(depth + 1, limit, solution))
            {
                // Reached as the recursion returns, so a plan of three moves is written at steps
                // 2, 1, 0, and a failed round writes nothing.
                solution.add_Move(depth, move);
                return true;
            }
            return false;
        });
}

sMultirobotSolver_IDAstar::sMultirobotSolver_IDAstar() : m_heuristic(nullptr) {}

void sMultirobotSolver_IDAstar::setup_Solver(sInt_32 depth_limit, sAstarHeuristic* heuristic)
{
    m_depth_Limit = depth_limit;
    m_heuristic = heuristic;
}

void sMultirobotSolver_IDAstar::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver_Deepening::setup_Instance(instance);
    m_heuristic->setup_Instance(instance);
}

bool sMultirobotSolver_IDAstar::solve_Instance(sMultirobotSolution& solution)
{
    begin_Search();
    m_failure = sSearchOutcome::GAVE_UP;
    bool solved = deepen_Bound(solution);
    flush_MoveExecutions();
    return end_Search(solved, m_failure);
}

bool sMultirobotSolver_IDAstar::deepen_Bound(sMultirobotSolution& solution)
{
    // Here m_depth_Limit caps the cost bound, not the number of moves. The bound grows with each
    // round, since only costs above it enter next_bound.
    for (sInt_32 bound = 0; m_depth_Limit < 0 || m_depth_Limit >= bound;)
    {
        sInt_32 next_bound = INT_MAX;
        m_plan_Pruned = false;
        if (search_Goal(0, bound, next_bound, solution))
        {
            return true;
        }
        if (is_Stopped())
        {
            return false;
        }
        // When no plan short enough to matter was pruned, all of them have
        // been searched (and when nothing was pruned, next_bound stays at INT_MAX).
        if (!m_plan_Pruned || next_bound == INT_MAX)
        {
            m_failure = sSearchOutcome::NO_SOLUTION;
            return false;
        }
        bound = next_bound;
    }
    return false;
}

bool sMultirobotSolver_IDAstar::search_Goal(sInt_32 depth, sInt_32 bound, sInt_32& next_bound,
                                            sMultirobotSolution& solution)
{
    if (!count_Node(sIDAstar_Progress(), depth, bound))
    {
        return false;
    }
    if (m_placed_Count == get_RobotCount())
    {
        return true;
    }
    next_bound = INT_MAX;
    return try_Moves(
        [&](const sMultirobotSolution::Move& move)
        {
            // The depth is the parent's: from depth 2, a child estimated at 4 costs 6. Under bound
            // 5 it is pruned and offers 6 as the next bound.
            sInt_32 cost =
                m_heuristic->calc_Heuristic(m_current_Arrangement, m_instance.m_goal_arrangement) + depth;
            if (cost > bound)
            {
                next_bound = std::min(next_bound, cost);
                // The child lies depth + 1 moves from the start. If m_longest_Plan is 11, pruning
                // from depth 10 still calls for another round, but from depth 11 it does not.
                m_plan_Pruned = m_plan_Pruned || depth < m_longest_Plan;
                return false;
            }
            sInt_32 child_next_bound = INT_MAX;
            if (search_Goal(depth + 1, bound, child_next_bound, solution))
            {
                solution.add_Move(depth, move);
                return true;
            }
            // Passes the smallest pruned cost up to the root; a child that pruned nothing leaves
            // INT_MAX, which changes nothing here.
            next_bound = std::min(next_bound, child_next_bound);
            return false;
        });
}

} // namespace sMovra
