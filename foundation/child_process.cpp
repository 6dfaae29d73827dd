#include "foundation/child_process.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace sMovra
{

namespace
{

bool sIs_KillSignal(int signal_number)
{
    return signal_number == SIGINT || signal_number == SIGTERM || signal_number == SIGKILL ||
           signal_number == SIGHUP || signal_number == SIGQUIT;
}

void sSleep_Milliseconds(long milliseconds)
{
    timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) < 0 && errno == EINTR)
    {
    }
}

// Waits for pid without blocking signals; -1 on an error other than EINTR.
pid_t sReap(pid_t pid, int& status, int options)
{
    pid_t reaped;
    do
    {
        reaped = waitpid(pid, &status, options);
    } while (reaped < 0 && errno == EINTR);
    return reaped;
}

// The groups being waited for, 0 for a free slot: lock-free atomics, so that
// a signal handler may read them.
std::atomic<pid_t> s_waited_Groups[1024];
static_assert(std::atomic<pid_t>::is_always_lock_free, "the waited groups must be readable from signal handlers");

// Notes the group in a free slot; nullptr when all are taken.
std::atomic<pid_t>* sEnter_WaitedGroup(pid_t pid)
{
    for (std::atomic<pid_t>& slot : s_waited_Groups)
    {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid))
        {
            return &slot;
        }
    }
    return nullptr;
}

// Whether a process of the group still runs (a zombie has ended). Its
// members may have been adopted by another process, so only /proc tells.
bool sGroup_HasLiveMember(pid_t group)
{
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
    {
        return false;
    }
    bool live = false;
    while (!live)
    {
        const dirent* entry = readdir(processes);
        if (entry == nullptr)
        {
            break;
        }
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
        {
            continue;
        }
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/%ld/stat", pid);
        FILE* stat = std::fopen(path, "r");
        if (stat == nullptr)
        {
            continue;
        }
        // "pid (name) state ppid pgrp ...": the name may hold blanks and
        // parentheses, so read from its last closing parenthesis.
        char line[512];
        const bool read = std::fgets(line, sizeof(line), stat) != nullptr;
        std::fclose(stat);
        const char* after_Name = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0, process_Group = 0;
        if (after_Name != nullptr && std::sscanf(after_Name + 1, " %c %ld %ld", &state, &parent, &process_Group) == 3)
        {
            live = process_Group == group && state != 'Z' && state != 'X';
        }
    }
    closedir(processes);
    return live;
}

// SIGKILL takes effect only when the killed process is next scheduled, which
// on a busy machine can be a while after the shell itself was reaped: wait
// until nothing of the group runs, so that a stop really has stopped it.
void sWait_GroupGone(pid_t group)
{
    long pause = 1;
    while (!(kill(-group, 0) < 0 && errno == ESRCH) && sGroup_HasLiveMember(group))
    {
        kill(-group, SIGKILL);
        sSleep_Milliseconds(pause);
        pause = pause < 20 ? pause * 2 : 20;
    }
}

} // namespace

bool sChildOutcome::is_Success() const
{
    return m_started && m_stopped == sStopReason::NONE && WIFEXITED(m_wait_Status) && WEXITSTATUS(m_wait_Status) == 0;
}

int sChildOutcome::get_KillSignal() const
{
    if (!m_started || m_stopped != sStopReason::NONE || m_cancelled)
    {
        return 0;
    }
    if (WIFSIGNALED(m_wait_Status))
    {
        return sIs_KillSignal(WTERMSIG(m_wait_Status)) ? WTERMSIG(m_wait_Status) : 0;
    }
    // The shell reports a child killed by signal n as its own exit status 128 + n.
    if (WIFEXITED(m_wait_Status) && WEXITSTATUS(m_wait_Status) > 128)
    {
        const int signal_number = WEXITSTATUS(m_wait_Status) - 128;
        return sIs_KillSignal(signal_number) ? signal_number : 0;
    }
    return 0;
}

void sEnter_OwnProcessGroup(pid_t parent)
{
    // Own group first, so that a kill of the group can never miss a grandchild.
    setpgid(0, 0);
    // Whatever ends the parent, even SIGKILL, ends the child too; a parent
    // already gone before this took effect leaves nobody to wait for us.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
    {
        _exit(127);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
}

int sWait_ChildGroup(pid_t pid, const sDeadline& deadline, sStopReason& stopped,
                     const std::atomic<bool>* cancel, bool* cancelled)
{
    std::atomic<pid_t>* const slot = sEnter_WaitedGroup(pid);
    stopped = sStopReason::NONE;
    long pause = 1;
    while (true)
    {
        // Look without reaping: while the exited child is a zombie its id,
        // and so its group's id, cannot be given to another process.
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno != EINTR)
        {
            break;
        }
        if (info.si_pid == pid)
        {
            break;
        }
        stopped = sCheck_Stop(deadline);
        if (stopped != sStopReason::NONE)
        {
            break;
        }
        if (cancel != nullptr && cancel->load())
        {
            if (cancelled != nullptr)
            {
                *cancelled = true;
            }
            break;
        }
        sSleep_Milliseconds(pause);
        pause = pause < 20 ? pause * 2 : 20;
    }
    // The whole group goes: the solver on a stop, and on a normal end any
    // grandchild that outlived the shell (something started in the background).
    kill(-pid, SIGKILL);
    // Before the reap, which frees the group's id for other processes.
    if (slot != nullptr)
    {
        slot->store(0);
    }
    int status = 0;
    sReap(pid, status, 0);
    // Safe after the reap: an id still naming a process group is not handed out again.
    sWait_GroupGone(pid);
    return status;
}

void sKill_WaitedChildGroups()
{
    for (std::atomic<pid_t>& group : s_waited_Groups)
    {
        const pid_t pid = group.load();
        if (pid > 0)
        {
            kill(-pid, SIGKILL);
        }
    }
}

namespace
{

pid_t s_watched_Parent = 0; // in a watch process: the process that waits for it

// The parent is gone: the whole group goes, the watch process last.
extern "C" void end_GroupWithParent(int)
{
    if (getppid() != s_watched_Parent)
    {
        kill(0, SIGKILL);
    }
}

// In the forked child, the group's leader: runs the shell as its own child
// and ends as the shell ended. The death signal reaches only a parent's
// direct child, and a shell does not pass it on to the program it starts
// (it does not always exec it), so this process stays between them and
// kills the whole group when the parent dies. Async-signal-safe calls only.
[[noreturn]] void watch_Shell(pid_t parent, const char* command)
{
    s_watched_Parent = parent;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = end_GroupWithParent;
    sigaction(SIGTERM, &action, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
    {
        kill(0, SIGKILL);
    }
    const pid_t shell = fork();
    if (shell == 0)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        signal(SIGTERM, SIG_DFL);
        execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (shell > 0 && waitpid(shell, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (shell < 0 || WIFEXITED(status))
    {
        _exit(shell < 0 ? 127 : WEXITSTATUS(status));
    }
    // Ended by a signal: so does this process, without a core of its own.
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
    _exit(128 + WTERMSIG(status));
}

} // namespace

sChildOutcome sRun_ShellCommand(const std::string& command, const sDeadline& deadline,
                                const std::atomic<bool>* cancel)
{
    sChildOutcome outcome;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        return outcome;
    }
    if (pid == 0)
    {
        sEnter_OwnProcessGroup(parent);
        watch_Shell(parent, command.c_str());
    }
    // Both sides set the group: whichever runs first, the group exists before we might kill it.
    setpgid(pid, pid);
    outcome.m_started = true;
    outcome.m_wait_Status = sWait_ChildGroup(pid, deadline, outcome.m_stopped, cancel, &outcome.m_cancelled);
    return outcome;
}

} // namespace sMovra
