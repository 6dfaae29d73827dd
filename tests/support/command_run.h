#ifndef MOVRA_TESTS_SUPPORT_COMMAND_RUN_H
#define MOVRA_TESTS_SUPPORT_COMMAND_RUN_H

// Runs a program as a user would, through the shell, for end-to-end tests.

#include <sys/types.h>

#include <string>

namespace sMovra
{

struct sCommandRun
{
    int m_exit_code; // -1 when the command did not exit normally
    std::string m_out;
    std::string m_err;
};

// Runs the command line through the shell with no standard input; its two
// output streams are kept in the files command.out and command.err of the
// current directory and returned.
sCommandRun sRun_Command(const std::string& command);

// A command line started through the shell in the background, in a process
// group of its own as a shell's job is, so that a test can signal it while
// it runs. The shell execs the command, so the process is the command's
// own. Output goes to command.out and command.err as with sRun_Command.
class sBackgroundCommand
{
public:
    explicit sBackgroundCommand(const std::string& command);
    // Kills the whole group and reaps the process if it still runs.
    ~sBackgroundCommand();
    sBackgroundCommand(const sBackgroundCommand&) = delete;
    sBackgroundCommand& operator=(const sBackgroundCommand&) = delete;

    pid_t get_Pid() const { return m_pid; }
    // To the process alone, or to its whole group.
    void send_Signal(int signal_number) const;
    void send_GroupSignal(int signal_number) const;
    // Waits at most seconds for the command to end; true when it did.
    bool wait(double seconds);
    // After wait: as sRun_Command's result.
    sCommandRun get_Result() const;

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// Whether the process exists and is not a zombie.
bool sIs_ProcessAlive(pid_t pid);

} // namespace sMovra

#endif
