// Readers refuse a line longer than they take, naming its line, so that a
// device or a file without line ends cannot fill memory: the fault shows
// as that, not as whatever the early end looks like.

#include "multirobot/grid_benchmark.h"
#include "multirobot/instance_file.h"
#include "multirobot/solution_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace sMovra
{
namespace
{

TEST(ReadBoundTest, OverlongLinesAreRefusedAtTheirLine)
{
    const std::string too_long = "\n" + std::string(sMAX_LINE_LENGTH + 1, '\0');
    const std::string reason = "line longer than " + std::to_string(sMAX_LINE_LENGTH) + " bytes";
    struct Case
    {
        const char* reader;
        std::function<std::pair<int, std::string>(std::istream&)> read; // line, reason
    };
    const Case cases[] = {
        {"instance", [](std::istream& input) {
             sGridInstance grid;
             sReadError error;
             EXPECT_NE(0, sRead_InstanceStream(input, grid, error));
             return std::make_pair(error.m_line, error.m_reason);
         }},
        {"solution", [](std::istream& input) {
             sMultirobotSolution solution;
             sReadError error;
             EXPECT_NE(0, sRead_SolutionStream(input, solution, error));
             return std::make_pair(error.m_line, error.m_reason);
         }},
        {"scenario", [](std::istream& input) {
             std::vector<sScenarioAgent> agents;
             sGridReadError error;
             EXPECT_NE(0, sRead_ScenarioStream(input, agents, error));
             return std::make_pair(error.m_line, error.m_reason);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reader);
        const std::string first = std::string(c.reader) == "scenario" ? "version 1" : "";
        std::istringstream input(first + too_long);
        const std::pair<int, std::string> fault = c.read(input);
        EXPECT_EQ(fault.first, 2);
        EXPECT_EQ(fault.second, reason);
    }
    // A line of exactly the bound is read.
    std::istringstream bounded(std::string(sMAX_LINE_LENGTH, 'x') + "\nnext");
    std::string line;
    bool refused = true;
    EXPECT_TRUE(sRead_BoundedLine(bounded, line, refused));
    EXPECT_FALSE(refused);
    EXPECT_EQ(line.size(), sMAX_LINE_LENGTH);
    EXPECT_TRUE(sRead_BoundedLine(bounded, line, refused));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(sRead_BoundedLine(bounded, line, refused));
}

} // namespace
} // namespace sMovra
