#include "improve/bound_subsets.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace sMovra
{

namespace
{

// Hops from the nearest source to every vertex, -1 where none reaches.
std::vector<sInt_32> sSpread_From(const sNeighborTable& neighbors, const std::vector<sInt_32>& sources)
{
    std::vector<sInt_32> hops(neighbors.get_VertexCount(), -1);
    std::vector<sInt_32> queue;
    for (sInt_32 source : sources)
    {
        if (hops[source] < 0)
        {
            hops[source] = 0;
            queue.push_back(source);
        }
    }
    for (size_t head = 0; head < queue.size(); ++head)
    {
        const sInt_32 vertex = queue[head];
        neighbors.visit_Neighbors(vertex,
                                  [&](sInt_32 next)
                                  {
                                      if (hops[next] < 0)
                                      {
                                          hops[next] = hops[vertex] + 1;
                                          queue.push_back(next);
                                      }
                                  });
    }
    return hops;
}

} // namespace

std::vector<sInt_32> sOrder_ByDistance(const std::vector<sInt_32>& distances)
{
    std::vector<sInt_32> order(distances.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](sInt_32 a, sInt_32 b) { return distances[a] > distances[b]; });
    return order;
}

std::vector<sInt_32> sOrder_AroundRobot(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                                        const std::vector<sInt_32>& distances, sInt_32 robot)
{
    const sInt_32 start = instance.m_initial_arrangement.get_RobotLocation(robot + 1);
    const sInt_32 goal = instance.m_goal_arrangement.get_RobotLocation(robot + 1);
    const std::vector<sInt_32> from_Start = sSpread_From(neighbors, {start});
    const std::vector<sInt_32> to_Goal = sSpread_From(neighbors, {goal});
    std::vector<sInt_32> ways;
    for (sInt_32 vertex = 0; vertex < sInt_32(from_Start.size()); ++vertex)
    {
        if (from_Start[vertex] >= 0 && from_Start[vertex] + to_Goal[vertex] == distances[robot])
        {
            ways.push_back(vertex);
        }
    }
    const std::vector<sInt_32> to_Ways = sSpread_From(neighbors, ways);
    // Robots out of reach of the ways cannot stand in them: last.
    auto hops = [&](sInt_32 vertex) { return to_Ways[vertex] < 0 ? std::numeric_limits<sInt_32>::max() : to_Ways[vertex]; };
    auto key = [&](sInt_32 other)
    {
        const sInt_32 a = hops(instance.m_initial_arrangement.get_RobotLocation(other + 1));
        const sInt_32 b = hops(instance.m_goal_arrangement.get_RobotLocation(other + 1));
        return std::make_tuple(other != robot, std::min(a, b), std::max(a, b), -distances[other]);
    };
    std::vector<sInt_32> order(distances.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](sInt_32 a, sInt_32 b) { return key(a) < key(b); });
    return order;
}

} // namespace sMovra
