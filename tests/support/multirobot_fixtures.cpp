/*
 * Turns literals in test code into graphs, solutions and streams by handing each entry, in order,
 * to the object being built.
 */
#include "support/multirobot_fixtures.h"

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
    // A tmpfile is deleted once it is closed.
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // After the write the position is at the end, where a reader would find nothing.
    std::rewind(file);
    return file;
}

} // namespace sMovra
