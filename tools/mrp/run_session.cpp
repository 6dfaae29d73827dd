/*
 * Carries one command from its parsed options to its exit code, with a process-wide Session
 * holding the report, the deadline and the output switches. run_Command fills the session, starts
 * the progress display, prepares the exit texts, installs the signal handlers and then runs the
 * command, in that order, since the texts depend on session and display, and the handler on the
 * texts. An ordinary ending, a usage error or a caught exception goes through finish, which
 * settles status and exit code and prints the JSON line. A signal either leaves a polling command
 * to stop by itself or ends the process from the handler.
 */
#include "tools/mrp/run_session.h"

#include "foundation/child_process.h"
#include "foundation/hidden_temporary.h"
#include "foundation/memory_limit.h"
#include "foundation/phase_statistics.h"
#include "tools/mrp/progress_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace sMovra
{
namespace mrp
{

namespace
{

struct Session
{
    RunReport m_report;
    sDeadline m_deadline;
    bool m_quiet = false;
    bool m_verbose = false;
    bool m_json = false;
    double m_start_Wall = 0.0;
};

Session& the_Session()
{
    static Session session;
    return session;
}

/* ---- signals ---- */

const int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// What a signal handler writes when the command has to end at once; made
// before the command starts, since a handler may not format or allocate.
struct ExitText
{
    // Texts too long for their array are cut; the lengths leave out the terminating zero, and 0
    // means nothing is written.
    char m_note[256];
    size_t m_note_Length = 0;
    char m_json[512];
    size_t m_json_Length = 0;
};

// One slot per entry of STOP_SIGNALS, found through exit_TextIndex; a fourth stop signal needs a
// larger array and an index of its own there.
ExitText s_exit_Texts[3];
// A copy of the original standard output, for the JSON line while a
// LibraryOutputScope has redirected it.
int s_results_Output = STDOUT_FILENO;
// Number of PollingScopes alive; at 0 nobody would notice a request to stop, so the handler ends
// the process itself.
std::atomic<int> s_polling_Depth(0);
std::atomic<int> s_signal_Count(0);
// The first stop signal received, 0 before any; later ones don't replace it, so message and exit
// code name the first.
std::atomic<int> s_received_Signal(0);

// SIGKILL and SIGQUIT have no handler here, but either may be what ended a solver run.
std::string signal_Name(int signal_number)
{
    switch (signal_number)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGKILL:
        return "SIGKILL";
    case SIGQUIT:
        return "SIGQUIT";
    }
    return "signal " + std::to_string(signal_number);
}

int exit_TextIndex(int signal_number)
{
    return signal_number == SIGTERM ? 1 : signal_number == SIGHUP ? 2 : 0;
}

// write may take only part of the text or be interrupted by a signal, hence the loop; on another
// error the rest is dropped, as the process is about to end anyway.
void write_All(int file, const char* text, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(file, text, length);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

// Async-signal-safe. The solvers and runs we wait for are in process groups
// of their own, which no signal to ours reaches: they go first.
void exit_Now(int signal_number)
{
    sKill_WaitedChildGroups();
    sRemove_HiddenTemporaries();
    const ExitText& text = s_exit_Texts[exit_TextIndex(signal_number)];
    write_All(STDERR_FILENO, text.m_note, text.m_note_Length);
    write_All(s_results_Output, text.m_json, text.m_json_Length);
    // _exit, not exit: exit handlers and stdio flushing aren't allowed in a signal handler. SIGINT
    // (2) gives exit code 130.
    _exit(128 + signal_number);
}

extern "C" void handle_StopSignal(int signal_number)
{
    // The interrupted code may be about to read errno, which the calls below can change.
    const int saved_errno = errno;
    int none = 0;
    s_received_Signal.compare_exchange_strong(none, signal_number);
    sRequest_Interrupt(signal_number);
    // Outside a PollingScope the test stops at the first half and the signal isn't counted. Inside
    // one, the first signal finds a count of 0 and returns; the second finds 1 and exits. The
    // count is never reset, so a signal taken in an earlier scope makes the next one final.
    if (s_polling_Depth.load() == 0 || s_signal_Count.fetch_add(1) > 0)
    {
        exit_Now(signal_number);
    }
    errno = saved_errno;
}

void prepare_ExitTexts(const Session& session)
{
    for (int signal_number : STOP_SIGNALS)
    {
        ExitText& text = s_exit_Texts[exit_TextIndex(signal_number)];
        const std::string name = signal_Name(signal_number);
        int length = std::snprintf(text.m_note, sizeof(text.m_note), "%smrp: %s interrupted by %s\n",
                                   get_LineClearing(), session.m_report.m_command.c_str(), name.c_str());
        // snprintf returns the length it wanted, not what fitted: 300 for this 256-byte array
        // becomes 255, and a negative result, an error, becomes 0.
        text.m_note_Length = length > 0 ? std::min(static_cast<size_t>(length), sizeof(text.m_note) - 1) : 0;
        text.m_json_Length = 0;
        if (session.m_json)
        {
            // A fresh report, since this text is fixed before the command has any results to tell.
            RunReport report;
            report.m_command = session.m_report.m_command;
            report.m_status = RunStatus::INTERRUPTED;
            report.m_message = "interrupted by " + name;
            length = std::snprintf(text.m_json, sizeof(text.m_json), "%s\n", format_JsonReport(report).c_str());
            text.m_json_Length =
                length > 0 ? std::min(static_cast<size_t>(length), sizeof(text.m_json) - 1) : 0;
        }
    }
}

void install_SignalHandlers()
{
    const int copy = dup(STDOUT_FILENO);
    // If dup fails, s_results_Output stays at standard output itself.
    if (copy >= 0)
    {
        // Keeps the copy from being inherited by programs this process executes.
        fcntl(copy, F_SETFD, FD_CLOEXEC);
        s_results_Output = copy;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = handle_StopSignal;
    // System calls that can be restarted resume after a signal that only requested an
    // interruption, instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal_number : STOP_SIGNALS)
    {
        // Each handler run holds back all three signals, so a SIGTERM can't cut into the handling
        // of a SIGINT.
        sigaddset(&action.sa_mask, signal_number);
    }
    for (int signal_number : STOP_SIGNALS)
    {
        sigaction(signal_number, &action, nullptr);
    }
}

// From here on the command's outcome is settled: a late signal changes nothing.
void block_StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal_number : STOP_SIGNALS)
    {
        sigaddset(&signals, signal_number);
    }
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

/* ---- the end of a run ---- */

double cpu_Seconds(int who)
{
    // User plus system time; RUSAGE_CHILDREN covers only children that have ended and been waited
    // for. The -1 on failure is the report's mark for a field to leave out.
    rusage usage;
    if (getrusage(who, &usage) != 0)
    {
        return -1.0;
    }
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The signal an interruption stands for: ours, else the one that killed a solver.
int interrupt_Signal()
{
    if (s_received_Signal.load() > 0)
    {
        return s_received_Signal.load();
    }
    // With neither signal recorded SIGINT stands in, so the exit code is still above 128.
    return sGet_InterruptSignal() > 0 ? sGet_InterruptSignal() : SIGINT;
}

} // namespace

std::string describe_Interruption()
{
    const std::string name = signal_Name(interrupt_Signal());
    return s_received_Signal.load() > 0 ? "interrupted by " + name
                                        : "interrupted: a SAT solver run was ended from outside by " + name;
}

namespace
{

int finish(int exit_code)
{
    block_StopSignals();
    Session& session = the_Session();
    RunReport& report = session.m_report;
    // A usage error keeps its own exit code even when interrupted.
    if (sIs_Interrupted() && exit_code != EXIT_USAGE)
    {
        report.m_status = RunStatus::INTERRUPTED;
        // A message already in the report stays and no second line is printed; status and exit
        // code become those of the interruption all the same.
        if (report.m_message.empty())
        {
            report.m_message = describe_Interruption();
            print_MessageLine("mrp: " + report.m_message);
        }
        exit_code = 128 + interrupt_Signal();
    }
    else if (exit_code != EXIT_OK && report.m_status == RunStatus::OK)
    {
        // Only a status still at OK is replaced: a command that set NO_SOLUTION or INVALID keeps
        // it.
        report.m_status = RunStatus::ERROR;
    }
    report.m_sat_calls = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
    report.m_wall_seconds = sGet_WC_Seconds() - session.m_start_Wall;
    report.m_cpu_seconds = cpu_Seconds(RUSAGE_SELF);
    report.m_solver_cpu_seconds = cpu_Seconds(RUSAGE_CHILDREN);
    stop_ProgressDisplay();
    if (session.m_json)
    {
        std::fflush(stdout);
        std::printf("%s\n", format_JsonReport(report).c_str());
        std::fflush(stdout);
    }
    return exit_code;
}

} // namespace

RunReport& current_Report()
{
    return the_Session().m_report;
}

const sDeadline& command_Deadline()
{
    return the_Session().m_deadline;
}

bool is_Quiet()
{
    return the_Session().m_quiet;
}

bool is_Verbose()
{
    return the_Session().m_verbose;
}

namespace
{

// Number of nested LibraryOutputScopes; a plain int, so scopes belong on one thread.
int s_library_Output_Depth = 0;

} // namespace

LibraryOutputScope::LibraryOutputScope()
{
    if (s_library_Output_Depth++ == 0)
    {
        m_redirect.reset(new sStdoutRedirect(is_Verbose() ? STDERR_FILENO : -1));
    }
}

LibraryOutputScope::~LibraryOutputScope()
{
    // Empty in an inner scope, where this does nothing; the outermost scope, ending last, undoes
    // the redirection.
    m_redirect.reset();
    --s_library_Output_Depth;
}

PollingScope::PollingScope()
{
    s_polling_Depth.fetch_add(1);
}

PollingScope::~PollingScope()
{
    s_polling_Depth.fetch_sub(1);
}

// "FILE: " for the first argument that names a file, "" when none does.
static std::string first_Input(const ParsedOptions& options)
{
    for (const std::string& argument : options.m_positional)
    {
        // Tests existence only, so an argument that can't be read is still named.
        if (access(argument.c_str(), F_OK) == 0)
        {
            return argument + ": ";
        }
    }
    return "";
}

int run_Command(const Command& command, const ParsedOptions& options)
{
    Session& session = the_Session();
    session.m_start_Wall = sGet_WC_Seconds();
    session.m_report.m_command = command.m_spec.name;
    session.m_json = options.get_Flag("json");
    // -v 0 acts as --quiet, and 2 or more lets the library's lines through. --quiet together with
    // -v 2 hides the progress but keeps those lines.
    const long long level = options.is_Given("verbose") ? options.get_Integer("verbose") : 1;
    session.m_quiet = options.get_Flag("quiet") || level == 0;
    session.m_verbose = level >= VERBOSE_LEVEL;
    const double seconds = options.get_Real("time-limit");
    session.m_deadline = seconds > 0.0 ? sDeadline::after(seconds) : sDeadline();

    if (options.is_Given("memory-limit"))
    {
        // MiB to bytes: 512 becomes 536870912.
        sSet_MemoryLimit(static_cast<sUInt_64>(options.get_Integer("memory-limit")) << 20);
    }

    // With --verbose the library's lines share standard error, where a line that rewrites itself
    // would run into them.
    start_ProgressDisplay(!session.m_quiet, isatty(STDERR_FILENO) != 0 && !session.m_verbose);
    prepare_ExitTexts(session);
    install_SignalHandlers();
    // A failure no command caught still names the input it was working on.
    const std::string input = first_Input(options);
    try
    {
        return finish(command.m_run(options));
    }
    catch (const std::bad_alloc&)
    {
        // bad_alloc derives from std::exception, so its handler has to come first.
        return finish_Failure(input + describe_OutOfMemory());
    }
    catch (const std::exception& failure)
    {
        return finish_Failure(input + "internal error: " + failure.what());
    }
}

// Needs no run_Command before it: it fills the session fields that finish reads, and prints its
// line directly, as no progress display is running.
int finish_UsageError(const std::string& command, const std::string& message, bool json)
{
    std::fprintf(stderr, "mrp%s%s: %s\n", command.empty() ? "" : " ", command.c_str(), message.c_str());
    Session& session = the_Session();
    // No command ran: its time is that of reading the command line.
    session.m_start_Wall = sGet_WC_Seconds();
    session.m_report.m_command = command;
    session.m_report.m_status = RunStatus::ERROR;
    session.m_report.m_message = message;
    session.m_json = json;
    return finish(EXIT_USAGE);
}

std::string describe_OutOfMemory()
{
    return "out of memory (" + sDescribe_LimitInForce("--memory-limit") + ")";
}

// The message is stored before finish runs, which then prints no second line. After an
// interruption the result is 128 + signal, not EXIT_FAILED.
int finish_Failure(const std::string& message)
{
    print_MessageLine("mrp: " + message);
    RunReport& report = current_Report();
    report.m_status = RunStatus::ERROR;
    report.m_message = message;
    return finish(EXIT_FAILED);
}

} // namespace mrp
} // namespace sMovra
