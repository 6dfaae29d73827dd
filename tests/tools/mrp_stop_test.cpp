// How mrp optimize (and solve's SAT search) ends when it cannot run to its end: interrupted, out of
// time, killed, or with a solver whose answers cannot be read. Run as a user
// would, with stand-in solver scripts of our own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_run.h"
#include "support/folder_listing.h"
#include "support/json_line.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

namespace
{

using sMovra::sBackgroundCommand;
using sMovra::sCommandRun;
using sMovra::sJsonObject;

// Drives the mrp program as a child process, with shell scripts in place of its SAT solver, and
// checks what a run leaves when it is cut short: exit code, last JSON line, plan file, temporary
// folder and solver processes. Scripts and tests talk through files in the workspace folder: a
// hanging script appends its process id to hung.pids, which a test waits for before it sends a
// signal and later reads to see that the solvers are gone. Other scripts log their calls, so that
// a test can count them. The plan file, where one is expected, is checked by running mrp verify on
// it.
std::vector<pid_t> read_Pids(const std::string& file)
{
    std::vector<pid_t> pids;
    std::ifstream input(file);
    for (pid_t pid; input >> pid;)
    {
        pids.push_back(pid);
    }
    return pids;
}

sJsonObject parse_LastLine(const std::string& output)
{
    sJsonObject object;
    std::string error;
    EXPECT_TRUE(sMovra::sParse_JsonObject(sMovra::sLast_Line(output), object, error))
        << error << " in: " << output;
    return object;
}

class MrpStopTest : public sMovra::sMrpWorkspace
{
protected:
    void SetUp() override
    {
        sMrpWorkspace::SetUp();
        make_SolvedInstance();
    }

    // Runs minisat for the first `calls` calls of each thread (told apart by
    // the "#N" of the working file names), then sleeps instead, noting its
    // process id in hung.pids.
    std::string write_LateHangingSolver(int calls) const
    {
        // The call is logged before it is counted, so the count includes the present call: with
        // calls = 8 the counts 1 to 8 go on to minisat and the ninth call sleeps. A working file
        // ending in "#2.cnf" counts in calls.2, one without "#" in calls.main. The exec keeps the
        // process id, so the id written to hung.pids is that of the sleep itself.
        return write_Script("late.sh", "for cnf; do case $cnf in *.cnf) break ;; esac; done\n"
                                       "key=main\n"
                                       "case $cnf in *'#'*) key=${cnf##*#}; key=${key%.cnf} ;; esac\n"
                                       "echo x >> '" +
                                           m_directory + "/calls.'$key\n" +
                                           "if [ $(wc -l < '" + m_directory + "/calls.'$key) -gt " +
                                           std::to_string(calls) + " ]; then\n" + "    echo $$ >> '" +
                                           m_directory + "/hung.pids'\n" + "    exec sleep 3600\n" + "fi\n" +
                                           "exec /usr/bin/minisat \"$@\"\n");
    }

    // Sleeps from the first call on, noting its process id in hung.pids.
    std::string write_HungSolver() const
    {
        // Without exec the sleep would be a child of the shell, and the noted id would say nothing
        // about whether the sleep itself had ended.
        return write_Script("hung.sh", "echo $$ >> '" + m_directory + "/hung.pids'\nexec sleep 3600\n");
    }

    // Polls every 10 ms and returns false once the time is up. The file is looked for before the
    // clock, so a file that is already there counts even with a limit of 0 s. Existence is all it
    // tells: with two solver threads, perhaps only one has written its id by then.
    bool wait_ForFile(const std::string& name, double seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!sMovra::sFile_Exists(m_directory + "/" + name))
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Call it only after the run has exited, as a running mrp still has its folder and solvers.
    // When no solver hung, hung.pids does not exist, read_Pids returns an empty list and only the
    // folder is checked.
    void expect_NothingLeft() const
    {
        EXPECT_TRUE(sMovra::sList_Folder(m_directory + "/tmp").empty()) << "a private folder was left in tmp";
        for (pid_t pid : read_Pids(m_directory + "/hung.pids"))
        {
            EXPECT_FALSE(sMovra::sIs_ProcessAlive(pid)) << "solver " << pid << " still runs";
        }
    }
};

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// seconds.
double seconds_Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lets the solver answer enough calls for a better plan to be found, then hangs it and interrupts
// the run. The two cases differ in signal, in whether the process or its whole group gets it, and
// in method and thread count.
TEST_F(MrpStopTest, InterruptionWritesTheBestPlanAndLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        int signal_number;
        bool to_group;
        const char* method;
    };
    const Case cases[] = {
        {"SIGINT to the process", SIGINT, false, "optimize -j 1"},
        {"SIGTERM to its group", SIGTERM, true, "deflate -j 2"},
    };
    // Eight answered calls per thread must be enough to shorten the plan, since the test demands a
    // makespan below the starting one. With fewer, that check could fail though the stop itself
    // worked.
    const std::string solver = write_LateHangingSolver(8);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Files of the case before would spoil this one: an old hung.pids would end the wait at
        // once, and old call counts would make the solver hang from its first call.
        std::system("rm -f calls.* hung.pids opt.txt");
        sBackgroundCommand run(mrp_Line(std::string("optimize inst.txt sol.txt --json -o opt.txt --sat-solver ") +
                                        solver + " --method " + c.method));
        // The signal must not go out earlier, or it could arrive before the solver has answered
        // the calls that improve the plan.
        ASSERT_TRUE(wait_ForFile("hung.pids", 60)) << "the solver never got to hang";
        const auto start = std::chrono::steady_clock::now();
        c.to_group ? run.send_GroupSignal(c.signal_number) : run.send_Signal(c.signal_number);
        ASSERT_TRUE(run.wait(30)) << "no exit within 30 s of the signal";
        std::printf("%s: %.3f s from the signal to the exit\n", c.name, seconds_Since(start));

        const sCommandRun result = run.get_Result();
        // The shell's convention for death by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
        // gives 143.
        EXPECT_EQ(result.m_exit_code, 128 + c.signal_number) << result.m_err;
        sJsonObject json = parse_LastLine(result.m_out);
        EXPECT_EQ(json["status"], "interrupted");
        EXPECT_NE(json["message"].find("wrote the best plan so far to opt.txt"), std::string::npos)
            << json["message"];
        EXPECT_LT(std::stoi(json["makespan"]), std::stoi(json["makespan_before"]));
        EXPECT_NE(result.m_err.find("interrupted by SIG"), std::string::npos) << result.m_err;
        const sCommandRun verify = mrp("verify inst.txt opt.txt");
        EXPECT_EQ(verify.m_exit_code, 0) << verify.m_err;
        // Ties the reported makespan to the file: verify counts the steps of opt.txt itself, so a
        // plan other than the one reported would show here.
        EXPECT_NE(verify.m_out.find("valid: " + json["makespan"] + " steps"), std::string::npos);
        expect_NothingLeft();
    }
}

// A second signal ends the run at once, in the middle of its orderly stop;
// the solvers, in process groups of their own, go with it.
TEST_F(MrpStopTest, SecondSignalLeavesNoSolverRunning)
{
    // Hangs from the first call, as this test is about processes only and needs no better plan.
    const std::string solver = write_HungSolver();
    sBackgroundCommand run(mrp_Line("optimize inst.txt sol.txt -o opt.txt --method deflate -j 2 --sat-solver " +
                                    solver));
    ASSERT_TRUE(wait_ForFile("hung.pids", 60)) << "the solver never got to hang";
    run.send_Signal(SIGINT);
    run.send_Signal(SIGTERM);
    ASSERT_TRUE(run.wait(30)) << "no exit within 30 s of the signals";
    // Both signals may be pending at once and their order of delivery is not fixed, so 130 and 143
    // are both right.
    const int exit_code = run.get_Result().m_exit_code;
    EXPECT_TRUE(exit_code == 128 + SIGINT || exit_code == 128 + SIGTERM) << exit_code;
    // Killed, a solver may still wait to be reaped by init for a moment.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The 5 s are shared by all the solvers, not granted to each. After they have passed, each
    // remaining process is still checked once.
    for (pid_t pid : read_Pids(m_directory + "/hung.pids"))
    {
        while (sMovra::sIs_ProcessAlive(pid) && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(sMovra::sIs_ProcessAlive(pid)) << "solver " << pid << " still runs";
    }
}

// A solver run that something else kills ends the whole run as an
// interruption by that signal.
TEST_F(MrpStopTest, SolverKilledFromOutsideEndsTheRun)
{
    // One calls file serves all threads, so the ninth call of the whole run is the one that dies.
    // The kill hits the script's own shell ($$), which to mrp looks like a solver killed by
    // somebody else.
    const std::string solver = write_Script(
        "killed.sh", "echo x >> '" + m_directory + "/calls'\n" + "if [ $(wc -l < '" + m_directory +
                         "/calls') -gt 8 ]; then kill -KILL $$; fi\nexec /usr/bin/minisat \"$@\"\n");
    const sCommandRun run = mrp("optimize inst.txt sol.txt --json -o opt.txt --sat-solver " + solver);
    // SIGKILL is 9, so the exit code is 137, although mrp itself was never signalled.
    EXPECT_EQ(run.m_exit_code, 128 + SIGKILL) << run.m_err;
    sJsonObject json = parse_LastLine(run.m_out);
    EXPECT_EQ(json["status"], "interrupted");
    EXPECT_NE(json["message"].find("ended from outside by SIGKILL"), std::string::npos) << json["message"];
    EXPECT_EQ(mrp("verify inst.txt opt.txt").m_exit_code, 0);
    expect_NothingLeft();
}

// The solver never answers, so only the time limit can end the run, and the plan can be no better
// than the one it started from.
TEST_F(MrpStopTest, HungSolverEndsAtTheDeadline)
{
    const std::string solver = write_HungSolver();
    for (const char* method : {"optimize -j 1", "deflate -j 2"})
    {
        SCOPED_TRACE(method);
        const auto start = std::chrono::steady_clock::now();
        const sCommandRun run = mrp(std::string("optimize inst.txt sol.txt -t 3 --json -o opt.txt --method ") +
                                    method + " --sat-solver " + solver);
        const double seconds = seconds_Since(start);
        std::printf("%s: ended %.3f s after a 3 s deadline\n", method, seconds - 3.0);
        // Running out of time is a normal end with a plan written, hence 0, unlike an
        // interruption.
        EXPECT_EQ(run.m_exit_code, 0) << run.m_err;
        sJsonObject json = parse_LastLine(run.m_out);
        EXPECT_EQ(json["status"], "time_limit");
        EXPECT_NE(json["message"].find("deadline reached"), std::string::npos) << json["message"];
        EXPECT_EQ(json["makespan"], json["makespan_before"]);
        EXPECT_NE(run.m_err.find("opt.txt: deadline reached (-t 3)"), std::string::npos) << run.m_err;
        EXPECT_EQ(mrp("verify inst.txt opt.txt").m_exit_code, 0);
        // hung.pids is not removed between the two methods, so the second check covers the solvers
        // of the first as well.
        expect_NothingLeft();
    }
}

// The folder of a run killed with SIGKILL goes with the next run; folders of
// live runs and anything not named like ours stay.
TEST_F(MrpStopTest, NextRunRemovesTheFolderOfAKilledRun)
{
    const std::string solver = write_HungSolver();
    {
        sBackgroundCommand run(mrp_Line("optimize inst.txt sol.txt -o opt.txt --sat-solver " + solver));
        ASSERT_TRUE(wait_ForFile("hung.pids", 60));
        run.send_Signal(SIGKILL);
        // The killed run must be gone before the next one starts, or its folder would still belong
        // to a live process and rightly stay.
        ASSERT_TRUE(run.wait(30));
    }
    for (pid_t pid : read_Pids(m_directory + "/hung.pids"))
    {
        kill(pid, SIGKILL); // the one thing a killed run cannot do itself
    }
    const std::vector<std::string> left = sMovra::sList_Folder(m_directory + "/tmp");
    // Must be an ASSERT, since left[0] is read next and an empty list would be read out of bounds.
    ASSERT_EQ(left.size(), 1u);
    // "mrp-<host>-<pid>-XXXXXX": the same host mark with a live process id stays.
    const std::string host_prefix = left[0].substr(0, left[0].find('-', 4) + 1);
    // Four names that must survive: one with this host's mark and the id of this test, which is
    // alive; one with another host mark; and two that lack the host and process id parts.
    const std::vector<std::string> kept = {host_prefix + std::to_string(getpid()) + "-abcdef",
                                           "mrp-00000000-4194000-abcdef", "mrp-Qx81aZ", "mrp-other"};
    for (const std::string& name : kept)
    {
        ASSERT_EQ(0, mkdir((m_directory + "/tmp/" + name).c_str(), 0700));
    }
    ASSERT_EQ(mrp("optimize inst.txt sol.txt -t 5 -o opt.txt").m_exit_code, 0);
    // The order of a folder listing is not relied on, so both lists are sorted before they are
    // compared.
    std::vector<std::string> after = sMovra::sList_Folder(m_directory + "/tmp");
    std::sort(after.begin(), after.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

// Each case writes a different kind of wrong answer. The run must give up after a single call,
// quote the start of the answer in one line of error output, and write no plan.
TEST_F(MrpStopTest, UnreadableAnswersFailAtTheFirstOne)
{
    struct Case
    {
        const char* name;
        const char* action; // after the solver has logged its call; $result is the result file
        std::string shown;  // how the message shows the file's start
    };
    // The expected texts hold a backslash and an n, not a line break, because the message escapes
    // what it quotes. The 100 MB word checks that only the first 64 characters are shown, followed
    // by "...".
    const Case cases[] = {
        {"garbage", "echo hello world > \"$result\"\n", "\"hello world\\n\""},
        {"lower-case sat", "echo sat > \"$result\"\n", "\"sat\\n\""},
        {"one 100 MB word", "head -c 100000000 /dev/zero | tr '\\0' S > \"$result\"\n",
         "\"" + std::string(64, 'S') + "...\""},
        {"raw cadical output", "printf 's SATISFIABLE\\nv 1 -2 0\\n' > \"$result\"\n",
         "\"s SATISFIABLE\\nv 1 -2 0\\n\""},
        {"real cadical without the adapter", "exec cadical \"$@\"\n", "result file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A nonzero status from the shell means that cadical is not installed, and the case is
        // skipped. The raw output case only prints text in cadical's style, so it runs everywhere.
        if (std::string(c.action).find("cadical") != std::string::npos && std::system("command -v cadical >/dev/null"))
        {
            continue;
        }
        std::system("rm -f calls.log opt.txt");
        // The empty loop leaves the last argument in $result, which is the result file. The call
        // is logged before the action, so that the action may replace the shell with exec.
        const std::string solver = write_Script("answer.sh", std::string("for result; do :; done\necho \"$*\" >> '") +
                                                                 m_directory + "/calls.log'\n" + c.action);
        // No time limit and no CPU limit: the solver gets only the two file names.
        const sCommandRun run =
            mrp("optimize inst.txt sol.txt -t 0 --quiet --json -o opt.txt --sat-solver " + solver);
        EXPECT_EQ(run.m_exit_code, 1);
        EXPECT_EQ(count_Lines(run.m_err), 1) << run.m_err;
        // Position 0 means that the message begins with this text, so nothing may be printed
        // before it.
        EXPECT_EQ(run.m_err.find("mrp: " + solver + ": the SAT solver's answer cannot be read: '" + solver + " "), 0u)
            << run.m_err;
        EXPECT_NE(run.m_err.find(c.shown), std::string::npos) << run.m_err;
        EXPECT_NE(run.m_err.find("tools/cadical-as-minisat.sh"), std::string::npos) << run.m_err;
        EXPECT_EQ(count_Lines(sMovra::sRead_File("calls.log")), 1) << "asked again after an unreadable answer";
        sJsonObject json = parse_LastLine(run.m_out);
        EXPECT_EQ(json["status"], "error");
        EXPECT_NE(json["sat_calls"].find("\"unrecognised\":1"), std::string::npos) << json["sat_calls"];
        EXPECT_FALSE(sMovra::sFile_Exists("opt.txt"));
        expect_NothingLeft();
    }
}

// It used to go on through every makespan up to --max-makespan (a thousand
// unreadable calls) and then report that no plan exists.
TEST_F(MrpStopTest, SATSolvingFailsAtTheFirstUnreadableAnswer)
{
    // A plain word in place of an answer; the log shows whether the search asked for a second
    // makespan.
    const std::string solver = write_Script("answer.sh", "for result; do :; done\necho \"$*\" >> '" + m_directory +
                                                             "/calls.log'\necho hello > \"$result\"\n");
    const sCommandRun run = mrp("solve inst.txt --algorithm sat --quiet --json -o sat.txt --sat-solver " + solver);
    EXPECT_EQ(run.m_exit_code, 1);
    EXPECT_EQ(run.m_err.find("mrp: " + solver + ": the SAT solver's answer cannot be read: '" + solver + " "), 0u)
        << run.m_err;
    EXPECT_NE(run.m_err.find("wrote \"hello\\n\" into its result file"), std::string::npos) << run.m_err;
    EXPECT_EQ(count_Lines(sMovra::sRead_File("calls.log")), 1);
    EXPECT_EQ(parse_LastLine(run.m_out)["status"], "error");
    EXPECT_FALSE(sMovra::sFile_Exists("sat.txt"));
    expect_NothingLeft();
}

} // namespace
