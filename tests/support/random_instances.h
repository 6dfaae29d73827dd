#ifndef MOVRA_TESTS_SUPPORT_RANDOM_INSTANCES_H
#define MOVRA_TESTS_SUPPORT_RANDOM_INSTANCES_H

// Small random instances and the breadth-first reference that tells their
// optimal makespan: over whole arrangements, one parallel step (every robot
// stays or enters a neighbour vacant at the start of the step) or one
// sequential move at a time.

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{
namespace test
{

typedef std::vector<int> sLocations; // robot r at position r - 1

struct sRandomInstance
{
    std::string m_label;
    int m_vertex_Count;
    std::vector<std::pair<int, int>> m_edges;
    sLocations m_initial;
    sLocations m_goal;
};

std::vector<std::vector<int>> sNeighbors(int vertex_count, const std::vector<std::pair<int, int>>& edges);

// Every arrangement one parallel step away: each robot stays or enters a
// neighbour that was vacant at the start of the step, no two the same one.
void sFor_ParallelSuccessors(const std::vector<std::vector<int>>& neighbors, const sLocations& locations,
                             const std::function<void(const sLocations&)>& visit);

// One robot enters a vacant neighbour.
void sFor_SequentialSuccessors(const std::vector<std::vector<int>>& neighbors, const sLocations& locations,
                               const std::function<void(const sLocations&)>& visit);

typedef void (*sSuccessors)(const std::vector<std::vector<int>>&, const sLocations&,
                            const std::function<void(const sLocations&)>&);

// Fewest steps from the initial to the goal arrangement, or -1 beyond the limit.
int sCalc_OptimalMakespan(const sRandomInstance& instance, sSuccessors successors, int limit);

// Whether the plan starts and ends right and every step obeys the rules.
bool sIs_ValidPlan(const sRandomInstance& instance, const std::vector<sLocations>& plan, sSuccessors successors);

// Draws small grids and random graphs with robots and reachable goals.
class sInstanceMaker
{
public:
    explicit sInstanceMaker(unsigned seed) : m_random(seed) {}

    int draw(int bound) { return static_cast<int>(m_random() % static_cast<unsigned>(bound)); }

    // A grid of up to 12 cells with some cells blocked, edges in a shuffled order.
    sRandomInstance make_Grid(sSuccessors walk)
    {
        int width = 1 + draw(4);
        int height = 1 + draw(12 / width);
        std::vector<int> ids(width * height, -1);
        int vertex_count = 0;
        for (int cell = 0; cell < width * height; ++cell)
        {
            if (draw(6) != 0)
            {
                ids[cell] = vertex_count++;
            }
        }
        std::vector<std::pair<int, int>> edges;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                int cell = y * width + x;
                if (x + 1 < width && ids[cell] >= 0 && ids[cell + 1] >= 0)
                {
                    edges.emplace_back(ids[cell], ids[cell + 1]);
                }
                if (y + 1 < height && ids[cell] >= 0 && ids[cell + width] >= 0)
                {
                    edges.emplace_back(ids[cell], ids[cell + width]);
                }
            }
        }
        return finish("grid " + std::to_string(width) + "x" + std::to_string(height), vertex_count, edges, walk);
    }

    // A random simple graph on up to 10 vertices.
    sRandomInstance make_RandomGraph(sSuccessors walk)
    {
        int vertex_count = 2 + draw(9);
        int percent = 20 + draw(40);
        std::vector<std::pair<int, int>> edges;
        for (int u = 0; u < vertex_count; ++u)
        {
            for (int v = u + 1; v < vertex_count; ++v)
            {
                if (draw(100) < percent)
                {
                    edges.emplace_back(u, v);
                }
            }
        }
        return finish("random graph", vertex_count, edges, walk);
    }

private:
    sRandomInstance finish(const std::string& label, int vertex_count, std::vector<std::pair<int, int>> edges,
                           sSuccessors walk)
    {
        if (vertex_count < 2)
        {
            vertex_count = 2;
        }
        // Shuffled order and orientation: neighbour orders and edge ends vary.
        for (size_t k = edges.size(); k > 1; --k)
        {
            std::swap(edges[k - 1], edges[draw(static_cast<int>(k))]);
        }
        for (auto& edge : edges)
        {
            if (draw(2) == 0)
            {
                std::swap(edge.first, edge.second);
            }
        }
        sRandomInstance instance{label, vertex_count, edges, {}, {}};
        int robot_count = 1 + draw(std::min(4, vertex_count - 1));
        robot_count = std::max(robot_count, std::min(2, vertex_count - 1));
        instance.m_initial = place(vertex_count, robot_count);
        if (draw(4) == 0)
        {
            instance.m_goal = place(vertex_count, robot_count);
        }
        else
        {
            // A random walk makes goals that are reachable, in a few steps.
            std::vector<std::vector<int>> neighbors = sNeighbors(vertex_count, edges);
            instance.m_goal = instance.m_initial;
            for (int step = 2 + draw(4); step > 0; --step)
            {
                std::vector<sLocations> options;
                walk(neighbors, instance.m_goal, [&](const sLocations& next) {
                    if (next != instance.m_goal)
                    {
                        options.push_back(next);
                    }
                });
                if (options.empty())
                {
                    break;
                }
                instance.m_goal = options[draw(static_cast<int>(options.size()))];
            }
        }
        instance.m_label += ", " + std::to_string(vertex_count) + " vertices, " + std::to_string(edges.size()) +
                            " edges, " + std::to_string(robot_count) + " robots";
        return instance;
    }

    sLocations place(int vertex_count, int robot_count)
    {
        std::vector<int> vertices(vertex_count);
        for (int v = 0; v < vertex_count; ++v)
        {
            vertices[v] = v;
        }
        for (int k = vertex_count; k > 1; --k)
        {
            std::swap(vertices[k - 1], vertices[draw(k)]);
        }
        return sLocations(vertices.begin(), vertices.begin() + robot_count);
    }

    std::mt19937 m_random;
};

} // namespace test
} // namespace sMovra

#endif
