#ifndef MOVRA_TESTS_SUPPORT_COMPRESSOR_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_COMPRESSOR_WORKSPACE_H

// What tests of the solution compressor share: a fresh working directory per
// test with an empty "compress" in it, stand-in solver scripts, and
// paths (arrangements and solutions: multirobot_fixtures.h).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graph/undirected_graph.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

namespace sMovra
{

// Each test runs in a directory of its own under the system's temporary
// folder, holding an empty "compress"; the directory goes when the test ends,
// so "compress holds nothing" means exactly what the test left there.
class sCompressorWorkspace : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an executable POSIX sh script (body after the #! line) into the
    // workspace; returns its absolute path.
    std::string write_Script(const std::string& name, const std::string& body) const;
    // Writes a text file into the workspace; returns its absolute path.
    std::string write_File(const std::string& name, const std::string& content) const;
    // Sorted names of the files in "compress".
    std::vector<std::string> list_WorkingFiles() const;
    // Absolute path of a name in the workspace.
    std::string calc_Path(const std::string& name) const;

    std::string m_directory;
    std::string m_previous_directory;
};

// A stand-in solver that answers by the makespan it is asked (the layer count
// in the CNF file name, minus one): the word of the first matching entry of
// answers, else "SAT" from satisfiable_from on and "UNSAT" below. It appends
// every probed makespan to probe_log, one per line. A "SAT" comes with the
// model "0". The word sKILLED_SOLVER makes the solver kill itself with SIGTERM.
const char* const sKILLED_SOLVER = "<killed>";
std::string sAnswering_SolverBody(sInt_32 satisfiable_from,
                                  const std::vector<std::pair<sInt_32, std::string>>& answers,
                                  const std::string& probe_log);

// The probed makespans listed in a probe log.
std::vector<sInt_32> sRead_Probes(const std::string& probe_log);

// Path 0 - 1 - ... - (n - 1), edges added in that order.
sUndirectedGraph sMake_Path(sInt_32 vertex_count);

} // namespace sMovra

#endif
