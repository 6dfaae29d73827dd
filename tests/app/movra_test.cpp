/*
 * Runs the built executable through the shell with different argument strings and checks that each
 * run prints the same two lines and exits with 0.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{

struct Movra_run
{
    std::string m_output;
    int m_status;
};

Movra_run run_Movra(const std::string& arguments)
{
    // The path is quoted but the arguments are not, so the shell splits them and '' arrives as an
    // empty argument. Error output joins the compared text, so a stray warning fails the test.
    const std::string command = std::string("'") + MOVRA_EXECUTABLE + "' " + arguments + " </dev/null 2>&1";
    Movra_run run{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    {
        run.m_output.append(buffer, got);
    }
    // This is a wait status, not an exit code, so the test asks WIFEXITED before it takes
    // WEXITSTATUS.
    run.m_status = pclose(pipe);
    return run;
}

} // namespace

TEST(MovraExecutable, PrintsTheTwoSmokeTestLinesAndExitsZero)
{
    for (const char* arguments : {"", "an-argument", "-h --version 42 ''"})
    {
        SCOPED_TRACE(arguments);
        const Movra_run run = run_Movra(arguments);
        EXPECT_EQ(run.m_output, "Gecode solver test 1 ...\nGecode solver test 1 ... finished\n");
        ASSERT_TRUE(WIFEXITED(run.m_status));
        EXPECT_EQ(WEXITSTATUS(run.m_status), 0);
    }
}
