/*
 * Enumerates the successors of a robot arrangement under two movement rules and uses them to
 * search for optimal makespans and to check plans. An arrangement is a vector holding each robot's
 * vertex, and it is compared as a whole. The search and the plan check receive the rule as a
 * function pointer, so both follow exactly the same moves. Each of them first builds neighbour
 * lists from the edge list.
 */
#include "support/random_instances.h"

#include <deque>
#include <map>
#include <set>

namespace sMovra
{
namespace test
{

// Each edge is entered at both ends, as the graph is undirected. Edge ends must lie in
// 0..vertex_count-1, and neighbours keep the order of the edge list.
std::vector<std::vector<int>> sNeighbors(int vertex_count, const std::vector<std::pair<int, int>>& edges)
{
    std::vector<std::vector<int>> neighbors(vertex_count);
    for (const auto& edge : edges)
    {
        neighbors[edge.first].push_back(edge.second);
        neighbors[edge.second].push_back(edge.first);
    }
    return neighbors;
}

// Every arrangement one parallel step away: each robot stays or enters a
// neighbour that was vacant at the start of the step, no two the same one.
void sFor_ParallelSuccessors(const std::vector<std::vector<int>>& neighbors, const sLocations& locations,
                             const std::function<void(const sLocations&)>& visit)
{
    std::vector<bool> occupied(neighbors.size(), false);
    for (int location : locations)
    {
        occupied[location] = true;
    }
    sLocations next = locations;
    std::vector<bool> entered(neighbors.size(), false);
    // Recursion over robots, one level each. On the path 0-1-2 with robots at 0 and 2 it visits
    // {0,2}, {0,1} and {1,2}; {1,1} is barred by entered. The first visit is the unchanged
    // arrangement, so a step without moves counts as a parallel step.
    std::function<void(size_t)> choose = [&](size_t robot) {
        if (robot == locations.size())
        {
            // The callback sees the working vector, which later choices overwrite, so it must copy
            // what it wants to keep.
            visit(next);
            return;
        }
        next[robot] = locations[robot];
        choose(robot + 1);
        for (int target : neighbors[locations[robot]])
        {
            if (!occupied[target] && !entered[target])
            {
                entered[target] = true;
                next[robot] = target;
                choose(robot + 1);
                // Released on the way back, so that the vertex is free for other combinations.
                entered[target] = false;
            }
        }
        next[robot] = locations[robot];
    };
    choose(0);
}

// One robot enters a vacant neighbour.
void sFor_SequentialSuccessors(const std::vector<std::vector<int>>& neighbors, const sLocations& locations,
                               const std::function<void(const sLocations&)>& visit)
{
    std::set<int> occupied(locations.begin(), locations.end());
    for (size_t robot = 0; robot < locations.size(); ++robot)
    {
        for (int target : neighbors[locations[robot]])
        {
            if (occupied.count(target) == 0)
            {
                sLocations next = locations;
                next[robot] = target;
                visit(next);
            }
        }
    }
}

// Fewest steps from the initial to the goal arrangement, or -1 beyond the limit.
int sCalc_OptimalMakespan(const sRandomInstance& instance, sSuccessors successors, int limit)
{
    std::vector<std::vector<int>> neighbors = sNeighbors(instance.m_vertex_Count, instance.m_edges);
    // Serves as the visited set as well as the distance table.
    std::map<sLocations, int> depth = {{instance.m_initial, 0}};
    std::deque<sLocations> queue = {instance.m_initial};
    while (!queue.empty())
    {
        sLocations current = queue.front();
        queue.pop_front();
        int current_Depth = depth[current];
        if (current == instance.m_goal)
        {
            return current_Depth;
        }
        // Tested after the goal, so a goal at exactly the limit is still found.
        if (current_Depth == limit)
        {
            continue;
        }
        successors(neighbors, current, [&](const sLocations& next) {
            // Only the first arrival is stored and queued; breadth-first order makes that depth
            // the smallest.
            if (depth.emplace(next, current_Depth + 1).second)
            {
                queue.push_back(next);
            }
        });
    }
    return -1;
}


// Whether the plan starts and ends right and every step obeys the rules.
bool sIs_ValidPlan(const sRandomInstance& instance, const std::vector<sLocations>& plan, sSuccessors successors)
{
    if (plan.empty() || plan.front() != instance.m_initial || plan.back() != instance.m_goal)
    {
        return false;
    }
    std::vector<std::vector<int>> neighbors = sNeighbors(instance.m_vertex_Count, instance.m_edges);
    // A plan of a single arrangement has no steps and is valid when the initial arrangement equals
    // the goal.
    for (size_t step = 0; step + 1 < plan.size(); ++step)
    {
        bool reached = false;
        successors(neighbors, plan[step], [&](const sLocations& next) { reached = reached || next == plan[step + 1]; });
        if (!reached)
        {
            return false;
        }
    }
    return true;
}


} // namespace test
} // namespace sMovra
