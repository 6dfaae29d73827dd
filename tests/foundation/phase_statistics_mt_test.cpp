#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/phase_statistics.h"

using namespace sMovra;

namespace
{

typedef sPhaseStatistics::Phase Phase;
typedef sPhaseStatistics::Counter Phase::*Counter_member;

const Counter_member COUNTERS[] = {
    &Phase::m_total_SAT_Calls,      &Phase::m_satisfiable_SAT_Calls,  &Phase::m_unsatisfiable_SAT_Calls,
    &Phase::m_indeterminate_SAT_Calls, &Phase::m_move_Executions,    &Phase::m_produced_CNF_Variables,
    &Phase::m_produced_CNF_Clauses, &Phase::m_search_Steps};

} // namespace

// Workers add to the current phase of the global object the way the
// multithreaded compressor does; not one addition may be lost.
TEST(PhaseStatisticsThreads, ConcurrentAdditionsAreAllCounted)
{
    const int THREADS = 8;
    const int ROUNDS = 20000;

    s_GlobalPhaseStatistics.enter_Phase("counting_MT");
    Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();

    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
    {
        workers.emplace_back([t]() {
            for (int round = 0; round < ROUNDS; ++round)
            {
                Phase* current = s_GlobalPhaseStatistics.get_CurrentPhase();
                for (Counter_member counter : COUNTERS)
                {
                    (current->*counter)++;
                }
                current->m_produced_CNF_Clauses += t + 1;
            }
        });
    }
    // The controlling thread reports while the workers count.
    testing::internal::CaptureStdout();
    s_GlobalPhaseStatistics.to_Screen();
    testing::internal::GetCapturedStdout();
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    s_GlobalPhaseStatistics.leave_Phase();

    for (Counter_member counter : COUNTERS)
    {
        const sInt_64 extra = counter == &Phase::m_produced_CNF_Clauses ? sInt_64(ROUNDS) * THREADS * (THREADS + 1) / 2 : 0;
        EXPECT_EQ((phase->*counter).load(), sInt_64(THREADS) * ROUNDS + extra);
    }
}
