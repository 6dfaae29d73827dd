/*
 * Runs shell commands to their end or in the background and reads their output back from two fixed
 * files in the current directory. Commands sharing a directory therefore overwrite each other's
 * output. For background commands, wait stores the end and the status that get_Result and the
 * destructor build on.
 */
#include "support/command_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/stream_capture.h"

namespace sMovra
{

namespace
{

const char* const REDIRECTIONS = " >command.out 2>command.err </dev/null";

sCommandRun make_Result(int status)
{
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, sRead_File("command.out"), sRead_File("command.err")};
}

} // namespace

sCommandRun sRun_Command(const std::string& command)
{
    return make_Result(std::system((command + REDIRECTIONS).c_str()));
}

sBackgroundCommand::sBackgroundCommand(const std::string& command)
{
    const std::string line = "exec " + command + REDIRECTIONS;
    m_pid = fork();
    if (m_pid == 0)
    {
        // Parent and child both set the group, as either may run first; a group signal needs it to
        // exist.
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    if (m_pid > 0)
    {
        setpgid(m_pid, m_pid);
    }
}

sBackgroundCommand::~sBackgroundCommand()
{
    // A reaped pid may belong to another process, so an ended command is not signalled.
    if (m_pid > 0 && !m_ended)
    {
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
}

void sBackgroundCommand::send_Signal(int signal_number) const
{
    kill(m_pid, signal_number);
}

void sBackgroundCommand::send_GroupSignal(int signal_number) const
{
    kill(-m_pid, signal_number);
}

bool sBackgroundCommand::wait(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_ended)
    {
        // With WNOHANG waitpid gives 0 while the command runs.
        m_ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        if (m_ended || std::chrono::steady_clock::now() > end)
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_ended;
}

sCommandRun sBackgroundCommand::get_Result() const
{
    return make_Result(m_status);
}

bool sIs_ProcessAlive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // A missing process has no stat file, so the reads fail and the answer is false.
    std::string skipped, state;
    // "pid (name) state ..."; the name holds no blank for the programs tested.
    return stat >> skipped >> skipped >> state && state != "Z";
}

} // namespace sMovra
