// mrp generate and mrp import: write instance files.

#include "compressor/status_text.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/instance_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

namespace sMovra
{
namespace mrp
{

namespace
{

int write_Instance(const sGridInstance& grid, const std::string& output)
{
    if (sWrite_InstanceFile(output, grid) != 0)
    {
        return report_Error(output, "cannot write the instance file");
    }
    current_Report().m_output = output;
    report_Progress("wrote " + output + ": " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) + " vertices, " +
                    std::to_string(grid.m_instance.m_environment.get_EdgeCount()) + " edges, " +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots");
    return EXIT_OK;
}

int run_Generate(const ParsedOptions& options)
{
    sGridInstance grid;
    const int result = sGenerate_GridInstance(static_cast<sInt_32>(options.get_Integer("width")),
                                              static_cast<sInt_32>(options.get_Integer("height")),
                                              options.get_Real("blocked"),
                                              static_cast<sInt_32>(options.get_Integer("robots")),
                                              static_cast<sUInt_64>(options.get_Integer("seed")), grid);
    if (result == sGRID_INSTANCE_ROBOTS_ERROR)
    {
        return report_Error(options.get_Text("output"),
                            "more robots than free cells in the grid's largest region");
    }
    if (result != 0)
    {
        return report_Error(options.get_Text("output"), "cannot generate the instance: " + sDescribe_Status(result));
    }
    return write_Instance(grid, options.get_Text("output"));
}

std::string located(const std::string& file, const sGridReadError& error)
{
    return error.m_line > 0 ? file + ":" + std::to_string(error.m_line) : file;
}

int run_Import(const ParsedOptions& options)
{
    const std::string& map_file = options.m_positional[0];
    const std::string& scenario_file = options.m_positional[1];
    sGridReadError error;
    sGridMap map;
    if (map.from_File(map_file, error) != 0)
    {
        return report_Error(located(map_file, error), error.m_reason);
    }
    std::vector<sScenarioAgent> agents;
    if (sRead_Scenario(scenario_file, agents, error) != 0)
    {
        return report_Error(located(scenario_file, error), error.m_reason);
    }
    const int agent_count = options.is_Given("agents") ? static_cast<int>(options.get_Integer("agents"))
                                                       : static_cast<int>(agents.size());
    sGridInstance grid;
    if (sImport_GridBenchmark(map, agents, agent_count, grid, error) != 0)
    {
        return report_Error(located(scenario_file, error), error.m_reason);
    }
    return write_Instance(grid, options.get_Text("output"));
}

} // namespace

Command generate_Command()
{
    return {{"generate",
             "",
             0,
             0,
             "Write a random 4-connected grid instance (reproducible from its seed).",
             {
                 {"width", 0, OptionKind::Integer, "32", 1, 4096, nullptr, "columns of the grid"},
                 {"height", 0, OptionKind::Integer, "32", 1, 4096, nullptr, "rows of the grid"},
                 {"blocked", 0, OptionKind::Real, "0.1", 0, 0.9, nullptr, "share of blocked cells"},
                 {"robots", 0, OptionKind::Integer, "10", 0, 1000000, nullptr, "number of robots"},
                 {"seed", 0, OptionKind::Integer, "1", 0, 9e15, nullptr, "seed of the generator"},
                 {"output", 'o', OptionKind::Text, "instance.txt", 0, 0, nullptr, "instance file to write"},
             }},
            run_Generate};
}

Command import_Command()
{
    return {{"import",
             "MAP SCENARIO",
             2,
             2,
             "Import a grid map and the first agents of a scenario as an instance file.",
             {
                 {"agents", 'n', OptionKind::Integer, nullptr, 0, 1000000, nullptr,
                  "number of agents to take (default: all of the scenario)"},
                 {"output", 'o', OptionKind::Text, "instance.txt", 0, 0, nullptr, "instance file to write"},
             }},
            run_Import};
}

} // namespace mrp
} // namespace sMovra
