// Makespan-optimal plans by SAT: the whole-instance optimal search, and the
// compressor's shortening, optimisation and deflation of a WHCA* plan, with
// the minisat program or the linked solver, with the heuristic-differential
// or the direct encoding. Instances: the README's main job (32x32 grid, 10%
// blocked, 40 robots, seed 4) and the first N agents of
// <map>-random-1.scen of the community benchmark
// ($MOVRA_BENCHMARK_DIR, else ../shared/benchmarks/movingai beside the
// sources).
//
// Every case prints one Markdown table row on standard error: procedure,
// instance, setting, lower bound, input makespan (the WHCA* plan), makespan
// found, proven or not, SAT solver calls, seconds and the peak memory so far
// of this process or its largest solver process (run each case in a process
// of its own, as scripts/bench-sat.sh does, for the case's own peak). A case
// runs at most MOVRA_BENCH_SECONDS (default 300) seconds and then keeps its
// best plan.

#include "foundation/output_redirect.h"
#include "bench/bench_workspace.h"
#include "bench/benchmark_instance.h"
#include "optimal/optimal_search.h"
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/grid_instance_generator.h"
#include "search/astar_heuristic.h"
#include "search/solver_whcastar.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

// One instance together with the plan the compressor's procedures start from. When m_loaded is
// false, m_error holds the reason and the rest is left unset.
struct sBenchProblem
{
    bool m_loaded = false;
    std::string m_error;
    sMultirobotInstance m_instance;
    // WHCA* (window 8), the input of the compressor's procedures; -1 steps: none found.
    sMultirobotSolution m_plan;
    // May be false while m_loaded is true: the optimal search can still run on such an instance,
    // the compressor's procedures cannot.
    bool m_planned = false;
};

double sCase_Seconds()
{
    // The variable is read anew for each compressor made. Text that atof cannot read as a number
    // counts as 0 seconds.
    const char* configured = std::getenv("MOVRA_BENCH_SECONDS");
    return configured != nullptr ? std::atof(configured) : 300.0;
}

// "main-job" or "<map> <agents>".
sBenchProblem sLoad(const std::string& map, int agents)
{
    sBenchProblem problem;
    sGridInstance grid;
    if (map == "main-job")
    {
        // The agents argument has no effect here: the robot count is fixed at 40, and the
        // registrations pass 0 for this job.
        if (sGenerate_GridInstance(32, 32, 0.1, 40, 4, grid) != 0)
        {
            problem.m_error = "the main job's instance cannot be generated";
            return problem;
        }
    }
    else
    {
        const std::string folder = sBenchmark_Folder();
        sGridReadError error;
        // For "room-32-32-4" this reads maps/room-32-32-4.map and scens/room-32-32-4-random-1.scen
        // below the folder.
        if (!sLoad_BenchmarkInstance(folder + "/maps/" + map + ".map", folder + "/scens/" + map + "-random-1.scen",
                                     agents, grid, error))
        {
            problem.m_error = "cannot import " + map + " from " + folder + ": " + error.m_reason;
            return problem;
        }
    }
    problem.m_instance = grid.m_instance;
    // Declared before the solver, which is handed its address, so that it is destroyed after it.
    sAstarHeuristic_Distance heuristic;
    sMultirobotSolver_WHCAstar solver;
    solver.setup_Solver(&heuristic, 8, 10000);
    solver.setup_Instance(problem.m_instance);
    // A failure to plan is recorded but does not make the load fail, so m_loaded becomes true
    // either way.
    problem.m_planned = solver.solve_Instance(problem.m_plan);
    problem.m_loaded = true;
    return problem;
}

// Loads an instance at its first use and keeps it for the life of the process. Cases on the same
// map and agent count thus start from the very same WHCA* plan, and their rows can be compared. A
// failed load is kept as well and not tried again.
const sBenchProblem& sProblem(const std::string& map, int agents)
{
    static std::map<std::string, std::unique_ptr<sBenchProblem>> problems;
    // The key joins both parts, as in "empty-8-8/25". The operator inserts an empty pointer for a
    // new key, which the test below takes as not yet loaded. Since the map owns pointers and
    // nothing is erased, the references handed out stay valid as it grows.
    std::unique_ptr<sBenchProblem>& problem = problems[map + "/" + std::to_string(agents)];
    if (!problem)
    {
        problem.reset(new sBenchProblem(sLoad(map, agents)));
    }
    return *problem;
}

// The larger of this process's peak and that of its largest solver process.
double sPeak_Megabytes()
{
    rusage self, children;
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    // Linux gives ru_maxrss in KiB, hence the division to MiB. For children it is the largest
    // single waited-for process, not a sum. Both values are high-water marks, so a later case in
    // the same process cannot show less than an earlier one.
    return std::max(self.ru_maxrss, children.ru_maxrss) / 1024.0;
}

// The procedures get the main job's settings: windows of at most 4 steps, 10
// CPU seconds per call. The optimal search gets no limit per call: an
// undecided makespan proves nothing.
Compressor sMake_Compressor(const std::string& backend, Compressor::Encoding encoding, sInt_32 threads,
                            bool optimal)
{
    Compressor compressor(backend == "builtin" ? "builtin" : "/usr/bin/minisat", optimal ? -1 : 10, 3600, 4, threads,
                          encoding);
    compressor.m_sat_Backend = backend == "builtin" ? Compressor::BACKEND_BUILTIN : Compressor::BACKEND_PROGRAM;
    // The case's time starts to run here, so a compressor has to be made just before its run, not
    // kept for later ones. Loading the instance and planning with WHCA* are not charged to it.
    compressor.m_deadline = sDeadline::after(sCase_Seconds());
    return compressor;
}

// What a procedure hands back to sRun_Case. A status other than 0 means failure, and the other
// fields are then ignored.
struct sOutcome
{
    sInt_32 m_status = 0;
    sInt_32 m_makespan = -1;
    // -1: the procedure proves nothing.
    int m_proven = -1;
};

// Runs one case and prints its row; the procedure itself comes in as a function. The needs_Plan
// flag decides two things: whether a missing WHCA* plan skips the case, and, negated, whether the
// solver calls go without a time limit.
void sRun_Case(benchmark::State& state, const std::string& procedure, const std::string& map, int agents,
               const std::string& backend, Compressor::Encoding encoding, sInt_32 threads, bool needs_Plan,
               const std::function<sOutcome(Compressor&, const sBenchProblem&)>& run)
{
    // Made when the first case runs, then shared by the later ones until the process ends.
    static sBenchWorkspace workspace;
    // Fetched ahead of the loop, so that neither the benchmark's own timing nor the row's seconds
    // include loading.
    const sBenchProblem& problem = sProblem(map, agents);
    if (!problem.m_loaded || (needs_Plan && !problem.m_planned))
    {
        state.SkipWithError(problem.m_loaded ? "WHCA* found no plan" : problem.m_error.c_str());
        return;
    }
    for (auto _ : state)
    {
        Compressor compressor = sMake_Compressor(backend, encoding, threads, !needs_Plan);
        // The statistics are totals over the whole process, so the case's calls are the difference
        // of two readings: 12 before and 19 after make 7.
        const sSATCallTotals before = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
        const double start = sGet_WC_Seconds();
        sOutcome outcome;
        {
            // The redirect lasts for this block alone. The row is printed after it, and on
            // standard error.
            sStdoutRedirect silence;
            outcome = run(compressor, problem);
        }
        const double seconds = sGet_WC_Seconds() - start;
        const sSATCallTotals after = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
        if (outcome.m_status != 0)
        {
            state.SkipWithError(("status " + std::to_string(outcome.m_status)).c_str());
            return;
        }
        // Computed after the second clock reading, so the row's seconds leave it out. The
        // benchmark's own time spans the whole loop body and includes it.
        const sInt_32 lower_bound =
            Compressor::calc_MakespanLowerBound(problem.m_instance.m_initial_arrangement,
                                                problem.m_instance.m_goal_arrangement, problem.m_instance.m_environment);
        const double calls = double(after.m_total - before.m_total);
        state.counters["lower_bound"] = lower_bound;
        state.counters["makespan"] = outcome.m_makespan;
        state.counters["proven"] = outcome.m_proven;
        state.counters["sat_calls"] = calls;
        state.counters["peak_MB"] = sPeak_Megabytes();

        const std::string instance = map == "main-job" ? map : map + " N=" + std::to_string(agents);
        // Three states: negative prints a dash, 0 prints no, positive prints yes.
        const char* proven = outcome.m_proven < 0 ? "-" : outcome.m_proven > 0 ? "yes" : "no";
        // Anything but the direct encoding is labelled heuristic-differential, which holds because
        // these two are the ones registered. A full setting reads "builtin, direct, 4 threads".
        const std::string setting = backend + (encoding == Compressor::ENCODING_DIRECT ? ", direct" : ", heuristic-differential") +
                                    (threads > 1 ? ", " + std::to_string(threads) + " threads" : "");
        const std::string input = needs_Plan ? std::to_string(problem.m_plan.get_StepCount()) : "-";
        fprintf(stderr, "| %s | %s | %s | %d | %s | %d | %s | %.0f | %.1f | %.0f |\n", procedure.c_str(),
                instance.c_str(), setting.c_str(), lower_bound, input.c_str(), outcome.m_makespan, proven, calls,
                seconds, sPeak_Megabytes());
    }
}

// The signature shared by the compressor's shortening, optimising and deflating: start
// arrangement, input plan, graph, and the plan to fill in. The return value is used as the status,
// 0 for success.
typedef sInt_32 (Compressor::*sProcedure)(const sRobotArrangement&, const sMultirobotSolution&,
                                          const sUndirectedGraph&, sMultirobotSolution&);

// The search takes the compressor's solver settings, not the compressor.
void sRegister_Optimal(const std::string& map, int agents, const std::string& backend, sInt_32 threads)
{
    // The thread suffix keeps names apart where an instance is registered twice:
    // "optimal/empty-8-8/25/builtin" and "optimal/empty-8-8/25/builtin/j4".
    const std::string name = "optimal/" + map + "/" + std::to_string(agents) + "/" + backend +
                             (threads > 1 ? "/j" + std::to_string(threads) : "");
    // The closure runs long after this function has returned, so it captures the parameters by
    // value. One iteration is fixed because a single run may take the whole time limit, and real
    // time is measured because work may happen in other threads or processes.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state)
                                 {
                                     // The encoding does not reach the search, whose options take
                                     // no encoding below; it shows up in the row's setting. The
                                     // false lets the case run without a WHCA* plan.
                                     sRun_Case(state, "optimal", map, agents, backend, Compressor::ENCODING_DIRECT, threads, false,
                                               [threads](Compressor& compressor, const sBenchProblem& problem)
                                               {
                                                   sOptimalSearchOptions options;
                                                   options.m_solver.m_linked =
                                                       compressor.m_sat_Backend == Compressor::BACKEND_BUILTIN;
                                                   options.m_solver.m_program_Path = compressor.m_sat_Solver_Path;
                                                   // The same deadline the compressor would have had,
                                                   // already running since it was made.
                                                   options.m_deadline = compressor.m_deadline;
                                                   options.m_thread_Count = threads;
                                                   sOptimalSearch search(options);
                                                   sOptimalSearchResult result;
                                                   sOutcome outcome;
                                                   outcome.m_status =
                                                       search.solve_Instance(problem.m_instance, 10000, result);
                                                   outcome.m_makespan = result.m_makespan;
                                                   // Replaces the default of -1, so that the row can
                                                   // say yes or no instead of a dash.
                                                   outcome.m_proven = result.m_proven_Optimal;
                                                   return outcome;
                                               });
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
}

void sRegister_Procedure(const std::string& label, sProcedure procedure, const std::string& map, int agents,
                         const std::string& backend, Compressor::Encoding encoding, sInt_32 threads)
{
    // The thread count is not part of the name. Names stay distinct because the registrations all
    // pass 4.
    const std::string name = label + "/" + map + "/" + std::to_string(agents) + "/" + backend + "/" +
                             (encoding == Compressor::ENCODING_DIRECT ? "direct" : "heuristic-differential");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state)
                                 {
                                     sRun_Case(state, label, map, agents, backend, encoding, threads, true,
                                               [procedure](Compressor& compressor, const sBenchProblem& problem)
                                               {
                                                   sMultirobotSolution result;
                                                   sOutcome outcome;
                                                   // The input plan is shared with other cases, so the
                                                   // procedure takes it as const and writes to a fresh
                                                   // solution.
                                                   outcome.m_status = (compressor.*procedure)(
                                                       problem.m_instance.m_initial_arrangement, problem.m_plan,
                                                       problem.m_instance.m_environment, result);
                                                   // m_proven keeps its -1, and the row shows a dash.
                                                   outcome.m_makespan = result.get_StepCount();
                                                   return outcome;
                                               });
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
}

// Registers 108 cases: 22 instances with two backends and 4 threaded ones for the optimal search,
// then 3 procedures on 5 instances with 2 backends and 2 encodings, which makes 60. Nothing is
// loaded or solved yet, so a run filtered to one case pays for that case's instance alone.
bool sRegister_All()
{
    const std::vector<std::pair<std::string, std::vector<int>>> optimal_instances = {
        {"main-job", {0}},
        {"empty-16-16", {10, 20, 40}},
        {"empty-8-8", {20, 25}},
        {"random-32-32-10", {10, 20, 30, 40, 50, 100, 200}},
        {"room-32-32-4", {10, 20, 100}},
        {"maze-32-32-2", {5, 10}},
        {"warehouse-10-20-10-2-1", {10, 20}},
        {"den312d", {10, 20}},
    };
    for (const auto& map : optimal_instances)
    {
        for (int agents : map.second)
        {
            for (const char* backend : {"builtin", "minisat"})
            {
                sRegister_Optimal(map.first, agents, backend, 1);
            }
        }
    }
    // Four makespans at once, where the optimum meets the lower bound and where it does not.
    const std::vector<std::pair<std::string, int>> threaded_instances = {
        {"random-32-32-10", 100}, {"warehouse-10-20-10-2-1", 20}, {"empty-8-8", 25}, {"room-32-32-4", 100}};
    for (const auto& instance : threaded_instances)
    {
        // Each of these also appears in the list above with one thread, which gives the row to
        // compare with.
        sRegister_Optimal(instance.first, instance.second, "builtin", 4);
    }
    const std::vector<std::pair<std::string, int>> compressed_instances = {
        {"main-job", 0}, {"room-32-32-4", 10}, {"room-32-32-4", 20}, {"empty-16-16", 40}, {"random-32-32-10", 50}};
    const std::vector<std::pair<std::string, sProcedure>> procedures = {
        {"shorten", &Compressor::shorten_Solution_mt},
        {"optimize", &Compressor::optimize_Solution_mt},
        {"deflate", &Compressor::deflate_Solution_mt}};
    for (const auto& procedure : procedures)
    {
        for (const auto& instance : compressed_instances)
        {
            for (const char* backend : {"minisat", "builtin"})
            {
                for (Compressor::Encoding encoding :
                     {Compressor::ENCODING_HEURISTIC_DIFFERENTIAL, Compressor::ENCODING_DIRECT})
                {
                    sRegister_Procedure(procedure.first, procedure.second, instance.first, instance.second, backend,
                                        encoding, 4);
                }
            }
        }
    }
    // The value carries no information; it lets the call serve as the initialiser of a constant.
    return true;
}

// Initialised before main begins, so the cases exist by the time the benchmark library selects
// which to run.
const bool s_registered = sRegister_All();

} // namespace
} // namespace sMovra
