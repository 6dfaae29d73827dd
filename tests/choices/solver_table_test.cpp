/*
 * Checks which solver class the "lacam" row of the solver table builds for given settings. A list
 * of cases pairs a thread count and the refine flag with a dynamic_cast that recognises the
 * expected class, and the loop builds one solver from fresh settings for each case.
 */
#include "choices/solver_table.h"
#include "improve/refinement.h"
#include "search/seed_portfolio.h"
#include "search/solver_lacam.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

TEST(SolverTable, LaCAMRowMakesThePlannerTheThreadsAndRefineAskFor)
{
    struct Case
    {
        const char* name;
        sInt_32 threads;
        bool refine;
        // Gets the bare pointer; a null solver casts to null as well and so fails the expectation.
        bool (*is_Made)(const sMultirobotSolver*);
    };
    const Case cases[] = {
        {"one thread: the planner alone", 1, false,
         [](const sMultirobotSolver* solver)
         { return dynamic_cast<const sMultirobotSolver_LaCAM*>(solver) != nullptr; }},
        {"threads: a seed portfolio", 4, false,
         [](const sMultirobotSolver* solver)
         { return dynamic_cast<const sMultirobotSolver_SeedPortfolio*>(solver) != nullptr; }},
        {"threads and refine: refinement", 4, true,
         [](const sMultirobotSolver* solver)
         { return dynamic_cast<const sMultirobotSolver_Refining*>(solver) != nullptr; }},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        sSolveSettings settings;
        settings.m_thread_Count = test_case.threads;
        settings.m_refine = test_case.refine;
        std::unique_ptr<sMultirobotSolver> solver = sFind_Algorithm("lacam")->m_make(settings);
        EXPECT_TRUE(test_case.is_Made(solver.get()));
    }
}

} // namespace
} // namespace sMovra
