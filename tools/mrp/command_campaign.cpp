// mrp campaign: many runs of mrp over maps, scenarios, robot counts and
// solvers from a manifest, locally or as shards of a Slurm job array, and a
// report of their results.

#include "campaign/campaign_manifest.h"
#include "campaign/campaign_report.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_run.h"
#include "campaign/campaign_schedule.h"
#include "choices/solver_table.h"
#include "foundation/memory_limit.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace mrp
{

using nlohmann::json;
using namespace campaign;

namespace
{

// Implements mrp campaign: the first positional argument names an action, which is looked up in a
// table that also says how many files and which options it takes. The actions run and shard load a
// manifest and share run_Runs, which hands the selected runs to the scheduler and turns its
// outcome into an exit code. The actions merge and report read results files into one list and
// write a single output from it. Since the action's name is positional 0, files count from index 1
// throughout. Faults in the command line end with EXIT_USAGE, other failures mostly with
// EXIT_FAILED.
struct Action
{
    const char* name;
    // Both limits leave out the action's name, and INT_MAX stands for no upper limit.
    int min_files;
    int max_files;
    const char* options; // the options that apply, between spaces
    int (*run)(const ParsedOptions& options);
};

// Returns the exit code as well as printing, so that a caller can report and leave in one return
// statement.
int usage_Error(const std::string& message)
{
    std::fprintf(stderr, "mrp campaign: %s\n", message.c_str());
    return EXIT_USAGE;
}

// The mrp that runs each step: this very program unless --mrp names one.
std::string mrp_Program(const ParsedOptions& options)
{
    if (options.is_Given("mrp"))
    {
        return options.get_Text("mrp");
    }
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // length of 0 or less means that the link could not be read, and the bare name is used.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("mrp");
}

// The test for a regular file is needed because a directory, too, can pass the X_OK check. The
// text is taken as a path and PATH is not searched, so a bare name means a file in the current
// directory.
bool is_Program(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Compares device and inode rather than names, so "a.jsonl", "./a.jsonl" and a link to it are all
// the same file. If either does not exist the answer is false, which lets an output that is yet to
// be created pass.
bool same_File(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Refuses an output that is one of the inputs: it would be overwritten (a
// usage error, as in every command).
bool check_Output(const ParsedOptions& options)
{
    // For run and shard the file at index 1 is the manifest itself; for merge and report these are
    // the results files. A manifest given by option is compared as well.
    for (size_t index = 1; index < options.m_positional.size(); ++index)
    {
        if (same_File(options.m_positional[index], options.get_Text("output")) ||
            (options.is_Given("manifest") &&
             same_File(options.get_Text("manifest"), options.get_Text("output"))))
        {
            report_Error(options.get_Text("output"), "the output would overwrite an input");
            return false;
        }
    }
    return true;
}

// A step's options parsed as the step's mrp will parse them, one at a time,
// so that a fault names its option.
std::string check_Options(const Command& command, const std::vector<std::string>& positional, const json& options,
                          std::string& option)
{
    for (const auto& item : options.items())
    {
        // Builds a whole command line, such as mrp solve instance.txt plus one option with its
        // value. The file names are there only to satisfy the command's count of files, and the
        // parser starts at index 2, after the program and the command.
        std::vector<std::string> words = {"mrp", command.m_spec.name};
        words.insert(words.end(), positional.begin(), positional.end());
        const std::vector<std::string> own = sOption_Words(json{{item.key(), item.value()}});
        words.insert(words.end(), own.begin(), own.end());
        // The pointers lead into the strings of words, so words must be complete before this loop
        // and stay unchanged until the parser returns; adding a word could move them all.
        std::vector<char*> argv;
        for (std::string& word : words)
        {
            argv.push_back(&word[0]);
        }
        ParsedOptions parsed;
        std::string message;
        if (parse_Options(command.m_spec, static_cast<int>(argv.size()), argv.data(), 2, parsed, message) ==
            ParseResult::Error)
        {
            // Set only on a fault, together with a message that is not empty. An empty return
            // value means that every option parsed.
            option = item.key();
            return message;
        }
    }
    return "";
}

// The checks of this mrp's own tables, for runs that this very program runs.
ManifestChecks own_Checks()
{
    ManifestChecks checks;
    // The name is checked first, and an unknown one leaves option unset, as the fault then lies in
    // the name. The file list has one entry here and two for the methods, matching what solve and
    // optimize each take.
    checks.m_algorithm = [](const std::string& name, const json& options, std::string& option) -> std::string
    {
        if (sFind_Algorithm(name) == nullptr)
        {
            return "unknown algorithm '" + name + "' (one of " + sJoin_AlgorithmNames(", ") + ")";
        }
        return check_Options(solve_Command(), {"instance.txt"}, options, option);
    };
    checks.m_method = [](const std::string& name, const json& options, std::string& option) -> std::string
    {
        if (sFind_OptimizationMethod(name) == nullptr)
        {
            return "unknown method '" + name + "' (one of " + sJoin_MethodNames(", ") + ")";
        }
        return check_Options(optimize_Command(), {"instance.txt", "solution.txt"}, options, option);
    };
    return checks;
}

// Without the third argument the manifest is read with empty checks, so algorithm and method names
// are not compared with this program's tables. Merging uses it that way.
bool load_Manifest(const std::string& file_name, CampaignManifest& manifest,
                   const ManifestChecks& checks = ManifestChecks())
{
    const std::string fault = sRead_Manifest(file_name, manifest, checks);
    if (!fault.empty())
    {
        // Output already printed is flushed first, so that it comes before the message when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "mrp: %s\n", fault.c_str());
        return false;
    }
    return true;
}

// Prints the keys in the order of the list it is given, so for a shard it shows just that shard's
// runs.
int list_Runs(const std::vector<CampaignRun>& runs)
{
    for (const CampaignRun& run : runs)
    {
        std::printf("%s\n", sKey_Text(run.get_Key()).c_str());
    }
    return EXIT_OK;
}

// The common end of run and shard, which differ only in the runs, the label and the mark they
// pass. A dry run is settled first and therefore needs no --output and touches no results file.
int run_Runs(const ParsedOptions& options, const CampaignManifest& manifest,
             const std::vector<CampaignRun>& runs, const std::string& label, const json& mark = json())
{
    if (options.get_Flag("dry-run"))
    {
        return list_Runs(runs);
    }
    if (!options.is_Given("output"))
    {
        return usage_Error("option --output is required (the results file, RESULTS.jsonl)");
    }
    if (!check_Output(options))
    {
        return EXIT_USAGE;
    }
    CampaignLimits limits = manifest.m_limits;
    // A negative value means that the manifest sets no limit. The option only fills that gap: with
    // 2048 in the manifest and --memory-limit 4096, the runs get 2048.
    if (limits.m_memory_MiB < 0 && options.is_Given("memory-limit"))
    {
        limits.m_memory_MiB = options.get_Integer("memory-limit");
    }
    ScheduleOptions schedule;
    schedule.m_results_File = options.get_Text("output");
    schedule.m_jobs = static_cast<int>(options.get_Integer("jobs"));
    schedule.m_mrp = mrp_Program(options);
    schedule.m_label = label;
    schedule.m_mark = mark;
    schedule.m_progress = report_Progress;
    // A signal only asks the runs to stop; the campaign polls for it.
    PollingScope polling;
    const campaign::CampaignOutcome outcome = campaign::sRun_Campaign(runs, limits, schedule);
    // A results fault brings its own complete message, while a failed write is reported here with
    // the file's name. An interruption prints nothing more and only sets the exit code.
    switch (outcome.m_end)
    {
    case campaign::CampaignEnd::RESULTS_FAULT:
        std::fprintf(stderr, "mrp: %s\n", outcome.m_message.c_str());
        return EXIT_FAILED;
    case campaign::CampaignEnd::WRITE_FAILED:
        return report_Error(schedule.m_results_File, "cannot write the file");
    case campaign::CampaignEnd::INTERRUPTED:
        return 128 + sGet_InterruptSignal();
    case campaign::CampaignEnd::COMPLETE:
        break;
    }
    // A signal may arrive when the last run has just ended, so that the campaign is complete and
    // yet interrupted. The exit code still tells of the signal, for example 130 for SIGINT.
    return sIs_Interrupted() ? 128 + sGet_InterruptSignal() : EXIT_OK;
}

// The manifest of runs that mrp_Program runs: checked whole by this mrp's
// tables when it is this very program; another program (a stand-in) must at
// least be one.
bool load_RunManifest(const ParsedOptions& options, CampaignManifest& manifest)
{
    // A second campaign on a results file is told so first, whatever its manifest.
    const std::string locked = options.is_Given("output") ? sProbe_ResultsLock(options.get_Text("output")) : "";
    // A dry run writes nothing, so a locked results file does not stop it. The text is empty when
    // there is no --output or the probe has nothing to report.
    if (!locked.empty() && !options.get_Flag("dry-run"))
    {
        std::fprintf(stderr, "mrp: %s\n", locked.c_str());
        return false;
    }
    const std::string program = mrp_Program(options);
    // Also checked for a dry run, so a wrong --mrp shows up before any run is started.
    if (!is_Program(program))
    {
        report_Error(program, "--mrp names no executable program");
        return false;
    }
    // The comparison is by file, not by name, so --mrp with another path to this same program
    // still gets the full checks.
    return load_Manifest(options.m_positional[1], manifest,
                         same_File(program, "/proc/self/exe") ? own_Checks() : ManifestChecks());
}

// Passes no mark, since the records come from the whole manifest and not from one shard.
int run_Run(const ParsedOptions& options)
{
    CampaignManifest manifest;
    if (!load_RunManifest(options, manifest))
    {
        return EXIT_FAILED;
    }
    return run_Runs(options, manifest, manifest.m_runs, "campaign");
}

// A whole number from the environment; false when unset or not one.
bool environment_Number(const char* name, long long& value)
{
    const char* text = std::getenv(name);
    // An empty variable must be caught here: strtoll would read nothing, stop at the closing zero,
    // and the text would pass as the number 0.
    if (text == nullptr || text[0] == '\0')
    {
        return false;
    }
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    // Only text that is used up to its end counts, so "12" is accepted and "12x" is not. As value
    // may have been changed even when this is false, it must not be used then.
    return *end == '\0';
}

// Options win over the Slurm variables, each on its own, so --shards can be combined with an index
// from the environment. The shard number is settled before the manifest is loaded.
int run_Shard(const ParsedOptions& options)
{
    long long shards = 0, index = 0, first = 0;
    if (options.is_Given("shards"))
    {
        shards = options.get_Integer("shards");
    }
    else if (!environment_Number("SLURM_ARRAY_TASK_COUNT", shards))
    {
        return usage_Error("option --shards is required outside a Slurm job array");
    }
    if (options.is_Given("index"))
    {
        // Taken as it is, counted from 0. The first task's number is subtracted only from an index
        // that comes from the environment: in an array 1-4, task 4 becomes shard 3.
        index = options.get_Integer("index");
    }
    else if (!environment_Number("SLURM_ARRAY_TASK_ID", index))
    {
        return usage_Error("option --index is required outside a Slurm job array");
    }
    else if (environment_Number("SLURM_ARRAY_TASK_MIN", first))
    {
        // An array numbered 1-K (or from any first task) still means shards 0 to K-1.
        index -= first;
    }
    // The option table cannot compare the two numbers, and those from the environment have no
    // range check at all. With 4 shards the indexes 0 to 3 pass and 4 is refused. The narrowing to
    // int below relies on sensible sizes, which the options' own ranges keep to a million.
    if (shards < 1 || index < 0 || index >= shards)
    {
        return usage_Error("the shard index must be from 0 to " + std::to_string(shards - 1) + ", got " +
                           std::to_string(index));
    }
    CampaignManifest manifest;
    if (!load_RunManifest(options, manifest))
    {
        return EXIT_FAILED;
    }
    // The whole manifest is loaded and checked even for one shard, so a fault in another shard's
    // runs stops this one too.
    const std::vector<CampaignRun> runs =
        sSelect_Shard(manifest.m_runs, static_cast<int>(shards), static_cast<int>(index));
    // The mark holds the shard's index, the shard count and the number of runs selected, and goes
    // to the scheduler along with the runs.
    return run_Runs(options, manifest, runs, "shard " + std::to_string(index) + " of " + std::to_string(shards),
                    sShard_Mark(static_cast<int>(index), static_cast<int>(shards), runs.size()));
}

// Appends the records of all files to one list in the order of the command line. It stops at the
// first file that fails, and lines may then hold part of the records, so a caller must drop them
// on false.
bool read_AllResults(const ParsedOptions& options, std::vector<ResultLine>& lines)
{
    for (size_t index = 1; index < options.m_positional.size(); ++index)
    {
        const std::string& file = options.m_positional[index];
        // A missing file is an error here, so a mistyped name cannot pass for a results file
        // without records.
        if (access(file.c_str(), F_OK) != 0)
        {
            report_Error(file, "cannot open the file");
            return false;
        }
        // Stays at -1 when the last line is complete; 0 or more means that an unfinished one was
        // found. That is only mentioned, and the records before it still count.
        long long unfinished = -1;
        const std::string fault = sRead_Results(file, lines, &unfinished);
        if (!fault.empty())
        {
            std::fprintf(stderr, "mrp: %s\n", fault.c_str());
            return false;
        }
        if (unfinished >= 0)
        {
            report_Progress(file + ": skipped an unfinished last line");
        }
    }
    return true;
}

// Merging asks for the lock because its output is itself a results file, which a campaign may be
// using; a report needs none.
bool write_Output(const std::string& file, const std::string& text, bool lock = false)
{
    const std::string fault = sWrite_FileWhole(file, text, lock);
    if (!fault.empty())
    {
        std::fprintf(stderr, "mrp: %s\n", fault.c_str());
        return false;
    }
    return true;
}

// Collects every problem before it decides, and writes the output only if there is none, so a
// refused merge leaves an existing output file as it was.
int run_Merge(const ParsedOptions& options)
{
    if (!options.is_Given("output"))
    {
        return usage_Error("option --output is required (the merged results file)");
    }
    std::vector<ResultLine> lines;
    CampaignManifest manifest;
    const bool checked = options.is_Given("manifest");
    if (!check_Output(options))
    {
        return EXIT_USAGE;
    }
    // The manifest is loaded only if all results could be read, and only if one was given.
    if (!read_AllResults(options, lines) || (checked && !load_Manifest(options.get_Text("manifest"), manifest)))
    {
        return EXIT_FAILED;
    }
    std::vector<json> merged;
    std::vector<std::string> problems;
    sMerge_Results(lines, checked ? &manifest : nullptr, options.get_Text("manifest"), merged, problems);
    // Without a manifest, missing runs can be found only from the result lines themselves. With
    // one, sMerge_Results gets the manifest to compare with, and --allow-missing changes nothing.
    if (!checked)
    {
        for (const std::string& missing : sFind_MissingShardRuns(lines))
        {
            if (options.get_Flag("allow-missing"))
            {
                report_Note(missing + " (merged all the same: --allow-missing)");
                continue;
            }
            problems.push_back(missing);
        }
    }
    // Limits the output, not the count: with 25 problems 20 are printed, and the closing line
    // names 25 and says that the first 20 are above.
    const size_t shown = 20;
    for (size_t index = 0; index < problems.size() && index < shown; ++index)
    {
        std::fprintf(stderr, "mrp: %s\n", problems[index].c_str());
    }
    if (!problems.empty())
    {
        return report_Error(
            options.get_Text("output"),
            "not written: " + std::to_string(problems.size()) + " problem" +
                (problems.size() == 1 ? "" : "s") + " with the results" +
                (problems.size() > shown ? " (the first " + std::to_string(shown) + " above)" : ""));
    }
    std::string text;
    for (const json& record : merged)
    {
        // dump without an indent gives one line of JSON, with line breaks inside strings escaped,
        // so each record takes exactly one line of the file.
        text += record.dump() + "\n";
    }
    if (!write_Output(options.get_Text("output"), text, true))
    {
        return EXIT_FAILED;
    }
    // One is subtracted because the action's name is among the positional arguments.
    report_Progress("wrote " + options.get_Text("output") + ": " + std::to_string(merged.size()) +
                    " runs from " + std::to_string(options.m_positional.size() - 1) + " file(s)");
    return EXIT_OK;
}

// The length must be compared first: the sizes are unsigned, so a text shorter than the suffix
// would make the subtraction wrap around to a huge position.
bool has_Suffix(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int run_Report(const ParsedOptions& options)
{
    const std::string output = options.get_Text("output");
    // The ending of the file name chooses the format and is case-sensitive, so "plot.SVG" is
    // refused. It is checked before any file is read.
    if (!options.is_Given("output") || !(has_Suffix(output, ".html") || has_Suffix(output, ".svg")))
    {
        return usage_Error("option --output is required: FILE.html for the report, FILE.svg for one plot");
    }
    std::vector<ResultLine> lines;
    if (!check_Output(options))
    {
        return EXIT_USAGE;
    }
    if (!read_AllResults(options, lines))
    {
        return EXIT_FAILED;
    }
    std::vector<json> records;
    for (const ResultLine& line : lines)
    {
        records.push_back(line.m_record);
    }
    const std::string title = "Campaign " + options.m_positional[1] +
                              (options.m_positional.size() > 2 ? " and more" : "") + ": " +
                              std::to_string(records.size()) + " runs";
    // Only an .svg output looks at --plot; the HTML report is built from all records and the
    // title.
    const std::string text = has_Suffix(output, ".svg")
                                 ? sWrite_CampaignPlot(records, sPlot_Named(options.get_Text("plot")))
                                 : sWrite_CampaignReport(records, title);
    if (!write_Output(output, text))
    {
        return EXIT_FAILED;
    }
    report_Progress("wrote " + output + " (" + std::to_string(records.size()) + " runs)");
    return EXIT_OK;
}

// A new action needs an entry here, its name in the message for unknown actions, and its options
// in the table of campaign_Command. An option missing from the action's own list is refused even
// though the command knows it.
const Action ACTIONS[] = {
    {"run", 1, 1, " output jobs mrp dry-run memory-limit ", run_Run},
    {"shard", 1, 1, " output jobs mrp dry-run shards index memory-limit ", run_Shard},
    {"merge", 1, INT_MAX, " output manifest allow-missing ", run_Merge},
    {"report", 1, INT_MAX, " output plot ", run_Report},
};

// Checks the number of files and then the options before it calls the action, so the actions can
// read index 1 without a check of their own.
int run_Campaign(const ParsedOptions& options)
{
    const std::string& name = options.m_positional[0];
    for (const Action& action : ACTIONS)
    {
        if (name != action.name)
        {
            continue;
        }
        const int files = static_cast<int>(options.m_positional.size()) - 1;
        if (files < action.min_files || files > action.max_files)
        {
            return usage_Error(std::string(action.name) + " takes " +
                               (action.max_files == 1 ? "one file" : "one or more files") + ", got " +
                               std::to_string(files) + " (see mrp campaign --help)");
        }
        // The output options every command has apply to every action.
        const std::string allowed = std::string(action.options) + "json quiet verbose ";
        for (const auto& given : options.m_given)
        {
            // The spaces around both the list entries and the name make the search match whole
            // words only, so "plot" could not match inside a longer name. Entries that are not set
            // to true are passed over.
            if (given.second && allowed.find(" " + given.first + " ") == std::string::npos)
            {
                return usage_Error("option --" + given.first + " does not apply to campaign " + action.name);
            }
        }
        return action.run(options);
    }
    return usage_Error("unknown action '" + name + "': run, shard, merge or report");
}

} // namespace

// The least count of 1 covers the action's name, which run_Campaign reads unchecked; the count of
// files is left to the table of actions. Options of all actions stand together here. The shard
// options have no default, so run_Shard can tell an omitted one from a given one and turn to the
// environment.
Command campaign_Command()
{
    return {
        {"campaign",
         "run|shard MANIFEST, merge RESULTS..., report RESULTS...",
         1,
         INT_MAX,
         "Run a manifest's runs (or one shard of them) into a results file, merge shards, report with plots.",
         {
             {"output", 'o', OptionKind::Text, nullptr, 0, 0, nullptr,
              "results file (run, shard, merge); FILE.html or FILE.svg (report)"},
             {"jobs", 'j', OptionKind::Integer, "1", 1, 1024, nullptr, "runs at once (run, shard)"},
             {"shards", 0, OptionKind::Integer, nullptr, 1, 1000000, nullptr,
              "number of shards (shard; default: $SLURM_ARRAY_TASK_COUNT)"},
             {"index", 0, OptionKind::Integer, nullptr, 0, 999999, nullptr,
              "shard to run, from 0 (shard; default: $SLURM_ARRAY_TASK_ID - $SLURM_ARRAY_TASK_MIN)"},
             {"manifest", 0, OptionKind::Text, nullptr, 0, 0, nullptr,
              "manifest whose every run must be there exactly once (merge)"},
             {"allow-missing", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
              "merge shards without a manifest even when runs are missing (merge)"},
             {"plot", 0, OptionKind::Choice, "success", 0, 0, PLOT_NAMES,
              "the plot an .svg output shows (report)"},
             {"mrp", 0, OptionKind::Text, nullptr, 0, 0, nullptr,
              "mrp program of the runs (run, shard; default: this one)"},
             {"dry-run", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
              "list the keys of the runs, one JSON line each, and run nothing (run, shard)"},
             {"memory-limit", 0, OptionKind::Integer, nullptr, double(sMEMORY_LIMIT_MIN_MIB), double(sMEMORY_LIMIT_MAX_MIB), nullptr,
              "MiB of address space per process of a run where the manifest sets no memory_limit (run, shard)"},
         }},
        run_Campaign};
}

} // namespace mrp
} // namespace sMovra
