/*
 * Starts a program in a forked child and turns the way it ended into a ChildEnd. The argument and
 * environment arrays and the failure message are built before the fork, because allocating memory
 * in the child is not async-signal-safe. The child redirects its streams, changes folder, sets its
 * limit and calls exec; the parent waits for the group and decodes the status.
 */
#include "campaign/campaign_child.h"

#include "foundation/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sMovra
{
namespace campaign
{

namespace
{

// The parent's environment with TMPDIR pointing into the run's folder, so
// that whatever the run leaves behind goes when the folder goes.
std::vector<std::string> child_Environment(const std::string& folder)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        // The inherited entry is dropped, not just followed by the new one, since a lookup may
        // stop at the first match.
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
        {
            environment.push_back(*entry);
        }
    }
    environment.push_back("TMPDIR=" + folder);
    return environment;
}

// The pointers lead into the given strings, so words must outlive the result and stay unchanged.
// The closing null is the end mark execve needs.
std::vector<char*> pointers_To(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
    {
        pointers.push_back(&word[0]);
    }
    pointers.push_back(nullptr);
    return pointers;
}

// After fork: only async-signal-safe calls until exec.
[[noreturn]] void become_Child(const ChildRequest& request, char** arguments, char** environment,
                               const std::string& failure, pid_t parent)
{
    sEnter_OwnProcessGroup(parent);
    const int input = open("/dev/null", O_RDONLY);
    // Opened before chdir, so relative output paths count from the parent's current directory.
    const int output = open(request.m_output_File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(request.m_error_File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
        dup2(error, 2) < 0 || chdir(request.m_folder.c_str()) != 0)
    {
        _exit(127);
    }
    if (request.m_memory_MiB > 0)
    {
        const rlim_t bytes = static_cast<rlim_t>(request.m_memory_MiB) * 1024 * 1024;
        // Soft and hard limit are equal, so an unprivileged program cannot raise its own.
        const rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    // Returns only on failure. It searches no PATH, and a relative program path counts from the
    // run's folder, which is current by now.
    execve(arguments[0], arguments, environment);
    // Descriptor 2 is already the run's error file, so the message ends up there.
    if (write(2, failure.data(), failure.size()) < 0)
    {
        _exit(127);
    }
    _exit(127);
}

} // namespace

ChildEnd sRun_Child(const ChildRequest& request)
{
    std::vector<std::string> argument_Words = request.m_arguments;
    std::vector<std::string> environment_Words = child_Environment(request.m_folder);
    std::vector<char*> arguments = pointers_To(argument_Words);
    std::vector<char*> environment = pointers_To(environment_Words);
    const std::string failure = "mrp: " + request.m_arguments[0] + ": cannot run the program\n";

    ChildEnd end;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        return end;
    }
    if (pid == 0)
    {
        become_Child(request, arguments.data(), environment.data(), failure, parent);
    }
    // Set from the parent too, so that the group exists before the wait below, whichever process
    // runs first.
    setpgid(pid, pid);
    end.m_started = true;
    const int status = sWait_ChildGroup(pid, request.m_kill_At, end.m_stopped);
    // When we stopped the group, the status only reflects our own kill, so the defaults stay.
    // Otherwise exit(3) gives code 3 and signal 0, and a death by signal 11 gives code -1 and
    // signal 11.
    if (end.m_stopped == sStopReason::NONE)
    {
        end.m_exit_Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        end.m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return end;
}

} // namespace campaign
} // namespace sMovra
