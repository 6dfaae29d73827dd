/*
 * Sets up a temporary working directory per test and builds solver scripts whose answers depend on
 * the makespan read from the CNF file name. A script logs each makespan it is asked, and
 * sRead_Probes turns that log back into numbers, so a test can check the order in which the
 * compressor searched.
 */
#include "support/compressor_workspace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sMovra
{

void sCompressorWorkspace::SetUp()
{
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previous_directory = previous;

    std::string pattern = (std::filesystem::temp_directory_path() / "movra-compressor-XXXXXX").string();
    // mkdtemp writes the final name into the string's own buffer; m_directory is set only once
    // that has worked, so TearDown does not try to remove a bare pattern.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    m_directory = pattern;
    ASSERT_EQ(chdir(m_directory.c_str()), 0);
    ASSERT_EQ(mkdir("compress", 0755), 0);
}

void sCompressorWorkspace::TearDown()
{
    if (!m_previous_directory.empty())
    {
        EXPECT_EQ(chdir(m_previous_directory.c_str()), 0);
    }
    if (!m_directory.empty())
    {
        // With an error code remove_all reports trouble without throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }
}

std::string sCompressorWorkspace::calc_Path(const std::string& name) const
{
    return m_directory + "/" + name;
}

std::string sCompressorWorkspace::write_File(const std::string& name, const std::string& content) const
{
    std::string path = calc_Path(name);
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path) << content;
    return path;
}

std::string sCompressorWorkspace::write_Script(const std::string& name, const std::string& body) const
{
    std::string path = write_File(name, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

std::vector<std::string> sCompressorWorkspace::list_WorkingFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(calc_Path("compress")))
    {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The script drops leading arguments until two are left, the CNF file and the result file. It cuts
// the name up to the last underscore and from the first dash: "a_5-x.cnf" gives 5 layers, so
// makespan 4. Entries of answers become case branches, which come before the SAT or UNSAT
// threshold.
std::string sAnswering_SolverBody(sInt_32 satisfiable_from,
                                  const std::vector<std::pair<sInt_32, std::string>>& answers,
                                  const std::string& probe_log)
{
    std::string body = "while [ $# -gt 2 ]; do shift; done\n"
                       "name=${1##*_}\n"
                       "makespan=$((${name%%-*} - 1))\n"
                       "echo $makespan >> '" +
                       probe_log +
                       "'\n"
                       "case $makespan in\n";
    for (const auto& answer : answers)
    {
        // $$ is the script's own process, so the caller sees a death by signal and no result is
        // written. Other words stand in single quotes and must not contain one.
        const std::string action = answer.second == sKILLED_SOLVER
                                       ? std::string("kill -TERM $$")
                                       : "printf '%s\\n' '" + answer.second + "' > \"$2\"; exit 0";
        body += sInt_32_to_String(answer.first) + ") " + action + " ;;\n";
    }
    body += "esac\n"
            "if [ $makespan -ge " +
            sInt_32_to_String(satisfiable_from) +
            " ]; then printf 'SAT\\n0\\n' > \"$2\"; else echo UNSAT > \"$2\"; fi\n";
    return body;
}

std::vector<sInt_32> sRead_Probes(const std::string& probe_log)
{
    std::vector<sInt_32> probes;
    std::ifstream input(probe_log);
    sInt_32 probe;
    // Keeps order and repeats; a log that was never written gives an empty list.
    while (input >> probe)
    {
        probes.push_back(probe);
    }
    return probes;
}

sUndirectedGraph sMake_Path(sInt_32 vertex_count)
{
    sUndirectedGraph graph;
    graph.add_Vertices(vertex_count);
    // Written as v + 1 so that 0 or 1 vertices give no edge; 4 vertices give 0 - 1, 1 - 2 and 2 -
    // 3.
    for (sInt_32 v = 0; v + 1 < vertex_count; ++v)
    {
        graph.add_Edge(v, v + 1);
    }
    return graph;
}

} // namespace sMovra
