// The graph's multirobot text form: it reads the vertex and edge sections of a
// problem file and writes the edge section.

#include "foundation/file_access.h"
#include "foundation/text_scanner.h"
#include "graph/undirected_graph.h"

#include <utility>
#include <vector>

namespace sMovra
{

sInt_32 sUndirectedGraph::to_File_multirobot(const std::string& file_name, const std::string& indent) const
{
    return sWrite_ToFile(file_name, GRAPH_FILE_ERROR,
                         [&](FILE* file) { to_Stream_multirobot(file, indent); });
}

void sUndirectedGraph::to_Stream_multirobot(FILE* output, const std::string& indent) const
{
    std::fprintf(output, "%sE =\n", indent.c_str());
    for (const sEdge& edge : m_Edges)
    {
        // Second end first: reading the file back reverses every edge.
        std::fprintf(output, "%s{%d,%d} (-1)\n", indent.c_str(), edge.m_arc_uv.m_target->m_id,
                     edge.m_arc_vu.m_target->m_id);
    }
}

sInt_32 sUndirectedGraph::from_File_multirobot(const std::string& file_name)
{
    return sRead_FromFile(file_name, GRAPH_FILE_ERROR,
                          [&](FILE* file) { return from_Stream_multirobot(file); });
}

sInt_32 sUndirectedGraph::from_Stream_multirobot(FILE* input)
{
    sTextScanner scanner(input);
    if (!scanner.find_Section('V'))
    {
        return GRAPH_SECTION_ERROR;
    }
    scanner.skip_Assignment();
    sInt_32 vertex_count = 0;
    int c = scanner.get_Char();
    while (c == '(')
    {
        ++vertex_count;
        scanner.drop_Line();
        c = scanner.get_Char();
    }
    // The character just read stands for the edge section's key letter,
    // which must follow the last vertex line directly.
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    scanner.skip_Assignment();
    while (scanner.get_Char() == '{')
    {
        sInt_32 ends[2];
        if (!scanner.scan_LinePattern("%d,%d", ends, 2))
        {
            return GRAPH_EDGE_LINE_ERROR;
        }
        if (ends[0] < 0 || ends[0] >= vertex_count || ends[1] < 0 || ends[1] >= vertex_count)
        {
            return GRAPH_EDGE_VERTEX_ERROR;
        }
        edges.emplace_back(ends[0], ends[1]);
        scanner.drop_Line();
    }
    if (scanner.read_Failed())
    {
        return GRAPH_FILE_ERROR;
    }
    // Built only now, so that a damaged file leaves the graph as it was.
    clear_Graph();
    add_Vertices(vertex_count);
    for (const auto& edge : edges)
    {
        add_Edge(edge.first, edge.second);
    }
    return 0;
}

} // namespace sMovra
