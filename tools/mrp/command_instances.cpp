// mrp generate and mrp import: write instance files.

#include "compressor/status_text.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/instance_file.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>

namespace sMovra
{
namespace mrp
{

namespace
{

// instance: a sGridInstance or a sGridInstanceDraw.
template <typename Instance>
int write_Instance(const Instance& instance, const std::string& output, sInt_32 vertices, sInt_64 edges,
                   sInt_32 robots)
{
    // The lambda lets one template serve both instance types: sWrite_InstanceFile is resolved by
    // the argument's type, and its status of 0 becomes the true that write_Output expects.
    if (!write_Output(output, "instance file",
                      [&](const std::string& file) { return sWrite_InstanceFile(file, instance) == 0; }))
    {
        return EXIT_FAILED;
    }
    // The report is filled only after the write has succeeded, so a failed run does not name an
    // output file. The counts come in as arguments because the two instance types obtain them
    // differently.
    RunReport& report = current_Report();
    report.m_output = output;
    report.m_robots = robots;
    report.m_vertices = vertices;
    report_Progress("wrote " + output + ": " + std::to_string(vertices) + " vertices, " + std::to_string(edges) +
                    " edges, " + std::to_string(robots) + " robots");
    return EXIT_OK;
}

int run_Generate(const ParsedOptions& options)
{
    // The command reads no files, hence the empty list of inputs.
    if (const int fault = check_Outputs({}, {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
    // Drawn without its graph: the graph of a 4096 x 4096 grid would take gigabytes.
    sGridInstanceDraw draw;
    // The casts to sInt_32 cannot overflow, because the option table bounds each value first. Even
    // the largest grid, 4096 x 4096 = 16777216 cells, fits in 32 bits.
    const int result = sDraw_GridInstance(static_cast<sInt_32>(options.get_Integer("width")),
                                          static_cast<sInt_32>(options.get_Integer("height")),
                                          options.get_Real("blocked"),
                                          static_cast<sInt_32>(options.get_Integer("robots")),
                                          static_cast<sUInt_64>(options.get_Integer("seed")), draw);
    // This status is tested ahead of the general one because the user can cure it with fewer
    // robots or a larger or less blocked grid. The limit is the largest region, not the whole
    // grid: 50 free cells split into regions of 30 and 20 do not hold 40 robots.
    if (result == sGRID_INSTANCE_ROBOTS_ERROR)
    {
        return report_Error(options.get_Text("output"),
                            "more robots than free cells in the grid's largest region");
    }
    if (result != 0)
    {
        return report_Error(options.get_Text("output"), "cannot generate the instance: " + sDescribe_Status(result));
    }
    // The draw supplies its own vertex and edge counts, so no graph has to be built just for the
    // progress line.
    return write_Instance(draw, options.get_Text("output"), draw.get_VertexCount(), draw.calc_EdgeCount(),
                          draw.m_initial_arrangement.get_RobotCount());
}

int run_Import(const ParsedOptions& options)
{
    if (const int fault = check_Outputs(options.m_positional, {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
    sGridInstance grid;
    // -1 stands for all agents of the scenario. It lies outside the option's range of 0 to
    // 1000000, so it cannot collide with a typed value; --agents 0 passes 0 and is not the same as
    // leaving the option out.
    if (!load_Benchmark(options.m_positional[0], options.m_positional[1],
                        options.is_Given("agents") ? static_cast<int>(options.get_Integer("agents")) : -1, grid))
    {
        return EXIT_FAILED;
    }
    // A reference avoids copying the graph; it stays valid because grid lives until the function
    // returns.
    const sUndirectedGraph& graph = grid.m_instance.m_environment;
    return write_Instance(grid, options.get_Text("output"), graph.get_VertexCount(), graph.get_EdgeCount(),
                          grid.m_instance.m_initial_arrangement.get_RobotCount());
}

} // namespace

Command generate_Command()
{
    // The seed's upper limit of 9e15 lies below 2^53, about 9.007e15, so every whole seed in the
    // range is exact even when held as a double. With the defaults, a blocked share of 0.1 means
    // about 102 of the 1024 cells.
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
    // The agent count has no default, which is how run_Import tells "all" from a number.
    return {{"import",
             "MAP SCENARIO",
             2,
             2,
             "Import a grid map and the first agents of a scenario as an instance file.",
             {
                 {"agents", 'n', OptionKind::Integer, nullptr, 0, 1000000, nullptr,
                  "number of agents to take (default: all of the scenario)", nullptr, 'N'},
                 {"output", 'o', OptionKind::Text, "instance.txt", 0, 0, nullptr, "instance file to write"},
             }},
            run_Import};
}

} // namespace mrp
} // namespace sMovra
