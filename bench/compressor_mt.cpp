// Multithreaded optimisation with 1, 2, 4 and 8 worker threads, real minisat:
// a 32x32 grid with 10% of its cells blocked and 50 robots that wander for
// 24 steps, several of them in every step (fixed seeds). Reports the
// makespans before and after, the moves left, the solver runs and the
// speed-up over the single thread. The makespan limit, the CPU limit per
// solver run and the time budget keep the whole program to a few minutes.
//
//     build/bench/bench_compressor_mt

#include "foundation/output_redirect.h"
#include "bench/bench_workspace.h"
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "multirobot/grid_instance_generator.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

const char* const SAT_SOLVER = "/usr/bin/minisat";
const sUInt_64 INSTANCE_SEED = 20261221;
const unsigned WALK_SEED = 5;
const int STEP_COUNT = 24;
const sInt_32 MAKESPAN_LIMIT = 3;
const sInt_32 SAT_CPU_LIMIT = 10;
const sInt_32 TOTAL_TIMEOUT = 120;

struct Problem
{
    sGridInstance m_grid;
    sMultirobotSolution m_solution;
};

// Every step, each robot moves with chance 1/4 to a neighbour that is vacant
// when the step begins and that no other robot takes in the same step.
sMultirobotSolution make_Wandering(const sUndirectedGraph& graph,
                                   const sRobotArrangement& initial_arrangement)
{
    std::mt19937 random(WALK_SEED);
    sRobotArrangement arrangement = initial_arrangement;
    sMultirobotSolution solution;

    for (int step = 0; step < STEP_COUNT; ++step)
    {
        std::vector<bool> taken(graph.get_VertexCount(), false);
        std::vector<sMultirobotSolution::Move> moves;
        for (sInt_32 robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
        {
            if (random() % 4 != 0)
            {
                continue;
            }
            sInt_32 source = arrangement.get_RobotLocation(robot);
            const sVertex* vertex = graph.get_Vertex(source);
            sInt_32 destination =
                vertex->calc_NeighborID(static_cast<sInt_32>(random() % vertex->calc_NeighborCount()));
            if (arrangement.get_VertexOccupancy(destination) == sRobotArrangement::VACANT_VERTEX &&
                !taken[destination])
            {
                taken[destination] = true;
                moves.push_back(sMultirobotSolution::Move(robot, source, destination));
            }
        }
        for (const sMultirobotSolution::Move& move : moves)
        {
            solution.add_Move(step, move);
            arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
        }
    }
    solution.remove_EmptySteps();
    return solution;
}

const Problem& get_Problem()
{
    static Problem problem = []
    {
        Problem built;
        if (sGenerate_GridInstance(32, 32, 0.1, 50, INSTANCE_SEED, built.m_grid) != 0)
        {
            std::abort();
        }
        built.m_solution = make_Wandering(built.m_grid.m_instance.m_environment,
                                          built.m_grid.m_instance.m_initial_arrangement);
        return built;
    }();
    return problem;
}

// Solver runs counted in a phase and all the phases below it.
sInt_64 count_SATCalls(const sPhaseStatistics::Phase& phase)
{
    sInt_64 calls = phase.m_total_SAT_Calls;
    for (const auto& sub_phase : phase.m_sub_Phases)
    {
        calls += count_SATCalls(*sub_phase.second);
    }
    return calls;
}

double g_single_thread_seconds = 0.0;

void BM_OptimizeSolutionMt(benchmark::State& state)
{
    static sBenchWorkspace workspace;
    const Problem& problem = get_Problem();
    const sMultirobotInstance& instance = problem.m_grid.m_instance;
    sInt_32 thread_count = static_cast<sInt_32>(state.range(0));

    sMultirobotSolution optimized;
    double seconds = 0.0;
    sInt_64 sat_calls = 0;
    for (auto _ : state)
    {
        Compressor compressor(SAT_SOLVER, SAT_CPU_LIMIT, TOTAL_TIMEOUT, MAKESPAN_LIMIT, thread_count,
                              Compressor::ENCODING_INVERSE);
        optimized = sMultirobotSolution();
        sStdoutRedirect quiet;
        sat_calls = -count_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
        auto start = std::chrono::steady_clock::now();
        sInt_32 result = compressor.optimize_Solution_mt(instance.m_initial_arrangement, problem.m_solution,
                                                         instance.m_environment, optimized);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 0)
        {
            state.SkipWithError(("optimize_Solution_mt returned " + std::to_string(result)).c_str());
            return;
        }
        sat_calls += count_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
    }
    if (thread_count == 1)
    {
        g_single_thread_seconds = seconds;
    }
    state.counters["makespan_in"] = problem.m_solution.get_StepCount();
    state.counters["makespan_out"] = optimized.get_StepCount();
    state.counters["moves_out"] = optimized.get_MoveCount();
    state.counters["sat_calls"] = static_cast<double>(sat_calls);
    if (g_single_thread_seconds > 0.0)
    {
        state.counters["speedup"] = g_single_thread_seconds / seconds;
    }
}

BENCHMARK(BM_OptimizeSolutionMt)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace sMovra
