/*
 * Checks a statistics object that keeps a tree of named phases, each with its own counters and its
 * own wall-clock and CPU time, and prints it as an indented report. Entering a phase moves the
 * current position down the tree and leaving moves it up; the tests add to counters through the
 * pointer to the current phase. Layout tests compare the whole report after its time values are
 * masked. Wall-clock limits come from readings of the same clock taken around the phases, so they
 * don't assume how long a sleep really takes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/phase_statistics.h"
#include "support/stream_capture.h"

using namespace sMovra;

namespace
{

typedef sPhaseStatistics::Phase Phase;

std::string report(sPhaseStatistics& statistics, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* out) { statistics.to_Stream(out, indent); });
}

// Time values differ from run to run; everything else of the report is fixed.
// The value of a time line must still be a number with three decimals.
std::string without_Times(const std::string& text)
{
    std::istringstream lines(text);
    std::string result, line;
    while (std::getline(lines, line))
    {
        const size_t value = line.find("TIME (seconds)");
        const size_t at = value == std::string::npos ? value : line.find("= ", value);
        const size_t point = line.size() >= 4 ? line.size() - 4 : std::string::npos;
        // The value is masked only if it consists of digits and points, with a point fourth from
        // the end and something before it. In "= 0.052" the point lies one past at + 2, so the
        // line ends in "= T"; "= .052" and "= 0.05" stay as they are and fail the comparison. A
        // line under four characters cannot hold the label, so at is npos and line[point] is not
        // read.
        if (at != std::string::npos && point > at + 2 && line[point] == '.' &&
            line.find_first_not_of("0123456789.", at + 2) == std::string::npos)
        {
            line.replace(at + 2, std::string::npos, "T");
        }
        result += line + "\n";
    }
    return result;
}

// Expected text of one phase without its sub-phases. The header stands four columns beyond indent
// and the counters eight; the two counts passed in can vary, while the other counters must be
// zero.
std::string phase_Block(const std::string& indent, const std::string& name, long sat_calls = 0, long moves = 0)
{
    const std::string in = indent + "        ";
    return indent + "    Phase (name = '" + name + "') [\n" +                      //
           in + "Total SAT solver calls         = " + std::to_string(sat_calls) + "\n" + //
           in + "Satisfiable SAT solver calls   = 0\n" +                              //
           in + "Unsatisfiable SAT solver calls = 0\n" +                              //
           in + "Indeterminate SAT solver calls = 0\n" +                              //
           in + "Move executions                = " + std::to_string(moves) + "\n" +  //
           in + "Produced CNF variables         = 0\n" +                              //
           in + "Produced CNF clauses           = 0\n" +                              //
           in + "Search steps                   = 0\n" +                              //
           in + "Wall clock TIME (seconds)      = T\n" +                              //
           in + "CPU/machine TIME (seconds)     = T\n" +                              //
           indent + "    ]\n";
}

// Until the phases' own clock shows that the seconds have passed: however
// late a sleep wakes, the figures below are bounded by readings of that clock.
void wait_Seconds(double seconds)
{
    const double start = sGet_WC_Seconds();
    while (sGet_WC_Seconds() - start < seconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What sums of clock readings may differ by from one reading.
const double ROUNDING = 1e-6;

} // namespace

TEST(PhaseStatistics, FreshObjectReportsOnlyTheRoot)
{
    sPhaseStatistics statistics;
    EXPECT_EQ(statistics.get_CurrentPhase(), statistics.m_root_Phase);
    EXPECT_EQ(statistics.m_root_Phase->m_name, "root_phase");
    EXPECT_EQ(sPhaseStatistics::ROOT_PHASE_NAME, "root_phase");
    // With no sub-phases the report has no "Sub-phases" braces at all, not an empty pair.
    EXPECT_EQ(without_Times(report(statistics)),
              "Phase statistics (current phase = 'root_phase') [\n" + phase_Block("    ", "root_phase") + "]\n");
    EXPECT_EQ(s_GlobalPhaseStatistics.m_root_Phase->m_name, "root_phase");
}

TEST(PhaseStatistics, ReportLayoutWithNestedSubPhasesInByteOrder)
{
    sPhaseStatistics statistics;
    statistics.enter_Phase("shortening");
    statistics.get_CurrentPhase()->m_total_SAT_Calls += 12;
    statistics.enter_Phase("deep");
    statistics.get_CurrentPhase()->m_move_Executions++;
    // Two levels are open here, so a single leave_Phase would stop at "shortening" and the next
    // phases would become its children instead of the root's.
    statistics.enter_Root();
    // Created in reverse byte order; "\xc3\xa9" sorts after every ASCII name.
    statistics.enter_Phase("\xc3\xa9t\xc3\xa9");
    statistics.leave_Phase();
    statistics.enter_Phase("a");
    statistics.leave_Phase();
    // Left open on purpose: the report's first line must name the phase that is current, not the
    // root.
    statistics.enter_Phase("Z");

    // Names sort by their first bytes: Z is 0x5a, a is 0x61, s is 0x73 and the accented name
    // starts with 0xc3. A sub-phase's indent is its parent's plus four, which is also the column
    // of the parent's own header and of its "Sub-phases" braces. The caller's "> " must open every
    // line.
    EXPECT_EQ(without_Times(report(statistics, "> ")),
              "> Phase statistics (current phase = 'Z') [\n" +                   //
                  phase_Block(">     ", "root_phase") +                          //
                  ">         Sub-phases {\n" +                                   //
                  phase_Block(">         ", "Z") +                               //
                  phase_Block(">         ", "a") +                               //
                  phase_Block(">         ", "shortening", 12) +                  //
                  ">             Sub-phases {\n" +                               //
                  phase_Block(">             ", "deep", 0, 1) +                  //
                  ">             }\n" +                                          //
                  phase_Block(">         ", "\xc3\xa9t\xc3\xa9") +               //
                  ">         }\n" +                                              //
                  "> ]\n");
}

TEST(PhaseStatistics, PhasesAreFoundAgainByPath)
{
    sPhaseStatistics statistics;
    statistics.enter_Phase("A");
    Phase* a = statistics.get_CurrentPhase();
    a->m_search_Steps += 3;
    statistics.enter_Phase("A"); // already current: no "A" inside "A"
    EXPECT_EQ(statistics.get_CurrentPhase(), a);
    EXPECT_TRUE(a->m_sub_Phases.empty());
    statistics.leave_Phase(); // one leave returns to the parent of "A"
    EXPECT_EQ(statistics.get_CurrentPhase(), statistics.m_root_Phase);

    statistics.enter_Phase("A");
    EXPECT_EQ(statistics.get_CurrentPhase(), a); // re-entered, not recreated
    a->m_search_Steps += 4;
    EXPECT_EQ(a->m_search_Steps, 7);

    // "A" is current again, so this makes the path root, A, B, and the next call adds a second "A"
    // below "B". The rule for a name that is already current looks at the current phase alone, not
    // at its ancestors.
    statistics.enter_Phase("B");
    statistics.enter_Phase("A"); // same name under another parent: a new phase
    Phase* b_a = statistics.get_CurrentPhase();
    EXPECT_NE(b_a, a);
    EXPECT_EQ(b_a->m_parent_Phase->m_name, "B");
    EXPECT_EQ(b_a->m_parent_Phase->m_parent_Phase, a);
    EXPECT_EQ(b_a->m_search_Steps, 0);

    statistics.enter_Root();
    EXPECT_EQ(statistics.get_CurrentPhase(), statistics.m_root_Phase);
    statistics.enter_Root();
    statistics.leave_Phase(); // harmless at the root
    EXPECT_EQ(statistics.get_CurrentPhase(), statistics.m_root_Phase);
    // Repeated entries have left one child under the root, "A", and one under it, "B".
    EXPECT_EQ(statistics.m_root_Phase->m_sub_Phases.size(), 1u);
    EXPECT_EQ(a->m_sub_Phases.size(), 1u);
}

TEST(PhaseStatistics, TimeGoesToTheCurrentPhaseOnly)
{
    const double nap = 0.05;
    // Read before the object exists, so that the root's time also falls inside the span measured
    // by lived.
    const double born = sGet_WC_Seconds();
    sPhaseStatistics statistics;
    statistics.enter_Phase("A");
    Phase* a = statistics.get_CurrentPhase();
    wait_Seconds(nap);
    statistics.enter_Phase("inner");
    Phase* inner = statistics.get_CurrentPhase();
    // Four times A's own wait, so that counting it twice would show: if A included inner, the sum
    // would be at least 0.05 + 0.2 + 0.2 = 0.45 seconds against a span of about 0.25.
    wait_Seconds(4 * nap);
    statistics.leave_Phase();
    statistics.leave_Phase();
    const double lived = sGet_WC_Seconds() - born;

    // Exclusive times: together no more than the time they spanned, which A
    // would exceed by inner's time if it included it.
    EXPECT_GE(a->m_WC_Seconds, nap - ROUNDING);
    EXPECT_GE(inner->m_WC_Seconds, 4 * nap - ROUNDING);
    EXPECT_LE(statistics.m_root_Phase->m_WC_Seconds + a->m_WC_Seconds + inner->m_WC_Seconds, lived + ROUNDING);

    // Leaving the root keeps timing it.
    statistics.leave_Phase();
    // The leave just before has booked the root's time up to now; the one after the wait books the
    // wait itself.
    const double root_before_nap = statistics.m_root_Phase->m_WC_Seconds;
    wait_Seconds(nap);
    statistics.leave_Phase();
    EXPECT_GE(statistics.m_root_Phase->m_WC_Seconds, root_before_nap + nap - ROUNDING);

    // A suspended clock charges nobody: A gets at most the time outside the
    // suspension.
    const double entering = sGet_WC_Seconds();
    statistics.enter_Phase("A");
    // A still holds its time from the first visit, so the check below uses the increase. Both
    // totals are read after enter_Phase, which has by then charged the root for the time up to the
    // switch.
    const double a_before = a->m_WC_Seconds;
    const double root_before = statistics.m_root_Phase->m_WC_Seconds;
    statistics.suspend_CurrentPhase();
    const double suspended = sGet_WC_Seconds();
    wait_Seconds(2 * nap);
    const double restarting = sGet_WC_Seconds();
    statistics.restart_CurrentPhase();
    statistics.leave_Phase();
    const double left = sGet_WC_Seconds();
    // The two brackets enclose the moments when A's clock could run. Had the suspended 0.1 seconds
    // been charged to A, its increase would exceed them.
    EXPECT_LE(a->m_WC_Seconds - a_before, (suspended - entering) + (left - restarting) + ROUNDING);
    // Exact equality is meant: leaving A charges A, and nothing has been booked to the root since
    // root_before was read.
    EXPECT_EQ(statistics.m_root_Phase->m_WC_Seconds, root_before);

    // Reports bring the current phase up to date and never go backwards.
    statistics.enter_Phase("A");
    // Called for its effect on the running phase's time; the text is dropped.
    report(statistics);
    const double first = a->m_WC_Seconds;
    wait_Seconds(0.01);
    report(statistics);
    EXPECT_GT(a->m_WC_Seconds, first);
}

TEST(PhaseStatistics, CpuTimeCountsBusyWork)
{
    sPhaseStatistics statistics;
    statistics.enter_Phase("busy");
    const double start = sGet_CPU_Seconds();
    // Volatile makes each addition a real access, so the compiler cannot remove the loop that
    // burns the CPU time.
    volatile double sink = 0;
    while (sGet_CPU_Seconds() - start < 0.05)
    {
        for (int i = 0; i < 10000; ++i)
        {
            sink = sink + i;
        }
    }
    statistics.leave_Phase();
    // The loop used at least 0.05 CPU seconds inside the phase; the limit leaves 0.01 for
    // differences between clock readings.
    EXPECT_GE(statistics.m_root_Phase->m_sub_Phases["busy"]->m_CPU_Seconds, 0.04);
    // The same clock as sGet_WC_Seconds: its reading lies between two of that.
    const double before = sGet_WC_Seconds();
    const double phases = sPhaseStatistics::get_WC_Seconds();
    EXPECT_LE(before, phases);
    EXPECT_LE(phases, sGet_WC_Seconds());
    EXPECT_GT(before, 1.0e9); // seconds since the epoch, not since start
}

TEST(PhaseStatistics, SATCallsAreSummedOverTheWholeTree)
{
    sPhaseStatistics statistics;
    statistics.get_CurrentPhase()->m_total_SAT_Calls += 1;
    statistics.enter_Phase("optimization");
    statistics.get_CurrentPhase()->m_total_SAT_Calls += 2;
    statistics.get_CurrentPhase()->m_satisfiable_SAT_Calls += 2;
    statistics.enter_Phase("shortening");
    statistics.get_CurrentPhase()->m_total_SAT_Calls += 4;
    statistics.get_CurrentPhase()->m_unsatisfiable_SAT_Calls += 3;
    statistics.get_CurrentPhase()->m_indeterminate_SAT_Calls += 1;
    statistics.enter_Root();
    statistics.enter_Phase("compression");
    statistics.get_CurrentPhase()->m_total_SAT_Calls += 8;

    // The phases hold 1, 2, 4 and 8 calls, so each subset has its own sum and a skipped phase
    // would be identifiable from the total: 15 means all four were counted once.
    const sSATCallTotals all = sSum_SATCalls(*statistics.m_root_Phase);
    EXPECT_EQ(15, all.m_total);
    EXPECT_EQ(2, all.m_satisfiable);
    EXPECT_EQ(3, all.m_unsatisfiable);
    EXPECT_EQ(1, all.m_indeterminate);
    // Starting from a sub-phase, the sum covers it and what lies below, 2 + 4 = 6, without the
    // root or its sibling "compression".
    const sSATCallTotals optimization = sSum_SATCalls(*statistics.m_root_Phase->m_sub_Phases.at("optimization"));
    EXPECT_EQ(6, optimization.m_total);
}
