// Proven sums of costs on one instance, in a process of its own so that the
// peak memory is this instance's: the makespan-optimal search with the
// linked solver, then the least sum of costs among plans of that makespan
// (makespan-then-soc) and over every makespan (soc), each from the
// makespan-optimal plan, as mrp runs them. Prints one Markdown table row:
//
//   | instance | makespan LB | makespan | its plan's SoC | SoC LB | makespan-then-soc: SoC, proven, s |
//   soc: SoC, makespan, proven, s | peak MB |
//
// where each objective's seconds include the makespan search's (and soc's
// include its own makespan-then-soc stage), as a run of mrp takes them. Every plan is checked move by move and for moves into
// vertices vacant at the start of their step; a faulty plan ends the run
// with exit code 1. Each objective stops SECONDS (default 120) after the
// makespan search began, as mrp's -t does, with its best plan, unproven. scripts/bench-soc.sh runs the table.
//
// Run: build/release/bench/bench_sum_of_costs MAP AGENTS [SECONDS [SCENARIO]]
// (the first AGENTS of <map>-random-SCENARIO.scen, default 1, of $MOVRA_BENCHMARK_DIR, else
// ../shared/benchmarks/movingai beside the sources; MAP "main-job" is the
// README's main job's instance).
//
// A plain program: its own main keeps Google Benchmark's out.

#include "bench/benchmark_instance.h"
#include "bench/peak_memory.h"
#include "compressor/optimal_makespan_search.h"
#include "cost/sum_of_costs_search.h"
#include "foundation/output_redirect.h"
#include "foundation/phase_statistics.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/grid_instance_generator.h"
#include "multirobot/vacancy_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

using namespace sMovra;

bool sLoad(const std::string& map, int agents, const std::string& scenario, sGridInstance& grid)
{
    if (map == "main-job")
    {
        return sGenerate_GridInstance(32, 32, 0.1, 40, 4, grid) == 0;
    }
    const std::string folder = sBenchmark_Folder();
    sGridReadError error;
    return sLoad_BenchmarkInstance(folder + "/maps/" + map + ".map", folder + "/scens/" + map + "-random-" + scenario + ".scen",
                                   agents, grid, error);
}

bool sIs_Sound(const sMultirobotInstance& instance, const sMultirobotSolution& plan)
{
    return sFind_StrictPlanFault(instance, plan).empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s MAP AGENTS [SECONDS [SCENARIO]]\n", argv[0]);
        return 2;
    }
    const std::string map = argv[1];
    const int agents = std::atoi(argv[2]);
    const double seconds = argc > 3 ? std::atof(argv[3]) : 120.0;
    const std::string scenario = argc > 4 ? argv[4] : "1";
    sGridInstance grid;
    if (!sLoad(map, agents, scenario, grid))
    {
        std::fprintf(stderr, "cannot load %s with %d agents\n", map.c_str(), agents);
        return 2;
    }
    const sMultirobotInstance& instance = grid.m_instance;

    double start = sGet_WC_Seconds();
    sMultirobotSolutionCompressor compressor("builtin", -1, 0, 0, 1, sMultirobotSolutionCompressor::ENCODING_DIRECT);
    compressor.m_sat_Backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    compressor.m_deadline = sDeadline::after(seconds);
    sOptimalSearchResult makespan;
    {
        sStdoutRedirect silence;
        sOptimalMakespanSearch(compressor, sOptimalSearchOptions()).solve_Instance(instance, 10000, makespan);
    }
    const double makespan_seconds = sGet_WC_Seconds() - start;
    if (makespan.m_makespan < 0 || !sIs_Sound(instance, makespan.m_solution))
    {
        std::fprintf(stderr, "no sound makespan-optimal plan\n");
        return 1;
    }

    // What the makespan search took is gone from each objective's time, as
    // mrp's one deadline for the whole command has it.
    const double cost_seconds = std::max(0.0, seconds - makespan_seconds);
    sCostSearchOptions options;
    options.m_deadline = sDeadline::after(cost_seconds);
    sCostSearchResult at_makespan, overall;
    start = sGet_WC_Seconds();
    sSumOfCostsSearch(options).minimise(sCostObjective::MAKESPAN_THEN_SUM_OF_COSTS, instance, makespan.m_solution,
                                        makespan.m_proven_Optimal, at_makespan);
    const double at_makespan_seconds = sGet_WC_Seconds() - start + makespan_seconds;
    options.m_deadline = sDeadline::after(cost_seconds);
    start = sGet_WC_Seconds();
    sSumOfCostsSearch(options).minimise(sCostObjective::SUM_OF_COSTS, instance, makespan.m_solution,
                                        makespan.m_proven_Optimal, overall);
    const double overall_seconds = sGet_WC_Seconds() - start + makespan_seconds;
    if (!sIs_Sound(instance, at_makespan.m_solution) || !sIs_Sound(instance, overall.m_solution))
    {
        std::fprintf(stderr, "faulty plan\n");
        return 1;
    }
    const std::string name = map == "main-job"
                                 ? map
                                 : map + " N=" + std::to_string(agents) + (scenario == "1" ? "" : " s" + scenario);
    std::printf("| %s | %d | %d%s | %lld | %lld | %lld %s, %.1f s | %lld at %d %s, %.1f s | %.0f |\n", name.c_str(),
                makespan.m_lower_Bound, makespan.m_makespan, makespan.m_proven_Optimal ? "" : " (unproven)",
                static_cast<long long>(sCalc_SumOfCosts(makespan.m_solution)),
                static_cast<long long>(at_makespan.m_cost_Lower_Bound),
                static_cast<long long>(at_makespan.m_sum_Of_Costs),
                at_makespan.m_proven_Optimal ? "proven" : "unproven",
                at_makespan_seconds, static_cast<long long>(overall.m_sum_Of_Costs),
                overall.m_solution.get_StepCount(), overall.m_proven_Optimal ? "proven" : "unproven", overall_seconds,
                sRead_PeakMegabytes());
    return 0;
}
