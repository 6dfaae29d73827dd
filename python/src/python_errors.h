#ifndef MOVRA_PYTHON_PYTHON_ERRORS_H
#define MOVRA_PYTHON_PYTHON_ERRORS_H

// The one place where the library's statuses become Python exceptions. Every
// message is the line mrp prints, without its "mrp: " prefix: "FILE: what is
// wrong", or "FILE:LINE: what is wrong" where a reader names the line. Each
// raise_ function sets the Python error and throws pybind11's
// error_already_set; it needs the GIL.

#include "compressor/solution_compressor.h"
#include "foundation/definitions.h"
#include "multirobot/grid_benchmark.h"

#include <pybind11/pybind11.h>

#include <string>

namespace sMovra
{
namespace python
{

// Adds movra.InvalidPlanError (a ValueError) and movra.NoSolutionError (a
// RuntimeError with the attribute outcome) to the module.
void register_Errors(pybind11::module_& module);

// A reader's error, naming the line when it knows it: OSError
// (FileNotFoundError when the file does not exist) for a file that cannot be
// opened or read, ValueError otherwise.
[[noreturn]] void raise_GridReadError(const std::string& file, const sGridReadError& error, int code);
// A status that concerns no file: RuntimeError (the compressor's), or
// ValueError for one that the caller's arguments caused (the generator's).
[[noreturn]] void raise_Status(const std::string& what, sInt_32 code);
[[noreturn]] void raise_ArgumentStatus(const std::string& what, sInt_32 code);
// A solver program's answer that cannot be read (RuntimeError), naming the
// solver as the caller did, its command and the start of its result file.
[[noreturn]] void raise_Unreadable(const std::string& solver,
                                   const sMultirobotSolutionCompressor::UnreadableResult& result);
// A file that cannot be written.
[[noreturn]] void raise_WriteError(const std::string& file);

// The first fault of a plan, as the plan check names it.
[[noreturn]] void raise_InvalidPlan(const std::string& where, const std::string& fault);
// A search that ended without a plan; outcome is "no_solution", "gave_up",
// "time_limit" or "state_limit".
[[noreturn]] void raise_NoSolution(const std::string& message, const char* outcome);

[[noreturn]] void raise_ValueError(const std::string& message);
[[noreturn]] void raise_OSError(const std::string& message);
[[noreturn]] void raise_FileNotFound(const std::string& message);
[[noreturn]] void raise_RuntimeError(const std::string& message);
[[noreturn]] void raise_MemoryError(const std::string& message);
// The work was stopped by an interruption that another call received.
[[noreturn]] void raise_KeyboardInterrupt();

} // namespace python
} // namespace sMovra

#endif
