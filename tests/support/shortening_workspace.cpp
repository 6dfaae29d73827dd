/*
 * Steers a scripted solver through small files and keeps what a procedure prints. The script from
 * make_LoggingSolver appends to solver.log and reads stop_plan and indet_budget anew on each call,
 * so the setters can change its behaviour between runs without rewriting it. count_SolverCalls
 * reads the same log, and the run overloads that take a compressor both end in the one that fills
 * m_output.
 */
#include "support/shortening_workspace.h"

#include <fstream>
#include <vector>

namespace sMovra
{

// The call is logged before stop_plan is checked, so the line count includes the current call:
// with "2 kill" the third call finds 3 > 2 and dies. Without a stop_plan file read fails and the
// script goes on to the INDET budget, which a stopped call leaves untouched. exec gives sleep and
// minisat the script's own process id, so a signal sent to that id reaches them directly.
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
                                              "if read calls action 2>/dev/null < '" +
                                              calc_Path("stop_plan") +
                                              "' && [ $(wc -l < '" + calc_Path("solver.log") +
                                              "') -gt \"$calls\" ]; then\n"
                                              "    case $action in\n"
                                              "    kill) kill -TERM $$ ;;\n"
                                              "    hang) exec sleep 3600 ;;\n"
                                              "    silent) exit 0 ;;\n"
                                              "    huge) head -c 100000000 /dev/zero | tr '\\0' S > \"$result\"; exit 0 ;;\n"
                                              "    *) printf '%s\\n' \"$action\" > \"$result\"; exit 0 ;;\n"
                                              "    esac\n"
                                              "fi\n"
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
    // The script writes n - 1 back here with each INDET answer: set to 2, it gives two of them and
    // the third call runs minisat.
    write_File("indet_budget", sInt_32_to_String(count) + "\n");
}

void sShorteningWorkspace::set_StopAfter(int calls, const std::string& action) const
{
    // The number is compared with all lines of solver.log, not with the calls made from now on:
    // with 3 already logged, a value of 1 stops the very next call.
    write_File("stop_plan", sInt_32_to_String(calls) + " " + action + "\n");
}

int sShorteningWorkspace::count_SolverCalls() const
{
    std::ifstream log(calc_Path("solver.log"));
    int calls = 0;
    std::string line;
    // The script logs one line per call; without a log the stream does not open and the count
    // stays 0.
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
    // gtest allows one stdout capture at a time, so the call must not start its own or come back
    // into run.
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
