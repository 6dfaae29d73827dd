/*
 * Turns the solver name a call gives into a backend and a path, then decides from that choice
 * whether the run needs a folder on disk. Python's own shutil, os and tempfile do the lookups, so
 * PATH and the temporary directory follow Python's rules.
 */
#include "sat_solver_choice.h"

#include "python_errors.h"

#include "choices/solver_table.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace sMovra
{
namespace python
{


sSATSolverChoice sChoose_SATSolver(const std::string& name)
{
    if (name == sBUILTIN_SAT_SOLVER)
    {
        return {sMultirobotSolutionCompressor::BACKEND_BUILTIN, name};
    }
    const py::object found = py::module_::import("shutil").attr("which")(name);
    if (name.empty() || found.is_none())
    {
        raise_FileNotFound(name + ": SAT solver program not found (looked on PATH)");
    }
    // A name such as ./minisat can come back relative; the absolute path stays right if the
    // working directory changes.
    return {sMultirobotSolutionCompressor::BACKEND_PROGRAM,
            py::module_::import("os").attr("path").attr("abspath")(found).cast<std::string>()};
}

std::unique_ptr<sPrivateFolder> sMake_WorkingFolder(const sSATSolverChoice& choice, bool certify)
{
    if (choice.m_backend == sMultirobotSolutionCompressor::BACKEND_BUILTIN && !certify)
    {
        return nullptr;
    }
    const std::string parent = py::module_::import("tempfile").attr("gettempdir")().cast<std::string>();
    std::unique_ptr<sPrivateFolder> folder(new sPrivateFolder(parent));
    if (!folder->is_Ready())
    {
        raise_OSError(parent + ": cannot create the compressor's working folder");
    }
    return folder;
}

} // namespace python
} // namespace sMovra
