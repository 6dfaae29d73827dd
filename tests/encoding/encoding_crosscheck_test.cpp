// Many small random instances: every encoding must be satisfiable exactly from
// the optimal makespan of a plain breadth-first search over arrangements, and
// the plans read back from the models must obey the movement rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "support/encoding_cases.h"

namespace sMovra
{
namespace test
{
namespace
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
    std::function<void(size_t)> choose = [&](size_t robot) {
        if (robot == locations.size())
        {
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

typedef void (*sSuccessors)(const std::vector<std::vector<int>>&, const sLocations&,
                            const std::function<void(const sLocations&)>&);

// Fewest steps from the initial to the goal arrangement, or -1 beyond the limit.
int sCalc_OptimalMakespan(const sRandomInstance& instance, sSuccessors successors, int limit)
{
    std::vector<std::vector<int>> neighbors = sNeighbors(instance.m_vertex_Count, instance.m_edges);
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
        if (current_Depth == limit)
        {
            continue;
        }
        successors(neighbors, current, [&](const sLocations& next) {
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

const int MAKESPAN_LIMIT = 6;

// Solves every layer count up to the optimal makespan plus one (or, beyond
// the limit, the first few) in each encoding and compares with the reference.
void sCheck_Instance(const sRandomInstance& random, const std::vector<sEncodingForm>& forms, sSuccessors successors,
                     const std::string& stem)
{
    SCOPED_TRACE(random.m_label);
    int optimum = sCalc_OptimalMakespan(random, successors, MAKESPAN_LIMIT);
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
    int robot_count = static_cast<int>(random.m_initial.size());
    int last_Layers = (optimum >= 0) ? optimum + 1 : 3;

    for (const sEncodingForm& form : forms)
    {
        SCOPED_TRACE(form.m_name);
        for (int layers = 1; layers <= last_Layers; ++layers)
        {
            SCOPED_TRACE("layers " + std::to_string(layers));
            sEncodedFormula formula = sEncode_AndSolve(instance, form, layers, stem);
            ASSERT_EQ(formula.m_status, 0);
            ASSERT_EQ(formula.m_file.m_clause_Lines, formula.m_file.m_declared_Clauses);
            ASSERT_LE(formula.m_file.m_max_Variable, formula.m_file.m_declared_Variables);

            bool expected = (layers == optimum + 1);
            ASSERT_EQ(formula.m_result.m_answer,
                      expected ? sSatAnswer::SATISFIABLE : sSatAnswer::UNSATISFIABLE);
            if (expected)
            {
                std::vector<sLocations> plan =
                    sDecode_Plan(formula, form, random.m_vertex_Count, robot_count, layers);
                ASSERT_TRUE(sIs_ValidPlan(random, plan, successors));
            }
        }
    }
}

void sCheck_RandomInstances(unsigned seed, int count, bool grids, const std::vector<sEncodingForm>& forms,
                            sSuccessors successors, const std::string& stem)
{
    sInstanceMaker maker(seed);
    for (int k = 0; k < count; ++k)
    {
        SCOPED_TRACE("instance " + std::to_string(k) + " of seed " + std::to_string(seed));
        sRandomInstance random = grids ? maker.make_Grid(successors) : maker.make_RandomGraph(successors);
        sCheck_Instance(random, forms, successors, stem);
        if (::testing::Test::HasFatalFailure())
        {
            return;
        }
    }
}

TEST(EncodingCrossCheck, ParallelEncodingsOnGrids)
{
    sCheck_RandomInstances(11, 25, true, sPARALLEL_ENCODINGS, sFor_ParallelSuccessors, "cross_parallel_grid");
}

TEST(EncodingCrossCheck, ParallelEncodingsOnRandomGraphs)
{
    sCheck_RandomInstances(23, 25, false, sPARALLEL_ENCODINGS, sFor_ParallelSuccessors, "cross_parallel_random");
}

TEST(EncodingCrossCheck, PuzzleEncodingOnGrids)
{
    sCheck_RandomInstances(37, 20, true, {sPUZZLE_ENCODING}, sFor_SequentialSuccessors, "cross_puzzle_grid");
}

TEST(EncodingCrossCheck, PuzzleEncodingOnRandomGraphs)
{
    sCheck_RandomInstances(41, 20, false, {sPUZZLE_ENCODING}, sFor_SequentialSuccessors, "cross_puzzle_random");
}

} // namespace
} // namespace test
} // namespace sMovra
