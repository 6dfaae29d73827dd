// Worker threads that cannot be started or joined. The test program puts its
// own pthread_create and pthread_join in front of the C library's: they pass
// every call on (to a sanitizer's interceptor where one is linked in), count
// it, and fail the one chosen by the test. A failed join still joins the
// thread first, so no worker is left running.

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "graph/grid_graph.h"
#include "support/detour_plans.h"
#include "support/multirobot_fixtures.h"
#include "support/shortening_workspace.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>

namespace
{

std::atomic<int> g_create_calls(0);
std::atomic<int> g_join_calls(0);
std::atomic<int> g_running_workers(0);
// Index (from 0) of the call to fail; -1 fails none.
std::atomic<int> g_failing_create(-1);
std::atomic<int> g_failing_join(-1);

struct CountedStart
{
    void* (*m_routine)(void*);
    void* m_argument;
};

void* run_Counted(void* start)
{
    CountedStart counted = *static_cast<CountedStart*>(start);
    delete static_cast<CountedStart*>(start);
    void* returned = counted.m_routine(counted.m_argument);
    --g_running_workers;
    return returned;
}

// The function the program would have called: a sanitizer's interceptor
// (which a static sanitizer runtime defines under this name beside its weak
// alias, now shadowed), else the next definition, the C library's.
void* find_Next(const std::string& name)
{
    void* interceptor = dlsym(RTLD_DEFAULT, ("__interceptor_" + name).c_str());
    return interceptor != nullptr ? interceptor : dlsym(RTLD_NEXT, name.c_str());
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    typedef int (*Create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static Create next_create = reinterpret_cast<Create>(find_Next("pthread_create"));
    if (g_create_calls++ == g_failing_create)
    {
        return EAGAIN;
    }
    CountedStart* start = new CountedStart{routine, argument};
    ++g_running_workers;
    int result = next_create(thread, attributes, run_Counted, start);
    if (result != 0)
    {
        --g_running_workers;
        delete start;
    }
    return result;
}

extern "C" int pthread_join(pthread_t thread, void** returned)
{
    typedef int (*Join)(pthread_t, void**);
    static Join next_join = reinterpret_cast<Join>(find_Next("pthread_join"));
    int result = next_join(thread, returned);
    if (g_join_calls++ == g_failing_join && result == 0)
    {
        return ESRCH;
    }
    return result;
}

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

class WorkerFailureTest : public sShorteningWorkspace
{
protected:
    void SetUp() override
    {
        sShorteningWorkspace::SetUp();
        g_create_calls = 0;
        g_join_calls = 0;
        g_failing_create = -1;
        g_failing_join = -1;
    }
    void TearDown() override
    {
        g_failing_create = -1;
        g_failing_join = -1;
        sShorteningWorkspace::TearDown();
    }
};

// The even partition of 12 steps for four threads and limit 3 starts four
// workers.
TEST_F(WorkerFailureTest, EveryStartedWorkerIsJoinedBeforeTheError)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(9, {0, 4, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 12, 4);

    struct Case
    {
        const char* m_name;
        sShorteningWorkspace::Procedure m_procedure;
        int m_failing_create;
        int m_failing_join;
        sInt_32 m_status;
        int m_joins;
    } cases[] = {
        {"first start", &Compressor::shorten_Solution_mt, 0, -1, sCOMPRESSOR_THREAD_CREATE_ERROR, 0},
        {"third start", &Compressor::shorten_Solution_mt, 2, -1, sCOMPRESSOR_THREAD_CREATE_ERROR, 2},
        {"third start, prime", &Compressor::primeShorten_Solution_mt2, 2, -1, sCOMPRESSOR_THREAD_CREATE_ERROR,
         2},
        {"first join", &Compressor::shorten_Solution_mt, -1, 0, sCOMPRESSOR_THREAD_JOIN_ERROR, 4},
        {"last join", &Compressor::optimize_Solution_mt, -1, 3, sCOMPRESSOR_THREAD_JOIN_ERROR, 4},
        {"last join, deflation", &Compressor::deflate_Solution_mt, -1, 3, sCOMPRESSOR_THREAD_JOIN_ERROR, 4},
    };
    // The solver answers nothing can be shortened: the workers finish fast.
    std::string solver = write_Script("unsat_solver", "for result; do :; done\necho UNSAT > \"$result\"\n");
    std::string phase_before = s_GlobalPhaseStatistics.get_CurrentPhase()->m_name;

    for (const Case& test_case : cases)
    {
        Compressor compressor(solver, -1, 3600, 3, 4, Compressor::ENCODING_INVERSE);
        g_create_calls = 0;
        g_join_calls = 0;
        g_failing_create = test_case.m_failing_create;
        g_failing_join = test_case.m_failing_join;

        sMultirobotSolution result = sMake_Solution({{0, 1, 0, 1}});
        EXPECT_EQ(run(compressor, test_case.m_procedure, initial, solution, graph, result),
                  test_case.m_status)
            << test_case.m_name;
        g_failing_create = -1;
        g_failing_join = -1;

        EXPECT_EQ(g_join_calls, test_case.m_joins) << test_case.m_name;
        EXPECT_EQ(g_running_workers, 0) << test_case.m_name;
        EXPECT_EQ(result.get_MoveCount(), 1) << test_case.m_name << ": the output was changed";
        EXPECT_EQ(s_GlobalPhaseStatistics.get_CurrentPhase()->m_name, phase_before) << test_case.m_name;
    }
}

} // namespace
} // namespace sMovra
