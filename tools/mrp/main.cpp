// mrp: the toolkit's command line. Every subcommand is a thin layer over the
// library; planning logic stays there.

#include "foundation/version.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

using namespace sMovra::mrp;

namespace
{

// A subcommand is found, listed and suggested only if it stands here. The order is that of the
// printed overview, and it decides between equally near suggestions: the earlier one wins.
std::vector<Command> all_Commands()
{
    return {generate_Command(), import_Command(),  solve_Command(),  optimize_Command(), encode_Command(),
            pddl_Command(),     analyze_Command(), verify_Command(), render_Command(), export_plan_Command(),
            import_plan_Command(), campaign_Command()};
}

void print_Overview(const std::vector<Command>& commands, FILE* output)
{
    std::fprintf(output, "usage: mrp COMMAND [options] ARGUMENTS   (mrp COMMAND --help for its options)\n"
                         "       mrp --version\n\n"
                         "commands:\n");
    for (const Command& command : commands)
    {
        // The names are padded to 12 characters, which keeps the summaries in one column as long
        // as no name is longer; "export-plan" has 11.
        std::fprintf(output, "  %-12s %s\n", command.m_spec.name, command.m_spec.summary);
    }
}

// Whether the words after the command ask for the JSON line, for a command
// line that cannot be parsed.
bool asks_ForJson(int argc, char** argv)
{
    // Starts at 2 to pass over the program and the command name, and stops at "--", since what
    // follows that is positional and not an option.
    for (int index = 2; index < argc; ++index)
    {
        if (std::strcmp(argv[index], "--") == 0)
        {
            break;
        }
        if (std::strcmp(argv[index], "--json") == 0)
        {
            return true;
        }
    }
    return false;
}

int run_Main(int argc, char** argv)
{
    const std::vector<Command> commands = all_Commands();
    // The count is tested first, so argv[1] is not read when there is no command. The same text
    // goes to standard error with a usage exit code when the command is missing, and to standard
    // output with success when help was asked for.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    {
        print_Overview(commands, argc < 2 ? stderr : stdout);
        return argc < 2 ? EXIT_USAGE : EXIT_OK;
    }
    if (std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("mrp (moVRA toolkit) %s\n", sMovra::sGet_ToolkitVersion());
        return EXIT_OK;
    }
    for (const Command& command : commands)
    {
        // The conversion to std::string makes this compare characters; two bare char pointers
        // would be compared by address.
        if (argv[1] != std::string(command.m_spec.name))
        {
            continue;
        }
        ParsedOptions options;
        std::string message;
        // Parsing starts at word 2, after the command name. Each case returns, so the code after
        // the loop is reached only when no command has the name.
        switch (parse_Options(command.m_spec, argc, argv, 2, options, message))
        {
        case ParseResult::Help:
            print_Help(command.m_spec, stdout);
            return EXIT_OK;
        case ParseResult::Error:
            // After a parse error the options may be half filled, so the words themselves are
            // searched for --json.
            return finish_UsageError(command.m_spec.name, message, asks_ForJson(argc, argv));
        case ParseResult::Ok:
            return run_Command(command, options);
        }
    }
    // Joined with bars because that is the form find_NearestWord splits. For "rendr" it finds
    // "render", one edit away.
    std::string names;
    for (const Command& command : commands)
    {
        names += (names.empty() ? "" : "|") + std::string(command.m_spec.name);
    }
    const std::string nearest = find_NearestWord(argv[1], names);
    return finish_UsageError("",
                             std::string("unknown command '") + argv[1] + "' (see mrp --help)" +
                                 (nearest.empty() ? "" : "; did you mean '" + nearest + "'?"),
                             asks_ForJson(argc, argv));
}

} // namespace

int main(int argc, char** argv)
{
    // Lines reach a pipe as they are written, not in bursts.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // As with standard output above, the buffering must be set before anything is written to the
    // stream.
    std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
    try
    {
        return run_Main(argc, argv);
    }
    catch (const std::bad_alloc&)
    {
        // This handler must stand before the one for std::exception, from which std::bad_alloc
        // derives; otherwise running out of memory would be shown as an internal error.
        return finish_Failure("out of memory");
    }
    catch (const std::exception& failure)
    {
        return finish_Failure(std::string("internal error: ") + failure.what());
    }
    catch (...)
    {
        // Something thrown that does not derive from std::exception has no what(), so only the
        // bare words are given.
        return finish_Failure("internal error");
    }
}
