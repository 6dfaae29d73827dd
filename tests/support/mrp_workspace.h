#ifndef MOVRA_TESTS_SUPPORT_MRP_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_MRP_WORKSPACE_H

// End-to-end tests of mrp: each test runs in a fresh folder of its own under
// the build's tests/work, with an empty "tmp" as mrp's TMPDIR, and runs mrp
// through the shell as a user would. Header only, because the path of mrp is
// known to the test programs alone (MOVRA_MRP, MOVRA_BINARY_DIR).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/command_run.h"

namespace sMovra
{

class sMrpWorkspace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_directory = std::string(MOVRA_BINARY_DIR) + "/tests/work/" + info->test_suite_name() + "/" + info->name();
        // A test may leave read-only folders behind; they go too.
        std::system(("chmod -R u+w '" + m_directory + "' 2>/dev/null; rm -rf '" + m_directory + "' && mkdir -p '" +
                     m_directory + "/tmp'")
                        .c_str());
        ASSERT_EQ(0, chdir(m_directory.c_str()));
    }

    // The shell words that run "mrp ARGUMENTS" with TMPDIR the test's tmp.
    std::string mrp_Line(const std::string& arguments) const
    {
        return "env TMPDIR='" + m_directory + "/tmp' " MOVRA_MRP " " + arguments;
    }
    // "mrp ARGUMENTS" through the shell; before: shell commands run first in
    // the same subshell ("ulimit -f 4;").
    sCommandRun mrp(const std::string& arguments, const std::string& before = "") const
    {
        return sRun_Command("(" + before + " " + mrp_Line(arguments) + ")");
    }

    // inst.txt and sol.txt: a plan with room to shorten (WHCA* gives
    // makespan 10 where the lower bound is 6).
    void make_SolvedInstance() const
    {
        ASSERT_EQ(0, mrp("generate --width 6 --height 6 --blocked 0.1 --robots 6 --seed 3 -o inst.txt").m_exit_code);
        ASSERT_EQ(0, mrp("solve inst.txt --algorithm whcastar -o sol.txt").m_exit_code);
    }

    // An executable sh script (body after the #! line); its absolute path.
    std::string write_Script(const std::string& name, const std::string& body) const
    {
        const std::string path = m_directory + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
        return path;
    }

    static int count_Lines(const std::string& text)
    {
        int lines = 0;
        for (char c : text)
        {
            lines += c == '\n';
        }
        return lines;
    }

    std::string m_directory;
};

} // namespace sMovra

#endif
