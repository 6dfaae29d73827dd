// How every search solver ends under its limits, and with what outcome when none is hit.

#include "search/search_fixtures.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_lacam.h"
#include "search/solver_whcastar.h"

#include <gtest/gtest.h>
#include <memory>

namespace sMovra
{
namespace
{

struct SolverCase
{
    const char* name;
    bool caps_states;          // the state cap applies
    sSearchOutcome unsolvable; // outcome on an instance without solution
    // Builds a solver that is ready for setup_Instance. The heuristic is only borrowed and has to
    // outlive the solver; ID and LaCAM ignore it.
    std::function<std::unique_ptr<sMultirobotSolver>(sAstarHeuristic*)> make;
};

std::vector<SolverCase> sSolver_Cases()
{
    return {
        {"A*", true, sSearchOutcome::NO_SOLUTION,
         [](sAstarHeuristic* heuristic)
         {
             // setup_Solver takes different arguments in each class, so it is called on the
             // concrete type before the pointer is handed over as the base class.
             auto solver = new sMultirobotSolver_Astar();
             solver->setup_Solver(heuristic);
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
        {"HCA*", true, sSearchOutcome::GAVE_UP,
         [](sAstarHeuristic* heuristic)
         {
             auto solver = new sMultirobotSolver_HCAstar();
             solver->setup_Solver(heuristic);
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
        {"WHCA*", true, sSearchOutcome::GAVE_UP,
         [](sAstarHeuristic* heuristic)
         {
             auto solver = new sMultirobotSolver_WHCAstar();
             solver->setup_Solver(heuristic, 8, 20);
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
        {"ID", false, sSearchOutcome::NO_SOLUTION,
         [](sAstarHeuristic*)
         {
             // With -1 an exhausted search is expected to end in NO_SOLUTION; the depth limit 2 in
             // DepthLimitsGiveUp leads to GAVE_UP instead.
             auto solver = new sMultirobotSolver_ID();
             solver->setup_Solver(-1);
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
        {"IDA*", false, sSearchOutcome::NO_SOLUTION,
         [](sAstarHeuristic* heuristic)
         {
             auto solver = new sMultirobotSolver_IDAstar();
             solver->setup_Solver(-1, heuristic);
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
        {"LaCAM", true, sSearchOutcome::NO_SOLUTION,
         [](sAstarHeuristic*)
         {
             auto solver = new sMultirobotSolver_LaCAM();
             solver->setup_Solver(sLaCAMOptions());
             return std::unique_ptr<sMultirobotSolver>(solver);
         }},
    };
}

struct Outcome
{
    bool m_solved;
    sSearchOutcome m_outcome;
};

// Runs one fresh solver on the instance and returns both its result and its outcome, so that tests
// can check that the two agree. Limits are set after the instance and before solving.
Outcome sSolve(const SolverCase& solver_case, const sMultirobotInstance& instance,
               const sSearchLimits& limits)
{
    // Declared before the solver, so it is destroyed after the solver that points to it.
    sAstarHeuristic_Distance heuristic;
    std::unique_ptr<sMultirobotSolver> solver = solver_case.make(&heuristic);
    solver->setup_Instance(instance);
    solver->set_Limits(limits);
    sMultirobotSolution solution;
    Outcome outcome{false, sSearchOutcome::SOLVED};
    // HCA* traces its search on standard output.
    sCapture_Stdout([&] { outcome.m_solved = solver->solve_Instance(solution); });
    outcome.m_outcome = solver->get_Outcome();
    return outcome;
}

TEST(SearchLimits, EachLimitEndsEverySolverWithItsOwnOutcome)
{
    // Two robots cross the 3x3 grid; no solver finds that before it looks at its limits.
    const sMultirobotInstance instance = sMake_Instance(9, sGrid_Edges(3, 3), {0, 2}, {8, 6});
    sDeadline passed;
    passed.m_at = 1.0; // long ago
    for (const SolverCase& solver_case : sSolver_Cases())
    {
        SCOPED_TRACE(solver_case.name);
        // The run without limits shows that the instance is solvable for this solver, so the
        // failures below come from the limit alone.
        Outcome free = sSolve(solver_case, instance, sSearchLimits());
        EXPECT_TRUE(free.m_solved);
        EXPECT_EQ(sSearchOutcome::SOLVED, free.m_outcome);

        Outcome late = sSolve(solver_case, instance, sSearchLimits{passed, 0});
        EXPECT_FALSE(late.m_solved);
        EXPECT_EQ(sSearchOutcome::TIME_LIMIT, late.m_outcome);

        sRequest_Interrupt(2);
        Outcome interrupted = sSolve(solver_case, instance, sSearchLimits());
        // Cleared before the checks and the capped run, which would otherwise be interrupted as
        // well.
        sClear_Interrupt();
        EXPECT_FALSE(interrupted.m_solved);
        EXPECT_EQ(sSearchOutcome::INTERRUPTED, interrupted.m_outcome);

        // A cap of one state stops the solvers that keep to it. ID and IDA* have caps_states
        // false, so they must still solve the instance and report SOLVED.
        Outcome capped = sSolve(solver_case, instance, sSearchLimits{sDeadline(), 1});
        EXPECT_EQ(!solver_case.caps_states, capped.m_solved);
        EXPECT_EQ(solver_case.caps_states ? sSearchOutcome::STATE_LIMIT : sSearchOutcome::SOLVED,
                  capped.m_outcome);
    }
}

// Robots on a path cannot change their order, so {1, 0} is out of reach from {0, 1}. The complete
// solvers must report NO_SOLUTION, while HCA* and WHCA* fail without proving anything and report
// GAVE_UP.
TEST(SearchLimits, CompleteSolversTellNoSolutionFromGivingUp)
{
    // Two robots that would have to swap on a path.
    const sMultirobotInstance instance = sMake_Instance(3, sPath_Edges(3), {0, 1}, {1, 0});
    for (const SolverCase& solver_case : sSolver_Cases())
    {
        SCOPED_TRACE(solver_case.name);
        Outcome outcome = sSolve(solver_case, instance, sSearchLimits());
        EXPECT_FALSE(outcome.m_solved);
        EXPECT_EQ(solver_case.unsolvable, outcome.m_outcome);
    }
}

TEST(SearchLimits, DepthLimitsGiveUp)
{
    const sMultirobotInstance instance = sMake_Instance(5, sPath_Edges(5), {0}, {4});
    sMultirobotSolver_ID id;
    // The goal is four moves away, so a depth limit of 2 cuts the search off. That proves nothing
    // about the instance, hence GAVE_UP and not NO_SOLUTION.
    id.setup_Solver(2);
    id.setup_Instance(instance);
    sMultirobotSolution solution;
    sCapture_Stdout([&] { EXPECT_FALSE(id.solve_Instance(solution)); });
    EXPECT_EQ(sSearchOutcome::GAVE_UP, id.get_Outcome());
}

} // namespace
} // namespace sMovra
