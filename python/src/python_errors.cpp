/*
 * Turns statuses and messages into Python exceptions. The public functions word the message and
 * pick the type, and a small helper sets Python's error indicator and throws, which lets pybind11
 * carry the exception to the caller. NoSolutionError and KeyboardInterrupt set the indicator
 * themselves, one to carry an attribute, the other because it has no message. The module's own two
 * types are null until register_Errors has run, so it must come before any call that can raise
 * them.
 */
#include "python_errors.h"

#include "compressor/status_text.h"
#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"

#include <sys/stat.h>

#include <cerrno>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// Created once by register_Errors, alive as long as the module.
PyObject* s_invalid_Plan = nullptr;
PyObject* s_no_Solution = nullptr;

// The indicator must be set before the throw, because error_already_set takes over the pending
// Python error when it is constructed.
[[noreturn]] void raise(PyObject* type, const std::string& message)
{
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

// The readers' codes for a file they could not open or read through.
bool is_AccessCode(sInt_32 code)
{
    return code == sUndirectedGraph::GRAPH_FILE_ERROR || code == sRobotArrangement::ARRANGEMENT_FILE_ERROR ||
           code == sMultirobotSolution::SOLUTION_FILE_ERROR || code == sINSTANCE_FILE_OPEN_ERROR ||
           code == GRID_BENCHMARK_OPEN_ERROR;
}

// Asks the file system again to tell a missing file from one that is there but cannot be read.
// errno is looked at only after stat has failed, since a successful call leaves no meaningful
// value in it.
[[noreturn]] void raise_AccessError(const std::string& file, const std::string& message)
{
    struct stat status;
    raise(stat(file.c_str(), &status) != 0 && errno == ENOENT ? PyExc_FileNotFoundError : PyExc_OSError,
          message);
}

// Creates an exception type and adds it to the module. Python wants the name in the form
// module.class, hence the prefix. The module takes a reference of its own, so the one returned
// here stays with the static pointer and keeps the type alive.
PyObject* make_Exception(py::module_& module, const char* name, const char* doc, PyObject* base)
{
    const std::string qualified = std::string("movra.") + name;
    PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
    if (type == nullptr)
    {
        throw py::error_already_set();
    }
    module.add_object(name, py::handle(type));
    return type;
}

} // namespace

void register_Errors(py::module_& module)
{
    s_invalid_Plan = make_Exception(module, "InvalidPlanError",
                                    "A plan breaks the rules of its instance: a move along no edge, into an "
                                    "occupied vertex, or an end away from the goal. The message names the "
                                    "first faulty move.",
                                    PyExc_ValueError);
    s_no_Solution = make_Exception(module, "NoSolutionError",
                                   "A search ended without a plan. The attribute outcome tells why: "
                                   "\"no_solution\" (none exists), \"gave_up\" (the algorithm's own limits), "
                                   "\"time_limit\" or \"state_limit\".",
                                   PyExc_RuntimeError);
}

// The message is the same for both kinds of error; only the code decides whether the file system
// or the file's content is blamed.
void raise_GridReadError(const std::string& file, const sGridReadError& error, int code)
{
    const std::string message = sFormat_ReadError(file, error);
    if (is_AccessCode(code))
    {
        raise_AccessError(file, message);
    }
    raise(PyExc_ValueError, message);
}

void raise_Status(const std::string& what, sInt_32 code)
{
    raise(PyExc_RuntimeError, what + ": " + sDescribe_Status(code));
}

void raise_ArgumentStatus(const std::string& what, sInt_32 code)
{
    raise(PyExc_ValueError, what + ": " + sDescribe_Status(code));
}

void raise_Unreadable(const std::string& solver, const sMultirobotSolutionCompressor::UnreadableResult& result)
{
    raise(PyExc_RuntimeError, solver + ": " + sDescribe_Unreadable(result) +
                                  " (for cadical use sat_solver=\"tools/cadical-as-minisat.sh\")");
}

void raise_WriteError(const std::string& file)
{
    raise(PyExc_OSError, file + ": cannot write the file");
}

void raise_InvalidPlan(const std::string& where, const std::string& fault)
{
    raise(s_invalid_Plan, where + ": " + fault);
}

// The exception object is built by hand, because outcome has to be set on the instance before it
// is raised. Borrowing adds a reference for the temporary and leaves the static pointer's own
// untouched.
void raise_NoSolution(const std::string& message, const char* outcome)
{
    py::object error = py::reinterpret_borrow<py::object>(s_no_Solution)(message);
    error.attr("outcome") = outcome;
    PyErr_SetObject(s_no_Solution, error.ptr());
    throw py::error_already_set();
}

void raise_ValueError(const std::string& message)
{
    raise(PyExc_ValueError, message);
}

void raise_OSError(const std::string& message)
{
    raise(PyExc_OSError, message);
}

void raise_FileNotFound(const std::string& message)
{
    raise(PyExc_FileNotFoundError, message);
}

void raise_RuntimeError(const std::string& message)
{
    raise(PyExc_RuntimeError, message);
}

void raise_MemoryError(const std::string& message)
{
    raise(PyExc_MemoryError, message);
}

void raise_KeyboardInterrupt()
{
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
}

} // namespace python
} // namespace sMovra
