#ifndef MOVRA_TESTS_SUPPORT_MRP_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_MRP_WORKSPACE_H

// A fixture for end-to-end tests of mrp: each test runs in an empty folder of
// its own under the build tree, and runs mrp through the shell as a user
// would. Header only, as it needs the test program's MOVRA_MRP and
// MOVRA_BINARY_DIR.

#include "support/command_run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace sMovra
{

class sMrpWorkspace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_directory = std::string(MOVRA_BINARY_DIR) + "/tests/work/" + info->test_suite_name() + "/" + info->name();
        std::system(("chmod -R u+w '" + m_directory + "' 2>/dev/null; rm -rf '" + m_directory + "' && mkdir -p '" +
                     m_directory + "'")
                        .c_str());
        ASSERT_EQ(0, chdir(m_directory.c_str()));
    }

    // "mrp ARGUMENTS" through the shell; before: shell commands run first in
    // the same subshell ("ulimit -f 4;").
    static sCommandRun mrp(const std::string& arguments, const std::string& before = "")
    {
        return sRun_Command("(" + before + " " MOVRA_MRP " " + arguments + ")");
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
