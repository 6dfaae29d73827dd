#ifndef MOVRA_PYTHON_SAT_SOLVER_CHOICE_H
#define MOVRA_PYTHON_SAT_SOLVER_CHOICE_H

// The SAT solver a call names (solve's "sat", optimize), and the private
// folder a solver program's working files need. Both need the GIL.

#include "compressor/solution_compressor.h"
#include "private_folder.h"

#include <memory>
#include <string>

namespace sMovra
{
namespace python
{

struct sSATSolverChoice
{
    sMultirobotSolutionCompressor::Backend m_backend;
    // The program's absolute path; the word itself for the linked solver.
    std::string m_path;
};

// The linked solver for sBUILTIN_SAT_SOLVER (choices/solver_table.h), else the program: a name with a
// '/' as it is, any other looked up on PATH. Raises FileNotFoundError when
// there is no such program.
sSATSolverChoice sChoose_SATSolver(const std::string& name);

// A folder of the call's own under tempfile.gettempdir() for a program's
// working files; nullptr for the linked solver, which writes none, unless a
// certifying program stands beside it (certify). Raises OSError when it
// cannot be made.
std::unique_ptr<sPrivateFolder> sMake_WorkingFolder(const sSATSolverChoice& choice, bool certify = false);

} // namespace python
} // namespace sMovra

#endif
