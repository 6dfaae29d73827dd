// Refinement (the planner, SAT neighbourhoods, the improver and the lower
// bound prover under one deadline) on one instance of the community's grid
// benchmark (the first N agents of a scenario), in a process of its own so
// that the peak memory it reports is this instance's. Prints one line:
//
//   map agents first/lb makespan/lb proven_bound makespan/proven best_s proven_s soc/lb peak_mb seconds
//
// lb is the largest distance of a robot to its goal, first the planner's
// first plan, best_s the second at which the final makespan was reached
// and proven_s the one at which it was proven optimal (-1: never). The plan
// is checked move by move and for moves into vertices vacant at the start
// of their step; a faulty plan ends the run with exit code 1.
// scripts/bench-refine.sh runs the table.
//
// Run: build/release/bench/bench_refine_instance MAP SCENARIO N SECONDS [THREADS [SEED [OBJECTIVE]]]
// (OBJECTIVE: makespan, soc or makespan-then-soc, what a better plan betters first).
//
// A plain program: its own main keeps Google Benchmark's out.

#include "bench/benchmark_instance.h"
#include "bench/peak_memory.h"
#include "cost/cost_objective.h"
#include "foundation/file_access.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "improve/refinement.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/robot_distances.h"
#include "multirobot/vacancy_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

using namespace sMovra;

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s MAP SCENARIO AGENTS SECONDS [THREADS [SEED [OBJECTIVE]]]\n", argv[0]);
        return 2;
    }
    const int agent_count = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    sRefinementOptions options;
    options.m_thread_Count = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
    options.m_seed = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : 0;
    const sNamedObjective* objective = sFind_CostObjective(argc > 7 ? argv[7] : "makespan");
    if (objective == nullptr)
    {
        std::fprintf(stderr, "objective: one of %s\n", sJoin_ObjectiveNames(", ").c_str());
        return 2;
    }
    options.m_objective = objective->m_objective;

    sGridInstance grid;
    if (!sLoad_BenchmarkArguments(argv[1], argv[2], agent_count, grid))
    {
        return 2;
    }
    const sMultirobotInstance& instance = grid.m_instance;

    const double start = sGet_WC_Seconds();
    std::mutex mutex;
    sInt_64 first_Makespan = -1, best_Makespan = -1;
    double best_At = -1.0;
    sSet_ProgressHook(
        [&](const sProgressReport& report)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!report.m_is_Event || report.m_best_Makespan < 0)
            {
                return;
            }
            if (first_Makespan < 0)
            {
                first_Makespan = report.m_best_Makespan;
            }
            if (best_Makespan < 0 || report.m_best_Makespan < best_Makespan)
            {
                best_Makespan = report.m_best_Makespan;
                best_At = sGet_WC_Seconds() - start;
            }
        });
    sMultirobotSolver_Refining solver;
    solver.setup_Solver(options);
    solver.set_Limits(sSearchLimits{sDeadline::after(seconds), 0});
    solver.setup_Instance(instance);
    sMultirobotSolution solution;
    const bool solved = solver.solve_Instance(solution);
    const double total = sGet_WC_Seconds() - start;
    sSet_ProgressHook(sProgressHook());

    const sDistanceBounds bounds = sCalc_DistanceBounds(instance);
    const sInt_64 makespan_bound = bounds.m_makespan, cost_bound = bounds.m_cost;
    if (!solved)
    {
        std::printf("%s %d unsolved\n", sFile_Stem(argv[1]).c_str(), agent_count);
        return 0;
    }
    const std::string fault = sFind_StrictPlanFault(instance, solution);
    if (!fault.empty())
    {
        std::fprintf(stderr, "faulty plan: %s\n", fault.c_str());
        return 1;
    }
    const sScheduleCost cost = solver.get_PlanCost();
    const sInt_32 proven = solver.get_ProvenBound();
    const double lb = double(std::max<sInt_64>(1, makespan_bound));
    std::printf("%s %d %.3f %.3f %d %.3f %.1f %.1f %.3f %.0f %.1f\n", sFile_Stem(argv[1]).c_str(), agent_count,
                double(first_Makespan) / lb, double(cost.m_makespan) / lb, proven,
                double(cost.m_makespan) / std::max(1, proven), best_At,
                cost.m_makespan <= proven ? best_At : -1.0,
                double(cost.m_sum_of_Costs) / double(std::max<sInt_64>(1, cost_bound)), sRead_PeakMegabytes(), total);
    return 0;
}
