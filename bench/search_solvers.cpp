// The search solvers on seeded grid instances, reported as states expanded per
// second. HCA* traces every expansion on standard output; here that output
// goes to /dev/null, inside the timed region, as it would to a file.
//
// Run: build/bench/bench_search_solvers

#include "foundation/output_redirect.h"
#include "multirobot/grid_instance_generator.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_whcastar.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{

using namespace sMovra;

// Fixed, so that equal arguments give the same instance in each run and figures from different
// runs or solvers can be compared.
const sUInt_64 SEED = 7;

sMultirobotInstance sGenerate(sInt_32 side, double blocked_share, sInt_32 robot_count)
{
    sGridInstance grid;
    if (sGenerate_GridInstance(side, side, blocked_share, robot_count, SEED, grid) != 0)
    {
        // A non-zero result from the generator is a failure; the caller then gets a default-built
        // instance.
        return sMultirobotInstance();
    }
    return grid.m_instance;
}

// Times solve_Instance only; making and setting up a fresh solver for every
// run (the distance matrix among it) is left out.
template <typename Solver, typename... Parameters>
void sRun_Solver(benchmark::State& state, const sMultirobotInstance& instance, Parameters... parameters)
{
    // Declared outside the loop and held until the function returns, so one redirect covers all
    // iterations.
    sStdoutRedirect quiet;
    double expansions = 0.0;
    double solved = 0.0;
    double steps = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        // A new solver per iteration keeps one solve from starting on the state of the one before,
        // and lets m_expansion_Count be added up below as this iteration's own share.
        std::unique_ptr<Solver> solver(new Solver);
        // The parameters are passed on as lvalues and not moved, because the same pack is used
        // again in the next iteration.
        solver->setup_Solver(parameters...);
        solver->setup_Instance(instance);
        sMultirobotSolution solution;
        state.ResumeTiming();

        bool found = solver->solve_Instance(solution);
        // Keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(found);
        expansions += static_cast<double>(solver->m_expansion_Count);
        // Adds 1 or 0, so the averaged counter below is the share of iterations that found a plan:
        // 3 of 4 shows as 0.75.
        solved += found ? 1.0 : 0.0;
        steps += solution.get_StepCount();
    }
    // kIsRate divides the total by the measured time, while kAvgIterations divides it by the
    // number of iterations: 10 iterations of 500 expansions each add up to 5000 and show 500 in
    // "states".
    state.counters["states/s"] = benchmark::Counter(expansions, benchmark::Counter::kIsRate);
    state.counters["states"] = benchmark::Counter(expansions, benchmark::Counter::kAvgIterations);
    state.counters["solved"] = benchmark::Counter(solved, benchmark::Counter::kAvgIterations);
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}

sInt_32 sArgument(const benchmark::State& state, int index)
{
    return static_cast<sInt_32>(state.range(index));
}

void BM_Astar_Distance_4x4(benchmark::State& state)
{
    // The solvers are handed this object's address, so it has to live until sRun_Solver returns.
    sAstarHeuristic_Distance distance;
    sRun_Solver<sMultirobotSolver_Astar>(state, sGenerate(4, 0.0, sArgument(state, 0)), &distance);
}
// Runs with 4, 5 and 6 robots on the 16 cells of the open grid.
BENCHMARK(BM_Astar_Distance_4x4)->DenseRange(4, 6)->Unit(benchmark::kMillisecond);

void BM_HCAstar_Distance_32x32(benchmark::State& state)
{
    sAstarHeuristic_Distance distance;
    sRun_Solver<sMultirobotSolver_HCAstar>(state, sGenerate(32, 0.1, sArgument(state, 0)), &distance);
}
BENCHMARK(BM_HCAstar_Distance_32x32)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_WHCAstar_Distance_32x32(benchmark::State& state)
{
    sAstarHeuristic_Distance distance;
    // Argument 0 is the window and argument 1 the robot count, unlike the other benchmarks here,
    // where argument 0 is the robot count. The order must match ArgNames and ArgsProduct below.
    sRun_Solver<sMultirobotSolver_WHCAstar>(state, sGenerate(32, 0.1, sArgument(state, 1)), &distance,
                                            sArgument(state, 0), 200);
}
// The product of both lists gives 2 x 3 = 6 runs.
BENCHMARK(BM_WHCAstar_Distance_32x32)
    ->ArgNames({"window", "robots"})
    ->ArgsProduct({{8, 16}, {25, 50, 100}})
    ->Unit(benchmark::kMillisecond);

void BM_ID_3x3(benchmark::State& state)
{
    sRun_Solver<sMultirobotSolver_ID>(state, sGenerate(3, 0.0, sArgument(state, 0)), -1);
}
BENCHMARK(BM_ID_3x3)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_IDAstar_Distance_4x4(benchmark::State& state)
{
    sAstarHeuristic_Distance distance;
    sRun_Solver<sMultirobotSolver_IDAstar>(state, sGenerate(4, 0.0, sArgument(state, 0)), -1, &distance);
}
BENCHMARK(BM_IDAstar_Distance_4x4)->DenseRange(6, 7)->Unit(benchmark::kMillisecond);

} // namespace
