#ifndef MOVRA_TESTS_SUPPORT_COMMAND_RUN_H
#define MOVRA_TESTS_SUPPORT_COMMAND_RUN_H

// Runs a program as a user would, through the shell, for end-to-end tests.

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

} // namespace sMovra

#endif
