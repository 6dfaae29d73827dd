#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "support/compressor_workspace.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
typedef std::vector<std::pair<sInt_32, std::string>> Answers;

// The stand-in solver answers by makespan alone, so any instance will do.
class MakespanSearchTest : public sCompressorWorkspace
{
protected:
    Compressor make_Compressor(sInt_32 satisfiable_from, const Answers& answers = Answers())
    {
        m_probe_log = calc_Path("probes.log");
        std::string solver = write_Script("solver", sAnswering_SolverBody(satisfiable_from, answers, m_probe_log));
        return Compressor(solver, -1, 60, 16, 1, Compressor::ENCODING_DIFFERENTIAL);
    }

    std::vector<sInt_32> probes() const { return sRead_Probes(m_probe_log); }

    // What "compress" should hold: the result file of the reported makespan.
    std::vector<std::string> kept_Files(const Compressor& compressor, sInt_32 makespan, sInt_32 thread_id) const
    {
        if (makespan < 0)
        {
            return {};
        }
        std::string name = compressor.calc_OutputFilename(makespan + 1, thread_id);
        return {name.substr(name.find('/') + 1)};
    }

    sUndirectedGraph m_graph = sMake_Path(4);
    sRobotArrangement m_start = sMake_Arrangement(4, {0, 1});
    sRobotArrangement m_goal = sMake_Arrangement(4, {2, 3});
    std::string m_probe_log;
};

TEST_F(MakespanSearchTest, DescendingSearch)
{
    struct Case
    {
        sInt_32 maximum;
        sInt_32 satisfiable_from;
        Answers answers;
        std::vector<sInt_32> probes;
        sInt_32 makespan;
    };
    const Case cases[] = {
        {0, 1, {}, {}, -1},                            // makespan 0 is never tried
        {5, 3, {}, {5, 4, 3, 2}, 3},                   // down to the first unsatisfiable
        {3, 0, {}, {3, 2, 1}, 1},                      // satisfiable all the way down
        {4, 3, {}, {4, 3, 2}, 3},
        {4, 1, {{4, "INDET"}}, {4}, -1},               // no answer ends the search
        {5, 1, {{3, "INDET"}}, {5, 4, 3}, -1},         // ... and drops what was found
        {5, 2, {{4, "garbage"}}, {5, 4, 3, 2, 1}, 2},  // an unrecognised answer is skipped
        {3, 9, {}, {3}, -1},
        {5, 2, {{3, sKILLED_SOLVER}}, {5, 4, 3}, 4},   // a stop keeps the best so far
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("maximum " + sInt_32_to_String(c.maximum) + ", satisfiable from " +
                     sInt_32_to_String(c.satisfiable_from));
        unlink(m_probe_log.c_str());
        Compressor compressor = make_Compressor(c.satisfiable_from, c.answers);
        sMultirobotEncodingContext_CNFsat context;
        sInt_32 makespan = 77;

        ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, c.maximum, makespan, context, -1), 0);
        EXPECT_EQ(probes(), c.probes);
        EXPECT_EQ(makespan, c.makespan);
        if (c.makespan >= 0)
        {
            EXPECT_EQ(context.m_N_Layers, c.makespan + 1);
        }
        EXPECT_EQ(list_WorkingFiles(), kept_Files(compressor, c.makespan, -1));
        Compressor::remove_WorkingFile(compressor.calc_OutputFilename(c.makespan + 1, -1));
        sClear_Interrupt();
    }
}

TEST_F(MakespanSearchTest, Bisections)
{
    struct Case
    {
        bool first_satisfiable;
        sInt_32 minimum, maximum;
        sInt_32 satisfiable_from;
        Answers answers;
        std::vector<sInt_32> probes;
        sInt_32 makespan;
    };
    const Case cases[] = {
        {false, 1, 7, 4, {}, {4, 2, 3}, 4},            // lo 0, hi 8 -> 4; hi 4 -> 2; lo 2 -> 3
        {false, 1, 7, 1, {}, {4, 2, 1}, 1},
        {false, 1, 7, 8, {}, {4, 6, 7}, -1},
        {false, 3, 3, 3, {}, {3}, 3},                  // equal bounds: one attempt
        {false, 3, 3, 4, {}, {3}, -1},
        {false, 5, 4, 0, {}, {}, -1},                  // empty range: no attempt
        {false, 0, 2, 0, {}, {1, 0}, 0},               // makespan 0 is a makespan here
        {false, -5, 1, 0, {}, {1, 0}, 0},              // nothing below 0 is probed
        {false, 1, 7, 3, {{2, "INDET"}}, {4, 2}, -1},  // no answer ends the search
        {false, 1, 7, 3, {{2, "sat"}}, {4, 2}, -1},    // so does an unrecognised one
        {false, 1, 7, 3, {{4, ""}}, {4}, -1},
        {true, 1, 7, 2, {}, {4}, 4},                   // the first satisfiable probe ends it
        {true, 1, 7, 6, {}, {4, 6}, 6},
        {true, 1, 7, 9, {}, {4, 6, 7}, -1},
        {true, 1, 7, 1, {{4, "INDET"}}, {4}, -1},
        {false, 1, 7, 2, {{2, sKILLED_SOLVER}}, {4, 2}, 4},  // a stop keeps the best so far
        {false, 1, 7, 2, {{4, sKILLED_SOLVER}}, {4}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first_satisfiable ? "first satisfiable " : "optimal ") +
                     sInt_32_to_String(c.minimum) + ".." + sInt_32_to_String(c.maximum) + ", satisfiable from " +
                     sInt_32_to_String(c.satisfiable_from));
        unlink(m_probe_log.c_str());
        Compressor compressor = make_Compressor(c.satisfiable_from, c.answers);
        sMultirobotEncodingContext_CNFsat context;
        sInt_32 makespan = 77;

        sInt_32 result = c.first_satisfiable ? compressor.compute_SuboptimalMakespan(m_start, m_goal, m_graph, c.minimum,
                                                                                     c.maximum, makespan, context, 1)
                                             : compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, c.minimum,
                                                                                  c.maximum, makespan, context, 1);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(probes(), c.probes);
        EXPECT_EQ(makespan, c.makespan);
        // The context is that of the reported makespan; untouched when no
        // probe was satisfiable.
        if (c.makespan >= 0 || c.answers.empty())
        {
            EXPECT_EQ(context.m_N_Layers, c.makespan >= 0 ? c.makespan + 1 : -1);
        }
        EXPECT_EQ(list_WorkingFiles(), kept_Files(compressor, c.makespan, 1));
        Compressor::remove_WorkingFile(compressor.calc_OutputFilename(c.makespan + 1, 1));
        sClear_Interrupt();
    }
}

TEST_F(MakespanSearchTest, CountersFollowTheAnswers)
{
    s_GlobalPhaseStatistics.enter_Phase("makespan_search_counters");
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    Compressor compressor = make_Compressor(4, {{6, "INDET"}, {2, "???"}});
    sInt_32 makespan;

    // Probes 4 (SAT), 2 (unrecognised): the search ends with no answer.
    ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 1, 7, makespan, -1), 0);
    // Probes 7 (SAT), 6 (INDET).
    ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 7, makespan, -1), 0);
    // Probes 5 (SAT), 4 (SAT), 3 (UNSAT).
    ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 5, makespan, -1), 0);
    EXPECT_EQ(makespan, 4);

    EXPECT_EQ(phase->m_total_SAT_Calls, 7);
    EXPECT_EQ(phase->m_satisfiable_SAT_Calls, 4);
    EXPECT_EQ(phase->m_unsatisfiable_SAT_Calls, 1);
    EXPECT_EQ(phase->m_indeterminate_SAT_Calls, 1);
    s_GlobalPhaseStatistics.leave_Phase();

    // The forms without a context leave nothing behind: no one could decode it.
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(MakespanSearchTest, FormsWithoutContextAgreeAndLeaveNoFiles)
{
    Compressor compressor = make_Compressor(3);
    sInt_32 makespan = 0;
    ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 6, makespan, 0), 0);
    EXPECT_EQ(makespan, 3);
    ASSERT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 1, 6, makespan, 0), 0);
    EXPECT_EQ(makespan, 3);
    ASSERT_EQ(compressor.compute_SuboptimalMakespan(m_start, m_goal, m_graph, 1, 6, makespan, 0), 0);
    EXPECT_EQ(makespan, 4);
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(MakespanSearchTest, SolverFailureEndsTheSearch)
{
    Compressor compressor(calc_Path("missing-solver"), -1, 60, 16, 1, Compressor::ENCODING_INVERSE);
    sMultirobotEncodingContext_CNFsat context;
    sInt_32 makespan = 5;

    EXPECT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 1, 7, makespan, context, -1),
              sCOMPRESSOR_OPEN_ERROR);
    EXPECT_EQ(makespan, -1);
    EXPECT_EQ(context.m_N_Layers, -1);
    // Only the first probe ran; its CNF file stays.
    std::string cnf = compressor.calc_CNFFilename(5, -1);
    EXPECT_EQ(list_WorkingFiles(), std::vector<std::string>{cnf.substr(cnf.find('/') + 1)});
}

TEST_F(MakespanSearchTest, FailureAfterASatisfiableProbeLeavesOnlyTheFailedCNF)
{
    // Satisfiable at 4, then the solver dies: the kept model goes, the CNF of
    // the failed attempt stays.
    Compressor compressor = make_Compressor(0, {{2, "INDET"}});
    compressor.m_sat_Solver_Path =
        write_Script("dying", "case \"$1\" in *_3-*) exit 1 ;; esac\nexec '" + calc_Path("solver") + "' \"$@\"\n");
    sMultirobotEncodingContext_CNFsat context;
    sInt_32 makespan;

    EXPECT_EQ(compressor.compute_OptimalMakespan(m_start, m_goal, m_graph, 1, 7, makespan, context, -1),
              sCOMPRESSOR_OPEN_ERROR);
    std::string cnf = compressor.calc_CNFFilename(3, -1);
    EXPECT_EQ(list_WorkingFiles(), std::vector<std::string>{cnf.substr(cnf.find('/') + 1)});
}

} // namespace
} // namespace sMovra
