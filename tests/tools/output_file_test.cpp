// Output files of mrp: never an input overwritten, a folder that cannot take
// the file found before the work, and a failed write that leaves the old
// file as it was.

#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace sMovra
{
namespace
{

// The names in the folder, so that a test sees leftover temporary files.
std::string list_Folder(const std::string& folder)
{
    // A folder that cannot be opened gives an empty string. Names are joined with a space after
    // each, as in "inst.txt sol.txt ", and those that begin with the eight characters "command."
    // are left out.
    std::string names;
    if (DIR* listing = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(listing))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name.compare(0, 8, "command.") != 0)
            {
                names += name + " ";
            }
        }
        closedir(listing);
    }
    return names;
}

// Starts each test with a solved instance and remembers the text of both files, so a test can show
// after every command that its inputs are still what they were.
class OutputFileTest : public sMrpWorkspace
{
protected:
    void SetUp() override
    {
        sMrpWorkspace::SetUp();
        // The fixed seed keeps the instance, and with it the expected behaviour, the same from run
        // to run.
        ASSERT_EQ(0, mrp("generate --width 6 --height 6 --blocked 0.1 --robots 4 --seed 3 -o inst.txt").m_exit_code);
        ASSERT_EQ(0, mrp("solve inst.txt -o sol.txt").m_exit_code);
        std::ofstream("tiny.map") << "type octile\nheight 1\nwidth 3\nmap\n...\n";
        std::ofstream("tiny.scen") << "version 1\n0\ttiny.map\t3\t1\t0\t0\t2\t0\t2\n";
        m_instance = sRead_File("inst.txt");
        m_solution = sRead_File("sol.txt");
    }

    // Compares with the copies taken in SetUp. The context is the command's arguments, which tell
    // the failing case in a table apart.
    void expect_InputsKept(const std::string& context)
    {
        EXPECT_EQ(sRead_File("inst.txt"), m_instance) << context;
        EXPECT_EQ(sRead_File("sol.txt"), m_solution) << context;
    }

    std::string m_instance, m_solution;
};

TEST_F(OutputFileTest, OutputsNamingAnInputOrEachOtherAreRefused)
{
    // A second name for the instance: writing through the link would destroy inst.txt although the
    // two names differ.
    ASSERT_EQ(0, symlink("inst.txt", "link.txt"));
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    // The same input is named plainly, with a leading ./ and through a link, so comparing the
    // names as text would not be enough. The message repeats the output as it was typed. For
    // render the ending .txt is refused before the question of overwriting comes up.
    const Case cases[] = {
        {"solve inst.txt -o inst.txt",
         "mrp: inst.txt: --output names the input file inst.txt, which it would overwrite"},
        {"solve inst.txt -o ./inst.txt",
         "mrp: ./inst.txt: --output names the input file inst.txt, which it would overwrite"},
        {"solve inst.txt -o link.txt",
         "mrp: link.txt: --output names the input file inst.txt, which it would overwrite"},
        {"optimize inst.txt sol.txt -o sol.txt",
         "mrp: sol.txt: --output names the input file sol.txt, which it would overwrite"},
        {"encode inst.txt --layers 3 -o inst.txt",
         "mrp: inst.txt: --output names the input file inst.txt, which it would overwrite"},
        {"pddl inst.txt --domain inst.txt",
         "mrp: inst.txt: --domain names the input file inst.txt, which it would overwrite"},
        {"pddl inst.txt --domain x.pddl --problem ./x.pddl", "mrp: ./x.pddl: --domain and --problem name the same file"},
        {"render inst.txt sol.txt -o sol.txt", "mrp render: --output must end in .svg or .html, got 'sol.txt'"},
        {"import tiny.map tiny.scen -o tiny.scen",
         "mrp: tiny.scen: --output names the input file tiny.scen, which it would overwrite"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(2, run.m_exit_code) << test.arguments;
        // The whole of standard error is compared, so an extra line fails the case as well.
        EXPECT_EQ(test.error + std::string("\n"), run.m_err) << test.arguments;
        expect_InputsKept(test.arguments);
    }
    // Two outputs with one name must be refused before either is written.
    EXPECT_FALSE(sFile_Exists("x.pddl"));
}

TEST_F(OutputFileTest, FoldersThatCannotTakeTheFileAreFoundBeforeTheWork)
{
    // A solver that leaves a mark when it runs: optimize must stop before it.
    std::ofstream("mark-solver.sh") << "#!/bin/sh\ntouch ran.mark\nexit 1\n";
    // The script must be executable, or a missing ran.mark would only show that it could not be
    // started.
    ASSERT_EQ(0, chmod("mark-solver.sh", 0755));
    struct Case
    {
        std::string arguments;
        std::string error;
    };
    // A vector, not an array, because one more case may be added below. The folder in the message
    // is the output path without its last part, and the text in brackets is the system's own
    // reason: inst.txt/sol.txt gives "Not a directory" because inst.txt is a plain file.
    std::vector<Case> cases = {
        {"solve inst.txt -o no/such/sol.txt",
         "mrp: no/such/sol.txt: cannot write into the folder no/such (No such file or directory)"},
        {"solve inst.txt -o inst.txt/sol.txt",
         "mrp: inst.txt/sol.txt: cannot write into the folder inst.txt (Not a directory)"},
        {"solve inst.txt -o /proc/sol.txt",
         "mrp: /proc/sol.txt: cannot write into the folder /proc (No such file or directory)"},
        {"solve inst.txt -o .", "mrp: .: is a folder; --output needs a file name"},
        {"generate -o no/such/inst.txt",
         "mrp: no/such/inst.txt: cannot write into the folder no/such (No such file or directory)"},
        {"optimize inst.txt sol.txt --sat-solver ./mark-solver.sh -o /nonexistent/x.txt",
         "mrp: /nonexistent/x.txt: cannot write into the folder /nonexistent (No such file or directory)"},
        {"pddl inst.txt --problem no/p.pddl",
         "mrp: no/p.pddl: cannot write into the folder no (No such file or directory)"},
    };
    if (geteuid() != 0)
    {
        // Root writes into read-only folders; /proc above stands in for them there.
        ASSERT_EQ(0, mkdir("locked", 0555));
        cases.push_back({"solve inst.txt -o locked/sol.txt",
                         "mrp: locked/sol.txt: cannot write into the folder locked (Permission denied)"});
    }
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        // A folder that cannot take the file gives exit code 1, unlike the refused names above,
        // which give 2.
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        EXPECT_EQ(test.error + "\n", run.m_err) << test.arguments;
        expect_InputsKept(test.arguments);
    }
    EXPECT_FALSE(sFile_Exists("ran.mark")) << "optimize ran the solver before it checked its output";
}

// A write that fails half way (the file size limit stands in for a full
// disk) leaves the old file and no temporary file; a device is written
// in place and stays a device.
TEST_F(OutputFileTest, FailedWritesLeaveTheOldFile)
{
    // Both files exist before the first case, since every round checks the two of them whichever
    // one the command aims at.
    std::ofstream("old.txt") << "the old text\n";
    std::ofstream("old.svg") << "the old text\n";
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    // The grid size and the number of layers are chosen to make outputs larger than the file size
    // limit set below; smaller ones would be written without a fault.
    const Case cases[] = {
        {"generate --width 64 --height 64 -o old.txt",
         "mrp: old.txt: cannot write the instance file (File too large)"},
        {"pddl inst.txt --domain d.pddl --problem old.txt",
         "mrp: old.txt: cannot write the PDDL problem file (File too large)"},
        {"encode inst.txt --layers 40 -o old.txt", "mrp: old.txt: cannot write the CNF file (File too large)"},
        {"render inst.txt sol.txt -o old.svg", "mrp: old.svg: cannot write the picture (File too large)"},
    };
    for (const Case& test : cases)
    {
        // The shell text runs before mrp. A write past the limit normally kills the process with
        // SIGXFSZ; with the signal ignored, which a started program inherits, the write returns
        // the error "File too large" and mrp can report it.
        sCommandRun run = mrp(test.arguments, "trap '' XFSZ; ulimit -f 4;");
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        EXPECT_EQ(test.error + std::string("\n"), run.m_err) << test.arguments;
        EXPECT_EQ("the old text\n", sRead_File("old.txt")) << test.arguments;
        EXPECT_EQ("the old text\n", sRead_File("old.svg")) << test.arguments;
        // The temporary files are recognised by ".mrp-" in their names.
        EXPECT_EQ(std::string::npos, list_Folder(".").find(".mrp-")) << test.arguments << ": " << list_Folder(".");
    }

    // Opening /dev/full succeeds and writing to it fails with "No space left on device", so the
    // fault appears at the write and not at the folder check.
    sCommandRun full = mrp("solve inst.txt -o /dev/full");
    EXPECT_EQ(1, full.m_exit_code);
    EXPECT_NE(std::string::npos, full.m_err.find("mrp: /dev/full: cannot write the solution file (No space left on device)"))
        << full.m_err;
    struct stat status;
    ASSERT_EQ(0, stat("/dev/full", &status));
    // Had a temporary file been renamed over the device, a regular file would stand here.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A replaced file keeps its permissions, and a link keeps pointing to it.
TEST_F(OutputFileTest, ReplacedFilesKeepTheirModeAndLinks)
{
    std::ofstream("kept.txt") << "old\n";
    // A mode that a newly created file does not normally get, so a replacement that forgot to copy
    // it would show.
    ASSERT_EQ(0, chmod("kept.txt", 0640));
    ASSERT_EQ(0, symlink("kept.txt", "via-link.txt"));
    ASSERT_EQ(0, mrp("solve inst.txt -o via-link.txt").m_exit_code);
    struct stat status;
    // lstat looks at the link itself, while stat further down follows it to kept.txt.
    ASSERT_EQ(0, lstat("via-link.txt", &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(0, stat("kept.txt", &status));
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(0640u, status.st_mode & 0777);
    // Relies on solve giving the same plan for the same instance as it did in SetUp.
    EXPECT_EQ(m_solution, sRead_File("kept.txt"));
}

} // namespace
} // namespace sMovra
