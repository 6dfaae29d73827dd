#ifndef MOVRA_EXPORT_HIERARCHICAL_RELOCATION_INSTANCE_H
#define MOVRA_EXPORT_HIERARCHICAL_RELOCATION_INSTANCE_H

// A transport problem on a graph: agents move alone or carry the object on
// their vertex, from an initial to a goal arrangement of objects and agents.
// Its one export is a PDDL domain and problem.

#include "export/hierarchical_arrangement.h"
#include "graph/undirected_graph.h"

#include <cstdio>
#include <string>

namespace sMovra
{

class sHierarchicalRelocationInstance
{
public:
    static constexpr sInt_32 RESULT_PDDL_FILE_ERROR = -5002; // a PDDL file cannot be opened
    static constexpr sInt_32 RESULT_CNF_FILE_ERROR = -5003;  // the CNF file cannot be opened

public:
    sHierarchicalRelocationInstance();
    sHierarchicalRelocationInstance(const sUndirectedGraph& environment,
                                    const sHierarchicalArrangement& initial_arrangement,
                                    const sHierarchicalArrangement& goal_arrangement);

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Screen_domainPDDL(const std::string& indent = "") const;
    virtual void to_Screen_problemPDDL(const std::string& indent = "") const;
    virtual void to_Screen_CNFsat(sInt_32 parameter, const std::string& indent = "") const;

    // 0, or RESULT_PDDL_FILE_ERROR (nothing written) when the file cannot be opened.
    virtual sInt_32 to_File_domainPDDL(const std::string& file_name, const std::string& indent = "") const;
    virtual sInt_32 to_File_problemPDDL(const std::string& file_name, const std::string& indent = "") const;
    // Creates or truncates the file and leaves it empty: 0, or RESULT_CNF_FILE_ERROR.
    virtual sInt_32 to_File_CNFsat(const std::string& file_name, sInt_32 parameter,
                                   const std::string& indent = "") const;

    // The fixed domain: move_agent and move_combined; the same for every instance.
    virtual void to_Stream_domainPDDL(FILE* output, const std::string& indent = "") const;
    // Objects, adjacency both ways, locations and per-vertex vacancy facts of
    // the initial arrangement; the goal fixes where the goal arrangement
    // places objects and agents, and nothing else, so an entity it leaves
    // unplaced may end anywhere.
    virtual void to_Stream_problemPDDL(FILE* output, const std::string& indent = "") const;
    // There is no CNF form of this model: writes nothing.
    virtual void to_Stream_CNFsat(FILE* output, sInt_32 parameter, const std::string& indent = "") const;

    void to_Stream(FILE* output, const std::string& indent = "") const;

public:
    sUndirectedGraph m_environment;
    sHierarchicalArrangement m_initial_arrangement;
    sHierarchicalArrangement m_goal_arrangement;
};

} // namespace sMovra

#endif
