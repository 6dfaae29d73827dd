// Optimises (plain and prime) and deflates a WHCA* solution of a 16x16 grid
// with 10% blocked cells and 20 robots, with the real minisat. Reports the
// makespans, the lower bound, the solver calls by answer, and the wall time
// split into the solver's time (CPU of the finished child processes) and the
// toolkit's own CPU time.

#include "foundation/output_redirect.h"
#include "bench/bench_workspace.h"
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "multirobot/grid_instance_generator.h"
#include "search/astar_heuristic.h"
#include "search/solver_whcastar.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
// The three measured procedures share this signature, which lets run_Procedure take any of them as
// an argument. The last parameter receives the resulting solution.
typedef sInt_32 (Compressor::*Procedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                         const sUndirectedGraph&, sMultirobotSolution&);

const sUInt_64 INSTANCE_SEED = 1;

struct Problem
{
    sMultirobotInstance m_instance;
    sMultirobotSolution m_solution;
    sInt_32 m_lower_bound = 0;
};

// The instance and its WHCA* solution are built once, on the first call, and then shared by all
// the benchmarks, so every procedure starts from the same input. A failure aborts the program, as
// there would be nothing to measure.
const Problem& get_Problem()
{
    static Problem problem = []
    {
        Problem built;
        sGridInstance grid;
        if (sGenerate_GridInstance(16, 16, 0.1, 20, INSTANCE_SEED, grid) != 0)
        {
            fprintf(stderr, "the grid instance cannot be generated\n");
            std::abort();
        }
        built.m_instance = grid.m_instance;

        // The solver is given the heuristic's address, so the heuristic is declared first and
        // destroyed last.
        sAstarHeuristic_Distance heuristic;
        sMultirobotSolver_WHCAstar solver;
        solver.setup_Solver(&heuristic, 16, 1000);
        solver.setup_Instance(built.m_instance);
        if (!solver.solve_Instance(built.m_solution))
        {
            fprintf(stderr, "WHCA* found no solution\n");
            std::abort();
        }
        Compressor::Distances_vector distances;
        built.m_instance.m_environment.calc_AllPairsShortestPaths(distances);
        // Depends on the two arrangements and the distances alone, not on the WHCA* solution, so
        // it is the same reference for every procedure.
        built.m_lower_bound = Compressor::calc_MakespanLowerBound(
            built.m_instance.m_initial_arrangement, built.m_instance.m_goal_arrangement, distances);
        return built;
    }();
    return problem;
}

// User plus system time of this process or of its children, depending on who. Whole seconds and
// microseconds are summed apart: 1 s 700000 us of user time and 600000 us of system time give 1 +
// 1300000 / 1e6 = 2.3. Children count only once they have ended and been waited for.
double get_CPUSeconds(int who)
{
    rusage usage;
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Measures one procedure under the limits and the encoding in the benchmark's arguments. The
// problem is fetched before the loop, which keeps its construction out of the timings. The
// workspace is static, so the first call changes the current directory for the rest of the
// process.
void run_Procedure(benchmark::State& state, Procedure procedure)
{
    const Problem& problem = get_Problem();
    static sBenchWorkspace workspace;
    const sMultirobotInstance& instance = problem.m_instance;

    for (auto _ : state)
    {
        // 3600 is the total timeout and 1 the thread count; the other values come from the
        // arguments, in the order that configure names them.
        Compressor compressor("/usr/bin/minisat", static_cast<sInt_32>(state.range(0)), 3600,
                              static_cast<sInt_32>(state.range(1)), 1,
                              static_cast<Compressor::Encoding>(state.range(2)));
        sMultirobotSolution result;
        // The call statistics and the CPU times accumulate over the whole process, earlier
        // benchmarks included, so only differences between two readings belong to this run.
        const sSATCallTotals before = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
        double self_before = get_CPUSeconds(RUSAGE_SELF), children_before = get_CPUSeconds(RUSAGE_CHILDREN);
        double wall_before = sGet_WC_Seconds();

        // The procedures print every pass; keep only the benchmark's table.
        sInt_32 status;
        {
            // The inner block limits the redirect to the call itself; status is declared outside
            // it so that it can be checked afterwards.
            sStdoutRedirect quiet;
            status = (compressor.*procedure)(instance.m_initial_arrangement, problem.m_solution,
                                             instance.m_environment, result);
        }
        if (status != 0)
        {
            state.SkipWithError("the procedure failed");
            return;
        }

        double wall = sGet_WC_Seconds() - wall_before;
        // The solver runs as a child process, so its CPU time is absent from the RUSAGE_SELF
        // figure and the two do not overlap. Time spent waiting shows up in the wall time only.
        double solver = get_CPUSeconds(RUSAGE_CHILDREN) - children_before;
        double toolkit = get_CPUSeconds(RUSAGE_SELF) - self_before;
        const sSATCallTotals after = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);

        // Each iteration overwrites the counters; with the single iteration set in configure they
        // describe that one run.
        state.counters["input_makespan"] = problem.m_solution.get_StepCount();
        state.counters["output_makespan"] = result.get_StepCount();
        state.counters["lower_bound"] = problem.m_lower_bound;
        state.counters["sat_calls"] = static_cast<double>(after.m_total - before.m_total);
        state.counters["sat"] = static_cast<double>(after.m_satisfiable - before.m_satisfiable);
        state.counters["unsat"] = static_cast<double>(after.m_unsatisfiable - before.m_unsatisfiable);
        state.counters["indet"] = static_cast<double>(after.m_indeterminate - before.m_indeterminate);
        state.counters["wall_s"] = wall;
        state.counters["solver_cpu_s"] = solver;
        state.counters["toolkit_cpu_s"] = toolkit;
    }
}

// A registered benchmark function takes only the state, so each of these three wrappers supplies
// its own procedure.
void BM_OptimizeSolution(benchmark::State& state)
{
    run_Procedure(state, &Compressor::optimize_Solution);
}

void BM_PrimeOptimizeSolution(benchmark::State& state)
{
    run_Procedure(state, &Compressor::primeOptimize_Solution);
}

void BM_DeflateSolution(benchmark::State& state)
{
    run_Procedure(state, &Compressor::deflate_Solution);
}

// Arguments: CPU limit per solver run (seconds), makespan limit, encoding.
// Long windows near their optimum make hard unsatisfiable formulas; a run
// that hits the CPU limit answers "INDET" and its window keeps its steps.
void configure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"cpu_limit", "makespan_limit", "encoding"});
    // The encoding travels as an integer argument and is cast back to the enum in run_Procedure.
    benchmark->Args({10, 32, Compressor::ENCODING_INVERSE});
    benchmark->Args({10, 32, Compressor::ENCODING_HEURISTIC_DIFFERENTIAL});
    // Real time is reported because the solver's work in child processes would not appear in the
    // benchmark's own CPU time.
    benchmark->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_OptimizeSolution)->Apply(configure);
BENCHMARK(BM_PrimeOptimizeSolution)->Apply(configure);
BENCHMARK(BM_DeflateSolution)->Apply(configure);

} // namespace
} // namespace sMovra
