#ifndef MOVRA_EXPORT_PDDL_WRITING_H
#define MOVRA_EXPORT_PDDL_WRITING_H

// Pieces shared by the PDDL writers of multirobot and hierarchical instances:
// every line is the caller's indent, some copies of sMOVRA_INDENT, then text.

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sMovra
{

// One line of a fixed text: its nesting depth (copies of sMOVRA_INDENT after
// the indent) and the text without the line end.
struct sPDDLLine
{
    sInt_32 m_depth;
    const char* m_text;
};

void sWrite_PDDL_Lines(FILE* output, const std::string& indent, const std::vector<sPDDLLine>& lines);

// The whole problem file: objects, initial facts and goal facts one per line,
// in the order given.
void sWrite_PDDL_Problem(FILE* output, const std::string& indent, const std::string& problem_name,
                         const std::string& domain_name, const std::vector<std::string>& objects,
                         const std::vector<std::string>& init_facts,
                         const std::vector<std::string>& goal_facts);

// "(predicate X Y)" with X and Y the two names given.
std::string sPDDL_Fact(const char* predicate, const std::string& first, const std::string& second);
// "(predicate X)".
std::string sPDDL_Fact(const char* predicate, const std::string& argument);
// A PDDL object name: the prefix letter followed by the number, e.g. v0, r1.
std::string sPDDL_Name(char prefix, sInt_32 number);

// v0 ... v(|V|-1) appended to the objects.
void sCollect_PDDL_Vertices(const sUndirectedGraph& graph, std::vector<std::string>& objects);
// Two adjacency facts per edge in insertion order: first end to second end,
// then back (a loop edge gives the same fact twice).
void sCollect_PDDL_Adjacency(const sUndirectedGraph& graph, std::vector<std::string>& facts);

} // namespace sMovra

#endif
