/*
 * Runs the four compressor entry points, plain and prime shortening and plain and prime
 * optimization, on small graphs and checks return codes, printed output, plan length and solver
 * launches. Tables of member pointers let one test body drive both variants. A test builds a
 * graph, a start arrangement and a plan, gets a compressor from the fixture and passes them
 * through run, which leaves the printed text in m_output. Results are then judged by
 * sIs_Replacement against the input plan, by step counts and by the change in count_SolverCalls.
 * The current phase is global state, so several tests record its name before a call and compare it
 * afterwards.
 */
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "graph/grid_graph.h"
#include "support/detour_plans.h"
#include "support/multirobot_fixtures.h"
#include "support/shortening_workspace.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
// Both procedure types are pointers to member functions, applied with .* to a compressor. A
// shortening takes a thread id after the result, an optimization does not.
typedef sShorteningWorkspace::Shortening Shortening;
typedef sShorteningWorkspace::Procedure Optimization;

// Pairs a shortening variant with the label that failure messages print, since a loop over the
// table would otherwise not show which variant failed.
struct ShorteningCase
{
    const char* m_name;
    Shortening m_shorten;
};

const ShorteningCase SHORTENINGS[] = {{"plain", &Compressor::shorten_Solution},
                                      {"prime", &Compressor::primeShorten_Solution}};

// Besides the procedure, a row holds the words its output uses, because plain and prime runs print
// different line prefixes and the tests match that text exactly.
struct OptimizationCase
{
    const char* m_name;
    Optimization m_optimize;
    const char* m_pass_word;         // "shortening" or "prime shortening"
    const char* m_optimization_word; // "optimization" or "prime optimization"
};

const OptimizationCase OPTIMIZATIONS[] = {
    {"plain", &Compressor::optimize_Solution, "shortening", "optimization"},
    {"prime", &Compressor::primeOptimize_Solution, "prime shortening", "prime optimization"}};

// Returns the name as a std::string of its own, so a value taken before a call stays unchanged
// when the current phase switches during the call.
std::string current_PhaseName()
{
    return s_GlobalPhaseStatistics.get_CurrentPhase()->m_name;
}

class ShorteningTest : public sShorteningWorkspace
{
protected:
    // Builds a compressor on the logging solver, whose launches count_SolverCalls counts. The
    // defaults leave room for small plans: makespans up to 64 and a total timeout of 3600. Tests
    // lower one of them to reach a limit.
    Compressor make_Compressor(sInt_32 makespan_limit = 64, sInt_32 total_timeout = 3600,
                               Compressor::Encoding encoding = Compressor::ENCODING_INVERSE)
    {
        return Compressor(make_LoggingSolver(), -1, total_timeout, makespan_limit, 1, encoding);
    }
    // The solver path names a program that is not there, so an attempt to launch it ends in
    // sCOMPRESSOR_OPEN_ERROR. A return value of 0 from this compressor therefore shows that no
    // solver was needed.
    Compressor make_UnreachableCompressor(sInt_32 makespan_limit = 64)
    {
        return Compressor(m_directory + "/no_such_solver", -1, 3600, makespan_limit, 1,
                          Compressor::ENCODING_INVERSE);
    }
};

// One robot on the path 0-1-2-3 moves, moves back, then the other moves.
struct UndoneStep
{
    // Robot 1 goes 0 to 1 and back to 0, so steps 0 and 1 cancel out and only robot 2's move from
    // 3 to 2 has an effect. The shortest equivalent plan has 1 step instead of 3.
    UndoneStep()
        : m_graph(sGridGraph(4, 1).get_Graph()), m_initial(sMake_Arrangement(4, {0, 3})),
          m_solution(sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 0}, {2, 2, 3, 2}}))
    {
    }
    // Held by value, so the graph outlives the temporary sGridGraph it is taken from in the
    // constructor.
    sUndirectedGraph m_graph;
    sRobotArrangement m_initial;
    sMultirobotSolution m_solution;
};

// An empty plan has no window to search, so the unreachable solver must not matter and each call
// has to return 0.
TEST_F(ShorteningTest, EmptySolutionAsksNothingAndLeavesThePhase)
{
    sUndirectedGraph graph = sGridGraph(2, 2).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 3});
    Compressor compressor = make_UnreachableCompressor();
    std::string phase_before = current_PhaseName();

    for (const ShorteningCase& shortening : SHORTENINGS)
    {
        sMultirobotSolution result;
        EXPECT_EQ(run(compressor, shortening.m_shorten, initial, sMultirobotSolution(), graph, result), 0)
            << shortening.m_name;
        // Shortening an empty plan prints nothing at all, not even a progress line.
        EXPECT_EQ(m_output, "") << shortening.m_name;
        EXPECT_EQ(result.get_StepCount(), 0) << shortening.m_name;
        EXPECT_EQ(current_PhaseName(), phase_before) << shortening.m_name;
    }
    for (const OptimizationCase& optimization : OPTIMIZATIONS)
    {
        sMultirobotSolution result;
        EXPECT_EQ(run(compressor, optimization.m_optimize, initial, sMultirobotSolution(), graph, result), 0)
            << optimization.m_name;
        // Optimization still reports its first pass. With 0 steps before and after, the ratio has
        // to come out as 100.00% and not as the result of dividing zero by zero, and a pass at
        // 100% gains nothing, so it is also the last.
        EXPECT_NE(m_output.find("pass 1 finished with ratio 100.00%\n"), std::string::npos) << m_output;
        EXPECT_EQ(result.get_StepCount(), 0) << optimization.m_name;
        EXPECT_EQ(current_PhaseName(), phase_before) << optimization.m_name;
    }
    expect_NoWorkingFiles();
}

// The smallest plan that still reaches the solver. Robot 1 has to cross one edge, so the lower
// bound is 1, and the upper bound is one more than the window's single step, which gives 1:2. The
// answer cannot be shorter, so the ratio stays at 100%.
TEST_F(ShorteningTest, OneStepIsSearchedBetweenOneAndTwo)
{
    sUndirectedGraph graph = sGridGraph(2, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0});
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}});
    Compressor compressor = make_Compressor();

    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::shorten_Solution, initial, solution, graph, result), 0)
        << m_output;

    EXPECT_EQ(m_output, "Makespan lower:upper 1:2\n"
                        "Shortening progress = 100.00% (current ratio = 100.00%)\n");
    EXPECT_EQ(result.get_StepCount(), 1);
    EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
    EXPECT_GT(count_SolverCalls(), 0);
    expect_NoWorkingFiles();
}

// The window [0, 2] is tried first, then [0, 3] ends the only position.
TEST_F(ShorteningTest, UndoneStepVanishesInTheLongestWindow)
{
    UndoneStep plan;
    // Thread id -1 prints the progress line without a prefix, while 0 adds "Thread 0". The search
    // itself must be the same for both, so the remaining expectations are shared.
    for (sInt_32 thread_id : {-1, 0})
    {
        Compressor compressor = make_Compressor();
        std::string phase_before = current_PhaseName();
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, &Compressor::shorten_Solution, plan.m_initial, plan.m_solution,
                      plan.m_graph, result, thread_id),
                  0)
            << m_output;

        std::string progress = thread_id == -1 ? "Shortening progress" : "Thread 0 shortening progress";
        // After two steps robot 1 is back at its start, so the first window has lower bound 0 and
        // upper bound 2 + 1 = 3. With the third step robot 2 ends one edge away, which raises the
        // bounds to 1 and 3 + 1 = 4. One step left out of three gives 33.33%.
        EXPECT_EQ(m_output, "Makespan lower:upper 0:3\n"
                            "Makespan lower:upper 1:4\n" +
                                progress + " = 100.00% (current ratio = 33.33%)\n");
        // Has to be an ASSERT, because the lines below index step 0 and take the front of its move
        // list, which is undefined on an empty plan.
        ASSERT_EQ(result.get_StepCount(), 1);
        EXPECT_EQ(result.get_MoveCount(), 1);
        EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_robot_id, 2);
        EXPECT_TRUE(sIs_Replacement(plan.m_initial, plan.m_solution, result, plan.m_graph));
        EXPECT_EQ(current_PhaseName(), phase_before);
        expect_NoWorkingFiles();
    }
}

// With makespan limit 0 only windows that end where they start could be
// asked; prime shortening never asks those either.
TEST_F(ShorteningTest, MakespanLimitZeroKeepsTheInput)
{
    sUndirectedGraph graph = sGridGraph(4, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 3});
    sMultirobotSolution forward = sMake_Solution({{0, 1, 0, 1}, {1, 2, 3, 2}}); // moves that never return
    // step 2 empty, then a return
    sMultirobotSolution with_gaps = sMake_Solution({{0, 1, 0, 1}, {1, 2, 3, 2}, {3, 1, 1, 0}});

    struct Case
    {
        Shortening m_shorten;
        const sMultirobotSolution* m_input;
        // The step count expected in the result, which can differ from the input's when the input
        // has an empty step.
        sInt_32 m_steps;
    } cases[] = {{&Compressor::shorten_Solution, &forward, 2},
                 {&Compressor::primeShorten_Solution, &forward, 2},
                 {&Compressor::primeShorten_Solution, &with_gaps, 3}};

    Compressor compressor = make_UnreachableCompressor(0);
    for (const Case& test_case : cases)
    {
        sMultirobotSolution result;
        EXPECT_EQ(run(compressor, test_case.m_shorten, initial, *test_case.m_input, graph, result), 0);
        EXPECT_EQ(result.get_StepCount(), test_case.m_steps);
        // The moves must survive in full even where an empty step disappears.
        EXPECT_EQ(result.get_MoveCount(), test_case.m_input->get_MoveCount());
        EXPECT_TRUE(sIs_Replacement(initial, *test_case.m_input, result, graph));
    }
    expect_NoWorkingFiles();
}

// Each step moves robot 1 into the vertex robot 2 leaves in the same step;
// the encodings do not let a robot follow another, so the solver needs three
// steps for the two. A replacement longer than its window is refused.
TEST_F(ShorteningTest, WindowsTheSolverMakesLongerKeepTheirSteps)
{
    sUndirectedGraph graph = sGridGraph(4, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(4, {0, 1});
    // Robot 2 goes 1 to 2 to 3 while robot 1 follows 0 to 1 to 2 one vertex behind. Without
    // following, robot 2 moves to 2 first, then robot 2 moves to 3 while robot 1 enters the vertex
    // 1 that is already free, and robot 1 reaches 2 in a third step.
    sMultirobotSolution trains = sMake_Solution({{0, 2, 1, 2}, {0, 1, 0, 1}, {1, 2, 2, 3}, {1, 1, 1, 2}});

    for (const ShorteningCase& shortening : SHORTENINGS)
    {
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, shortening.m_shorten, initial, trains, graph, result), 0)
            << shortening.m_name;
        // Two steps means that the three-step answer was not put in place of the two-step window.
        EXPECT_EQ(result.get_StepCount(), 2) << shortening.m_name;
        EXPECT_TRUE(sIs_Replacement(initial, trains, result, graph)) << shortening.m_name;
        expect_NoWorkingFiles();
    }
}

// Runs both shortenings with several encodings and with both ways of solving. The plan is a random
// walk, which tends to contain detours, so a large gain can be demanded from each combination.
TEST_F(ShorteningTest, WanderingPlansGetShorter)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 4, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 18, 7);

    struct Case
    {
        Compressor::Encoding m_encoding;
        bool m_builtin;
    };
    const Case cases[] = {{Compressor::ENCODING_INVERSE, false},
                          {Compressor::ENCODING_DIFFERENTIAL, false},
                          {Compressor::ENCODING_DIRECT, false},
                          {Compressor::ENCODING_DIRECT, true},
                          {Compressor::ENCODING_HEURISTIC_DIFFERENTIAL, true}};
    for (const Case& c : cases)
    {
        for (const ShorteningCase& shortening : SHORTENINGS)
        {
            // Adds the variant, encoding and backend to failure messages inside this scope,
            // including those from helpers that know nothing of the loop.
            SCOPED_TRACE(std::string(shortening.m_name) + ", encoding " + std::to_string(c.m_encoding) +
                         (c.m_builtin ? ", builtin" : ""));
            Compressor compressor = make_Compressor(64, 3600, c.m_encoding);
            if (c.m_builtin)
            {
                // The backend is not a parameter of make_Compressor, so it has to be switched on
                // the finished object before the run.
                compressor.m_sat_Backend = Compressor::BACKEND_BUILTIN;
            }
            // The launch count keeps growing across the loop, so each combination is compared with
            // a count taken just before its own run.
            const int calls = count_SolverCalls();
            sMultirobotSolution result;
            ASSERT_EQ(run(compressor, shortening.m_shorten, initial, solution, graph, result), 0);
            EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
            // Integer division on a strict bound: for a plan of 18 steps the limit is 9, so at
            // most 8 steps may remain.
            EXPECT_LT(result.get_StepCount(), solution.get_StepCount() / 2);
            // The linked solver starts no program.
            EXPECT_EQ(count_SolverCalls() == calls, c.m_builtin);
            expect_NoWorkingFiles();
        }
    }
}

// A solver answer may be neither yes nor no. Such an answer must leave the window's steps usable,
// so the result has to stay a valid replacement whatever the number of indeterminate answers.
TEST_F(ShorteningTest, IndeterminateAnswersNeverCorruptThePlan)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 10, 3);

    for (int indeterminate : {1, 4, 1000})
    {
        for (const ShorteningCase& shortening : SHORTENINGS)
        {
            Compressor compressor = make_Compressor();
            // Set again for each run, so that one run does not start with what an earlier one left
            // over.
            set_IndeterminateAnswers(indeterminate);
            sMultirobotSolution result;
            ASSERT_EQ(run(compressor, shortening.m_shorten, initial, solution, graph, result), 0)
                << shortening.m_name << " " << indeterminate;
            EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph))
                << shortening.m_name << " " << indeterminate;
            if (indeterminate == 1000)
            {
                // With the largest setting no window may be replaced, so the length must match the
                // input. For 1 and 4 the length is left open, because later windows may still be
                // shortened.
                EXPECT_EQ(result.get_StepCount(), solution.get_StepCount()) << shortening.m_name;
            }
            expect_NoWorkingFiles();
        }
    }
}

// Robot 1 steps into the pocket 4 to let robot 2 pass on the path 0-1-2-3:
// no plan reaches the lower bound, so prime shortening must ask the solver
// about windows it cannot shorten. Once they are recorded, a second run on
// the same compressor asks nothing.
TEST_F(ShorteningTest, PrimeShorteningAsksAboutARecordedWindowOnlyOnce)
{
    sUndirectedGraph graph = sMake_Graph(5, {{0, 1}, {1, 2}, {2, 3}, {1, 4}});
    // Robot 1 starts at 0 and robot 2 at 2, and they finish at 3 and 0. They have to pass each
    // other, and in this plan robot 1 makes five moves, by way of vertex 4, to reach a vertex only
    // three edges away.
    sRobotArrangement initial = sMake_Arrangement(5, {0, 2});
    sMultirobotSolution wandering = sMake_Solution(
        {{0, 1, 0, 1}, {1, 1, 1, 4}, {2, 2, 2, 1}, {3, 2, 1, 0}, {4, 1, 4, 1}, {5, 1, 1, 2}, {6, 1, 2, 3}});

    sMultirobotSolution unshortenable;
    Compressor optimizer = make_Compressor();
    // Optimization repeats passes until one gains nothing, so its result is a plan that a further
    // prime pass should leave at the same length. The separate compressor keeps its recorded
    // attempts out of the one measured below.
    ASSERT_EQ(run(optimizer, &Compressor::primeOptimize_Solution, initial, wandering, graph, unshortenable),
              0);

    Compressor compressor = make_Compressor();
    sMultirobotSolution first, second;
    int calls_before = count_SolverCalls();
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution, initial, unshortenable, graph, first), 0);
    int calls_first = count_SolverCalls() - calls_before;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution, initial, unshortenable, graph, second), 0);
    // Subtracting the starting count and the first run's launches leaves those of the second run
    // alone. If the counts were 20 before, 25 after the first run and 25 after the second, this
    // gives 25 - 20 - 5 = 0.
    int calls_second = count_SolverCalls() - calls_before - calls_first;

    EXPECT_GT(calls_first, 0);
    // The attempts must be stored in the compressor itself, which is what lets the second call
    // skip the solver.
    EXPECT_FALSE(compressor.m_attempt_Database.empty());
    EXPECT_EQ(calls_second, 0);
    EXPECT_EQ(first.get_StepCount(), unshortenable.get_StepCount());
    EXPECT_EQ(second.get_StepCount(), unshortenable.get_StepCount());
    EXPECT_TRUE(sIs_Replacement(initial, wandering, second, graph));

    // A copy starts with an empty database and asks again.
    Compressor copy(compressor);
    sMultirobotSolution third;
    ASSERT_EQ(run(copy, &Compressor::primeShorten_Solution, initial, unshortenable, graph, third), 0)
        << m_output;
    // The second run added no launches, so the difference covers the third run alone. It has to
    // equal the first run's count, because the copy begins with nothing recorded and meets the
    // same windows.
    EXPECT_EQ(count_SolverCalls() - calls_before - calls_first, calls_first);
    expect_NoWorkingFiles();
}

// One start or finish line of a pass. For a start line m_finished is false and m_ratio keeps its
// initial 0.0, so the ratio has meaning only when m_finished is set.
struct PassLine
{
    int m_number;
    bool m_finished;
    double m_ratio;
};

// Collects the pass lines in printed order and skips other output. The prefix must match from the
// first character, so "shortening" does not pick up lines that begin with "Solution prime
// shortening".
std::vector<PassLine> parse_PassLines(const std::string& output, const std::string& pass_word)
{
    std::vector<PassLine> lines;
    std::string prefix = "Solution " + pass_word + " pass ";
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
        {
            continue;
        }
        PassLine pass_line = {0, false, 0.0};
        // The count of converted fields tells the two kinds of line apart. A finish line yields
        // number and ratio, so 2; a start line stops matching after the number, so 1.
        int read = sscanf(line.c_str() + prefix.size(), "%d finished with ratio %lf%%", &pass_line.m_number,
                          &pass_line.m_ratio);
        pass_line.m_finished = read == 2;
        lines.push_back(pass_line);
    }
    return lines;
}

// Passes run until one gains nothing; start and finish lines of a pass carry
// the same number, counting from 1 in every call.
TEST_F(ShorteningTest, OptimizationStopsWhenAPassGainsNothing)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 16, 5);

    for (const OptimizationCase& optimization : OPTIMIZATIONS)
    {
        Compressor compressor = make_Compressor();
        // The second call reuses the compressor, so pass numbers that carried over from the first
        // call would fail the checks below.
        for (int call = 0; call < 2; ++call)
        {
            std::string phase_before = current_PhaseName();
            sMultirobotSolution result;
            ASSERT_EQ(run(compressor, optimization.m_optimize, initial, solution, graph, result), 0);

            std::vector<PassLine> lines = parse_PassLines(m_output, optimization.m_pass_word);
            // One pass prints a start and a finish line, so two is the minimum. The even count
            // checked next is needed for the pairs: pass p has its start at index 2p and its
            // finish at 2p + 1.
            ASSERT_GE(lines.size(), 2u) << m_output;
            ASSERT_EQ(lines.size() % 2, 0u) << m_output;
            for (size_t pass = 0; pass < lines.size() / 2; ++pass)
            {
                EXPECT_EQ(lines[2 * pass].m_number, static_cast<int>(pass) + 1);
                EXPECT_FALSE(lines[2 * pass].m_finished);
                EXPECT_EQ(lines[2 * pass + 1].m_number, static_cast<int>(pass) + 1);
                EXPECT_TRUE(lines[2 * pass + 1].m_finished);
                // With 6 lines there are three passes, and pass index 2 is the last because 2 * 2
                // + 2 = 6. Only that one may end at 100%, as an earlier pass without gain would
                // have stopped the loop.
                bool last = 2 * pass + 2 == lines.size();
                if (last)
                {
                    EXPECT_DOUBLE_EQ(lines[2 * pass + 1].m_ratio, 100.0) << m_output;
                }
                else
                {
                    EXPECT_LT(lines[2 * pass + 1].m_ratio, 100.0) << m_output;
                }
            }
            // Position 0 means that the commencing line comes before any other output.
            EXPECT_EQ(m_output.find(std::string("Solution ") + optimization.m_optimization_word +
                                    " commenced ...\n"),
                      0u)
                << m_output;
            EXPECT_NE(m_output.find("Intermediate statistics:\n"), std::string::npos);
            char finished[128];
            // The closing ratio compares the final plan with the original input, not with the
            // previous pass: 4 steps left of 16 would print 25.00%. The factor 100.0 comes first,
            // so the division is done in double.
            snprintf(finished, sizeof(finished), "Solution %s finished with ratio %.2f%%\n",
                     optimization.m_optimization_word,
                     100.0 * result.get_StepCount() / solution.get_StepCount());
            EXPECT_NE(m_output.find(finished), std::string::npos) << m_output;
            EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
            EXPECT_EQ(current_PhaseName(), phase_before);
            expect_NoWorkingFiles();
        }
    }
}

// Robot 1 has to cross two edges in two steps, so nothing can be gained. Optimization then runs a
// single pass, seen as two pass lines, and the moves must come back in their order, to vertex 1
// and then to vertex 2.
TEST_F(ShorteningTest, OptimizationOfAnOptimalPlanKeepsTheInput)
{
    sUndirectedGraph graph = sGridGraph(3, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0});
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 2}});

    for (const OptimizationCase& optimization : OPTIMIZATIONS)
    {
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, optimization.m_optimize, initial, solution, graph, result), 0);

        EXPECT_EQ(parse_PassLines(m_output, optimization.m_pass_word).size(), 2u) << m_output;
        ASSERT_EQ(result.get_StepCount(), 2);
        EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_dest_vrtx_id, 1);
        EXPECT_EQ(result.m_Steps[1].m_Moves.front().m_dest_vrtx_id, 2);
        expect_NoWorkingFiles();
    }
}

// A total timeout of 0 does not prevent the first pass; it stops the loop from starting another.
// The pass must gain here, since a pass without gain would end the loop anyway and the timeout
// would not be tested.
TEST_F(ShorteningTest, TimeoutZeroEndsAfterTheFirstGainingPass)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 16, 5);

    for (const OptimizationCase& optimization : OPTIMIZATIONS)
    {
        Compressor compressor = make_Compressor(64, 0);
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, optimization.m_optimize, initial, solution, graph, result), 0);

        std::vector<PassLine> lines = parse_PassLines(m_output, optimization.m_pass_word);
        ASSERT_EQ(lines.size(), 2u) << m_output;
        EXPECT_LT(lines[1].m_ratio, 100.0);
        EXPECT_LT(result.get_StepCount(), solution.get_StepCount());
        EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
        expect_NoWorkingFiles();
    }
}

// The input plan is checked against the graph and the start arrangement before any search, so a
// bad plan costs no solver launch. The two plans break different rules: a move without an edge,
// and a move of a robot that does not exist.
TEST_F(ShorteningTest, UnexecutableInputIsRefusedBeforeAnySolverRun)
{
    sUndirectedGraph graph = sGridGraph(3, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0});
    sMultirobotSolution jump = sMake_Solution({{0, 1, 0, 2}});     // 0 and 2 are not adjacent
    sMultirobotSolution stranger = sMake_Solution({{0, 2, 1, 2}}); // there is no robot 2

    Compressor compressor = make_Compressor();
    // Preloaded into each result, so an error path that cleared the output would show up as a move
    // count of 0.
    sMultirobotSolution untouched = sMake_Solution({{0, 1, 0, 1}});
    for (const sMultirobotSolution* input : {&jump, &stranger})
    {
        for (const ShorteningCase& shortening : SHORTENINGS)
        {
            sMultirobotSolution result = untouched;
            // The inner parentheses are required, because a function call binds tighter than .*
            // does.
            EXPECT_EQ((compressor.*shortening.m_shorten)(initial, *input, graph, result, -1),
                      sCOMPRESSOR_VERIFICATION_ERROR);
            EXPECT_EQ(result.get_MoveCount(), 1);
        }
        for (const OptimizationCase& optimization : OPTIMIZATIONS)
        {
            sMultirobotSolution result = untouched;
            EXPECT_EQ((compressor.*optimization.m_optimize)(initial, *input, graph, result),
                      sCOMPRESSOR_VERIFICATION_ERROR);
            EXPECT_EQ(result.get_MoveCount(), 1);
        }
    }
    EXPECT_EQ(count_SolverCalls(), 0);
}

// The plan has steps to search, so each procedure tries to start the unreachable solver. The open
// error must come back through the optimization loop as well, and the phase must be restored on
// this early exit too.
TEST_F(ShorteningTest, SolverFailureEndsWithItsCodeAndLeavesThePhase)
{
    UndoneStep plan;
    Compressor compressor = make_UnreachableCompressor();
    std::string phase_before = current_PhaseName();

    for (const ShorteningCase& shortening : SHORTENINGS)
    {
        // The result starts as the three-step input, so the step count checked below shows that a
        // failed call left no shortened or emptied plan behind.
        sMultirobotSolution result = plan.m_solution;
        EXPECT_EQ(
            run(compressor, shortening.m_shorten, plan.m_initial, plan.m_solution, plan.m_graph, result),
            sCOMPRESSOR_OPEN_ERROR);
        EXPECT_EQ(result.get_StepCount(), 3);
        EXPECT_EQ(current_PhaseName(), phase_before);
    }
    for (const OptimizationCase& optimization : OPTIMIZATIONS)
    {
        sMultirobotSolution result = plan.m_solution;
        EXPECT_EQ(
            run(compressor, optimization.m_optimize, plan.m_initial, plan.m_solution, plan.m_graph, result),
            sCOMPRESSOR_OPEN_ERROR);
        EXPECT_EQ(result.get_StepCount(), 3);
        EXPECT_EQ(current_PhaseName(), phase_before);
    }
}

} // namespace
} // namespace sMovra
