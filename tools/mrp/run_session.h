#ifndef MOVRA_TOOLS_MRP_RUN_SESSION_H
#define MOVRA_TOOLS_MRP_RUN_SESSION_H

// The run of one command, set up by main around it: the report it fills,
// the deadline of -t/--time-limit, where output goes (--quiet, --verbose,
// --json), and what SIGINT, SIGTERM and SIGHUP do.
//
// Signals. Inside a PollingScope a signal only requests an interruption
// (sIs_Interrupted), which the library polls for: solver runs are killed,
// procedures end with their best plan, and the command finishes normally
// with exit code 128 + signal. Anywhere else, and at a second signal, the
// command ends at once with that exit code (and its JSON line, if asked
// for); no solver runs there, and a private working folder left behind is
// removed by the next run.

#include "foundation/output_redirect.h"
#include "foundation/run_control.h"
#include "tools/mrp/run_report.h"
#include "tools/mrp/tool_support.h"

#include <memory>
#include <string>

namespace sMovra
{
namespace mrp
{

// The report of the running command, printed with --json when it ends.
RunReport& current_Report();
// -t/--time-limit, counted from the start of the command; none without it
// (or with 0).
const sDeadline& command_Deadline();
bool is_Quiet();
bool is_Verbose();
// "interrupted by SIGINT", or how a solver run was ended from outside; for
// the note of a command that stops after an interruption.
std::string describe_Interruption();

// While one exists, what the library prints on standard output (reports,
// traces, progress lines) goes to standard error with --verbose and nowhere
// otherwise, so that standard output holds the command's results only.
// Calling thread only; scopes nest.
class LibraryOutputScope
{
public:
    LibraryOutputScope();
    ~LibraryOutputScope();
    LibraryOutputScope(const LibraryOutputScope&) = delete;
    LibraryOutputScope& operator=(const LibraryOutputScope&) = delete;

private:
    // Only the outermost scope redirects.
    std::unique_ptr<sStdoutRedirect> m_redirect;
};

// Work inside polls sIs_Interrupted (or a deadline built on it) at least
// every second or so, so a signal may leave it to stop by itself.
class PollingScope
{
public:
    PollingScope();
    ~PollingScope();
    PollingScope(const PollingScope&) = delete;
    PollingScope& operator=(const PollingScope&) = delete;
};

// Runs the parsed command in its set-up and returns the process exit code:
// the command's own, or 128 + signal after an interruption. Prints the JSON
// line last when --json was given.
int run_Command(const Command& command, const ParsedOptions& options);

// A command line that cannot be parsed: the error line "mrp COMMAND:
// MESSAGE" (command "" when not known), the JSON line when the words hold
// --json; returns EXIT_USAGE.
int finish_UsageError(const std::string& command, const std::string& message, bool json);
// A failure no command caught (an exception): the error line, the report
// marked as an error, the JSON line if asked for; returns EXIT_FAILED.
int finish_Failure(const std::string& message);
// "out of memory (limit N MiB, --memory-limit)": the words of a command that
// ran out of memory or whose search would have outgrown the limit; "ulimit"
// in place of the option when the process's ulimit set the limit.
std::string describe_OutOfMemory();

} // namespace mrp
} // namespace sMovra

#endif
