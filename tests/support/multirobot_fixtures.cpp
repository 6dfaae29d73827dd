/*
 * Turns literals, seeds and strings into the graphs, solutions and streams that tests feed to the
 * code they exercise.
 */
#include "support/multirobot_fixtures.h"

#include "foundation/split_mix64.h"

namespace sMovra
{

sUndirectedGraph sMake_Graph(sInt_32 vertex_count, const std::vector<std::pair<sInt_32, sInt_32>>& edges)
{
    sUndirectedGraph graph;
    graph.add_Vertices(vertex_count);
    for (const auto& edge : edges)
    {
        graph.add_Edge(edge.first, edge.second);
    }
    return graph;
}

sUndirectedGraph sMake_RandomGraph(sUInt_64 seed)
{
    sSplitMix64 random(seed);
    sInt_32 vertex_count = 1 + static_cast<sInt_32>(random.next_Below(30));
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    // The count is drawn once, from 0 to 2 * vertex_count - 1, so a graph may have no edges.
    for (sUInt_64 edge = random.next_Below(2 * vertex_count); edge > 0; --edge)
    {
        // Braces evaluate left to right, which fixes the order of the two draws and keeps a seed's
        // graph the same across compilers.
        edges.push_back({static_cast<sInt_32>(random.next_Below(vertex_count)),
                         static_cast<sInt_32>(random.next_Below(vertex_count))});
    }
    return sMake_Graph(vertex_count, edges);
}

sMultirobotSolution sMake_Solution(const std::vector<std::array<sInt_32, 4>>& moves)
{
    sMultirobotSolution solution;
    for (const auto& move : moves)
    {
        solution.add_Move(move[0], sMultirobotSolution::Move(move[1], move[2], move[3]));
    }
    return solution;
}

FILE* sOpen_TextStream(const std::string& text)
{
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // Switching from writing to reading needs a reposition, and readers must start at the first
    // byte.
    std::rewind(file);
    return file;
}

} // namespace sMovra
