#include <cctype>

#include "graph/undirected_graph.h"

namespace sMovra
{

namespace
{

// Reads and drops characters up to and including the next line end.
void skip_Line(FILE* input)
{
    int c;
    do
    {
        c = fgetc(input);
    } while (c != '\n' && c != EOF);
}

// Consumes lines until one starts with the key letter; false at end of input.
bool find_Section(FILE* input, int key)
{
    int c = fgetc(input);
    while (c != EOF && c != key)
    {
        if (c != '\n')
        {
            skip_Line(input);
        }
        c = fgetc(input);
    }
    return c == key;
}

// Skips white space, one '=' and the white space after it; returns the first
// character after them.
int skip_Header_Rest(FILE* input)
{
    int c = fgetc(input);
    while (c != EOF && isspace(c))
    {
        c = fgetc(input);
    }
    if (c == '=')
    {
        c = fgetc(input);
    }
    while (c != EOF && isspace(c))
    {
        c = fgetc(input);
    }
    return c;
}

} // namespace

void sUndirectedGraph::to_Stream_multirobot(FILE* output, const std::string& indent) const
{
    fprintf(output, "%sE =\n", indent.c_str());
    for (const sEdge& edge : m_Edges)
    {
        fprintf(output, "%s{%d,%d} (-1)\n", indent.c_str(), edge.m_arc_uv.m_target->m_id,
                edge.m_arc_vu.m_target->m_id);
    }
}

sInt_32 sUndirectedGraph::to_File_multirobot(const std::string& filename, const std::string& indent) const
{
    FILE* output = fopen(filename.c_str(), "w");
    if (output == nullptr)
    {
        return GRAPH_FILE_ERROR;
    }
    to_Stream_multirobot(output, indent);
    fclose(output);
    return 0;
}

sInt_32 sUndirectedGraph::from_Stream_multirobot(FILE* input)
{
    clear_Graph();
    if (!find_Section(input, 'V'))
    {
        return 0;
    }
    int c = skip_Header_Rest(input);
    while (c == '(')
    {
        add_Vertex();
        skip_Line(input);
        c = fgetc(input);
    }
    // c is the key letter of the edge header, which follows the vertex lines.
    if (c == EOF)
    {
        return 0;
    }
    c = skip_Header_Rest(input);
    while (c == '{')
    {
        sInt_32 first_id, second_id;
        if (fscanf(input, "%d,%d", &first_id, &second_id) == 2 && first_id >= 0 && first_id < get_VertexCount() &&
            second_id >= 0 && second_id < get_VertexCount())
        {
            add_Edge(first_id, second_id);
        }
        skip_Line(input);
        c = fgetc(input);
    }
    return 0;
}

sInt_32 sUndirectedGraph::from_File_multirobot(const std::string& filename)
{
    FILE* input = fopen(filename.c_str(), "r");
    if (input == nullptr)
    {
        return GRAPH_FILE_ERROR;
    }
    const sInt_32 result = from_Stream_multirobot(input);
    fclose(input);
    return result < 0 ? result : 0;
}

} // namespace sMovra
