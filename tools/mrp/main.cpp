// mrp: the toolkit's command line. Every subcommand is a thin layer over the
// library; planning logic stays there.

#include "tools/mrp/tool_support.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace sMovra::mrp;

namespace
{

std::vector<Command> all_Commands()
{
    return {generate_Command(), import_Command(),  solve_Command(),  optimize_Command(), encode_Command(),
            pddl_Command(),     analyze_Command(), verify_Command(), render_Command(), campaign_Command()};
}

void print_Overview(const std::vector<Command>& commands, FILE* output)
{
    std::fprintf(output, "usage: mrp COMMAND [options] ARGUMENTS   (mrp COMMAND --help for its options)\n\n"
                         "commands:\n");
    for (const Command& command : commands)
    {
        std::fprintf(output, "  %-10s %s\n", command.m_spec.name, command.m_spec.summary);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Command> commands = all_Commands();
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    {
        print_Overview(commands, argc < 2 ? stderr : stdout);
        return argc < 2 ? EXIT_USAGE : EXIT_OK;
    }
    for (const Command& command : commands)
    {
        if (argv[1] != std::string(command.m_spec.name))
        {
            continue;
        }
        ParsedOptions options;
        std::string message;
        switch (parse_Options(command.m_spec, argc, argv, 2, options, message))
        {
        case ParseResult::Help:
            print_Help(command.m_spec, stdout);
            return EXIT_OK;
        case ParseResult::Error:
            std::fprintf(stderr, "mrp %s: %s\n", command.m_spec.name, message.c_str());
            return EXIT_USAGE;
        case ParseResult::Ok:
            return command.m_run(options);
        }
    }
    std::fprintf(stderr, "mrp: unknown command '%s' (see mrp --help)\n", argv[1]);
    return EXIT_USAGE;
}
