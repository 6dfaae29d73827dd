/*
 * Carries out one run of a campaign by starting the mrp program as a child for each step, and
 * turns what the steps leave behind into one JSON record. execute goes through import, solve and,
 * when the run names a method, optimize; each step needs the files of the one before, in a private
 * folder they share. run_Step starts the child and reads its summary, judge_Step settles the
 * status, and add_Figures works out costs from the files before finish gives the folder up. Two
 * deadlines, set when the run begins, span all steps. sPrepare_RunSettings has to come first,
 * because it finds out which commands accept a time limit.
 */
#include "campaign/campaign_run.h"

#include "campaign/campaign_child.h"
#include "campaign/campaign_json.h"
#include "foundation/bounded_read.h"
#include "foundation/phase_statistics.h"
#include "foundation/private_folder.h"
#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/plan_cost.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <signal.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

namespace
{

// What a step wrote, as far as a sane step writes (its summary is its last line).
std::string read_Text(const std::string& file)
{
    std::string text;
    // The fault is not passed on: a step that left no usable output is judged by how it ended.
    sRead_WholeFile(file, size_t(16) << 20, text);
    return text;
}

// The last line of a text that is not blank.
std::string last_Line(const std::string& text)
{
    const size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
    {
        return "";
    }
    // In "a\nbc\n\n" the last character that is not blank is at 3 and the newline before it at 1,
    // so the result is the two characters from 2, "bc".
    const size_t newline = text.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

// Whole seconds left of the run's time limit, at least one.
std::string seconds_Left(const sDeadline& limit)
{
    // Rounded up, 12.3 seconds left become 13, and a limit already used up still gives 1 rather
    // than zero or a negative number.
    const double left = std::ceil(limit.seconds_Left());
    return std::to_string(left < 1 ? 1 : static_cast<long long>(left));
}

struct StepResult
{
    // An empty object rather than null, so that lookups by name work for a step that printed no
    // summary.
    json m_summary = json::object();
    std::string m_status;
    bool m_interrupted = false;
};

// A step that wrote a verified plan, whatever ended it (a refinement cut
// short by the time limit has one).
bool has_Plan(const StepResult& step)
{
    return step.m_status == "ok" || (step.m_status == "time_limit" && step.m_summary.contains("makespan"));
}

std::string signal_Name(int signal_number)
{
    // sigabbrev_np gives the name without its prefix, "SEGV" for SIGSEGV, and null for a number it
    // does not know.
    const char* name = sigabbrev_np(signal_number);
    return name != nullptr ? std::string("SIG") + name : "signal " + std::to_string(signal_number);
}

// Holds the state of a single run and serves one call of execute, since finish gives up the
// folder. It keeps references to the run and the settings, so both must outlive it.
class RunExecution
{
public:
    RunExecution(const CampaignRun& run, const RunSettings& settings)
        : m_run(run), m_settings(settings), m_start(sGet_WC_Seconds())
    {
        // Without a positive limit both deadlines stay unset. With a limit of 60 and a grace of
        // 10, the steps are told to stop by second 60 and the child is to be killed at second 70,
        // both counted from the start of the run and not of the step.
        if (settings.m_limits.m_time_limit > 0)
        {
            m_limit = sDeadline::after(settings.m_limits.m_time_limit);
            m_guard = sDeadline::after(settings.m_limits.m_time_limit + settings.m_limits.m_grace);
        }
    }

    json execute(bool& interrupted)
    {
        // The key goes in first, so that no summary field of the same name can replace it further
        // down.
        m_record = m_run.get_Key();
        m_private.reset(new sPrivateFolder(m_settings.m_temporary_Root, "mrp-run"));
        m_folder = m_private->get_Path();
        if (m_folder.empty())
        {
            return finish("import", "error",
                          m_settings.m_temporary_Root + ": cannot create a private folder");
        }
        StepResult step = run_Import();
        if (step.m_status == "ok")
        {
            step = run_Solve();
            // A solve cut short by the time limit still goes on to optimize if it has a plan. From
            // here on `step` is the last step that ran, and its status becomes the run's.
            if (has_Plan(step) && !m_run.m_method.empty())
            {
                const json solved = step.m_summary;
                step = run_Optimize();
                // Optimize may end before it reports the makespan it began with; the one from
                // solve then stands in.
                if (!step.m_summary.contains("makespan_before") && solved.contains("makespan"))
                {
                    step.m_summary["makespan_before"] = solved["makespan"];
                }
                if (solved.contains("wall_seconds"))
                {
                    // Kept under a name of its own, so that it does not collide with a
                    // wall_seconds from optimize.
                    step.m_summary["solve_wall_seconds"] = solved["wall_seconds"];
                }
            }
        }
        interrupted = step.m_interrupted;
        for (const auto& field : step.m_summary.items())
        {
            if (!m_record.contains(field.key()) && field.key() != "command")
            {
                m_record[field.key()] = field.value();
            }
        }
        // Comes after the summary is merged, because add_Figures leaves a sum_of_costs that a step
        // reported, and before finish, which drops the folder it reads from.
        if (has_Plan(step))
        {
            add_Figures();
        }
        return finish(m_stage, step.m_status, "");
    }

private:
    json finish(const std::string& stage, const std::string& status, const std::string& message)
    {
        // Status and stage are set last and so override fields of these names taken from the
        // summary.
        m_record["status"] = status;
        m_record["stage"] = stage;
        if (!message.empty())
        {
            m_record["message"] = message;
        }
        // Rounded to milliseconds, 12.34567 becomes 12.346. It is taken before the folder is given
        // up, so that does not count as run time.
        m_record["run_seconds"] = std::round((sGet_WC_Seconds() - m_start) * 1000) / 1000;
        m_private.reset();
        return m_record;
    }

    StepResult run_Step(const std::string& stage, std::vector<std::string> arguments)
    {
        m_stage = stage;
        // The program and the command go in front of the step's own arguments.
        arguments.insert(arguments.begin(), {m_settings.m_mrp, stage});
        ChildRequest request;
        request.m_arguments = arguments;
        request.m_folder = m_folder;
        request.m_output_File = m_folder + "/" + stage + ".out";
        request.m_error_File = m_folder + "/" + stage + ".err";
        request.m_memory_MiB = m_settings.m_limits.m_memory_MiB;
        // The same moment for every step, so a slow import leaves less time for those after it.
        request.m_kill_At = m_guard;
        const ChildEnd end = sRun_Child(request);

        StepResult result;
        const std::string last = last_Line(read_Text(request.m_output_File));
        // A last line that is too deep or is not JSON gives no object, and the summary then stays
        // empty.
        const json summary = sExceeds_JsonDepth(last) ? json() : json::parse(last, nullptr, false);
        if (summary.is_object())
        {
            result.m_summary = summary;
        }
        result.m_interrupted = end.m_stopped == sStopReason::INTERRUPT;
        // Only the first 400 bytes of the last error line are used, which keeps the record small.
        judge_Step(end, last_Line(read_Text(request.m_error_File)).substr(0, 400), result);
        return result;
    }

    // The step's status, and the message that tells why it failed.
    void judge_Step(const ChildEnd& end, std::string message, StepResult& result) const
    {
        json& summary = result.m_summary;
        // How the child ended outranks what it printed: one that reported "ok" and then died of a
        // signal counts as crashed. The exit code decides only when the summary has no status
        // text.
        if (!end.m_started)
        {
            result.m_status = "error";
            message = "cannot start " + m_settings.m_mrp;
        }
        else if (end.m_stopped != sStopReason::NONE)
        {
            result.m_status = "killed";
            std::ostringstream reason;
            reason << "killed after the time limit of " << m_settings.m_limits.m_time_limit << " s and "
                   << m_settings.m_limits.m_grace << " s of grace";
            message = reason.str();
        }
        else if (end.m_signal != 0)
        {
            result.m_status = "crashed";
            summary["signal"] = end.m_signal;
            message = "ended by " + signal_Name(end.m_signal) + (message.empty() ? "" : " after: " + message);
        }
        else if (summary.contains("status") && summary["status"].is_string())
        {
            result.m_status = summary["status"].get<std::string>();
        }
        else
        {
            // By the shell's convention 130 and 143 are 128 plus the signal number, 2 for SIGINT
            // and 15 for SIGTERM.
            result.m_status = end.m_exit_Code == 0                               ? "ok"
                              : end.m_exit_Code == 130 || end.m_exit_Code == 143 ? "interrupted"
                                                                                 : "error";
        }
        if (end.m_exit_Code > 0)
        {
            summary["exit_code"] = end.m_exit_Code;
        }
        // mrp's own message stands, unless the run ended before it could tell.
        const bool cut_Short = !end.m_started || end.m_stopped != sStopReason::NONE || end.m_signal != 0;
        // A step that is "ok" gets no message from its error output, so a mere warning does not
        // end up in the record.
        if (result.m_status != "ok" && !message.empty() && (!summary.contains("message") || cut_Short))
        {
            summary["message"] = message;
        }
    }

    StepResult run_Import()
    {
        // Import is given no time limit of its own; when the run has one, only the kill deadline
        // bounds this step.
        return run_Step("import", {m_run.m_map_path, m_run.m_scenario_path, "--agents",
                                   std::to_string(m_run.m_robots), "-o", "instance.txt"});
    }

    StepResult run_Solve()
    {
        std::vector<std::string> arguments = {"instance.txt", "--algorithm", m_run.m_algorithm};
        const std::vector<std::string> words = sOption_Words(m_run.m_options);
        arguments.insert(arguments.end(), words.begin(), words.end());
        arguments.insert(arguments.end(), {"-o", "solution.txt", "--json"});
        // A solve command that does not list --time-limit is not given one, and then only the kill
        // deadline holds it.
        if (m_settings.m_solve_Takes_TimeLimit && m_limit.is_Set())
        {
            // Refinement would take all the time: half is left for the method.
            const bool shares = !m_run.m_method.empty() && m_run.m_options.contains("refine");
            // With 50 seconds left, a run with both a method and "refine" passes 25 to solve; any
            // other run passes 50.
            arguments.insert(arguments.end(),
                             {"--time-limit", seconds_Left(shares ? sDeadline::after(m_limit.seconds_Left() / 2)
                                                                  : m_limit)});
        }
        m_solution_File = "solution.txt";
        return run_Step("solve", arguments);
    }

    StepResult run_Optimize()
    {
        std::vector<std::string> arguments = {"instance.txt", "solution.txt", "--method", m_run.m_method};
        const std::vector<std::string> words = sOption_Words(m_run.m_method_options);
        arguments.insert(arguments.end(), words.begin(), words.end());
        arguments.insert(arguments.end(), {"-o", "optimized.txt", "--json"});
        // Optimize gets all that is left of the limit, under whichever of the two option names its
        // help showed.
        if (m_limit.is_Set())
        {
            // Last, so that it wins over a "timeout" among the method's options.
            arguments.insert(arguments.end(),
                             {m_settings.m_optimize_Takes_TimeLimit ? "--time-limit" : "--timeout",
                              seconds_Left(m_limit)});
        }
        // From now on add_Figures reads the optimized plan instead of the one from solve.
        m_solution_File = "optimized.txt";
        return run_Step("optimize", arguments);
    }

    // The sum of costs of the plan (each robot's time until its last move)
    // and its bound (the sum of the robots' distances).
    void add_Figures()
    {
        sGridInstance grid;
        if (sRead_InstanceFile(m_folder + "/instance.txt", grid) != 0)
        {
            return;
        }
        const sMultirobotInstance& instance = grid.m_instance;
        long long bound = 0;
        for (sInt_32 robot = 1; robot <= instance.m_initial_arrangement.get_RobotCount() && bound >= 0;
             ++robot)
        {
            // Distances are taken from the goal and looked up at the start; in an undirected graph
            // that equals the way from start to goal.
            sUndirectedGraph::Distances_vector distances;
            instance.m_environment.calc_SingleSourceShortestPaths(
                instance.m_goal_arrangement.get_RobotLocation(robot), distances);
            const sInt_32 distance = distances[instance.m_initial_arrangement.get_RobotLocation(robot)];
            // Distances of 3, 5 and 2 give a bound of 10. One negative distance, a goal that
            // cannot be reached, turns the bound to -1, which ends the loop and leaves the field
            // out.
            bound = distance < 0 ? -1 : bound + distance;
        }
        if (bound >= 0)
        {
            m_record["sum_of_costs_lower_bound"] = bound;
        }
        sMultirobotSolution solution;
        // A figure the step reported itself stands. If the plan cannot be read, the field is
        // absent rather than zero.
        if (m_record.contains("sum_of_costs") ||
            solution.from_File_multirobot(m_folder + "/" + m_solution_File) != 0)
        {
            return;
        }
        m_record["sum_of_costs"] = sCalc_SumOfCosts(solution);
    }

    const CampaignRun& m_run;
    const RunSettings& m_settings;
    const double m_start;
    sDeadline m_limit;
    sDeadline m_guard;
    std::unique_ptr<sPrivateFolder> m_private;
    std::string m_folder;
    std::string m_stage = "import";
    std::string m_solution_File;
    json m_record;
};

// Whether "mrp COMMAND --help" lists the option.
bool takes_Option(const std::string& mrp_program, const std::string& root, const char* command,
                  const char* option)
{
    const sPrivateFolder private_folder(root, "mrp-run");
    const std::string& folder = private_folder.get_Path();
    if (folder.empty())
    {
        return false;
    }
    ChildRequest request;
    request.m_arguments = {mrp_program, command, "--help"};
    request.m_folder = folder;
    request.m_output_File = folder + "/help.out";
    request.m_error_File = folder + "/help.err";
    // Keeps a program that hangs on --help from holding up the campaign for good.
    request.m_kill_At = sDeadline::after(30);
    sRun_Child(request);
    // The space after the name keeps a longer option that begins the same way from matching. A
    // program that did not start or printed nothing counts as not having the option.
    const bool found =
        read_Text(request.m_output_File).find(std::string("--") + option + " ") != std::string::npos;
    return found;
}

std::string option_Value(const json& value)
{
    if (value.is_string())
    {
        // dump would put quotes around a string, and they would become part of the argument.
        return value.get<std::string>();
    }
    return value.dump();
}

} // namespace

// Turns options into command words: {"fast": false, "refine": true, "seed": 7} gives --refine,
// --seed and 7. A true flag stands without a value and a false one is left out.
std::vector<std::string> sOption_Words(const json& options)
{
    std::vector<std::string> words;
    for (const auto& option : options.items())
    {
        if (option.value().is_boolean())
        {
            if (option.value().get<bool>())
            {
                words.push_back("--" + option.key());
            }
            continue;
        }
        words.push_back("--" + option.key());
        words.push_back(option_Value(option.value()));
    }
    return words;
}

RunSettings sPrepare_RunSettings(const std::string& mrp_program, const CampaignLimits& limits)
{
    RunSettings settings;
    settings.m_mrp = mrp_program;
    settings.m_limits = limits;
    // Set before the two probes below, which make their folders under it.
    settings.m_temporary_Root = sTemporary_Base();
    settings.m_solve_Takes_TimeLimit =
        takes_Option(mrp_program, settings.m_temporary_Root, "solve", "time-limit");
    settings.m_optimize_Takes_TimeLimit =
        takes_Option(mrp_program, settings.m_temporary_Root, "optimize", "time-limit");
    return settings;
}

json sExecute_Run(const CampaignRun& run, const RunSettings& settings, bool& interrupted)
{
    // Cleared here because execute returns without setting it when the private folder cannot be
    // made.
    interrupted = false;
    return RunExecution(run, settings).execute(interrupted);
}

} // namespace campaign
} // namespace sMovra
