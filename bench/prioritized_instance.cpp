// The prioritized planner beside the configuration planner on one instance of
// the community's grid benchmark (the first N agents of a scenario): the
// configuration planner's first plan, then prioritized plans for SECONDS
// under its makespan. Prints one line:
//
//   map agents first_s first/lb pp/lb pp_soc/lb pp_s attempts solved peak_mb
//
// first_s the configuration planner's seconds, pp the best prioritized plan
// (- when none was better), pp_s the prioritized planner's seconds. Every
// plan is checked with the strict vacancy check; a faulty one ends the run
// with exit code 1.
//
// Run: build/release/bench/bench_prioritized_instance MAP SCENARIO N SECONDS [SEED]
//
// A plain program: its own main keeps Google Benchmark's out.

#include "bench/benchmark_instance.h"
#include "bench/peak_memory.h"
#include "foundation/file_access.h"
#include "foundation/phase_statistics.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/vacancy_check.h"
#include "search/prioritized_planner.h"
#include "search/robot_tables.h"
#include "search/solver_lacam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace sMovra;

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s MAP SCENARIO AGENTS SECONDS [SEED]\n", argv[0]);
        return 2;
    }
    const int agent_count = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    sGridInstance grid;
    if (!sLoad_BenchmarkArguments(argv[1], argv[2], agent_count, grid))
    {
        return 2;
    }
    const sMultirobotInstance& instance = grid.m_instance;

    double began = sGet_WC_Seconds();
    sMultirobotSolver_LaCAM lacam;
    lacam.setup_Solver(sLaCAMOptions());
    lacam.setup_Instance(instance);
    sMultirobotSolution first;
    if (!lacam.solve_Instance(first))
    {
        std::printf("%s %d unsolved\n", sFile_Stem(argv[1]).c_str(), agent_count);
        return 0;
    }
    const double first_Seconds = sGet_WC_Seconds() - began;
    const sScheduleCost first_Cost = lacam.get_PlanCost();

    sRobotTables tables;
    tables.setup_Tables(instance);
    const sInt_64 makespan_bound = std::max(1, tables.calc_LargestDistance());
    const sInt_64 cost_bound = tables.calc_DistanceSum();
    sPrioritizedOptions options;
    options.m_seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 0;
    sPrioritizedPlanner planner;
    planner.setup_Planner(tables.m_neighbors, tables.m_starts, tables.m_goals, tables.m_goal_Rows, options);
    sMultirobotSolution plan;
    sScheduleCost cost = first_Cost;
    began = sGet_WC_Seconds();
    const bool found = planner.plan_Robots(sDeadline::after(seconds), plan, cost);
    const double planner_Seconds = sGet_WC_Seconds() - began;
    const std::string fault = found ? sFind_StrictPlanFault(instance, plan) : std::string();
    if (!fault.empty())
    {
        std::fprintf(stderr, "faulty plan: %s\n", fault.c_str());
        return 1;
    }
    char pp[64] = "- -";
    if (found)
    {
        std::snprintf(pp, sizeof(pp), "%.3f %.3f", double(cost.m_makespan) / double(makespan_bound),
                      double(cost.m_sum_of_Costs) / double(std::max<sInt_64>(1, cost_bound)));
    }
    std::printf("%s %d %.3f %.3f %s %.2f %d %d %.0f\n", sFile_Stem(argv[1]).c_str(), agent_count, first_Seconds,
                double(first_Cost.m_makespan) / double(makespan_bound), pp, planner_Seconds,
                planner.get_AttemptCount(), planner.get_SolvedCount(), sRead_PeakMegabytes());
    return 0;
}
