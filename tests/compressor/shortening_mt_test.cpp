#include "compressor/processing_argument.h"
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "graph/grid_graph.h"
#include "support/detour_plans.h"
#include "support/multirobot_fixtures.h"
#include "support/shortening_workspace.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
typedef sShorteningWorkspace::Procedure Procedure;

struct ProcedureCase
{
    const char* m_name;
    Procedure m_procedure;
    // Whether every solver call runs on a worker (deflation compresses on
    // the calling thread).
    bool m_only_workers;
};

const ProcedureCase PROCEDURES[] = {
    {"shorten_Solution_mt", &Compressor::shorten_Solution_mt, true},
    {"primeShorten_Solution_mt2", &Compressor::primeShorten_Solution_mt2, true},
    {"primeShorten_Solution_mt", &Compressor::primeShorten_Solution_mt, true},
    {"optimize_Solution_mt", &Compressor::optimize_Solution_mt, true},
    {"primeOptimize_Solution_mt", &Compressor::primeOptimize_Solution_mt, true},
    {"deflate_Solution_mt", &Compressor::deflate_Solution_mt, false}};

std::string current_PhaseName()
{
    return s_GlobalPhaseStatistics.get_CurrentPhase()->m_name;
}

int count_Occurrences(const std::string& text, const std::string& word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    {
        ++count;
    }
    return count;
}

// The rest of every line of the text that starts with the prefix.
std::vector<std::string> lines_After(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> rests;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            rests.push_back(line.substr(prefix.size()));
        }
    }
    return rests;
}

// Robot 1 visits the vertices in turn, one a step.
sMultirobotSolution walk_Route(const std::vector<sInt_32>& route)
{
    sMultirobotSolution solution;
    for (size_t step = 0; step + 1 < route.size(); ++step)
    {
        solution.add_Move(static_cast<sInt_32>(step),
                          sMultirobotSolution::Move(1, route[step], route[step + 1]));
    }
    return solution;
}

// A wandering plan of three robots on a 3x3 grid, one move a step.
struct Wandering
{
    Wandering(int step_count, unsigned seed)
        : m_graph(sGridGraph(3, 3).get_Graph()), m_initial(sMake_Arrangement(9, {0, 4, 8})),
          m_solution(sMake_RandomWalk(m_graph, m_initial, step_count, seed))
    {
    }
    sUndirectedGraph m_graph;
    sRobotArrangement m_initial;
    sMultirobotSolution m_solution;
};

class ShorteningMtTest : public sShorteningWorkspace
{
protected:
    Compressor make_Compressor(sInt_32 makespan_limit, sInt_32 thread_count)
    {
        return Compressor(make_LoggingSolver(), -1, 3600, makespan_limit, thread_count,
                          Compressor::ENCODING_INVERSE);
    }

    // The thread numbers in the names of the CNF files the solver was given;
    // -1 for a file of the calling thread.
    std::vector<int> logged_ThreadNumbers() const
    {
        std::ifstream log(calc_Path("solver.log"));
        std::vector<int> numbers;
        std::string line;
        while (std::getline(log, line))
        {
            // "... compress/makespan_compression_input.inv_<layers>-<pid>[#<thread>].cnf ..."
            size_t name = line.find("makespan_compression_input.inv_");
            size_t suffix = line.find(".cnf", name);
            EXPECT_TRUE(name != std::string::npos && suffix != std::string::npos) << line;
            size_t mark = line.find('#', name);
            numbers.push_back(mark < suffix ? std::stoi(line.substr(mark + 1, suffix - mark - 1)) : -1);
        }
        return numbers;
    }
};

TEST(EvenPartitionTest, SegmentsCoverTheStepsWithinTheThreadCount)
{
    struct Case
    {
        sInt_32 m_steps, m_threads, m_limit;
        sSegments_vector m_segments;
    } cases[] = {
        {10, 2, 3, {{0, 5}, {5, 10}}},
        {10, 4, 2, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
        // The steps run out before the last worker: it gets an empty segment.
        {10, 4, 3, {{0, 4}, {4, 8}, {8, 10}, {10, 10}}},
        // More threads than steps per limit: only as many workers as needed.
        {10, 8, 3, {{0, 4}, {4, 8}, {8, 10}, {10, 10}}},
        {9, 8, 3, {{0, 4}, {4, 8}, {8, 9}}},
        // Fewer steps than the limit: one worker takes them all.
        {2, 4, 3, {{0, 2}}},
        {1, 1, 1, {{0, 1}}},
        {7, 1, 2, {{0, 7}}},
        {0, 4, 3, {}},
    };
    for (const Case& test_case : cases)
    {
        EXPECT_EQ(sCalc_EvenPartition(test_case.m_steps, test_case.m_threads, test_case.m_limit),
                  test_case.m_segments)
            << test_case.m_steps << " steps, " << test_case.m_threads << " threads, limit "
            << test_case.m_limit;
    }
}

TEST(StretchPartitionTest, OnlyRunsThatStayNearTheirStartAreStretches)
{
    // One robot on the path 0-1-...-7: it walks 0->4 straight, then paces
    // 4-5-4-5-4-5, then walks on to 7.
    sUndirectedGraph graph = sGridGraph(8, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(8, {0});
    std::vector<sInt_32> route = {0, 1, 2, 3, 4, 5, 4, 5, 4, 5, 6, 7};
    sMultirobotSolution solution = walk_Route(route);
    Compressor::Arrangements_vector unfolded;
    Compressor::unfold_Solution(initial, solution, unfolded);
    Compressor::Distances_vector distances;
    graph.calc_AllPairsShortestPaths(distances);

    // From position 4 the robot gets 2 away only at position 10: [4, 10]
    // lasts 6 steps. The straight walks are tight for limit 2.
    EXPECT_EQ(sCalc_StretchPartition(unfolded, distances, 2), (sSegments_vector{{4, 10}}));
    // With limit 6 the robot first gets 6 away from vertex 0 at position 10.
    EXPECT_EQ(sCalc_StretchPartition(unfolded, distances, 6), (sSegments_vector{{0, 10}}));

    Compressor::Arrangements_vector straight(unfolded.begin(), unfolded.begin() + 5);
    EXPECT_TRUE(sCalc_StretchPartition(straight, distances, 2).empty());
    EXPECT_TRUE(sCalc_StretchPartition(Compressor::Arrangements_vector(1, initial), distances, 1).empty());
}

TEST_F(ShorteningMtTest, BadThreadCountOrLimitIsRefusedBeforeAnyThread)
{
    Wandering plan(6, 7);
    std::string phase_before = current_PhaseName();
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        for (sInt_32 threads_limit : {0, 1})
        {
            Compressor compressor = make_Compressor(threads_limit == 0 ? 3 : 0, threads_limit == 0 ? 0 : 2);
            sMultirobotSolution result = plan.m_solution;
            EXPECT_EQ(
                run(compressor, procedure.m_procedure, plan.m_initial, plan.m_solution, plan.m_graph, result),
                sCOMPRESSOR_CONFIGURATION_ERROR)
                << procedure.m_name;
            EXPECT_EQ(m_output, "") << procedure.m_name;
            EXPECT_EQ(result.get_MoveCount(), plan.m_solution.get_MoveCount()) << procedure.m_name;
            EXPECT_EQ(current_PhaseName(), phase_before) << procedure.m_name;
        }
    }
    EXPECT_EQ(count_SolverCalls(), 0);
}

TEST_F(ShorteningMtTest, InputWithoutStepsStartsNoWorker)
{
    Wandering plan(0, 1);
    std::string phase_before = current_PhaseName();
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        Compressor compressor = make_Compressor(3, 4);
        sMultirobotSolution result = sMake_Solution({{0, 1, 0, 1}});
        ASSERT_EQ(run(compressor, procedure.m_procedure, plan.m_initial, sMultirobotSolution(), plan.m_graph,
                      result),
                  0)
            << procedure.m_name;
        EXPECT_EQ(result.get_StepCount(), 0) << procedure.m_name;
        EXPECT_EQ(m_output.find("Thread"), std::string::npos) << procedure.m_name << "\n" << m_output;
        EXPECT_NE(m_output.find("finished"), std::string::npos) << procedure.m_name;
        EXPECT_EQ(current_PhaseName(), phase_before) << procedure.m_name;
    }
    EXPECT_EQ(count_SolverCalls(), 0);
    expect_NoWorkingFiles();
}

// Every procedure hands out a shorter replacement; the workers' solver runs
// carry their own thread numbers and leave nothing behind.
TEST_F(ShorteningMtTest, WanderingPlanGetsShorterOnWorkers)
{
    Wandering plan(18, 5);
    std::string phase_before = current_PhaseName();
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        Compressor compressor = make_Compressor(2, 3);
        std::remove((calc_Path("solver.log")).c_str());
        sMultirobotSolution result;
        ASSERT_EQ(
            run(compressor, procedure.m_procedure, plan.m_initial, plan.m_solution, plan.m_graph, result), 0)
            << procedure.m_name << "\n"
            << m_output;

        EXPECT_TRUE(sIs_Replacement(plan.m_initial, plan.m_solution, result, plan.m_graph))
            << procedure.m_name;
        EXPECT_LT(result.get_StepCount(), plan.m_solution.get_StepCount()) << procedure.m_name;
        EXPECT_EQ(current_PhaseName(), phase_before) << procedure.m_name;
        expect_NoWorkingFiles();

        std::set<int> workers;
        for (int number : logged_ThreadNumbers())
        {
            if (procedure.m_only_workers)
            {
                EXPECT_GE(number, 0) << procedure.m_name;
            }
            EXPECT_LT(number, 3) << procedure.m_name;
            if (number >= 0)
            {
                workers.insert(number);
            }
        }
        EXPECT_GE(workers.size(), 2u) << procedure.m_name << ": the work went to one worker only";
    }
}

TEST_F(ShorteningMtTest, EvenPartitionStartsOneWorkerPerSegment)
{
    Wandering plan(10, 3);
    Compressor compressor = make_Compressor(2, 4);
    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution_mt2, plan.m_initial, plan.m_solution,
                  plan.m_graph, result),
              0)
        << m_output;

    // The segments of 10 steps for 4 threads and limit 2 start at 0, 3, 6, 9.
    std::vector<int> placements;
    for (const std::string& rest : lines_After(m_output, "Placement: "))
    {
        placements.push_back(std::stoi(rest));
    }
    EXPECT_EQ(placements, (std::vector<int>{0, 3, 6, 9}));
    for (int thread = 0; thread < 4; ++thread)
    {
        EXPECT_EQ(count_Occurrences(m_output, "Thread " + std::to_string(thread) + " started ...\n"), 1)
            << thread;
        EXPECT_EQ(count_Occurrences(m_output, "Thread " + std::to_string(thread) + " finished with ratio "),
                  1)
            << thread;
    }
    // One potential line per window of the limit's length: t = 0 ... 8.
    EXPECT_EQ(count_Occurrences(m_output, ": step potential: 2,"), 9);
    EXPECT_NE(m_output.find("0: step potential: 2,"), std::string::npos);
    EXPECT_NE(m_output.find("Solution prime shortening(mt) finished\n"), std::string::npos);
    EXPECT_TRUE(sIs_Replacement(plan.m_initial, plan.m_solution, result, plan.m_graph));
    expect_NoWorkingFiles();
}

// With one thread every stretch has the pool to itself: each worker is
// joined before the next one starts, and all run as thread 0.
TEST_F(ShorteningMtTest, OneThreadTakesStretchesOneAtATime)
{
    // One robot on the path 0-1-...-7 paces 0-1 twice, walks on to 4 and
    // paces 4-5 twice: for limit 2 the stretches are [0, 6] and [8, 12].
    sUndirectedGraph graph = sGridGraph(8, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(8, {0});
    std::vector<sInt_32> route = {0, 1, 0, 1, 0, 1, 2, 3, 4, 5, 4, 5, 4};
    sMultirobotSolution solution = walk_Route(route);
    Compressor compressor = make_Compressor(2, 1);

    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution_mt, initial, solution, graph, result), 0)
        << m_output;

    std::string order;
    for (const std::string& rest : lines_After(m_output, "Thread "))
    {
        std::istringstream words(rest);
        int thread;
        std::string event;
        words >> thread >> event;
        EXPECT_EQ(thread, 0) << rest;
        if (event == "started" || event == "finished")
        {
            order += event[0];
        }
    }
    EXPECT_EQ(order, "sfsf") << m_output;
    EXPECT_EQ(result.get_StepCount(), 4);
    for (int number : logged_ThreadNumbers())
    {
        EXPECT_EQ(number, 0);
    }
    EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
    expect_NoWorkingFiles();
}

TEST_F(ShorteningMtTest, TightSolutionStartsNoStretchWorker)
{
    // A straight walk: every window of the limit's length is as long as
    // its lower bound.
    sUndirectedGraph graph = sGridGraph(6, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(6, {0});
    sMultirobotSolution solution = walk_Route({0, 1, 2, 3, 4});
    Compressor compressor = make_Compressor(2, 2);

    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution_mt, initial, solution, graph, result), 0)
        << m_output;
    EXPECT_EQ(m_output.find("Thread"), std::string::npos) << m_output;
    EXPECT_EQ(count_SolverCalls(), 0);
    EXPECT_EQ(result.get_StepCount(), 4);
    EXPECT_EQ(result.get_MoveCount(), 4);
    EXPECT_TRUE(sIs_Replacement(initial, solution, result, graph));
}

// The prime workers look up and fill one attempt database: a second pass
// over the same plan skips the windows that cannot be shortened.
TEST_F(ShorteningMtTest, PrimeWorkersShareTheAttemptDatabase)
{
    // The corridor 0-1-2-3-4 with the pockets 5 at 1 and 6 at 3. Robot 1
    // walks from 0 to 4; robots 2 and 3 step into their pockets to let it
    // pass and come back. A robot may not enter a vertex that another leaves
    // in the same step, so no window with a robot stepping aside gets shorter.
    sUndirectedGraph graph = sMake_Graph(7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 5}, {3, 6}});
    sRobotArrangement initial = sMake_Arrangement(7, {0, 1, 3});
    sMultirobotSolution solution = sMake_Solution({{0, 2, 1, 5},
                                                   {1, 1, 0, 1},
                                                   {2, 1, 1, 2},
                                                   {3, 2, 5, 1},
                                                   {4, 3, 3, 6},
                                                   {5, 1, 2, 3},
                                                   {6, 1, 3, 4},
                                                   {7, 3, 6, 3}});
    Compressor compressor = make_Compressor(4, 2);

    sMultirobotSolution first;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution_mt2, initial, solution, graph, first), 0)
        << m_output;
    int first_calls = count_SolverCalls();
    ASSERT_FALSE(compressor.m_attempt_Database.empty());
    std::set<int> workers;
    for (int number : logged_ThreadNumbers())
    {
        workers.insert(number);
    }
    EXPECT_EQ(workers, (std::set<int>{0, 1}));

    sMultirobotSolution second;
    ASSERT_EQ(run(compressor, &Compressor::primeShorten_Solution_mt2, initial, solution, graph, second), 0)
        << m_output;
    EXPECT_LT(count_SolverCalls() - first_calls, first_calls);
    EXPECT_EQ(second.get_StepCount(), first.get_StepCount());
    EXPECT_TRUE(sIs_Replacement(initial, solution, second, graph));
    expect_NoWorkingFiles();
}

// A worker whose solver runs fail hands its status up after every worker
// has been joined; the output stays as it was.
TEST_F(ShorteningMtTest, WorkerFailureIsPassedUpAndLeavesTheOutput)
{
    Wandering plan(12, 9);
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        Compressor compressor(calc_Path("no_such_solver"), -1, 3600, 3, 3, Compressor::ENCODING_INVERSE);
        sMultirobotSolution result = sMake_Solution({{0, 1, 0, 1}});
        EXPECT_EQ(
            run(compressor, procedure.m_procedure, plan.m_initial, plan.m_solution, plan.m_graph, result),
            sCOMPRESSOR_OPEN_ERROR)
            << procedure.m_name;
        EXPECT_EQ(result.get_MoveCount(), 1) << procedure.m_name;
    }
}

TEST_F(ShorteningMtTest, NonExecutableInputIsRefused)
{
    Wandering plan(4, 2);
    sMultirobotSolution broken = sMake_Solution({{0, 1, 0, 2}}); // 0 and 2 are no neighbours
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        Compressor compressor = make_Compressor(3, 2);
        sMultirobotSolution result;
        EXPECT_EQ(run(compressor, procedure.m_procedure, plan.m_initial, broken, plan.m_graph, result),
                  sCOMPRESSOR_VERIFICATION_ERROR)
            << procedure.m_name;
        EXPECT_EQ(m_output.find("Thread"), std::string::npos) << procedure.m_name;
    }
    EXPECT_EQ(count_SolverCalls(), 0);
}

} // namespace
} // namespace sMovra
