/*
 * Turns a command's option rows into parsed values, error messages and help text. Parsing and help
 * both start from all_Options, which merges the command's own rows with the common groups it asks
 * for, so they cannot disagree on what exists. parse_Options stores defaults first, then checks
 * each value given before it overwrites one, and stops at the first error. Values are kept as text
 * under the row's main name, with a separate record of what the user gave. The getters convert
 * that text on demand without checking it again, so they depend on parse_Options having returned
 * Ok.
 */
#include "tools/mrp/option_table.h"

#include "foundation/memory_limit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sMovra
{
namespace mrp
{

namespace
{

typedef std::vector<OptionSpec> Options_vector;

// Returns one group per call; a value other than the two limits gets the output rows. The common
// limits have no default, so when they are not given get_Text returns an empty string and the
// numeric getters return 0.
const Options_vector& common_Rows(CommonOptions which)
{
    static const Options_vector output = {
        {"json", 0, OptionKind::Flag, nullptr, 0, 0, nullptr, "end with one JSON line of the results"},
        {"quiet", 'q', OptionKind::Flag, nullptr, 0, 0, nullptr, "no progress on standard error"},
        {"verbose", 'v', OptionKind::Level, "2", 0, 3, nullptr,
         "alone or 2: also the toolkit's own report lines (on standard error); 1: progress only; 0: as --quiet"},
    };
    static const Options_vector time_limit = {
        {"time-limit", 't', OptionKind::Real, nullptr, 0, 1e9, nullptr,
         "wall-clock seconds for the whole command (0: no limit)"},
    };
    static const Options_vector memory_limit = {
        {"memory-limit", 0, OptionKind::Integer, nullptr, double(sMEMORY_LIMIT_MIN_MIB), double(sMEMORY_LIMIT_MAX_MIB), nullptr,
         "MiB the command may hold (default: half of the memory available at its start, at most 16384)"},
    };
    return which == COMMON_TIME_LIMIT ? time_limit : which == COMMON_MEMORY_LIMIT ? memory_limit : output;
}

// Matches the whole name or synonym; abbreviations are not accepted. The pointer leads into the
// given vector and is valid only while that vector lives unchanged.
const OptionSpec* find_Long(const Options_vector& options, const std::string& name)
{
    for (const OptionSpec& option : options)
    {
        if (name == option.name || (option.synonym != nullptr && name == option.synonym))
        {
            return &option;
        }
    }
    return nullptr;
}

const OptionSpec* find_Short(const Options_vector& options, char name)
{
    for (const OptionSpec& option : options)
    {
        // A 0 marks a row without a short name or short synonym, so such rows are skipped.
        if ((option.short_name != 0 && option.short_name == name) ||
            (option.short_synonym != 0 && option.short_synonym == name))
        {
            return &option;
        }
    }
    return nullptr;
}

bool parse_Number(const std::string& text, bool whole, double& value)
{
    // Without this test an empty text would pass as 0: strtoll converts nothing, yet *end is
    // already the terminator.
    if (text.empty())
    {
        return false;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll and strtod set errno on a range error but never clear it, so an old error would make
    // a good number fail.
    errno = 0;
    if (whole)
    {
        long long number = std::strtoll(begin, &end, 10);
        value = static_cast<double>(number);
    }
    else
    {
        value = std::strtod(begin, &end);
    }
    // The whole text must be used up: "12" passes, "12x" and "12 " do not. A number too large sets
    // errno, and isfinite turns away "inf" and "nan", which strtod accepts.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

// Compares the word with each entry between the bars in full. In "direct|inverse" the word
// "inverse" matches, while "inv" and "direct|inverse" do not.
bool is_Choice(const char* choices, const std::string& word)
{
    std::string all = choices;
    size_t start = 0;
    while (start <= all.size())
    {
        size_t bar = all.find('|', start);
        if (bar == std::string::npos)
        {
            bar = all.size();
        }
        if (all.compare(start, bar - start, word) == 0 && bar - start == word.size())
        {
            return true;
        }
        // After the last entry bar equals the size, so start goes one past it and the loop ends.
        start = bar + 1;
    }
    return false;
}

// Whole bounds are written out in full, so 1e15 becomes 1000000000000000. Others take the short
// form, where 1e9 reads 1e+09.
std::string format_Bound(double bound, bool whole)
{
    char buffer[64];
    if (whole)
    {
        std::snprintf(buffer, sizeof(buffer), "%.0f", bound);
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%g", bound);
    }
    return buffer;
}

// Serves two messages: a value that was refused and a value that is missing.
std::string describe_Expected(const OptionSpec& option)
{
    switch (option.kind)
    {
    case OptionKind::Integer:
    case OptionKind::Level:
        return "an integer from " + format_Bound(option.minimum, true) + " to " +
               format_Bound(option.maximum, true);
    case OptionKind::Real:
        return "a number from " + format_Bound(option.minimum, false) + " to " +
               format_Bound(option.maximum, false);
    case OptionKind::Choice:
        return std::string("one of ") + option.choices;
    default:
        return "a value";
    }
}

// Numbers must lie in the row's range, both ends included, and choices must be in its list. A Text
// value always passes. The message is touched only on failure.
bool check_Value(const OptionSpec& option, const std::string& value, std::string& message)
{
    bool valid = true;
    if (option.kind == OptionKind::Integer || option.kind == OptionKind::Real || option.kind == OptionKind::Level)
    {
        double number = 0;
        valid = parse_Number(value, option.kind != OptionKind::Real, number) && number >= option.minimum &&
                number <= option.maximum;
    }
    else if (option.kind == OptionKind::Choice)
    {
        valid = is_Choice(option.choices, value);
    }
    if (!valid)
    {
        message = std::string("option --") + option.name + " expects " + describe_Expected(option) +
                  ", got '" + value + "'";
        // A suggestion makes sense just for choices; for numbers the range in the message already
        // says what is accepted.
        const std::string nearest =
            option.kind == OptionKind::Choice ? find_NearestWord(value, option.choices) : std::string();
        if (!nearest.empty())
        {
            message += " (did you mean '" + nearest + "'?)";
        }
    }
    return valid;
}

// Edits that turn a into b, a swap of neighbours counting as one.
size_t edit_Distance(const std::string& a, const std::string& b)
{
    // Cell [i][j] holds the edits between the first i letters of a and the first j of b. The extra
    // row and column stand for the empty prefix, which costs i + j insertions or deletions.
    std::vector<std::vector<size_t>> distance(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
    {
        for (size_t j = 0; j <= b.size(); ++j)
        {
            if (i == 0 || j == 0)
            {
                distance[i][j] = i + j;
                continue;
            }
            distance[i][j] = std::min({distance[i - 1][j] + 1, distance[i][j - 1] + 1,
                                       distance[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // The last two letters are the same pair in reverse, so one swap on top of the
            // prefixes before them may be cheaper. For "tiem" and "time" this gives 0 + 1 = 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
            {
                distance[i][j] = std::min(distance[i][j], distance[i - 2][j - 2] + 1);
            }
        }
    }
    return distance[a.size()][b.size()];
}

// Builds a list such as "--json|--quiet" in the form find_NearestWord splits. The dashes are
// included because the mistyped word is compared with its own.
std::string long_Names(const Options_vector& options)
{
    std::string names;
    for (const OptionSpec& option : options)
    {
        names += (names.empty() ? "--" : "|--") + std::string(option.name);
        if (option.synonym != nullptr)
        {
            names += std::string("|--") + option.synonym;
        }
    }
    return names;
}

std::string unknown_Option(const CommandSpec& command, const Options_vector& table, const std::string& word)
{
    std::string message = "unknown option '" + word + "' (see mrp " + command.name + " --help)";
    // Cuts off an inline value, so "--thread=4" is compared as "--thread". Without '=' find
    // returns npos and substr keeps the whole word.
    const std::string spelled = word.substr(0, word.find('='));
    // A word of two characters such as "-x" gets no suggestion, being too short to point to a long
    // name.
    const std::string nearest = spelled.size() > 2 ? find_NearestWord(spelled, long_Names(table)) : "";
    if (!nearest.empty())
    {
        message += "; did you mean '" + nearest + "'?";
    }
    return message;
}

// A level's value is the next word when it is a whole number.
bool takes_Level(int index, int argc, char** argv)
{
    // Looks at the form alone, not the range. In "-v plan.txt" the file name stays a positional
    // argument, while "-v 7" takes the 7 and check_Value then refuses it.
    double number = 0;
    return index + 1 < argc && parse_Number(argv[index + 1], true, number);
}

} // namespace

// Returns an empty string when nothing is close enough. Of several candidates at the same distance
// the first in the list wins, because a later one must be strictly nearer.
std::string find_NearestWord(const std::string& word, const std::string& candidates)
{
    std::string nearest;
    // One more than the edits allowed, since the test below is strict. A word of 8 letters gives 8
    // / 3 = 2 allowed edits and a start of 3; a word of up to 5 letters allows one.
    size_t best = std::max<size_t>(1, word.size() / 3) + 1;
    size_t start = 0;
    while (start <= candidates.size())
    {
        // find returns npos, the largest size_t, after the last bar, so the minimum falls back to
        // the end of the list.
        const size_t bar = std::min(candidates.find('|', start), candidates.size());
        const std::string candidate = candidates.substr(start, bar - start);
        const size_t distance = edit_Distance(word, candidate);
        if (distance < best && candidate != word)
        {
            best = distance;
            nearest = candidate;
        }
        start = bar + 1;
    }
    return nearest;
}

// The command's own rows come first, then the groups whose bits are set in common, in the order
// written here, which is also the order of the help.
std::vector<OptionSpec> all_Options(const CommandSpec& command)
{
    Options_vector options = command.options;
    for (CommonOptions which : {COMMON_TIME_LIMIT, COMMON_MEMORY_LIMIT, COMMON_OUTPUT})
    {
        if ((command.common & which) == 0)
        {
            continue;
        }
        for (const OptionSpec& row : common_Rows(which))
        {
            // A command's own row wins over a common one of the same name. This is how a command
            // gives time-limit a default that the common row lacks.
            if (find_Long(command.options, row.name) == nullptr)
            {
                options.push_back(row);
            }
        }
    }
    return options;
}

// True only for what the user typed. A default is found by get_Text but not here.
bool ParsedOptions::is_Given(const std::string& name) const
{
    auto found = m_given.find(name);
    return found != m_given.end() && found->second;
}

bool ParsedOptions::get_Flag(const std::string& name) const
{
    return is_Given(name);
}

// An option that is absent and has no default has empty text, which converts to 0. Callers that
// must tell this from a given 0 need is_Given.
long long ParsedOptions::get_Integer(const std::string& name) const
{
    return std::strtoll(get_Text(name).c_str(), nullptr, 10);
}

double ParsedOptions::get_Real(const std::string& name) const
{
    return std::strtod(get_Text(name).c_str(), nullptr);
}

std::string ParsedOptions::get_Text(const std::string& name) const
{
    auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

// Walks the words from first on. Help or Error is returned as soon as it is met, so options may
// then be half filled and should be used only after Ok.
ParseResult parse_Options(const CommandSpec& command, int argc, char** argv, int first,
                          ParsedOptions& options, std::string& message)
{
    options = ParsedOptions();
    const Options_vector table = all_Options(command);
    for (const OptionSpec& option : table)
    {
        // A level's default is its value when given alone.
        if (option.default_value != nullptr && option.kind != OptionKind::Level)
        {
            // Stored as a value but not in m_given, which keeps a default apart from the same
            // value typed by the user. Defaults do not pass through check_Value, so a row must
            // carry a valid one.
            options.m_values[option.name] = option.default_value;
        }
    }
    bool only_positional = false;
    for (int index = first; index < argc; ++index)
    {
        std::string word = argv[index];
        // A lone "-" and an empty word count as positional, and so does everything after "--".
        // That is the way to pass a file name that starts with a dash.
        if (only_positional || word.size() < 2 || word[0] != '-')
        {
            options.m_positional.push_back(word);
            continue;
        }
        if (word == "--")
        {
            only_positional = true;
            continue;
        }
        if (word == "--help" || word == "-h")
        {
            return ParseResult::Help;
        }
        const OptionSpec* option = nullptr;
        std::string value;
        bool has_inline_value = false;
        // Only a long option can carry its value after '='. The first '=' splits, so
        // "--output=a=b" gives the value "a=b".
        if (word[1] == '-')
        {
            std::string name = word.substr(2);
            size_t equals = name.find('=');
            if (equals != std::string::npos)
            {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
                has_inline_value = true;
            }
            option = find_Long(table, name);
        }
        else if (word.size() == 2)
        {
            // A short option must be a word of its own: "-j 4" is found, while "-j4" leaves option
            // null and ends as an unknown option.
            option = find_Short(table, word[1]);
        }
        if (option == nullptr)
        {
            message = unknown_Option(command, table, word);
            return ParseResult::Error;
        }
        if (option->kind == OptionKind::Level && !has_inline_value)
        {
            // A level without a number takes the row's default, so "-v" alone means "2". Setting
            // has_inline_value then keeps the general step below from consuming another word.
            value = takes_Level(index, argc, argv) ? argv[++index] : option->default_value;
            has_inline_value = true;
        }
        if (option->kind == OptionKind::Flag)
        {
            if (has_inline_value)
            {
                message = std::string("option --") + option->name + " takes no value";
                return ParseResult::Error;
            }
            // A flag has no text in m_values; being given is its whole value, which is what
            // get_Flag reads.
            options.m_given[option->name] = true;
            continue;
        }
        if (!has_inline_value)
        {
            if (index + 1 >= argc)
            {
                message = std::string("option --") + option->name + " needs " + describe_Expected(*option);
                return ParseResult::Error;
            }
            // The next word is taken even if it starts with a dash, because negative numbers such
            // as "--corridor -1" are valid values.
            value = argv[++index];
        }
        if (!check_Value(*option, value, message))
        {
            return ParseResult::Error;
        }
        // Filed under the row's main name, so "--timeout 5" is read back as time-limit. When an
        // option is repeated, the last value replaces the earlier ones.
        options.m_values[option->name] = value;
        options.m_given[option->name] = true;
    }
    int count = static_cast<int>(options.m_positional.size());
    // If the substitute option is given, no positional argument may be, and the usual count check
    // is skipped. Code that runs afterwards must not index m_positional in that case.
    if (command.positional_substitute != nullptr && options.is_Given(command.positional_substitute))
    {
        if (count > 0)
        {
            message = std::string("--") + command.positional_substitute + " stands for " + command.arguments +
                      ": give one or the other (see mrp " + command.name + " --help)";
            return ParseResult::Error;
        }
    }
    else if (count < command.min_positional || count > command.max_positional)
    {
        message = std::string("expected ") + command.arguments + ", got " + std::to_string(count) +
                  " argument" + (count == 1 ? "" : "s") + " (see mrp " + command.name + " --help)";
        return ParseResult::Error;
    }
    return ParseResult::Ok;
}

void print_Help(const CommandSpec& command, FILE* output)
{
    std::fprintf(output, "usage: mrp %s [options] %s\n%s\n", command.name, command.arguments,
                 command.summary);
    const Options_vector table = all_Options(command);
    if (table.empty())
    {
        return;
    }
    std::fprintf(output, "\noptions:\n");
    for (const OptionSpec& option : table)
    {
        std::string left = std::string("--") + option.name;
        if (option.short_name != 0)
        {
            // Each short form is put in front of what is there, so a short synonym, added last,
            // comes first on the line.
            left = std::string("-") + option.short_name + ", " + left;
        }
        if (option.short_synonym != 0)
        {
            left = std::string("-") + option.short_synonym + ", " + left;
        }
        if (option.kind == OptionKind::Level)
        {
            left += " [LEVEL]";
        }
        else if (option.kind != OptionKind::Flag)
        {
            // A choice lists its words in place of VALUE, so the help shows the same list that
            // is_Choice tests.
            left += option.kind == OptionKind::Choice ? std::string(" ") + option.choices : " VALUE";
        }
        std::string right = option.help;
        if (option.kind == OptionKind::Integer || option.kind == OptionKind::Real || option.kind == OptionKind::Level)
        {
            const bool whole = option.kind != OptionKind::Real;
            right += " (" + format_Bound(option.minimum, whole) + " to " + format_Bound(option.maximum, whole) + ")";
        }
        // For a Level the default is what the bare option means, not what holds without it, so it
        // is not shown as a default.
        if (option.default_value != nullptr && option.kind != OptionKind::Flag && option.kind != OptionKind::Level)
        {
            right += std::string(" [default: ") + option.default_value + "]";
        }
        if (option.synonym != nullptr)
        {
            right += std::string(" (also --") + option.synonym + ")";
        }
        // The left part is padded to 34 characters but never cut: a long list of choices just
        // pushes its help text to the right.
        std::fprintf(output, "  %-34s %s\n", left.c_str(), right.c_str());
    }
}

} // namespace mrp
} // namespace sMovra
