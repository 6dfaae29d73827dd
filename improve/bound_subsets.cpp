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
    std::vector<sInt_32> hops, queue;
    sSpread_Hops(neighbors, sources, hops, queue);
    return hops;
}

// Where and when a robot may stand in a plan of the makespan: vertex v
// from layer get_First(v) to get_Last(v) (none when first > last), and how
// many vertices it may stand on at each layer.
class sRobotReach
{
public:
    sRobotReach(const sMultirobotInstance& instance, const sNeighborTable& neighbors, sInt_32 robot, sInt_32 makespan)
        : m_from_Start(sSpread_From(neighbors, {instance.m_initial_arrangement.get_RobotLocation(robot + 1)})),
          m_to_Goal(sSpread_From(neighbors, {instance.m_goal_arrangement.get_RobotLocation(robot + 1)})),
          m_makespan(makespan), m_shares(size_t(makespan) + 2, 0.0)
    {
        std::vector<sInt_32> counts(size_t(makespan) + 2, 0);
        for (sInt_32 vertex = 0; vertex < sInt_32(m_from_Start.size()); ++vertex)
        {
            if (get_First(vertex) <= get_Last(vertex))
            {
                m_vertices.push_back(vertex);
                ++counts[get_First(vertex)];
                --counts[get_Last(vertex) + 1];
            }
        }
        // m_shares[t + 1]: the sum over layers 0 ... t of 1 / (vertices at the layer).
        sInt_32 count = 0;
        for (sInt_32 layer = 0; layer <= makespan; ++layer)
        {
            count += counts[layer];
            m_shares[layer + 1] = m_shares[layer] + (count > 0 ? 1.0 / count : 0.0);
        }
    }

    sInt_32 get_First(sInt_32 vertex) const
    {
        return m_from_Start[vertex] < 0 ? std::numeric_limits<sInt_32>::max() : m_from_Start[vertex];
    }
    sInt_32 get_Last(sInt_32 vertex) const { return m_to_Goal[vertex] < 0 ? -1 : m_makespan - m_to_Goal[vertex]; }

    // How much this robot is in the other's way, were both spread evenly
    // over where they may stand: its expected presence on the other's
    // vertices at the layers the other may stand there or enter them
    // (which needs them vacant at the layer before).
    double crowd(const sRobotReach& other) const
    {
        double presence = 0.0;
        for (sInt_32 vertex : other.m_vertices)
        {
            const sInt_32 first = std::max(get_First(vertex), other.get_First(vertex) - 1);
            const sInt_32 last = std::min(get_Last(vertex), other.get_Last(vertex));
            if (first <= last)
            {
                presence += m_shares[last + 1] - m_shares[first];
            }
        }
        return presence;
    }

    // The vertices it may stand on at some layer, increasing.
    const std::vector<sInt_32>& get_Vertices() const { return m_vertices; }

private:
    std::vector<sInt_32> m_from_Start, m_to_Goal, m_vertices;
    sInt_32 m_makespan;
    std::vector<double> m_shares;
};

} // namespace

std::vector<sInt_32> sOrder_ByDistance(const std::vector<sInt_32>& distances)
{
    std::vector<sInt_32> order(distances.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](sInt_32 a, sInt_32 b) { return distances[a] > distances[b]; });
    return order;
}

std::vector<sInt_32> sOrder_AroundRobot(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                                        const std::vector<sInt_32>& distances, sInt_32 robot, sInt_32 makespan)
{
    const sRobotReach reach(instance, neighbors, robot, makespan);
    const std::vector<sInt_32> to_Ways = sSpread_From(neighbors, reach.get_Vertices());
    // Robots out of reach of the ways cannot stand in them: last.
    auto hops = [&](sInt_32 vertex)
    { return to_Ways[vertex] < 0 ? std::numeric_limits<sInt_32>::max() : to_Ways[vertex]; };
    std::vector<std::tuple<bool, double, sInt_32, sInt_32, sInt_32>> keys;
    for (sInt_32 other = 0; other < sInt_32(distances.size()); ++other)
    {
        const sInt_32 a = hops(instance.m_initial_arrangement.get_RobotLocation(other + 1));
        const sInt_32 b = hops(instance.m_goal_arrangement.get_RobotLocation(other + 1));
        const double crowding = other == robot ? 0.0 : sRobotReach(instance, neighbors, other, makespan).crowd(reach);
        keys.emplace_back(other != robot, -crowding, std::min(a, b), std::max(a, b), -distances[other]);
    }
    std::vector<sInt_32> order(distances.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](sInt_32 a, sInt_32 b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace sMovra
