/*
 * Bundles an environment with an initial and a goal arrangement and provides ways to output them.
 * The screen and file functions hold no formatting of their own; they pass stdout or a file to the
 * matching stream function, so a change to a format belongs in the stream function. The PDDL
 * stream functions are defined with the rest of the PDDL text in export/hierarchical_pddl.cpp.
 */
#include "export/hierarchical_relocation_instance.h"

#include "foundation/file_access.h"

namespace sMovra
{

// Default-constructed arrangements report -1 objects and -1 agents, so loops running from 1 to
// those counts do nothing.
sHierarchicalRelocationInstance::sHierarchicalRelocationInstance() {}

// The parts are taken as given: nothing here compares the vertex counts of the arrangements with
// that of the environment.
sHierarchicalRelocationInstance::sHierarchicalRelocationInstance(
    const sUndirectedGraph& environment, const sHierarchicalArrangement& initial_arrangement,
    const sHierarchicalArrangement& goal_arrangement)
    : m_environment(environment), m_initial_arrangement(initial_arrangement),
      m_goal_arrangement(goal_arrangement)
{
}

void sHierarchicalRelocationInstance::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sHierarchicalRelocationInstance::to_Stream(FILE* output, const std::string& indent) const
{
    // Section headings are indented by one step, so their contents take two.
    const std::string nested = indent + sMOVRA_INDENT + sMOVRA_INDENT;
    std::fprintf(output, "%sHierarchical relocation instance: [\n", indent.c_str());
    std::fprintf(output, "%s%sEnvironment:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_environment.to_Stream_vertices(output, nested);
    std::fprintf(output, "%s%sInitial arrangement:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_initial_arrangement.to_Stream(output, nested);
    std::fprintf(output, "%s%sGoal arrangement:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_goal_arrangement.to_Stream(output, nested);
    std::fprintf(output, "%s]\n", indent.c_str());
}

void sHierarchicalRelocationInstance::to_Screen_domainPDDL(const std::string& indent) const
{
    to_Stream_domainPDDL(stdout, indent);
}

void sHierarchicalRelocationInstance::to_Screen_problemPDDL(const std::string& indent) const
{
    to_Stream_problemPDDL(stdout, indent);
}

void sHierarchicalRelocationInstance::to_Screen_CNFsat(sInt_32 parameter, const std::string& indent) const
{
    to_Stream_CNFsat(stdout, parameter, indent);
}

sInt_32 sHierarchicalRelocationInstance::to_File_domainPDDL(const std::string& file_name,
                                                            const std::string& indent) const
{
    // The stream function runs inside the callback, on the file that sWrite_ToFile passes to it.
    // RESULT_PDDL_FILE_ERROR is handed over as the code for a file error, and the caller gets
    // whatever sWrite_ToFile returns.
    return sWrite_ToFile(file_name, RESULT_PDDL_FILE_ERROR,
                         [&](FILE* output) { to_Stream_domainPDDL(output, indent); });
}

sInt_32 sHierarchicalRelocationInstance::to_File_problemPDDL(const std::string& file_name,
                                                             const std::string& indent) const
{
    return sWrite_ToFile(file_name, RESULT_PDDL_FILE_ERROR,
                         [&](FILE* output) { to_Stream_problemPDDL(output, indent); });
}

sInt_32 sHierarchicalRelocationInstance::to_File_CNFsat(const std::string& file_name, sInt_32 parameter,
                                                        const std::string& indent) const
{
    return sWrite_ToFile(file_name, RESULT_CNF_FILE_ERROR,
                         [&](FILE* output) { to_Stream_CNFsat(output, parameter, indent); });
}

void sHierarchicalRelocationInstance::to_Stream_CNFsat(FILE*, sInt_32, const std::string&) const {}

} // namespace sMovra
