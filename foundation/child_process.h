#ifndef MOVRA_FOUNDATION_CHILD_PROCESS_H
#define MOVRA_FOUNDATION_CHILD_PROCESS_H

// Runs a shell command as a child in a process group of its own, so that a
// terminal's Ctrl-C reaches only us and we decide what happens to the child:
// on an interruption or a passed deadline the whole group is killed and
// reaped before the call returns. Unlike system(), the caller keeps
// receiving SIGINT and SIGTERM while the child runs.

#include "foundation/run_control.h"

#include <sys/types.h>

#include <atomic>

#include <string>

namespace sMovra
{

struct sChildOutcome
{
    // False when no child could be started (fork failed); nothing ran then.
    bool m_started = false;
    // The child's wait status (waitpid), when it ended by itself.
    int m_wait_Status = 0;
    // NONE when the child ended by itself; else why we killed its group.
    sStopReason m_stopped = sStopReason::NONE;
    // We killed its group because the caller's cancel flag was raised.
    bool m_cancelled = false;

    // The command ended on its own with exit status 0.
    bool is_Success() const;
    // The signal that ended the command from outside (SIGINT, SIGTERM,
    // SIGKILL, SIGHUP, SIGQUIT), seen directly or as the shell's 128 + n;
    // 0 when it was not killed that way.
    int get_KillSignal() const;
};

// In a freshly forked child, before exec: a process group of its own, death
// by SIGKILL when the forking thread's process (parent, its getpid() before
// the fork) ends, no blocked signals and the default actions for SIGINT,
// SIGTERM and SIGPIPE. The forking thread must outlive the child (it waits
// for it). Only async-signal-safe calls, so it may follow a fork in a
// threaded process.
void sEnter_OwnProcessGroup(pid_t parent);

// Waits for a started child that leads its own process group, checking the
// deadline and the interruption every few milliseconds; on a stop the whole
// group is killed. Either way the group is killed once the child has ended
// (so nothing it started in the background outlives it) and the child is
// reaped; the call returns only once no process of the group runs any more.
// Returns the wait status; stopped tells whether we killed it. A
// cancel flag, when given, is watched too (another thread raises it when the
// answer is no longer wanted); cancelled then tells whether it ended the wait.
int sWait_ChildGroup(pid_t pid, const sDeadline& deadline, sStopReason& stopped,
                     const std::atomic<bool>* cancel = nullptr, bool* cancelled = nullptr);

// Kills the process group of every child that sWait_ChildGroup waits for
// (up to 1024 at once) without reaping. Async-signal-safe: for a process
// that must end at once, from a signal handler.
void sKill_WaitedChildGroups();

// Runs "/bin/sh -c command" and waits for it with sWait_ChildGroup. Post: no
// process of the child's group that we started is left running or unreaped.
sChildOutcome sRun_ShellCommand(const std::string& command, const sDeadline& deadline,
                                const std::atomic<bool>* cancel = nullptr);

} // namespace sMovra

#endif
