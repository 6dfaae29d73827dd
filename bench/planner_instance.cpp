// The configuration planner on one instance of the community's grid
// benchmark (the first N agents of a scenario), in a process of its own so
// that the peak memory it reports is this instance's. Prints one line:
//
//   map agents solved first_plan_s makespan/lb soc/lb peak_mb seconds successors first_makespan/lb
//
// with makespan and sum of costs over their lower bounds (the largest and the
// sum of the robots' distances), the last field for the first plan found. The plan is checked move by move and for
// moves into vertices vacant at the start of their step; a faulty plan ends
// the run with exit code 1. scripts/bench-planners.sh runs the table.
//
// The memory limit is at most seven eighths of the address space allowed,
// when one is set (the scripts' ulimit -v), the rest left to the plan and
// the tables: a search that outgrows it ends with "no", as under mrp's
// --memory-limit, instead of failing to allocate.
//
// SCENARIO "random:K" draws N distinct starts and N distinct goals uniformly
// from the cells of the map's largest connected part, with K seeding the draw.
//
// Run: build/release/bench/bench_planner_instance MAP SCENARIO N [SECONDS [refine [SEED]]]
//
// A plain program: its own main keeps Google Benchmark's out.

#include "bench/benchmark_instance.h"
#include "bench/peak_memory.h"
#include "foundation/file_access.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/robot_distances.h"
#include "multirobot/vacancy_check.h"
#include "search/solver_lacam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace sMovra;

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s MAP SCENARIO AGENTS [SECONDS [refine [SEED]]]\n", argv[0]);
        return 2;
    }
    const int agent_count = std::atoi(argv[3]);
    const double seconds = argc > 4 ? std::atof(argv[4]) : 60.0;
    sLaCAMOptions options;
    options.m_refine = argc > 5 && std::strcmp(argv[5], "refine") == 0;
    options.m_seed = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : 0;

    sGridInstance grid;
    if (!sLoad_BenchmarkArguments(argv[1], argv[2], agent_count, grid))
    {
        return 2;
    }
    const sMultirobotInstance& instance = grid.m_instance;

    const double start = sGet_WC_Seconds();
    double first_plan = -1.0;
    sInt_64 first_makespan = 0;
    sSet_ProgressHook(
        [&](const sProgressReport& report)
        {
            if (report.m_is_Event && first_plan < 0.0)
            {
                first_plan = sGet_WC_Seconds() - start;
                first_makespan = report.m_best_Makespan;
            }
        });
    sMultirobotSolver_LaCAM solver;
    solver.setup_Solver(options);
    solver.set_Limits(sSearchLimits{sDeadline::after(seconds), 0});
    solver.setup_Instance(instance);
    sMultirobotSolution solution;
    const bool solved = solver.solve_Instance(solution);
    const double total = sGet_WC_Seconds() - start;

    const sDistanceBounds bounds = sCalc_DistanceBounds(instance);
    const sInt_64 makespan_bound = bounds.m_makespan, cost_bound = bounds.m_cost;
    if (solved)
    {
        const std::string fault = sFind_StrictPlanFault(instance, solution);
        if (!fault.empty())
        {
            std::fprintf(stderr, "faulty plan: %s\n", fault.c_str());
            return 1;
        }
    }
    const sScheduleCost cost = solver.get_PlanCost();
    const double makespan_scale = 1.0 / static_cast<double>(std::max<sInt_64>(1, makespan_bound));
    std::printf("%s %d %s %.3f %.3f %.3f %.0f %.2f %llu %.3f\n", sFile_Stem(argv[1]).c_str(), agent_count,
                solved ? "yes" : "no", first_plan,
                solved ? static_cast<double>(cost.m_makespan) * makespan_scale : 0.0,
                solved ? static_cast<double>(cost.m_sum_of_Costs) / std::max<sInt_64>(1, cost_bound) : 0.0,
                sRead_PeakMegabytes(), total, static_cast<unsigned long long>(solver.m_expansion_Count),
                solved ? static_cast<double>(first_makespan) * makespan_scale : 0.0);
    return 0;
}
