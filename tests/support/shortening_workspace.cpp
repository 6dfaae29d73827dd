#include "support/shortening_workspace.h"

#include <fstream>
#include <vector>

namespace sMovra
{

std::string sShorteningWorkspace::make_LoggingSolver() const
{
    // The result file is the last argument.
    return write_Script("logging_solver", "for result; do :; done\n"
                                          "echo \"$*\" >> '" +
                                              calc_Path("solver.log") +
                                              "'\n"
                                              "budget='" +
                                              calc_Path("indet_budget") +
                                              "'\n"
                                              "n=$(cat \"$budget\" 2>/dev/null || echo 0)\n"
                                              "if [ \"$n\" -gt 0 ]; then\n"
                                              "    echo $((n - 1)) > \"$budget\"\n"
                                              "    echo INDET > \"$result\"\n"
                                              "    exit 0\n"
                                              "fi\n"
                                              "exec /usr/bin/minisat \"$@\"\n");
}

void sShorteningWorkspace::set_IndeterminateAnswers(int count) const
{
    write_File("indet_budget", sInt_32_to_String(count) + "\n");
}

int sShorteningWorkspace::count_SolverCalls() const
{
    std::ifstream log(calc_Path("solver.log"));
    int calls = 0;
    std::string line;
    while (std::getline(log, line))
    {
        ++calls;
    }
    return calls;
}

sInt_32 sShorteningWorkspace::run(sMultirobotSolutionCompressor& compressor, Shortening shortening,
                                  const sRobotArrangement& initial_arrangement,
                                  const sMultirobotSolution& solution, const sUndirectedGraph& graph,
                                  sMultirobotSolution& result, sInt_32 thread_id)
{
    return run([&]
               { return (compressor.*shortening)(initial_arrangement, solution, graph, result, thread_id); });
}

sInt_32 sShorteningWorkspace::run(sMultirobotSolutionCompressor& compressor, Procedure procedure,
                                  const sRobotArrangement& initial_arrangement,
                                  const sMultirobotSolution& solution, const sUndirectedGraph& graph,
                                  sMultirobotSolution& result)
{
    return run([&] { return (compressor.*procedure)(initial_arrangement, solution, graph, result); });
}

sInt_32 sShorteningWorkspace::run(const std::function<sInt_32()>& call)
{
    testing::internal::CaptureStdout();
    sInt_32 status = call();
    m_output = testing::internal::GetCapturedStdout();
    return status;
}

void sShorteningWorkspace::expect_NoWorkingFiles() const
{
    std::vector<std::string> files = list_WorkingFiles();
    EXPECT_TRUE(files.empty()) << files.size() << " files left in compress, "
                               << (files.empty() ? "" : files[0]);
}

} // namespace sMovra
