#ifndef MOVRA_SAT_SAT_CHOICE_H
#define MOVRA_SAT_SAT_CHOICE_H

// Which solver a procedure asks: the linked one, or a program through
// working files named after the formula (sat/working_files.h), below a
// working folder whose "compress" must exist.

#include <memory>
#include <string>

#include "foundation/definitions.h"
#include "sat/sat_solver.h"

namespace sMovra
{

struct sSATBackendChoice
{
    bool m_linked = true;
    // The program as the shell is to run it (m_linked false only).
    std::string m_program_Path;
    // Empty: the current directory.
    std::string m_working_Folder;

    // "builtin" or the program's path.
    std::string get_Name() const;

    // A fresh solver for one formula of layer_count layers on worker thread
    // thread_id (-1: the calling thread), a program's files named with the
    // prefixes.
    std::unique_ptr<sSATSolver> make(const std::string& cnf_prefix, const std::string& result_prefix,
                                     sInt_32 layer_count, sInt_32 thread_id) const;
};

} // namespace sMovra

#endif
