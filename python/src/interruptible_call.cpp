#include "interruptible_call.h"

#include "foundation/output_redirect.h"
#include "foundation/run_control.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// How often the waiting thread looks for signals: Ctrl-C feels immediate.
const std::chrono::milliseconds SIGNAL_POLL(20);

std::mutex s_calls_Mutex;
int s_active_Calls = 0;  // calls between their start and their end
int s_quiet_Calls = 0;   // of them, those that silence standard output
// While quiet calls run: standard output points to /dev/null.
std::unique_ptr<sStdoutRedirect> s_silence;

// One call in progress. An interruption left over from an earlier one is
// forgotten when no call runs, so every call starts clean.
class sActiveCall
{
public:
    explicit sActiveCall(bool quiet) : m_quiet(quiet)
    {
        std::lock_guard<std::mutex> lock(s_calls_Mutex);
        if (s_active_Calls++ == 0)
        {
            sClear_Interrupt();
        }
        if (m_quiet && s_quiet_Calls++ == 0)
        {
            s_silence.reset(new sStdoutRedirect());
        }
    }

    ~sActiveCall()
    {
        std::lock_guard<std::mutex> lock(s_calls_Mutex);
        if (m_quiet && --s_quiet_Calls == 0)
        {
            s_silence.reset();
        }
        if (--s_active_Calls == 0)
        {
            sClear_Interrupt();
        }
    }

    sActiveCall(const sActiveCall&) = delete;
    sActiveCall& operator=(const sActiveCall&) = delete;

private:
    bool m_quiet;
};

// Python's own buffer of sys.stdout goes out before the descriptor is moved.
void flush_PythonOutput()
{
    try
    {
        py::module_::import("sys").attr("stdout").attr("flush")();
    }
    catch (py::error_already_set&)
    {
        // No standard output to flush (closed, or None in a windowless host).
    }
}

} // namespace

void sRun_Interruptible(const std::function<void()>& work, bool quiet)
{
    if (quiet)
    {
        flush_PythonOutput();
    }
    sActiveCall call(quiet);
    // The future's destructor waits for the helper on every way out.
    std::future<void> done = std::async(std::launch::async, work);
    bool stop_requested = false;
    while (true)
    {
        std::future_status status;
        {
            py::gil_scoped_release release;
            status = done.wait_for(SIGNAL_POLL);
        }
        if (status == std::future_status::ready)
        {
            break;
        }
        if (!stop_requested && PyErr_CheckSignals() != 0)
        {
            stop_requested = true;
            sRequest_Interrupt(SIGINT);
        }
    }
    if (stop_requested)
    {
        try
        {
            done.get();
        }
        catch (...)
        {
            // The signal's exception is the one the caller sees.
        }
        throw py::error_already_set();
    }
    done.get();
}

} // namespace python
} // namespace sMovra
