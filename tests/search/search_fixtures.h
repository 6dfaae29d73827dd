#ifndef MOVRA_TESTS_SEARCH_SEARCH_FIXTURES_H
#define MOVRA_TESTS_SEARCH_SEARCH_FIXTURES_H

// Small hand-made instances for the solver tests, and a reference breadth-first
// search over whole arrangements that knows nothing about the solvers.

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "support/multirobot_fixtures.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{

typedef std::vector<std::pair<sInt_32, sInt_32>> Edge_list;

// Path 0 - 1 - ... - (vertex_count - 1).
inline Edge_list sPath_Edges(sInt_32 vertex_count)
{
    Edge_list edges;
    for (sInt_32 vertex_id = 0; vertex_id + 1 < vertex_count; ++vertex_id)
    {
        edges.push_back({vertex_id, vertex_id + 1});
    }
    return edges;
}

// 4-connected grid, vertex y * width + x; each vertex adds its right, then its lower edge.
inline Edge_list sGrid_Edges(sInt_32 width, sInt_32 height)
{
    Edge_list edges;
    for (sInt_32 y = 0; y < height; ++y)
    {
        for (sInt_32 x = 0; x < width; ++x)
        {
            if (x + 1 < width)
            {
                edges.push_back({y * width + x, y * width + x + 1});
            }
            if (y + 1 < height)
            {
                edges.push_back({y * width + x, (y + 1) * width + x});
            }
        }
    }
    return edges;
}

inline sMultirobotInstance sMake_Instance(sInt_32 vertex_count, const Edge_list& edges,
                                          const std::vector<sInt_32>& initial,
                                          const std::vector<sInt_32>& goal)
{
    return sMultirobotInstance(sMake_Graph(vertex_count, edges), sMake_Arrangement(vertex_count, initial),
                               sMake_Arrangement(vertex_count, goal));
}

// A width x height grid with robots on distinct random vertices and distinct
// random goals, the same for the same seed.
inline sMultirobotInstance sMake_RandomGridInstance(sInt_32 width, sInt_32 height, sInt_32 robot_count,
                                                    sUInt_32 seed)
{
    sInt_32 vertex_count = width * height;
    std::vector<sInt_32> vertices(vertex_count);
    for (sInt_32 vertex_id = 0; vertex_id < vertex_count; ++vertex_id)
    {
        vertices[vertex_id] = vertex_id;
    }
    std::mt19937 random(seed);
    std::shuffle(vertices.begin(), vertices.end(), random);
    std::vector<sInt_32> initial(vertices.begin(), vertices.begin() + robot_count);
    std::shuffle(vertices.begin(), vertices.end(), random);
    std::vector<sInt_32> goal(vertices.begin(), vertices.begin() + robot_count);
    return sMake_Instance(vertex_count, sGrid_Edges(width, height), initial, goal);
}

// Fewest single-robot moves from the initial to the goal arrangement, -1 when
// the goal cannot be reached; 0 when the instance starts solved.
inline sInt_32 sCount_FewestMoves(const sMultirobotInstance& instance)
{
    typedef std::vector<sInt_32> Locations;
    const sUndirectedGraph& graph = instance.m_environment;
    Locations goal = instance.m_goal_arrangement.m_robot_Locations;
    std::map<Locations, sInt_32> distance{{instance.m_initial_arrangement.m_robot_Locations, 0}};
    std::vector<Locations> layer{instance.m_initial_arrangement.m_robot_Locations};

    for (size_t next = 0; next < layer.size(); ++next)
    {
        Locations current = layer[next];
        if (current == goal)
        {
            return distance[current];
        }
        for (size_t robot = 1; robot < current.size(); ++robot)
        {
            for (const sArc* arc : graph.get_Vertex(current[robot])->m_Neighbors)
            {
                sInt_32 target = arc->m_target->m_id;
                bool vacant = true;
                for (size_t other = 1; other < current.size(); ++other)
                {
                    vacant = vacant && current[other] != target;
                }
                Locations successor = current;
                successor[robot] = target;
                if (vacant && distance.emplace(successor, distance[current] + 1).second)
                {
                    layer.push_back(successor);
                }
            }
        }
    }
    return -1;
}

// Fewest steps from the initial to the goal arrangement when every robot of
// a step waits or moves to a neighbour vacant at the start of the step, two
// never ending on one vertex; -1 when the goal cannot be reached. For tiny
// instances: each step tries every combination of the robots' choices.
inline sInt_32 sCount_LeastMakespan(const sMultirobotInstance& instance)
{
    typedef std::vector<sInt_32> Locations;
    const sUndirectedGraph& graph = instance.m_environment;
    const Locations goal = instance.m_goal_arrangement.m_robot_Locations;
    std::map<Locations, sInt_32> steps{{instance.m_initial_arrangement.m_robot_Locations, 0}};
    std::vector<Locations> layer{instance.m_initial_arrangement.m_robot_Locations};

    for (size_t next = 0; next < layer.size(); ++next)
    {
        const Locations current = layer[next];
        if (current == goal)
        {
            return steps[current];
        }
        Locations successor = current;
        std::function<void(size_t)> choose = [&](size_t robot) {
            if (robot == current.size())
            {
                if (steps.emplace(successor, steps[current] + 1).second)
                {
                    layer.push_back(successor);
                }
                return;
            }
            choose(robot + 1); // waits
            for (const sArc* arc : graph.get_Vertex(current[robot])->m_Neighbors)
            {
                sInt_32 target = arc->m_target->m_id;
                bool vacant = std::find(current.begin() + 1, current.end(), target) == current.end() &&
                              std::find(successor.begin() + 1, successor.begin() + robot, target) ==
                                  successor.begin() + robot;
                if (vacant)
                {
                    successor[robot] = target;
                    choose(robot + 1);
                    successor[robot] = current[robot];
                }
            }
        };
        choose(1);
    }
    return -1;
}

// What the call prints on standard output.
inline std::string sCapture_Stdout(const std::function<void()>& call)
{
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

// Moves of one step as "robot:source->destination" words, in list order.
inline std::string sDescribe_Step(const sMultirobotSolution& solution, sInt_32 step)
{
    std::string text;
    for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
    {
        text += (text.empty() ? "" : " ") + std::to_string(move.m_robot_id) + ":" +
                std::to_string(move.m_src_vrtx_id) + "->" + std::to_string(move.m_dest_vrtx_id);
    }
    return text;
}

// The moves of a plan as text, a line per step, to compare plans.
inline std::string sDescribe_Plan(const sMultirobotSolution& solution)
{
    std::string text;
    for (sInt_32 step = 0; step < solution.get_StepCount(); ++step)
    {
        text += sDescribe_Step(solution, step) + "\n";
    }
    return text;
}

} // namespace sMovra

#endif
