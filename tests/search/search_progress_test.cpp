// The progress lines of A*, ID and IDA*, whose pace is kept per solver class
// for the whole process: each test here drives one class only.

#include "search/search_fixtures.h"
#include "search/solver_astar.h"
#include "search/solver_id.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// Eight robots on a 3x3 grid with robots 7 and 8 swapped: an odd permutation,
// so none of the 9!/2 = 181440 reachable arrangements is the goal.
sMultirobotInstance sMake_UnsolvablePuzzle()
{
    return sMake_Instance(9, sGrid_Edges(3, 3), {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 7, 6});
}

std::vector<std::string> sSplit_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(SearchProgress, AstarReportsOnIteration65537ThenEvery1Point8TimesLonger)
{
    sMultirobotInstance instance = sMake_UnsolvablePuzzle();
    sAstarHeuristic_Trivial trivial;
    std::string printed;

    // The pace runs on across solver objects: the second line falls on
    // iteration 65537 + 117965 + 1 = 183503, early in the second search.
    for (int search = 0; search < 2; ++search)
    {
        sMultirobotSolver_Astar solver;
        solver.setup_Solver(&trivial);
        solver.setup_Instance(instance);
        sMultirobotSolution solution;
        printed += sCapture_Stdout([&] { EXPECT_FALSE(solver.solve_Instance(solution)); });
    }
    std::vector<std::string> lines = sSplit_Lines(printed);
    ASSERT_EQ(2u, lines.size()) << printed;

    unsigned long open = 0, closed = 0, queued = 0;
    unsigned long long steps = 0;
    const char* format = "Open/close/exp size (steps): %lu/%lu/%lu (%llu)";
    ASSERT_EQ(4, sscanf(lines[0].c_str(), format, &open, &closed, &queued, &steps)) << lines[0];
    EXPECT_EQ(65536u, closed);
    EXPECT_EQ(open, queued);
    EXPECT_EQ(65537u, steps);
    ASSERT_EQ(4, sscanf(lines[1].c_str(), format, &open, &closed, &queued, &steps)) << lines[1];
    EXPECT_EQ(183503u - 181440u - 1u, closed);
    EXPECT_EQ(183503u, steps);
}

// One dot per unit of the limit, then depth/limit and the step count.
void sExpect_DeepeningLine(const std::string& printed)
{
    std::vector<std::string> lines = sSplit_Lines(printed);
    ASSERT_FALSE(lines.empty());
    const std::string title = "Current depth/limit (steps): ";
    ASSERT_EQ(title, lines[0].substr(0, title.size())) << lines[0];
    size_t dots = lines[0].find_first_not_of('.', title.size()) - title.size();
    int depth = 0, limit = 0, end = 0;
    unsigned long long steps = 0;
    ASSERT_EQ(3,
              sscanf(lines[0].c_str() + title.size() + dots, " %d/%d (%llu)%n", &depth, &limit, &steps, &end))
        << lines[0];
    EXPECT_EQ(lines[0].size(), title.size() + dots + end) << lines[0];
    EXPECT_EQ(65537u, steps);
    EXPECT_GT(limit, 0);
    EXPECT_EQ(static_cast<size_t>(limit), dots);
    EXPECT_LE(depth, limit + 1);
}

TEST(SearchProgress, IDReportsTheLimitAsDots)
{
    sMultirobotSolver_ID solver;
    solver.setup_Solver(11);
    solver.setup_Instance(sMake_UnsolvablePuzzle());
    sMultirobotSolution solution;
    sExpect_DeepeningLine(sCapture_Stdout([&] { EXPECT_FALSE(solver.solve_Instance(solution)); }));
}

TEST(SearchProgress, IDAstarReportsTheBoundAsDots)
{
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolver_IDAstar solver;
    solver.setup_Solver(10, &trivial);
    solver.setup_Instance(sMake_UnsolvablePuzzle());
    sMultirobotSolution solution;
    sExpect_DeepeningLine(sCapture_Stdout([&] { EXPECT_FALSE(solver.solve_Instance(solution)); }));
}

} // namespace
} // namespace sMovra
