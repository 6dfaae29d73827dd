#ifndef MOVRA_MULTIROBOT_MULTIROBOT_INSTANCE_H
#define MOVRA_MULTIROBOT_MULTIROBOT_INSTANCE_H

// One multirobot path-planning problem: the graph, where the robots start and
// where they are to end. The arrangements are meant for the graph's vertices
// and the same robots; nothing here tests that. The members are reached
// directly by the solvers, exporters, encoders and the compressor.
//
// Every to_Screen... form calls its to_Stream... form on standard output.
// Every to_File... form opens the file ("w"), calls its to_Stream... form and
// returns 0, or the error code below when the file cannot be opened (nothing
// is written then) or a write to it fails (a full disk, say). The PDDL stream
// forms are defined with the PDDL export, the CNF stream forms with the SAT
// encodings; the CNF forms take the encoding context the formula is laid out
// in and a flag that writes variable names in place of numbers.

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"
#include "multirobot/robot_arrangement.h"

#include <cstdio>
#include <string>

namespace sMovra
{

class sMultirobotEncodingContext_CNFsat;

class sMultirobotInstance
{
public:
    // to_File cannot open or fully write its file
    static constexpr sInt_32 INSTANCE_FILE_ERROR = -4001;
    // a PDDL file form cannot open or fully write its file
    static constexpr sInt_32 INSTANCE_PDDL_FILE_ERROR = -4002;
    // a CNF file form cannot open or fully write its file
    static constexpr sInt_32 INSTANCE_CNF_FILE_ERROR = -4003;
    // -4004 and -4005 belong to the grid instance generator (grid_instance_generator.h).

public:
    // Empty graph and two empty arrangements.
    sMultirobotInstance();
    // Copies all three.
    sMultirobotInstance(const sUndirectedGraph& environment, const sRobotArrangement& initial_arrangement,
                        const sRobotArrangement& goal_arrangement);
    sMultirobotInstance(const sMultirobotInstance& instance) = default;
    sMultirobotInstance(sMultirobotInstance&& instance) = default;
    sMultirobotInstance& operator=(const sMultirobotInstance& instance) = default;
    sMultirobotInstance& operator=(sMultirobotInstance&& instance) = default;

    // The virtual slots, in table order.
    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Screen_domainPDDL(const std::string& indent = "") const;
    virtual void to_Screen_problemPDDL(const std::string& indent = "") const;
    virtual void to_Screen_InverseCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                         const std::string& indent = "", bool names = false) const;
    virtual void to_Screen_AdvancedCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                          const std::string& indent = "", bool names = false) const;
    virtual void to_Screen_DifferentialCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                              const std::string& indent = "", bool names = false) const;
    virtual void to_Screen_BijectionCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                           const std::string& indent = "", bool names = false) const;
    virtual void to_Screen_HeuristicDifferentialCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                       const std::string& indent = "",
                                                       bool names = false) const;
    virtual void to_Screen_HeuristicBijectionCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                                    const std::string& indent = "", bool names = false) const;
    virtual void to_Screen_PuzzleCNFsat(sMultirobotEncodingContext_CNFsat& context,
                                        const std::string& indent = "", bool names = false) const;

    virtual sInt_32 to_File(const std::string& file_name, const std::string& indent = "") const;
    virtual sInt_32 to_File_domainPDDL(const std::string& file_name, const std::string& indent = "") const;
    virtual sInt_32 to_File_problemPDDL(const std::string& file_name, const std::string& indent = "") const;
    virtual sInt_32 to_File_InverseCNFsat(const std::string& file_name,
                                          sMultirobotEncodingContext_CNFsat& context,
                                          const std::string& indent = "", bool names = false) const;
    virtual sInt_32 to_File_AdvancedCNFsat(const std::string& file_name,
                                           sMultirobotEncodingContext_CNFsat& context,
                                           const std::string& indent = "", bool names = false) const;
    virtual sInt_32 to_File_DifferentialCNFsat(const std::string& file_name,
                                               sMultirobotEncodingContext_CNFsat& context,
                                               const std::string& indent = "", bool names = false) const;
    virtual sInt_32 to_File_BijectionCNFsat(const std::string& file_name,
                                            sMultirobotEncodingContext_CNFsat& context,
                                            const std::string& indent = "", bool names = false) const;
    virtual sInt_32 to_File_HeuristicDifferentialCNFsat(const std::string& file_name,
                                                        sMultirobotEncodingContext_CNFsat& context,
                                                        const std::string& indent = "",
                                                        bool names = false) const;
    virtual sInt_32 to_File_HeuristicBijectionCNFsat(const std::string& file_name,
                                                     sMultirobotEncodingContext_CNFsat& context,
                                                     const std::string& indent = "",
                                                     bool names = false) const;
    virtual sInt_32 to_File_PuzzleCNFsat(const std::string& file_name,
                                         sMultirobotEncodingContext_CNFsat& context,
                                         const std::string& indent = "", bool names = false) const;

    // The readable print: the graph's vertices and both arrangements.
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    virtual void to_Stream_domainPDDL(FILE* output, const std::string& indent = "") const;
    virtual void to_Stream_problemPDDL(FILE* output, const std::string& indent = "") const;
    virtual void to_Stream_InverseCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                         const std::string& indent = "", bool names = false) const;
    // The advanced, bijection and heuristic bijection forms switch the
    // context to its advanced generating mode and then write the inverse,
    // differential and heuristic differential forms.
    virtual void to_Stream_AdvancedCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                          const std::string& indent = "", bool names = false) const;
    virtual void to_Stream_DifferentialCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                              const std::string& indent = "", bool names = false) const;
    virtual void to_Stream_BijectionCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                           const std::string& indent = "", bool names = false) const;
    virtual void to_Stream_HeuristicDifferentialCNFsat(FILE* output,
                                                       sMultirobotEncodingContext_CNFsat& context,
                                                       const std::string& indent = "",
                                                       bool names = false) const;
    virtual void to_Stream_HeuristicBijectionCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                                    const std::string& indent = "", bool names = false) const;
    virtual void to_Stream_PuzzleCNFsat(FILE* output, sMultirobotEncodingContext_CNFsat& context,
                                        const std::string& indent = "", bool names = false) const;
    // After the slots above, so that they keep their order; virtual so that
    // every container of instances destroys through this class soundly.
    virtual ~sMultirobotInstance() = default;

public:
    sUndirectedGraph m_environment;
    sRobotArrangement m_initial_arrangement;
    sRobotArrangement m_goal_arrangement;
};

} // namespace sMovra

#endif
