// Private folders and the sweep of what killed processes left: only names of
// ours, of this host, whose owner is gone, this user's, and never a link.

#include "foundation/private_folder.h"
#include "support/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sMovra
{
namespace
{

// A process id that no process holds any more.
long dead_Pid()
{
    // Returns the id of a child that has already ended. The id is free only after waitpid has
    // reaped the child; until then a zombie would still hold it.
    const pid_t child = fork();
    if (child == 0)
    {
        // _exit skips the exit handlers and buffered output copied from the test process, which
        // exit would run a second time.
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// Gives each test a fresh base folder and removes it with everything in it afterwards.
class PrivateFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be a writable array, since mkdtemp replaces the six X in place with the name it
        // chose.
        char pattern[] = "sweep-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
    }
    void TearDown() override { sRemove_Tree(m_base); }

    std::string m_base;
};

TEST_F(PrivateFolderTest, SweepRemovesOnlyWhatDeadOwnersOfThisHostLeft)
{
    const long dead = dead_Pid();
    const long alive = getpid();
    struct Case
    {
        std::string name;
        char type; // 'd' folder, 'f' file, 'l' link to a folder
        bool removed;
    };
    // Has a dead owner's id but another host part. A process id says nothing about processes on a
    // different machine, so this must stay.
    const std::string other_host = "mrp-00000000-" + std::to_string(dead) + "-abcdef";
    // The first four rows must go: three folders, and one file whose owner mark follows another
    // file's name. The rest each break one condition: a living owner, a longer ending, a link, a
    // file where a folder is expected or the reverse, another host, or no owner in the name.
    const Case cases[] = {
        {sOwned_NamePrefix("mrp", dead) + "abcdef", 'd', true},
        {sOwned_NamePrefix("mrp-run", dead) + "abcdef", 'd', true},
        {sOwned_NamePrefix("movra", dead) + "abcdef", 'd', true},
        {".plan.txt" + sOwned_NamePrefix(".mrp", dead) + "abcdef", 'f', true},
        {sOwned_NamePrefix("mrp", alive) + "abcdef", 'd', false},
        {".plan.txt" + sOwned_NamePrefix(".mrp", alive) + "abcdef", 'f', false},
        {sOwned_NamePrefix("mrp", dead) + "abcdef-more", 'd', false},
        {sOwned_NamePrefix("mrp", dead) + "abcdef" + "x", 'l', false},
        {sOwned_NamePrefix("mrp", dead) + "abcdeg", 'f', false},
        {".plan.txt" + sOwned_NamePrefix(".mrp", dead) + "abcdeg", 'd', false},
        {other_host, 'd', false},
        {"mrp-Qx81aZ", 'd', false},
        {"movra-Qx81aZ", 'd', false},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases)
    {
        const std::string path = m_base + "/" + c.name;
        if (c.type == 'd')
        {
            ASSERT_EQ(0, mkdir(path.c_str(), 0700));
            // Puts something inside, so that removal has to work on folders that aren't empty.
            std::ofstream(path + "/inside.txt") << "x";
        }
        else if (c.type == 'f')
        {
            std::ofstream(path) << "x";
        }
        else
        {
            // The link points to a real folder, and both must survive the sweep.
            ASSERT_EQ(0, mkdir((path + "-target").c_str(), 0700));
            ASSERT_EQ(0, symlink((path + "-target").c_str(), path.c_str()));
            kept.push_back(c.name + "-target");
        }
        if (!c.removed)
        {
            kept.push_back(c.name);
        }
    }
    // The table isn't in name order, but the listing is compared element by element.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(sSweep_Abandoned(m_base), 4);
    EXPECT_EQ(sList_Folder(m_base), kept);
}

TEST_F(PrivateFolderTest, FolderIsNamedAfterItsOwnerAndGoesWithItsContents)
{
    std::string path;
    {
        // The inner block ends the object's life, and its destructor must remove the folder
        // together with the nested file made below.
        const sPrivateFolder folder(m_base, "movra");
        ASSERT_TRUE(folder.is_Ready()) << folder.get_Failure();
        path = folder.get_Path();
        EXPECT_EQ(path.find(m_base + "/" + sOwned_NamePrefix("movra", getpid())), 0u) << path;
        // Cutting off the base and the slash leaves the bare name, from which the owner's id must
        // be read back.
        EXPECT_EQ(sName_Owner(path.substr(m_base.size() + 1)), getpid());
        ASSERT_EQ(0, mkdir((path + "/compress").c_str(), 0700));
        std::ofstream(path + "/compress/work.cnf") << "p cnf 0 0\n";
    }
    struct stat status;
    EXPECT_NE(0, stat(path.c_str(), &status));
    EXPECT_TRUE(sList_Folder(m_base).empty());
}

TEST_F(PrivateFolderTest, FolderThatCannotBeMadeSaysWhy)
{
    // The parent folder doesn't exist, so creation fails. The object still gets built, with an
    // empty path and a reason to read.
    const sPrivateFolder folder(m_base + "/missing", "mrp");
    EXPECT_FALSE(folder.is_Ready());
    EXPECT_EQ(folder.get_Path(), "");
    EXPECT_NE(folder.get_Failure(), "");
}

} // namespace
} // namespace sMovra
