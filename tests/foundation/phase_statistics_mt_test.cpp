#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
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

// Two hosts' threads, each running a procedure that enters, reports and
// leaves phases, the way two optimisations called from two Python threads do.
// The phases nest into each other, but the tree stays whole and every thread
// that left all its phases finds the root current at the end.
TEST(PhaseStatisticsThreads, TwoControllingThreadsKeepTheTreeSound)
{
    const int ROUNDS = 2000;
    sPhaseStatistics statistics;
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(nullptr, sink);

    auto controller = [&](const std::string& own_name) {
        for (int round = 0; round < ROUNDS; ++round)
        {
            statistics.enter_Phase(round % 2 == 0 ? own_name : std::string("shared"));
            statistics.enter_Phase(own_name + "_" + std::to_string(round % 7));
            ++statistics.get_CurrentPhase()->m_move_Executions;
            if (round % 50 == 0)
            {
                statistics.to_Stream(sink);
            }
            statistics.leave_Phase();
            statistics.suspend_CurrentPhase();
            statistics.restart_CurrentPhase();
            statistics.leave_Phase();
        }
    };
    std::thread first(controller, "first"), second(controller, "second");
    first.join();
    second.join();
    std::fclose(sink);

    EXPECT_EQ(statistics.m_root_Phase, statistics.get_CurrentPhase());
    std::function<sInt_64(const Phase&)> count_Moves = [&](const Phase& phase) {
        sInt_64 moves = phase.m_move_Executions;
        for (const auto& sub_phase : phase.m_sub_Phases)
        {
            EXPECT_EQ(&phase, sub_phase.second->m_parent_Phase);
            moves += count_Moves(*sub_phase.second);
        }
        return moves;
    };
    EXPECT_EQ(2 * ROUNDS, count_Moves(*statistics.m_root_Phase));
}
