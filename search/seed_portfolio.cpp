/*
 * Runs one solver per seed on its own thread and copies out the best plan once all have ended. The
 * calling thread makes the solvers, fills the shared goal rows, starts the threads and then waits
 * in Race, which alone decides when the rest are cut. Each thread hands its result to Race under a
 * mutex and wakes the waiting caller. The cut is only a flag the solvers poll, so after setting it
 * the caller still waits for every run, joins the threads and only then reads the results.
 */
#include "search/seed_portfolio.h"

#include "foundation/memory_limit.h"
#include "foundation/progress.h"
#include "multirobot/plan_cost.h"
#include "search/move_schedule.h"
#include "search/solver_lacam.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sMovra
{

namespace
{

typedef std::chrono::steady_clock Clock;

// What one run hands over. The plan and cost mean something only when m_solved is true; when the
// run threw, m_error is set and the other fields keep their defaults.
struct RunResult
{
    bool m_solved = false;
    sSearchOutcome m_outcome = sSearchOutcome::GAVE_UP;
    sMultirobotSolution m_plan;
    sScheduleCost m_cost;
    sUInt_64 m_expansion_Count = 0;
    std::exception_ptr m_error;
};

// What the runs share: how many have ended, the cut, and the best plan so
// far for the reports.
class Race
{
public:
    Race(sInt_32 run_count, const sSeedPortfolioOptions& options)
        : m_results(run_count), m_options(options), m_start(Clock::now())
    {
    }

    // Keeps the run's result; a better plan than any before is reported, a
    // proof that there is none (or a failure) cuts the others.
    void finish_Run(sInt_32 run, RunResult result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (result.m_solved)
        {
            // Only the first plan sets the time, as the grace is measured from it; a better plan
            // later does not extend the wait.
            if (m_plan_Seconds < 0.0)
            {
                m_plan_Seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
            }
            if (!m_has_Best || sIs_Shorter(result.m_cost, m_best))
            {
                m_has_Best = true;
                m_best = result.m_cost;
                sReport_BetterPlan("lacam", m_best.m_makespan, m_best.m_sum_of_Costs);
            }
        }
        else if (result.m_outcome == sSearchOutcome::NO_SOLUTION || result.m_error)
        {
            m_cut.store(true);
        }
        // Stored before m_ended grows, under the same lock, so whoever sees all runs ended also
        // sees all results.
        m_results[run] = std::move(result);
        ++m_ended;
        m_changed.notify_all();
    }

    // Returns once every run has ended; those still going when the grace
    // after the first plan is over are cut.
    void await_Runs()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto all_Ended = [this] { return m_ended == static_cast<sInt_32>(m_results.size()); };
        // A run that ends without a plan or a proof wakes this wait but leaves it waiting, since
        // another run may still find a plan.
        m_changed.wait(lock, [&] { return all_Ended() || m_plan_Seconds >= 0.0 || m_cut.load(); });
        if (!all_Ended() && !m_cut.load())
        {
            // Both terms count from the start, not from the first plan. With factor 3 and floor
            // 0.2, a plan at 0.5 s cuts the others at 1.5 s, and one at 0.01 s cuts them at 0.2 s
            // rather than 0.03 s.
            const double grace = std::max(m_options.m_grace_Factor * m_plan_Seconds, m_options.m_grace_Floor);
            const auto cut_At =
                m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(grace));
            // False only when the time is up with runs still going; when the last run ends
            // earlier, nothing needs cutting.
            if (!m_changed.wait_until(lock, cut_At, all_Ended))
            {
                m_cut.store(true);
            }
        }
        // Runs that were cut still need a moment to notice the flag and deliver their results.
        m_changed.wait(lock, all_Ended);
    }

    std::vector<RunResult> m_results; // by run, read once every run has ended
    std::atomic<bool> m_cut{false};

private:
    const sSeedPortfolioOptions m_options;
    const Clock::time_point m_start;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    sInt_32 m_ended = 0;
    // Negative means no plan yet, which await_Runs tests; 0 would be a valid time.
    double m_plan_Seconds = -1.0; // of the first plan, after the start
    bool m_has_Best = false;
    sScheduleCost m_best;
};

RunResult run_Solver(sMultirobotSolver& solver, const sMultirobotInstance& instance,
                     const sSearchLimits& limits)
{
    RunResult result;
    solver.setup_Instance(instance);
    solver.set_Limits(limits);
    result.m_solved = solver.solve_Instance(result.m_plan);
    result.m_outcome = solver.get_Outcome();
    result.m_expansion_Count = solver.m_expansion_Count;
    if (result.m_solved)
    {
        result.m_cost.m_makespan = result.m_plan.get_StepCount();
        result.m_cost.m_sum_of_Costs = sCalc_SumOfCosts(result.m_plan);
    }
    return result;
}

// The run that ended with a plan and is best; -1 when none did.
sInt_32 find_BestRun(const std::vector<RunResult>& results)
{
    sInt_32 best = -1;
    for (sInt_32 run = 0; run < static_cast<sInt_32>(results.size()); ++run)
    {
        // Runs are scanned in seed order and replaced only by a shorter plan, so a tie stays with
        // the lower seed.
        if (results[run].m_solved && (best < 0 || sIs_Shorter(results[run].m_cost, results[best].m_cost)))
        {
            best = run;
        }
    }
    return best;
}

// Gives the runs of the configuration planner one table of the goals' rows,
// filled on thread_count threads before they start: one search per goal in
// all rather than per goal and run, and one copy of the rows in memory.
void share_GoalRows(const sMultirobotInstance& instance, sInt_32 thread_count,
                    const std::vector<std::unique_ptr<sMultirobotSolver>>& solvers)
{
    std::vector<sMultirobotSolver_LaCAM*> planners;
    for (const std::unique_ptr<sMultirobotSolver>& solver : solvers)
    {
        // The maker may supply other kinds of solver; they are passed over, and with none of this
        // kind no table is built.
        if (auto* planner = dynamic_cast<sMultirobotSolver_LaCAM*>(solver.get()))
        {
            planners.push_back(planner);
        }
    }
    if (planners.empty())
    {
        return;
    }
    auto distances = std::make_shared<sDistanceTable>();
    distances->setup_Graph(instance.m_environment);
    const std::vector<sInt_32>& goals = instance.m_goal_arrangement.m_robot_Locations;
    const sInt_32 robot_Count = std::max(0, instance.m_initial_arrangement.get_RobotCount());
    // Locations are indexed by robot number, so entry 0 belongs to no robot: with 3 robots,
    // entries 1 to 3 are taken. The goal arrangement must therefore hold at least robot_Count + 1
    // entries.
    distances->add_Targets(std::vector<sInt_32>(goals.begin() + 1, goals.begin() + 1 + robot_Count), thread_count);
    for (sMultirobotSolver_LaCAM* planner : planners)
    {
        planner->share_Distances(distances);
    }
}

} // namespace

std::unique_ptr<sMultirobotSolver> sMake_SeededLaCAM(sUInt_64 seed)
{
    auto solver = std::make_unique<sMultirobotSolver_LaCAM>();
    sLaCAMOptions options;
    options.m_seed = seed;
    // Race reports better plans for all runs together, so the single planner stays quiet.
    options.m_report = false;
    solver->setup_Solver(options);
    return solver;
}

void sMultirobotSolver_SeedPortfolio::setup_Solver(const sSeedPortfolioOptions& options,
                                                   sSeededSolverMaker maker)
{
    m_options = options;
    // At least one run is guaranteed here; solve_Instance relies on it when it divides by the
    // count and reads the result of run 0.
    m_options.m_run_Count = std::max(1, options.m_run_Count);
    m_maker = std::move(maker);
}

// Needs setup_Solver first: calling an empty maker throws std::bad_function_call.
bool sMultirobotSolver_SeedPortfolio::solve_Instance(sMultirobotSolution& solution)
{
    begin_Search();
    const sInt_32 run_Count = m_options.m_run_Count;
    // Declared before the goal rows are filled and the threads start, so the lowered limit is in
    // force for both.
    sMemoryLimitScope share(std::max<sUInt_64>(1, sGet_MemoryLimit() / run_Count));
    Race race(run_Count, m_options);
    sSearchLimits limits = m_limits;
    limits.m_cut = &race.m_cut;
    std::vector<std::unique_ptr<sMultirobotSolver>> solvers;
    for (sInt_32 run = 0; run < run_Count; ++run)
    {
        solvers.push_back(m_maker(m_options.m_seed + run));
    }
    // Must come before the threads start, as it changes the solvers without any lock.
    share_GoalRows(m_instance, run_Count, solvers);
    std::vector<std::thread> threads;
    for (sInt_32 run = 0; run < run_Count; ++run)
    {
        // The lambda refers to locals of this function, which stay alive because the threads are
        // joined below before it returns.
        threads.emplace_back(
            [this, &race, &limits, &solvers, run]
            {
                RunResult result;
                try
                {
                    result = run_Solver(*solvers[run], m_instance, limits);
                }
                catch (...)
                {
                    // An exception leaving a thread's function would end the process, so it is
                    // carried to the calling thread. Going on to finish_Run also matters: without
                    // it m_ended would never reach the run count and await_Runs would not return.
                    result.m_error = std::current_exception();
                }
                race.finish_Run(run, std::move(result));
            });
    }
    race.await_Runs();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    m_expansion_Count = 0;
    bool proven_Unsolvable = false;
    for (const RunResult& result : race.m_results)
    {
        if (result.m_error)
        {
            // The failure of the lowest-numbered failed run wins even over a plan found by another
            // run, and the solution is left untouched.
            std::rethrow_exception(result.m_error);
        }
        m_expansion_Count += result.m_expansion_Count;
        // Every run is asked, since the proof may come from any seed while run 0 was merely cut
        // and reports something else.
        proven_Unsolvable = proven_Unsolvable || result.m_outcome == sSearchOutcome::NO_SOLUTION;
    }
    const sInt_32 best = find_BestRun(race.m_results);
    if (best >= 0)
    {
        solution = race.m_results[best].m_plan;
    }
    return end_Search(best >= 0,
                      proven_Unsolvable ? sSearchOutcome::NO_SOLUTION : race.m_results[0].m_outcome);
}

} // namespace sMovra
