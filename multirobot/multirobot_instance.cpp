/*
 * Prints a multirobot problem as readable text, PDDL or CNF, to the screen or to a file. The
 * screen and file forms hold no formatting of their own: each passes its arguments on to the
 * stream form of the same name, with stdout or with the FILE that sWrite_ToFile supplies. Only the
 * plain to_Stream is written out here; it prints the graph's vertices and then the two
 * arrangements. The instance itself is const throughout, while the CNF forms also work on an
 * encoding context that belongs to the caller.
 */
#include "multirobot/multirobot_instance.h"

#include "foundation/file_access.h"

namespace sMovra
{

sMultirobotInstance::sMultirobotInstance() {}

sMultirobotInstance::sMultirobotInstance(const sUndirectedGraph& environment,
                                         const sRobotArrangement& initial_arrangement,
                                         const sRobotArrangement& goal_arrangement)
    : m_environment(environment), m_initial_arrangement(initial_arrangement),
      m_goal_arrangement(goal_arrangement)
{
}

// The stream forms are virtual, so a derived class that overrides to_Stream changes what both
// to_Screen and to_File print. The same holds for the PDDL and CNF pairs below. With a void
// result, a screen form has no way to tell its caller that a write failed.
void sMultirobotInstance::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sMultirobotInstance::to_Screen_domainPDDL(const std::string& indent) const
{
    to_Stream_domainPDDL(stdout, indent);
}

void sMultirobotInstance::to_Screen_problemPDDL(const std::string& indent) const
{
    to_Stream_problemPDDL(stdout, indent);
}

// The context is passed on by non-const reference, here and in the other CNF forms, so whatever
// the stream form changes in it is still there for the caller afterwards.
void sMultirobotInstance::to_Screen_InverseCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                  const std::string& indent, bool names) const
{
    to_Stream_InverseCNFsat(stdout, context, indent, names);
}

// Goes through the advanced stream form, not the inverse one, because that is where the context is
// switched to its advanced generating mode.
void sMultirobotInstance::to_Screen_AdvancedCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                   const std::string& indent, bool names) const
{
    to_Stream_AdvancedCNFsat(stdout, context, indent, names);
}

void sMultirobotInstance::to_Screen_DifferentialCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                       const std::string& indent, bool names) const
{
    to_Stream_DifferentialCNFsat(stdout, context, indent, names);
}

void sMultirobotInstance::to_Screen_BijectionCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                    const std::string& indent, bool names) const
{
    to_Stream_BijectionCNFsat(stdout, context, indent, names);
}

void sMultirobotInstance::to_Screen_HeuristicDifferentialCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                                const std::string& indent, bool names) const
{
    to_Stream_HeuristicDifferentialCNFsat(stdout, context, indent, names);
}

void sMultirobotInstance::to_Screen_HeuristicBijectionCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                             const std::string& indent, bool names) const
{
    to_Stream_HeuristicBijectionCNFsat(stdout, context, indent, names);
}

void sMultirobotInstance::to_Screen_PuzzleCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                 const std::string& indent, bool names) const
{
    to_Stream_PuzzleCNFsat(stdout, context, indent, names);
}

// The lambda captures by reference, which is enough because it is called while sWrite_ToFile runs,
// when file_name, indent and this are still alive. Opening the file and turning a failure into the
// given code are left to that helper, so the stream form needs no error result.
sInt_32 sMultirobotInstance::to_File(const std::string& file_name, const std::string& indent) const
{
    return sWrite_ToFile(file_name, INSTANCE_FILE_ERROR, [&](FILE* file) { to_Stream(file, indent); });
}

// The domain and the problem share one error code. A caller that writes both has to look at the
// two results separately to know which file failed.
sInt_32 sMultirobotInstance::to_File_domainPDDL(const std::string& file_name, const std::string& indent) const
{
    return sWrite_ToFile(file_name, INSTANCE_PDDL_FILE_ERROR,
                         [&](FILE* file) { to_Stream_domainPDDL(file, indent); });
}

sInt_32 sMultirobotInstance::to_File_problemPDDL(const std::string& file_name,
                                                 const std::string& indent) const
{
    return sWrite_ToFile(file_name, INSTANCE_PDDL_FILE_ERROR,
                         [&](FILE* file) { to_Stream_problemPDDL(file, indent); });
}

// All seven CNF file forms return this same code on failure, so the code tells the kind of output
// but not the encoding. The file name comes first here, whereas the stream form takes the FILE
// first and then the context.
sInt_32 sMultirobotInstance::to_File_InverseCNFsat(const std::string& file_name,
                                                   sMultirobotEncodingContext_CNFsat& context,
                                                   const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { to_Stream_InverseCNFsat(file, context, indent, names); });
}

sInt_32 sMultirobotInstance::to_File_AdvancedCNFsat(const std::string& file_name,
                                                    sMultirobotEncodingContext_CNFsat& context,
                                                    const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { to_Stream_AdvancedCNFsat(file, context, indent, names); });
}

sInt_32 sMultirobotInstance::to_File_DifferentialCNFsat(const std::string& file_name,
                                                        sMultirobotEncodingContext_CNFsat& context,
                                                        const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { to_Stream_DifferentialCNFsat(file, context, indent, names); });
}

// As on the screen, the bijection form leaves the caller's context in the mode that its stream
// form sets, which matters if the same context is used for another encoding next.
sInt_32 sMultirobotInstance::to_File_BijectionCNFsat(const std::string& file_name,
                                                     sMultirobotEncodingContext_CNFsat& context,
                                                     const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { to_Stream_BijectionCNFsat(file, context, indent, names); });
}

sInt_32 sMultirobotInstance::to_File_HeuristicDifferentialCNFsat(const std::string& file_name,
                                                                 sMultirobotEncodingContext_CNFsat& context,
                                                                 const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file)
                         { to_Stream_HeuristicDifferentialCNFsat(file, context, indent, names); });
}

sInt_32 sMultirobotInstance::to_File_HeuristicBijectionCNFsat(const std::string& file_name,
                                                              sMultirobotEncodingContext_CNFsat& context,
                                                              const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file)
                         { to_Stream_HeuristicBijectionCNFsat(file, context, indent, names); });
}

sInt_32 sMultirobotInstance::to_File_PuzzleCNFsat(const std::string& file_name,
                                                  sMultirobotEncodingContext_CNFsat& context,
                                                  const std::string& indent, bool names) const
{
    return sWrite_ToFile(file_name, INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { to_Stream_PuzzleCNFsat(file, context, indent, names); });
}

// Three labelled sections between "[" and "]". The fprintf results are not looked at here; for a
// file, sWrite_ToFile reports a failed write.
void sMultirobotInstance::to_Stream(FILE* output, const std::string& indent) const
{
    // Labels sit one sMOVRA_INDENT deeper than the brackets and the contents two, so the nested
    // print calls get the deeper indent ready made.
    const std::string inner_indent = indent + sMOVRA_INDENT + sMOVRA_INDENT;
    // The indent is an argument and not part of the format string, so a percent sign in it is
    // printed as it stands.
    std::fprintf(output, "%sMultirobot instance: [\n", indent.c_str());
    std::fprintf(output, "%s%sEnvironment:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_environment.to_Stream_vertices(output, inner_indent);
    std::fprintf(output, "%s%sInitial arrangement:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_initial_arrangement.to_Stream(output, inner_indent);
    std::fprintf(output, "%s%sGoal arrangement:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_goal_arrangement.to_Stream(output, inner_indent);
    std::fprintf(output, "%s]\n", indent.c_str());
}

} // namespace sMovra
