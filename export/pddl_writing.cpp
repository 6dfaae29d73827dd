/*
 * Turns PDDL pieces into text and prints them. The naming and fact functions build strings, the
 * collectors append such strings for a graph's vertices and edges, and the two public writers send
 * every line through one helper that adds the indentation. Nothing is kept between calls, so the
 * order of lines in the output is the order in which callers filled their lists.
 */
#include "export/pddl_writing.h"

namespace sMovra
{

namespace
{

// The text goes out through fputs, so a percent sign in it has no special meaning.
void write_Line(FILE* output, const std::string& indent, sInt_32 depth, const std::string& text)
{
    std::fputs(indent.c_str(), output);
    for (sInt_32 level = 0; level < depth; ++level)
    {
        std::fputs(sMOVRA_INDENT.c_str(), output);
    }
    std::fputs(text.c_str(), output);
    std::fputc('\n', output);
}

void write_Each(FILE* output, const std::string& indent, sInt_32 depth, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
    {
        write_Line(output, indent, depth, text);
    }
}

} // namespace

void sWrite_PDDL_Lines(FILE* output, const std::string& indent, const std::vector<sPDDLLine>& lines)
{
    for (const sPDDLLine& line : lines)
    {
        write_Line(output, indent, line.m_depth, line.m_text);
    }
}

// The brackets span several calls: the first line opens the define that the last line closes, and
// the goal line opens two that "))" closes. Empty lists still leave balanced sections.
void sWrite_PDDL_Problem(FILE* output, const std::string& indent, const std::string& problem_name,
                         const std::string& domain_name, const std::vector<std::string>& objects,
                         const std::vector<std::string>& init_facts,
                         const std::vector<std::string>& goal_facts)
{
    write_Line(output, indent, 0, "(define (problem " + problem_name + ")");
    write_Line(output, indent, 1, "(:domain " + domain_name + ")");
    write_Line(output, indent, 1, "(:objects");
    write_Each(output, indent, 2, objects);
    write_Line(output, indent, 1, ")");
    write_Line(output, indent, 1, "(:init");
    write_Each(output, indent, 2, init_facts);
    write_Line(output, indent, 1, ")");
    write_Line(output, indent, 1, "(:goal (and ");
    write_Each(output, indent, 2, goal_facts);
    write_Line(output, indent, 1, "))");
    write_Line(output, indent, 0, ")");
}

std::string sPDDL_Fact(const char* predicate, const std::string& first, const std::string& second)
{
    return std::string("(") + predicate + " " + first + " " + second + ")";
}

std::string sPDDL_Fact(const char* predicate, const std::string& argument)
{
    return std::string("(") + predicate + " " + argument + ")";
}

// Objects and facts both take their names from here, which is what makes them agree.
std::string sPDDL_Name(char prefix, sInt_32 number)
{
    return prefix + sInt_32_to_String(number);
}

void sCollect_PDDL_Vertices(const sUndirectedGraph& graph, std::vector<std::string>& objects)
{
    for (sInt_32 vertex = 0; vertex < graph.get_VertexCount(); ++vertex)
    {
        objects.push_back(sPDDL_Name('v', vertex));
    }
}

void sCollect_PDDL_Adjacency(const sUndirectedGraph& graph, std::vector<std::string>& facts)
{
    // An adjacency fact has a direction, and a move needs the one from its start to its end. An
    // edge between 0 and 1 therefore gives (adjacent v0 v1) and (adjacent v1 v0).
    for (const sEdge& edge : graph.m_Edges)
    {
        // The arc from u to v targets v, the arc back targets u.
        std::string first = sPDDL_Name('v', edge.m_arc_vu.m_target->m_id);
        std::string second = sPDDL_Name('v', edge.m_arc_uv.m_target->m_id);
        facts.push_back(sPDDL_Fact("adjacent", first, second));
        facts.push_back(sPDDL_Fact("adjacent", second, first));
    }
}

} // namespace sMovra
