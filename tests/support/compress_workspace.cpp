/*
 * Gives each test a temporary working directory, runs compressor procedures in it with their
 * output captured, and supplies a scripted solver. The test and that solver talk through two files
 * in the directory: solver.log, which grows by a line per call, and indet_budget, which holds how
 * many calls are still to be answered INDET. Both are opened by absolute path, so the solver may
 * be started from anywhere.
 */
#include "support/compress_workspace.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace sMovra
{

namespace
{

// Works depth first, because rmdir takes only empty directories. Whatever opendir cannot open is
// treated as a file and unlinked.
void remove_Tree(const std::string& path)
{
    DIR* directory = opendir(path.c_str());
    if (directory != nullptr)
    {
        while (dirent* entry = readdir(directory))
        {
            std::string name = entry->d_name;
            // Following these two entries would lead back into the same directory or up out of the
            // tree.
            if (name != "." && name != "..")
            {
                remove_Tree(path + "/" + name);
            }
        }
        closedir(directory);
        rmdir(path.c_str());
    }
    else
    {
        unlink(path.c_str());
    }
}

} // namespace

void sCompressWorkspace::SetUp()
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // Kept before the directory changes, so that TearDown can return there.
    m_previous_directory = previous;

    const char* temporary = getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr ? temporary : "/tmp") + "/movra_compress_XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    m_directory = buffer.data();

    ASSERT_EQ(chdir(m_directory.c_str()), 0);
    ASSERT_EQ(mkdir("compress", 0755), 0);
}

void sCompressWorkspace::TearDown()
{
    // Leaves the directory before it is removed, so that the next test does not start in one that
    // is gone.
    EXPECT_EQ(chdir(m_previous_directory.c_str()), 0);
    // Still empty when SetUp failed before the directory was made; there is nothing to remove
    // then.
    if (!m_directory.empty())
    {
        remove_Tree(m_directory);
    }
}

std::vector<std::string> sCompressWorkspace::list_WorkingFiles() const
{
    std::vector<std::string> names;
    DIR* directory = opendir((m_directory + "/compress").c_str());
    if (directory == nullptr)
    {
        ADD_FAILURE() << "no compress directory";
        return names;
    }
    while (dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
        {
            names.push_back(name);
        }
    }
    closedir(directory);
    return names;
}

sInt_32 sCompressWorkspace::run(sMultirobotSolutionCompressor& compressor,
                                Shortening shortening,
                                const sRobotArrangement& initial_arrangement,
                                const sMultirobotSolution& solution,
                                const sUndirectedGraph& graph,
                                sMultirobotSolution& result,
                                sInt_32 thread_id)
{
    // The call goes through a member pointer, so one wrapper serves each procedure with this
    // signature.
    return run([&] { return (compressor.*shortening)(initial_arrangement, solution, graph, result, thread_id); });
}

sInt_32 sCompressWorkspace::run(sMultirobotSolutionCompressor& compressor,
                                Procedure procedure,
                                const sRobotArrangement& initial_arrangement,
                                const sMultirobotSolution& solution,
                                const sUndirectedGraph& graph,
                                sMultirobotSolution& result)
{
    return run([&] { return (compressor.*procedure)(initial_arrangement, solution, graph, result); });
}

sInt_32 sCompressWorkspace::run(const std::function<sInt_32()>& call)
{
    // Googletest allows one capture of standard output at a time, so call must not start its own.
    // Capture ends before the status is returned, which lets later failure messages reach the real
    // output.
    testing::internal::CaptureStdout();
    sInt_32 status = call();
    m_output = testing::internal::GetCapturedStdout();
    return status;
}

void sCompressWorkspace::expect_NoWorkingFiles() const
{
    std::vector<std::string> files = list_WorkingFiles();
    EXPECT_TRUE(files.empty()) << files.size() << " files left in compress, " << (files.empty() ? "" : files[0]);
}

std::string sCompressWorkspace::write_Script(const std::string& name, const std::string& body) const
{
    std::string path = m_directory + "/" + name;
    std::ofstream script(path);
    script << "#!/bin/sh\n" << body;
    // The script must be complete on disk before it is run, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    EXPECT_EQ(chmod(path.c_str(), 0755), 0);
    return path;
}

// The bare for loop runs over the arguments and leaves the last one in result. The call is logged
// before the budget is looked at, so INDET answers count as calls too. With a budget of 2, the
// first two calls write back 1 and 0, and the third goes on to minisat; a missing budget file
// counts as 0. The exec hands minisat's own exit status to the caller.
std::string sCompressWorkspace::make_LoggingSolver()
{
    // The result file is the last argument.
    return write_Script("logging_solver", "for result; do :; done\n"
                                          "echo \"$*\" >> '" + m_directory + "/solver.log'\n"
                                          "budget='" + m_directory + "/indet_budget'\n"
                                          "n=$(cat \"$budget\" 2>/dev/null || echo 0)\n"
                                          "if [ \"$n\" -gt 0 ]; then\n"
                                          "    echo $((n - 1)) > \"$budget\"\n"
                                          "    echo INDET > \"$result\"\n"
                                          "    exit 0\n"
                                          "fi\n"
                                          "exec /usr/bin/minisat \"$@\"\n");
}

void sCompressWorkspace::set_IndeterminateAnswers(int count) const
{
    // Opening truncates the file, so count replaces what was left of an earlier budget and is not
    // added to it.
    std::ofstream budget(m_directory + "/indet_budget");
    budget << count << "\n";
}

int sCompressWorkspace::count_SolverCalls() const
{
    std::ifstream log(m_directory + "/solver.log");
    int calls = 0;
    std::string line;
    // Without a log file the first getline fails and the count stays 0.
    while (std::getline(log, line))
    {
        ++calls;
    }
    return calls;
}

} // namespace sMovra
