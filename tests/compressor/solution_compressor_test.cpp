/*
 * Checks the compressor in two layers. Plain tests call the helpers that build file names and
 * command lines, parse answers and record attempts, without starting a solver. Fixture tests then
 * send a one-robot instance through a solver run, mostly with small shell scripts posing as the
 * solver so that each answer or failure can be produced at will. Phase statistics and the recorded
 * interrupt signal belong to the whole process, so the tests compare counter differences and clear
 * the signal after raising it. Working files are named by layer count, process and thread, which
 * lets one attempt meet what an earlier one left behind.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "support/compressor_workspace.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

// A cpu_limit of -1 leaves the limit option off the command line, which also shifts the positions
// of the file arguments that the solver scripts below read.
Compressor sMake_Compressor(const std::string& solver,
                            Compressor::Encoding encoding = Compressor::ENCODING_INVERSE,
                            sInt_32 cpu_limit = -1)
{
    // After the CPU limit come the total timeout (60), the makespan limit (8) and the thread count
    // (1).
    return Compressor(solver, cpu_limit, 60, 8, 1, encoding);
}

// The names of working files contain the process id, so expected names have to be put together at
// run time.
std::string sPid()
{
    return sInt_32_to_String(getpid());
}

TEST(SolutionCompressorTest, PrefixesOfEveryEncoding)
{
    struct Case
    {
        Compressor::Encoding encoding;
        const char* cnf;
        const char* output;
    };
    const Case cases[] = {
        {Compressor::ENCODING_INVERSE, "compress/makespan_compression_input.inv", "compress/makespan_compression_output.inv"},
        {Compressor::ENCODING_ADVANCED, "compress/makespan_compression_input.adv", "compress/makespan_compression_output.adv"},
        {Compressor::ENCODING_DIFFERENTIAL, "compress/makespan_compression_input.dif",
         "compress/makespan_compression_output.dif"},
        {Compressor::ENCODING_BIJECTION, "compress/makespan_compression_input.bij", "compress/makespan_compression_output.bij"},
        {Compressor::ENCODING_HEURISTIC_DIFFERENTIAL, "compress/makespan_compression_input.hdif",
         "compress/makespan_compression_output.hdif"},
        {Compressor::ENCODING_HEURISTIC_BIJECTION, "compress/makespan_compression_input.hbij",
         "compress/makespan_compression_output.hbij"},
        {Compressor::ENCODING_DIRECT, "compress/makespan_compression_input.dir", "compress/makespan_compression_output.dir"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Compressor::get_CNFFilenamePrefix(c.encoding), c.cnf);
        EXPECT_EQ(Compressor::get_OutputFilenamePrefix(c.encoding), c.output);
    }
    // The loop reaches the prefixes through the getters; these two lines check that the named
    // constants hold the same strings.
    EXPECT_EQ(Compressor::CNF_HEURISTIC_BIJECTION_FILENAME_PREFIX, "compress/makespan_compression_input.hbij");
    EXPECT_EQ(Compressor::OUTPUT_INVERSE_FILENAME_PREFIX, "compress/makespan_compression_output.inv");
}

// A name is the prefix of the encoding, "_", the layer count, "-", the process id and, for a
// thread number from 0 up, "#" with that number. Thread -1 drops the "#" part. The thread number
// keeps workers of one process from overwriting each other's files when they try the same layer
// count.
TEST(SolutionCompressorTest, WorkingFileNamesCarryLayersProcessAndThread)
{
    Compressor compressor = sMake_Compressor("minisat");
    EXPECT_EQ(compressor.calc_CNFFilename(5, 2), "compress/makespan_compression_input.inv_5-" + sPid() + "#2.cnf");
    EXPECT_EQ(compressor.calc_OutputFilename(5, 2), "compress/makespan_compression_output.inv_5-" + sPid() + "#2.txt");
    EXPECT_EQ(compressor.calc_CNFFilename(3, 0), "compress/makespan_compression_input.inv_3-" + sPid() + "#0.cnf");
    EXPECT_EQ(compressor.calc_OutputFilename(3, -1), "compress/makespan_compression_output.inv_3-" + sPid() + ".txt");

    Compressor differential = sMake_Compressor("minisat", Compressor::ENCODING_HEURISTIC_DIFFERENTIAL);
    EXPECT_EQ(differential.calc_CNFFilename(12, -1),
              "compress/makespan_compression_input.hdif_12-" + sPid() + ".cnf");
}

TEST(SolutionCompressorTest, CommandLineWithAndWithoutCPULimit)
{
    EXPECT_EQ(sMake_Compressor("/usr/bin/minisat", Compressor::ENCODING_INVERSE, -1).calc_SATCommand("in.cnf", "out.txt"),
              "/usr/bin/minisat in.cnf out.txt 1>/dev/null");
    // Zero is a real limit and must reach the solver; -1 is the value that means no limit.
    EXPECT_EQ(sMake_Compressor("minisat", Compressor::ENCODING_INVERSE, 0).calc_SATCommand("in.cnf", "out.txt"),
              "minisat -cpu-lim=0 in.cnf out.txt 1>/dev/null");
    EXPECT_EQ(sMake_Compressor("minisat", Compressor::ENCODING_INVERSE, 25).calc_SATCommand("a", "b"),
              "minisat -cpu-lim=25 a b 1>/dev/null");
    // A path the shell would split or interpret stays one word naming one program.
    EXPECT_EQ(sMake_Compressor("/opt/my solvers/sat;rm -rf x", Compressor::ENCODING_INVERSE, -1)
                  .calc_SATCommand("a", "b"),
              "'/opt/my solvers/sat;rm -rf x' a b 1>/dev/null");
    // A single quote cannot stand inside a single-quoted shell word, so the quoting closes the
    // word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    EXPECT_EQ(sMake_Compressor("it's", Compressor::ENCODING_INVERSE, -1).calc_SATCommand("a", "b"),
              "'it'\\''s' a b 1>/dev/null");
}

TEST(SolutionCompressorTest, AnswerWordIsExactAndBounded)
{
    struct Case
    {
        const char* content;
        Compressor::Answer answer;
    };
    // Leading white space is skipped and the word ends at white space or at the end of the file,
    // so "INDET" without a newline still counts. Case matters, and a longer word that merely
    // starts with an answer, such as SATISFIABLE, must not pass for SAT.
    const Case cases[] = {
        {"SAT\n1 -2 0\n", Compressor::ANSWER_SAT},
        {"UNSAT\n", Compressor::ANSWER_UNSAT},
        {"INDET", Compressor::ANSWER_INDET},
        {" \n\t SAT 1 0", Compressor::ANSWER_SAT},
        {"sat\n", Compressor::ANSWER_UNRECOGNISED},
        {"Unsat\n", Compressor::ANSWER_UNRECOGNISED},
        {"SATISFIABLE\n", Compressor::ANSWER_UNRECOGNISED},
        {"UNSATX", Compressor::ANSWER_UNRECOGNISED},
        {"SA", Compressor::ANSWER_UNRECOGNISED},
        {"", Compressor::ANSWER_UNRECOGNISED},
        {"   \n", Compressor::ANSWER_UNRECOGNISED},
    };
    for (const Case& c : cases)
    {
        FILE* file = tmpfile();
        ASSERT_NE(file, nullptr);
        fputs(c.content, file);
        // The stream was just written, so it has to be repositioned before it may be read, and the
        // reader starts at the current position.
        rewind(file);
        EXPECT_EQ(Compressor::read_Answer(file), c.answer) << "content: '" << c.content << "'";
        fclose(file);
    }

    // An endless first word is given up after one character too many.
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    fputs(std::string(100000, 'S').c_str(), file);
    rewind(file);
    EXPECT_EQ(Compressor::read_Answer(file), Compressor::ANSWER_UNRECOGNISED);
    // The file position shows how much was consumed: of the 100000 characters at most one beyond
    // the limit may be read, so a runaway result file costs no more than a short one.
    EXPECT_LE(ftell(file), Compressor::ANSWER_WORD_LIMIT + 1);
    fclose(file);
}

// The copy constructor starts with an empty attempt database, while assignment replaces the
// configuration and leaves the target's own attempts in place. Neither brings over attempts of the
// source.
TEST(SolutionCompressorTest, CopiesTakeConfigurationButNoAttempts)
{
    sRobotArrangement start = sMake_Arrangement(3, {0});
    sRobotArrangement goal = sMake_Arrangement(3, {2});

    Compressor source("solver-a", 7, 30, 5, 4, Compressor::ENCODING_BIJECTION);
    source.insert_Attempt(start, goal);
    ASSERT_TRUE(source.lookup_Attempt(start, goal));

    Compressor copy(source);
    EXPECT_EQ(copy.m_sat_Solver_Path, "solver-a");
    EXPECT_EQ(copy.m_sat_CPU_Limit, 7);
    EXPECT_EQ(copy.m_total_Timeout, 30);
    EXPECT_EQ(copy.m_makespan_Limit, 5);
    EXPECT_EQ(copy.m_thread_Count, 4);
    EXPECT_EQ(copy.m_encoding, Compressor::ENCODING_BIJECTION);
    EXPECT_TRUE(copy.m_attempt_Database.empty());

    Compressor target("solver-b", -1, 1, 1, 1, Compressor::ENCODING_INVERSE);
    // The pair is the reverse of the one stored in source, so the lookups below can tell a kept
    // attempt from a copied one. They also show that an attempt has a direction: start to goal is
    // not goal to start.
    target.insert_Attempt(goal, start);
    target = source;
    EXPECT_EQ(target.m_sat_Solver_Path, "solver-a");
    EXPECT_EQ(target.m_encoding, Compressor::ENCODING_BIJECTION);
    ASSERT_EQ(target.m_attempt_Database.size(), 1u);
    EXPECT_TRUE(target.lookup_Attempt(goal, start));
    EXPECT_FALSE(target.lookup_Attempt(start, goal));
}

TEST(SolutionCompressorTest, AttemptRecordsOrderByStartThenFinal)
{
    sRobotArrangement a = sMake_Arrangement(4, {0, 1});
    sRobotArrangement b = sMake_Arrangement(4, {0, 2});
    sRobotArrangement c = sMake_Arrangement(4, {1, 0});

    typedef Compressor::AttemptDatabaseRecord Record;
    EXPECT_TRUE(Record(a, c) < Record(b, a));  // the start decides first
    EXPECT_FALSE(Record(b, a) < Record(a, c));
    EXPECT_TRUE(Record(a, a) < Record(a, b));  // equal starts: the final decides
    // A record must not be less than itself, or an ordered container could not recognise
    // duplicates.
    EXPECT_FALSE(Record(a, b) < Record(a, b));
    EXPECT_TRUE(Record(a, b) == Record(a, b));
    EXPECT_FALSE(Record(a, b) == Record(a, c));

    Compressor compressor = sMake_Compressor("minisat");
    compressor.insert_Attempt(a, b);
    compressor.insert_Attempt(a, b);
    compressor.insert_Attempt(b, a);
    // Three insertions leave two records, because the repeated pair (a, b) is stored once.
    EXPECT_EQ(compressor.m_attempt_Database.size(), 2u);
}

// Robots move at the same time, so the bound is the largest of their shortest distances, not the
// sum. From {0, 4, 2} to {1, 0, 3} the distances are 1, 4 and 1, which gives 4 and not 6. With no
// robots the bound is 0.
TEST(SolutionCompressorTest, MakespanLowerBoundIsLargestRobotDistance)
{
    sUndirectedGraph path = sMake_Path(5);
    Compressor::Distances_vector distances;
    path.calc_AllPairsShortestPaths(distances);

    EXPECT_EQ(Compressor::calc_MakespanLowerBound(sMake_Arrangement(5, {}), sMake_Arrangement(5, {}), distances), 0);
    sRobotArrangement spread = sMake_Arrangement(5, {0, 4, 2});
    EXPECT_EQ(Compressor::calc_MakespanLowerBound(spread, spread, distances), 0);
    EXPECT_EQ(Compressor::calc_MakespanLowerBound(spread, sMake_Arrangement(5, {1, 0, 3}), distances), 4);
    EXPECT_EQ(Compressor::calc_MakespanLowerBound(spread, sMake_Arrangement(5, {3, 4, 2}), distances), 3);
}

/*----------------------------------------------------------------------------*/

class SATAttemptTest : public sCompressorWorkspace
{
protected:
    // One attempt at 3 layers for one robot walking 0 -> 2 on a path.
    sInt_32 attempt(Compressor& compressor, Compressor::Answer& answer, sMultirobotEncodingContext_CNFsat& context)
    {
        sMultirobotInstance instance(m_path, sMake_Arrangement(3, {0}), sMake_Arrangement(3, {2}));
        // Layers are points in time, so 3 layers leave room for 2 steps, just enough to get from
        // vertex 0 to vertex 2. Thread -1 gives file names without a "#" part.
        return compressor.run_SATAttempt(instance, 3, context, answer, -1);
    }

    sUndirectedGraph m_path = sMake_Path(3);
};

TEST_F(SATAttemptTest, SolverReceivesExactlyLimitCNFAndResultFile)
{
    std::string log = calc_Path("arguments.txt");
    // printf repeats its format for each argument, so the log holds one argument per line and an
    // extra or split argument would show up. With a CPU limit configured the limit option is $1,
    // the CNF file $2 and the result file $3; the other scripts run without a limit and find the
    // files in $1 and $2.
    std::string solver = write_Script("solver", "printf '%s\\n' \"$@\" > '" + log +
                                                    "'\n"
                                                    "echo stdout-is-discarded\n"
                                                    "echo UNSAT > \"$3\"\n");
    Compressor compressor = sMake_Compressor(solver, Compressor::ENCODING_INVERSE, 0);
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    ASSERT_EQ(attempt(compressor, answer, context), 0);

    EXPECT_EQ(sRead_File(log), "-cpu-lim=0\n" + compressor.calc_CNFFilename(3, -1) + "\n" +
                                  compressor.calc_OutputFilename(3, -1) + "\n");
    EXPECT_EQ(answer, Compressor::ANSWER_UNSAT);
    // The CNF file is gone, the result file stays for the caller.
    EXPECT_EQ(list_WorkingFiles(), std::vector<std::string>{"makespan_compression_output.inv_3-" + sPid() + ".txt"});
}

TEST_F(SATAttemptTest, AnswersAreCountedAndOnlySatisfiableHandsBackTheContext)
{
    struct Case
    {
        const char* script;
        Compressor::Answer answer;
        sInt_64 satisfiable, unsatisfiable, indeterminate;
    };
    // The three numbers are the expected growth of the satisfiable, unsatisfiable and
    // indeterminate counters. An unrecognised answer raises none of them, yet the call still
    // counts in the total. The last script writes a million letters without a line end.
    const Case cases[] = {
        // The exit status of the solver does not matter.
        {"printf 'SAT\\n0\\n' > \"$2\"; exit 3", Compressor::ANSWER_SAT, 1, 0, 0},
        {"echo UNSAT > \"$2\"", Compressor::ANSWER_UNSAT, 0, 1, 0},
        {"echo INDET > \"$2\"", Compressor::ANSWER_INDET, 0, 0, 1},
        {"echo SATISFIABLE > \"$2\"", Compressor::ANSWER_UNRECOGNISED, 0, 0, 0},
        {": > \"$2\"", Compressor::ANSWER_UNRECOGNISED, 0, 0, 0},
        {"head -c 1000000 /dev/zero | tr '\\0' S > \"$2\"", Compressor::ANSWER_UNRECOGNISED, 0, 0, 0},
    };
    // The counters gather calls from the whole process, so each case notes their values first and
    // checks the differences.
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    for (const Case& c : cases)
    {
        Compressor compressor = sMake_Compressor(write_Script("solver", std::string(c.script) + "\n"));
        sInt_64 total = phase->m_total_SAT_Calls;
        sInt_64 satisfiable = phase->m_satisfiable_SAT_Calls;
        sInt_64 unsatisfiable = phase->m_unsatisfiable_SAT_Calls;
        sInt_64 indeterminate = phase->m_indeterminate_SAT_Calls;

        Compressor::Answer answer;
        sMultirobotEncodingContext_CNFsat context;
        // Status 0 says that the solver ran and its result file could be read; what it answered,
        // even something unrecognised, is told by the answer alone.
        ASSERT_EQ(attempt(compressor, answer, context), 0) << c.script;
        EXPECT_EQ(answer, c.answer) << c.script;
        EXPECT_EQ(phase->m_total_SAT_Calls - total, 1) << c.script;
        EXPECT_EQ(phase->m_satisfiable_SAT_Calls - satisfiable, c.satisfiable) << c.script;
        EXPECT_EQ(phase->m_unsatisfiable_SAT_Calls - unsatisfiable, c.unsatisfiable) << c.script;
        EXPECT_EQ(phase->m_indeterminate_SAT_Calls - indeterminate, c.indeterminate) << c.script;
        // A fresh context has -1 layers. It takes the 3 layers of the attempt when the answer is
        // SAT and stays untouched otherwise.
        EXPECT_EQ(context.m_N_Layers, c.answer == Compressor::ANSWER_SAT ? 3 : -1) << c.script;
    }
}

// All three attempts share layer count, process and thread, hence also their file names. The old
// result file therefore has to go before the solver starts; otherwise the SAT of the first attempt
// would be read as the answer of a solver that wrote nothing.
TEST_F(SATAttemptTest, MissingSolverGivesOpenErrorNeverAnEarlierAnswer)
{
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    Compressor satisfied = sMake_Compressor(write_Script("solver", "printf 'SAT\\n0\\n' > \"$2\"\n"));
    ASSERT_EQ(attempt(satisfied, answer, context), 0);
    ASSERT_EQ(answer, Compressor::ANSWER_SAT);

    // The result file of that attempt is still there under the same name.
    Compressor missing = sMake_Compressor(calc_Path("no-such-solver"));
    EXPECT_EQ(attempt(missing, answer, context), sCOMPRESSOR_OPEN_ERROR);
    // This solver starts and exits with 0 but writes no result, so the error must come from the
    // absent result file and not from the exit status.
    Compressor silent = sMake_Compressor(write_Script("silent", "exit 0\n"));
    EXPECT_EQ(attempt(silent, answer, context), sCOMPRESSOR_OPEN_ERROR);

    // The CNF file of the failed attempt stays for inspection.
    EXPECT_EQ(list_WorkingFiles(), std::vector<std::string>{"makespan_compression_input.inv_3-" + sPid() + ".cnf"});
}

TEST_F(SATAttemptTest, WorkingFilesThatCannotBeRemovedAreReported)
{
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;

    // A directory where the stale result file would be.
    Compressor compressor = sMake_Compressor(write_Script("solver", "echo UNSAT > \"$2\"\n"));
    std::string output = compressor.calc_OutputFilename(3, -1);
    // Unlinking a directory fails, so this blocks the removal of an old result file that precedes
    // the solver run.
    ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
    EXPECT_EQ(attempt(compressor, answer, context), sCOMPRESSOR_UNLINK_ERROR);
    // The name has to be free again, or the next attempt would fail at this same step and not at
    // the removal of its CNF file.
    ASSERT_EQ(rmdir(output.c_str()), 0);

    // A solver that leaves a directory in place of its CNF file.
    Compressor replacing =
        sMake_Compressor(write_Script("replacing", "rm \"$1\"; mkdir \"$1\"; echo UNSAT > \"$2\"\n"));
    // Here the result file is written normally, and the error comes from the clean-up of the CNF
    // file after the solver has finished.
    EXPECT_EQ(attempt(replacing, answer, context), sCOMPRESSOR_UNLINK_ERROR);
}

TEST_F(SATAttemptTest, MissingWorkingDirectoryFailsInTheEncoder)
{
    // The path is relative, like the names the compressor builds when no working folder is set.
    // rmdir refuses a directory with entries, so the test also relies on starting without working
    // files.
    ASSERT_EQ(rmdir("compress"), 0);
    Compressor compressor = sMake_Compressor("minisat");
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    EXPECT_EQ(attempt(compressor, answer, context), -4003);
}

TEST_F(SATAttemptTest, UnknownEncodingIsRefused)
{
    // Constructing a compressor with a value outside the named encodings succeeds; the refusal
    // comes from the attempt, which leaves no file behind.
    Compressor compressor = sMake_Compressor("minisat", static_cast<Compressor::Encoding>(9));
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    EXPECT_EQ(attempt(compressor, answer, context), sCOMPRESSOR_CONFIGURATION_ERROR);
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(SATAttemptTest, RealMinisatAnswersBothWays)
{
    Compressor compressor = sMake_Compressor("minisat");
    sMultirobotInstance instance(m_path, sMake_Arrangement(3, {0}), sMake_Arrangement(3, {2}));
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;

    // Two layers allow a single step, too few for the distance of 2, so the instance is
    // unsatisfiable; the third layer makes it solvable. This test needs a minisat that can be
    // found through the search path.
    ASSERT_EQ(compressor.run_SATAttempt(instance, 2, context, answer, 0), 0);
    EXPECT_EQ(answer, Compressor::ANSWER_UNSAT);
    ASSERT_EQ(compressor.run_SATAttempt(instance, 3, context, answer, 0), 0);
    EXPECT_EQ(answer, Compressor::ANSWER_SAT);
    EXPECT_EQ(list_WorkingFiles(), (std::vector<std::string>{"makespan_compression_output.inv_2-" + sPid() + "#0.txt",
                                                             "makespan_compression_output.inv_3-" + sPid() + "#0.txt"}));
}

TEST_F(SATAttemptTest, StoppedAttemptsKillTheSolverAndLeaveNoFiles)
{
    // The solver would outlast the test run: only the deadline ends it.
    Compressor compressor = sMake_Compressor(write_Script("hung", "sleep 3600\n"));
    compressor.m_deadline = sDeadline::after(0.5);
    // No CPU limit is configured, so the remaining half second alone decides, rounded up to 1
    // because the option takes whole seconds.
    EXPECT_EQ(compressor.calc_EffectiveCPULimit(), 1);

    // Taken before the first attempt, so the comparison at the end covers both: the attempt cut
    // off while its solver was running is not counted either.
    const sInt_64 total = s_GlobalPhaseStatistics.get_CurrentPhase()->m_total_SAT_Calls;
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    ASSERT_EQ(attempt(compressor, answer, context), 0);
    EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
    EXPECT_EQ(compressor.get_StopReason(), sStopReason::DEADLINE);
    EXPECT_TRUE(list_WorkingFiles().empty());
    // Once the deadline has passed, nothing is run or counted.
    ASSERT_EQ(attempt(compressor, answer, context), 0);
    EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
    EXPECT_EQ(s_GlobalPhaseStatistics.get_CurrentPhase()->m_total_SAT_Calls, total);
}

TEST_F(SATAttemptTest, SolverKilledFromOutsideInterruptsTheRun)
{
    // The shell sends SIGTERM to itself, so the compressor sees a solver that died from a signal,
    // which it treats as a request to stop the whole run.
    Compressor compressor = sMake_Compressor(write_Script("killed", "kill -TERM $$\n"));
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    ASSERT_EQ(attempt(compressor, answer, context), 0);
    EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
    EXPECT_EQ(compressor.get_StopReason(), sStopReason::INTERRUPT);
    EXPECT_EQ(sGet_InterruptSignal(), SIGTERM);
    // The signal is recorded outside the compressor and would outlive it, so it is cleared for the
    // tests that follow.
    sClear_Interrupt();
}

TEST_F(SATAttemptTest, DeadlineCapsTheCPULimit)
{
    struct Case
    {
        sInt_32 configured;
        double seconds_left;
        sInt_32 effective;
    };
    // The result is the smaller of the configured limit and the seconds left, rounded up; -1
    // stands for no limit in the first column and for no deadline in the second. With 60
    // configured and 19.5 seconds left the limit is 20. Some time passes between setting the
    // deadline and reading it, and the fractions in 30.2 and 19.5 keep that from changing the
    // rounded value.
    const Case cases[] = {{-1, -1, -1}, {5, -1, 5}, {-1, 30.2, 31}, {10, 30, 10}, {60, 19.5, 20}};
    for (const Case& c : cases)
    {
        Compressor compressor = sMake_Compressor("minisat", Compressor::ENCODING_INVERSE, c.configured);
        compressor.m_deadline = sDeadline::after(c.seconds_left);
        EXPECT_EQ(compressor.calc_EffectiveCPULimit(), c.effective) << c.configured << " " << c.seconds_left;
    }
}

TEST_F(SATAttemptTest, WorkingFolderHoldsTheFilesInsteadOfTheCurrentDirectory)
{
    const std::string folder = calc_Path("elsewhere");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The compressor keeps its compress/ prefix below the working folder, so that directory has to
    // exist there before anything is solved.
    ASSERT_EQ(mkdir((folder + "/compress").c_str(), 0755), 0);
    Compressor compressor = sMake_Compressor("minisat");
    compressor.m_working_Folder = folder;
    EXPECT_EQ(compressor.calc_OutputFilename(3, -1),
              folder + "/compress/makespan_compression_output.inv_3-" + sPid() + ".txt");

    sRobotArrangement start = sMake_Arrangement(3, {0}), goal = sMake_Arrangement(3, {2});
    sInt_32 makespan;
    sMultirobotSolution solution;
    ASSERT_EQ(compressor.compute_OptimalSolution(start, goal, m_path, 1, 4, makespan, solution, -1), 0);
    // The makespan counts steps, one less than the layers: 0 -> 1 -> 2 takes two steps with one
    // move in each.
    EXPECT_EQ(makespan, 2);
    EXPECT_EQ(solution.get_MoveCount(), 2);
    EXPECT_TRUE(list_WorkingFiles().empty());
    // rmdir succeeds on an empty directory alone, so the call doubles as the check that the CNF
    // and result files of the solved attempts were removed from the chosen folder.
    EXPECT_EQ(rmdir((folder + "/compress").c_str()), 0) << "the extraction left a file behind";
}

} // namespace
} // namespace sMovra
