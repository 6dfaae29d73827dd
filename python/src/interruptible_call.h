#ifndef MOVRA_PYTHON_INTERRUPTIBLE_CALL_H
#define MOVRA_PYTHON_INTERRUPTIBLE_CALL_H

// Long library work called from Python. It runs on a helper thread while the
// calling thread waits without the GIL, so other Python threads go on, and
// looks for Python signals every few milliseconds. A KeyboardInterrupt (or
// any exception a Python signal handler raises) asks the library to stop
// (sRequest_Interrupt); the helper is awaited before the exception goes up,
// so no solver process, thread or working file outlives the call.
//
// The library's interruption is process-wide: it stops every call in
// progress, on every thread, and is cleared once the last of them has ended.

#include <functional>

namespace sMovra
{
namespace python
{

// Runs work as above; rethrows what work throws. With quiet set, whatever the
// library prints on standard output goes to /dev/null while the call runs:
// file descriptor 1 belongs to the whole process, so other threads' writes to
// it are discarded meanwhile too. Needs the GIL; returns holding it.
void sRun_Interruptible(const std::function<void()>& work, bool quiet);

} // namespace python
} // namespace sMovra

#endif
