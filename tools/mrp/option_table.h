#ifndef MOVRA_TOOLS_MRP_OPTION_TABLE_H
#define MOVRA_TOOLS_MRP_OPTION_TABLE_H

// One table of options per subcommand drives parsing, validation and --help.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sMovra
{
namespace mrp
{

enum class OptionKind
{
    Flag,    // present or absent, takes no value
    Integer, // whole number within [minimum, maximum]
    Real,    // number within [minimum, maximum]
    Text,    // any text (file names, program paths)
    Choice,  // one of the words listed in choices, separated by '|'
    Level    // alone, the level default_value; or followed by a whole number within [minimum, maximum]
};

struct OptionSpec
{
    const char* name; // long name without the leading "--"
    char short_name;  // one-letter alias ("-o"), or 0
    OptionKind kind;
    const char* default_value; // text form of the default; nullptr: no default
    double minimum;            // Integer and Real only
    double maximum;
    const char* choices; // Choice only: "astar|hcastar|..."
    const char* help;
    const char* synonym = nullptr; // another long name for it, kept for old command lines
    char short_synonym = 0;        // another one-letter alias, as other tools spell it
};

// Options many commands share, defined once. A command asks for them in
// CommandSpec::common; a row of its own with the same long name replaces the
// shared one (to give it a default, say).
enum CommonOptions : unsigned
{
    // --json (one JSON line last on standard output), -q/--quiet (no
    // progress), -v/--verbose (the library's own report lines, on standard
    // error). Every command has them unless it asks for less.
    COMMON_OUTPUT = 1u,
    // -t/--time-limit SECONDS: one wall-clock deadline for the whole command.
    COMMON_TIME_LIMIT = 2u,
    // --memory-limit MIB: what the command's memory estimates and searches are held to.
    COMMON_MEMORY_LIMIT = 4u
};

// -v alone, and -v 2 or more: the library's lines too; -v 1: progress only
// (the default); -v 0: as --quiet.
const int VERBOSE_LEVEL = 2;

struct CommandSpec
{
    const char* name;      // "solve"
    const char* arguments; // "INSTANCE [SOLUTION]"
    int min_positional;
    int max_positional;
    const char* summary; // one line for the overview
    std::vector<OptionSpec> options;
    unsigned common = COMMON_OUTPUT; // CommonOptions flags
    // An option that stands for the positional arguments: given, the command
    // takes none ("map" for solve -m MAP -i SCENARIO); nullptr for none.
    const char* positional_substitute = nullptr;
};

// The command's own rows followed by the shared rows it asks for: the one
// table that parsing, validation and --help read.
std::vector<OptionSpec> all_Options(const CommandSpec& command);

// The options given on a command line, with the table's defaults filled in.
class ParsedOptions
{
public:
    bool is_Given(const std::string& name) const;
    bool get_Flag(const std::string& name) const;
    long long get_Integer(const std::string& name) const;
    double get_Real(const std::string& name) const;
    // Text and Choice values; "" when the option has no default and was not given.
    std::string get_Text(const std::string& name) const;

    std::vector<std::string> m_positional;
    std::map<std::string, std::string> m_values; // every option with a value or default
    std::map<std::string, bool> m_given;
};

enum class ParseResult
{
    Ok,
    Help, // --help was given: print the help and succeed
    Error // message filled in
};

// Parses argv[first..argc) against the command's table. On Error, message holds
// one line (without the program prefix) naming the offending word, and a
// close spelling of it ("did you mean '--window'?") where there is one.
ParseResult parse_Options(const CommandSpec& command, int argc, char** argv, int first,
                          ParsedOptions& options, std::string& message);

// The word of candidates ('|'-separated) a mistyped word most likely meant:
// the nearest by edit distance, within a third of its length (at least 1);
// "" when none is that near.
std::string find_NearestWord(const std::string& word, const std::string& candidates);

// The command's usage line, its summary and one line per option with its
// default and range, generated from the table.
void print_Help(const CommandSpec& command, FILE* output);

} // namespace mrp
} // namespace sMovra

#endif
