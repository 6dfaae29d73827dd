/*
 * Turns a campaign manifest into a flat list of runs. sRead_Manifest loads and parses the file,
 * then ManifestReader checks the tree and multiplies each map's scenarios by the algorithms and
 * robot counts. The first fault ends the reading: fail stores it with file and line, the readers
 * pass false upwards, and read returns the stored text. A run is identified by the text of its
 * key, which refuses duplicates here and can be computed from a stored record as well.
 * sSelect_Shard deals the list out by position, so the order of runs matters.
 */
#include "campaign/campaign_manifest.h"

#include "campaign/campaign_json.h"
#include "foundation/bounded_read.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <glob.h>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

namespace
{

// Manifests are written by hand: a few kilobytes.
const size_t MAX_MANIFEST_BYTES = size_t(16) << 20;

// The options mrp's campaign sets itself: a manifest may not give them.
const char* const RESERVED_OPTIONS[] = {"output", "json", "algorithm", "method", "time-limit"};

// Made for one read: m_seen and m_error are not reset. It keeps references to the lines and the
// checks, which must outlive it.
class ManifestReader
{
public:
    ManifestReader(const std::string& file_name, const std::map<std::string, int>& lines,
                   const ManifestChecks& checks)
        : m_file(file_name), m_lines(lines), m_checks(checks)
    {
        // Runs work in folders of their own: every path they get is absolute.
        const size_t slash = file_name.find_last_of('/');
        // The folder keeps its closing slash, so that resolve can simply join. Started in /work,
        // "sub/m.json" gives "/work/sub/", "m.json" gives "/work/", and "/a/m.json" gives "/a/"
        // without asking for the current directory.
        m_folder = slash == std::string::npos ? std::string() : file_name.substr(0, slash + 1);
        if (m_folder.empty() || m_folder[0] != '/')
        {
            char here[PATH_MAX];
            m_folder = std::string(getcwd(here, sizeof(here)) != nullptr ? here : ".") + "/" + m_folder;
        }
    }

    // Returns "" or the fault. The limits, algorithms, common robot counts and method are read
    // before the maps, because read_Map builds complete runs out of them.
    std::string read(const json& root, CampaignManifest& manifest)
    {
        if (!root.is_object())
        {
            return fail("", "the manifest must be one JSON object");
        }
        static const std::set<std::string> known = {"maps",       "robots", "algorithms",  "method",
                                                    "time_limit", "grace",  "memory_limit"};
        for (const auto& member : root.items())
        {
            // Refusing unknown names makes a misspelt optional field a fault; otherwise its
            // default would apply unnoticed.
            if (known.count(member.key()) == 0)
            {
                return fail("/" + member.key(), "unknown field '" + member.key() + "'");
            }
        }
        std::vector<int> robots;
        std::vector<Algorithm> algorithms;
        // Without a "method" field the name stays empty, and get_Key writes that as null.
        Algorithm method;
        // Each of these readers has called fail before it returns false, so m_error holds the
        // reason.
        if (!read_Limits(root, manifest.m_limits) || !read_Algorithms(root, algorithms) ||
            (root.contains("robots") && !read_Robots(root["robots"], "/robots", robots)) ||
            (root.contains("method") && !read_Algorithm(root["method"], "/method", "method", method)))
        {
            return m_error;
        }
        if (!root.contains("maps") || !root["maps"].is_array() || root["maps"].empty())
        {
            // A missing field has no line of its own, so the fault is placed at the root.
            return fail(root.contains("maps") ? "/maps" : "", "\"maps\" must be a non-empty list");
        }
        for (size_t index = 0; index < root["maps"].size(); ++index)
        {
            // Runs are appended map by map, so after a fault in a later map the manifest still
            // holds the runs of the earlier ones.
            if (!read_Map(root["maps"][index], "/maps/" + std::to_string(index), robots, algorithms, method,
                          manifest.m_runs))
            {
                return m_error;
            }
        }
        return "";
    }

private:
    // Serves for the method too. The options start as {} and not null, so that an entry without
    // options has the same key as one with empty options.
    struct Algorithm
    {
        std::string name;
        json options = json::object();
    };

    // Falls back to the nearest enclosing value with a known line: if "/maps/1/robots" is not
    // recorded, "/maps/1" is tried, then "/maps", then the root. A pointer must be empty or start
    // with '/', or the climb would not end.
    int line_Of(std::string pointer) const
    {
        while (true)
        {
            auto found = m_lines.find(pointer);
            if (found != m_lines.end())
            {
                return found->second;
            }
            if (pointer.empty())
            {
                return 1;
            }
            pointer = pointer.substr(0, pointer.find_last_of('/'));
        }
    }

    // Also returns the message, so that read can hand it straight back, while the other readers
    // ignore it and return false.
    std::string fail(const std::string& pointer, const std::string& message)
    {
        m_error = m_file + ":" + std::to_string(line_Of(pointer)) + ": " + message;
        return m_error;
    }

    // An absent field counts as success and leaves value alone, so the caller's default stands.
    bool read_Number(const json& root, const char* name, double minimum, double maximum, double& value)
    {
        if (!root.contains(name))
        {
            return true;
        }
        const json& given = root[name];
        if (!given.is_number() || !(given.get<double>() >= minimum && given.get<double>() <= maximum))
        {
            fail(std::string("/") + name, std::string("\"") + name + "\" must be a number of at least " +
                                              std::to_string(static_cast<long long>(minimum)) + " and at most " +
                                              std::to_string(static_cast<long long>(maximum)));
            return false;
        }
        value = given.get<double>();
        return true;
    }

    bool read_Limits(const json& root, CampaignLimits& limits)
    {
        // Stays -1 when the field is absent, which cannot be mistaken for a given value, as the
        // smallest one accepted is 1. A fraction is cut off: 2048.7 becomes 2048.
        double memory = -1;
        if (!read_Number(root, "time_limit", 1, MAX_TIME_LIMIT, limits.m_time_limit) ||
            !read_Number(root, "grace", 0, MAX_TIME_LIMIT, limits.m_grace) ||
            !read_Number(root, "memory_limit", 1, MAX_MEMORY_MIB, memory))
        {
            return false;
        }
        limits.m_memory_MiB = memory < 0 ? -1 : static_cast<long long>(memory);
        return true;
    }

    bool read_Robots(const json& value, const std::string& pointer, std::vector<int>& robots)
    {
        if (!value.is_array() || value.empty())
        {
            fail(pointer, "\"robots\" must be a non-empty list of robot counts");
            return false;
        }
        // The list may come in holding the counts of the whole manifest. A map's own list replaces
        // them: with [10, 20] for all and [5] here, only 5 remains.
        robots.clear();
        for (size_t index = 0; index < value.size(); ++index)
        {
            const json& count = value[index];
            // A count written as 10.0 is a float to the parser and is refused. The upper bound
            // also ensures that the value fits the int below.
            if (!count.is_number_integer() || count.get<long long>() < 1 || count.get<long long>() > 1000000)
            {
                fail(pointer + "/" + std::to_string(index),
                     "a robot count must be a whole number from 1 to 1000000");
                return false;
            }
            robots.push_back(count.get<int>());
        }
        return true;
    }

    bool read_Options(const json& value, const std::string& pointer, json& options)
    {
        if (!value.is_object())
        {
            fail(pointer, "\"options\" must be an object of option names and values");
            return false;
        }
        for (const auto& option : value.items())
        {
            const std::string& name = option.key();
            const std::string at = pointer + "/" + name;
            // Length is tested first, so name[0] is never read from an empty name. "seed" passes;
            // "v", "--seed" and "Seed" do not.
            const bool plain =
                name.size() > 1 &&
                std::all_of(name.begin(), name.end(),
                            [](char c)
                            { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }) &&
                name[0] != '-';
            if (!plain)
            {
                fail(at, "option '" + name + "' is no long option name (lower-case letters, digits, '-')");
                return false;
            }
            for (const char* reserved : RESERVED_OPTIONS)
            {
                if (name == reserved)
                {
                    fail(at, "option '" + name + "' is set by the campaign itself");
                    return false;
                }
            }
            // Null counts as primitive in nlohmann's json, so it has to be ruled out separately.
            if (!option.value().is_primitive() || option.value().is_null())
            {
                fail(at, "option '" + name + "' needs a text, number or true/false");
                return false;
            }
        }
        // Assigned only once all options have passed.
        options = value;
        return true;
    }

    // The front end's check of an algorithm or the method, at its line (or its option's).
    bool check(const std::function<std::string(const std::string&, const json&, std::string&)>& checker,
               const std::string& pointer, const Algorithm& algorithm, bool named_Only)
    {
        // An empty function means that the front end gave no check for this kind.
        if (!checker)
        {
            return true;
        }
        // The checker may name the option at fault here, and the message then points to that
        // option's line. An entry given as a bare name has no options to point to, which is what
        // named_Only says.
        std::string option;
        const std::string fault = checker(algorithm.name, algorithm.options, option);
        if (fault.empty())
        {
            return true;
        }
        fail(option.empty() || named_Only ? pointer : pointer + "/options/" + option, fault);
        return false;
    }

    // Takes "x" or {"name": "x", "options": {...}}. The short form and an object without options
    // give equal Algorithms, so listing both is caught later as a duplicate run.
    bool read_Algorithm(const json& value, const std::string& pointer, const char* what, Algorithm& algorithm)
    {
        // The word in what picks the checker as well as the wording of the faults.
        const auto& checker = std::string(what) == "method" ? m_checks.m_method : m_checks.m_algorithm;
        // An empty string falls through to the object test below, which reports it.
        if (value.is_string() && !value.get<std::string>().empty())
        {
            algorithm.name = value.get<std::string>();
            return check(checker, pointer, algorithm, true);
        }
        if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
            value["name"].get<std::string>().empty())
        {
            fail(pointer, std::string("a ") + what + " is a name or an object with \"name\" and \"options\"");
            return false;
        }
        for (const auto& member : value.items())
        {
            if (member.key() != "name" && member.key() != "options")
            {
                fail(pointer + "/" + member.key(), "unknown field '" + member.key() + "'");
                return false;
            }
        }
        algorithm.name = value["name"].get<std::string>();
        // The options must be read before the check, which is given them along with the name.
        return (!value.contains("options") ||
                read_Options(value["options"], pointer + "/options", algorithm.options)) &&
               check(checker, pointer, algorithm, false);
    }

    bool read_Algorithms(const json& root, std::vector<Algorithm>& algorithms)
    {
        if (!root.contains("algorithms") || !root["algorithms"].is_array() || root["algorithms"].empty())
        {
            fail(root.contains("algorithms") ? "/algorithms" : "", "\"algorithms\" must be a non-empty list");
            return false;
        }
        for (size_t index = 0; index < root["algorithms"].size(); ++index)
        {
            Algorithm algorithm;
            if (!read_Algorithm(root["algorithms"][index], "/algorithms/" + std::to_string(index),
                                "algorithm", algorithm))
            {
                return false;
            }
            algorithms.push_back(algorithm);
        }
        return true;
    }

    // An empty path resolves to the manifest's folder, which is_File then refuses.
    std::string resolve(const std::string& path) const
    {
        return !path.empty() && path[0] == '/' ? path : m_folder + path;
    }

    static bool is_File(const std::string& path)
    {
        struct stat status;
        // stat follows symbolic links, so a link to a regular file is accepted, while a folder is
        // not.
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // The scenarios a pattern names, as written (relative stays relative).
    bool expand_Scenarios(const std::string& pattern, const std::string& pointer,
                          std::vector<std::string>& found)
    {
        glob_t matches;
        const int result = glob(resolve(pattern).c_str(), 0, nullptr, &matches);
        const size_t prefix = resolve(pattern).size() - pattern.size();
        std::vector<std::string> names;
        // The match list is read only if glob succeeded; a pattern without matches is a failure to
        // glob and ends in the fault below.
        for (size_t index = 0; result == 0 && index < matches.gl_pathc; ++index)
        {
            if (is_File(matches.gl_pathv[index]))
            {
                names.push_back(std::string(matches.gl_pathv[index]).substr(prefix));
            }
        }
        globfree(&matches);
        if (names.empty())
        {
            fail(pointer, "no scenario file matches '" + pattern + "'");
            return false;
        }
        // glob sorts by the locale, this sort by bytes, so the order of runs, and with it the
        // shards, does not depend on the locale. Only the matches of one pattern are sorted; the
        // patterns keep their written order.
        std::sort(names.begin(), names.end());
        found.insert(found.end(), names.begin(), names.end());
        return true;
    }

    bool read_Map(const json& entry, const std::string& pointer, const std::vector<int>& default_robots,
                  const std::vector<Algorithm>& algorithms, const Algorithm& method,
                  std::vector<CampaignRun>& runs)
    {
        if (!entry.is_object() || !entry.contains("map") || !entry["map"].is_string())
        {
            fail(pointer, "a map entry is an object with \"map\", \"scenarios\" and optionally \"robots\"");
            return false;
        }
        for (const auto& member : entry.items())
        {
            if (member.key() != "map" && member.key() != "scenarios" && member.key() != "robots")
            {
                fail(pointer + "/" + member.key(), "unknown field '" + member.key() + "'");
                return false;
            }
        }
        const std::string map = entry["map"].get<std::string>();
        if (!is_File(resolve(map)))
        {
            fail(pointer + "/map", "no map file '" + map + "'");
            return false;
        }
        // A copy, so that one map's own counts do not carry over to the next map.
        std::vector<int> robots = default_robots;
        if (entry.contains("robots") && !read_Robots(entry["robots"], pointer + "/robots", robots))
        {
            return false;
        }
        // Happens only if neither the map nor the manifest gave counts, since read_Robots refuses
        // an empty list.
        if (robots.empty())
        {
            fail(pointer, "no robot counts: give \"robots\" here or for the whole manifest");
            return false;
        }
        // A missing field becomes null, which is no array, so one test covers both cases. The
        // reference keeps the temporary alive.
        const json& scenarios = entry.contains("scenarios") ? entry["scenarios"] : json();
        if (!scenarios.is_array() || scenarios.empty())
        {
            fail(entry.contains("scenarios") ? pointer + "/scenarios" : pointer,
                 "\"scenarios\" must be a non-empty list of scenario files or patterns");
            return false;
        }
        std::vector<std::string> scenario_names;
        for (size_t index = 0; index < scenarios.size(); ++index)
        {
            const std::string at = pointer + "/scenarios/" + std::to_string(index);
            if (!scenarios[index].is_string())
            {
                fail(at, "a scenario is a file name or pattern");
                return false;
            }
            if (!expand_Scenarios(scenarios[index].get<std::string>(), at, scenario_names))
            {
                return false;
            }
        }
        // Robot counts vary fastest, then algorithms, then scenarios. Two scenarios, three
        // algorithms and four counts give 24 runs, of which the first four differ only in their
        // robots.
        for (const std::string& scenario : scenario_names)
        {
            for (const Algorithm& algorithm : algorithms)
            {
                for (int count : robots)
                {
                    CampaignRun run;
                    // The names as written go into the key, so it does not change when the
                    // campaign's folder moves; the resolved paths below are for running.
                    run.m_map = map;
                    run.m_scenario = scenario;
                    run.m_map_path = resolve(map);
                    run.m_scenario_path = resolve(scenario);
                    run.m_robots = count;
                    run.m_algorithm = algorithm.name;
                    run.m_options = algorithm.options;
                    run.m_method = method.name;
                    run.m_method_options = method.options;
                    if (!m_seen.insert(sKey_Text(run.get_Key())).second)
                    {
                        fail(pointer, "the run " + run.get_Key().dump() + " is listed twice");
                        return false;
                    }
                    runs.push_back(run);
                }
            }
        }
        return true;
    }

    std::string m_file;
    std::string m_folder;
    const std::map<std::string, int>& m_lines;
    const ManifestChecks& m_checks;
    std::set<std::string> m_seen;
    std::string m_error;
};

} // namespace

// Must hold the same fields as the list in sKey_Text: one missing there would not tell runs apart,
// and one missing here would read as null.
json CampaignRun::get_Key() const
{
    json key = json::object();
    key["map"] = m_map;
    key["scenario"] = m_scenario;
    key["robots"] = m_robots;
    key["algorithm"] = m_algorithm;
    key["options"] = m_options;
    key["method"] = m_method.empty() ? json(nullptr) : json(m_method);
    key["method_options"] = m_method_options;
    return key;
}

// Takes only the identifying fields, so a record that also holds results gives the same text as
// the bare key of its run. The json object sorts its names, so their order in the record does not
// matter.
std::string sKey_Text(const json& record)
{
    json key = json::object();
    for (const char* field :
         {"map", "scenario", "robots", "algorithm", "options", "method", "method_options"})
    {
        // The test for the field must come first, as indexing a const json by an absent name is
        // undefined. A record that is no object gives nulls here.
        key[field] = record.is_object() && record.contains(field) ? record[field] : json(nullptr);
    }
    // Options without any are written as {}; an older record may lack them.
    for (const char* field : {"options", "method_options"})
    {
        if (key[field].is_null())
        {
            key[field] = json::object();
        }
    }
    return key.dump();
}

// Returns "" or the fault, with a line number unless the file could not be read at all. Faults in
// reading or parsing leave manifest untouched; later ones may leave it partly filled, so it counts
// only when "" is returned.
std::string sRead_Manifest(const std::string& file_name, CampaignManifest& manifest, const ManifestChecks& checks)
{
    std::string text;
    const std::string unread = sRead_WholeFile(file_name, MAX_MANIFEST_BYTES, text);
    if (!unread.empty())
    {
        return file_name + ": " + unread;
    }
    json root;
    std::map<std::string, int> lines;
    int error_Line = 0;
    const std::string fault = sParse_LocatedJson(text, root, lines, error_Line);
    if (!fault.empty())
    {
        return file_name + ":" + std::to_string(error_Line) + ": " + fault;
    }
    manifest = CampaignManifest();
    return ManifestReader(file_name, lines, checks).read(root, manifest);
}

// Deals the runs out in turn, so neighbouring runs land in different shards. Of 7 runs in 3
// shards, index 0 gets runs 0, 3 and 6, index 1 gets 1 and 4, and index 2 gets 2 and 5. The index
// counts from 0 and must be below shards, which must be at least 1, or the loop would not advance.
// An index past the last run gives an empty shard.
std::vector<CampaignRun> sSelect_Shard(const std::vector<CampaignRun>& runs, int shards, int index)
{
    std::vector<CampaignRun> shard;
    for (size_t at = static_cast<size_t>(index); at < runs.size(); at += static_cast<size_t>(shards))
    {
        shard.push_back(runs[at]);
    }
    return shard;
}

} // namespace campaign
} // namespace sMovra
