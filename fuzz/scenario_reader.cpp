// The scenario reader of the community's grid benchmark on arbitrary bytes,
// and the import of what it reads onto a small fixed map (4 x 3, cell 1,1
// blocked): both must return, and an imported instance must put every robot
// on the passable cell its line names, no two on one cell.

#include "fuzz_input.h"
#include "multirobot/grid_benchmark.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sMovra;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<sScenarioAgent> agents;
    sGridReadError error;
    if (sRead_ScenarioStream(input, agents, error) != 0)
    {
        sFuzz_Require(agents.empty() && !error.m_reason.empty() && error.m_line >= 0);
        return 0;
    }
    sGridMap map;
    map.m_width = 4;
    map.m_height = 3;
    map.m_passable = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
    sGridInstance grid;
    const int agent_count = static_cast<int>(agents.size());
    if (sImport_GridBenchmark(map, agents, agent_count, grid, error) != 0)
    {
        sFuzz_Require(!error.m_reason.empty());
        return 0;
    }
    const sMultirobotInstance& instance = grid.m_instance;
    sFuzz_Require(instance.m_environment.get_VertexCount() == 11 &&
                  instance.m_initial_arrangement.get_RobotCount() == agent_count);
    for (int robot = 1; robot <= agent_count; ++robot)
    {
        const sScenarioAgent& agent = agents[robot - 1];
        const sGridCell start = grid.m_vertex_Cells[instance.m_initial_arrangement.get_RobotLocation(robot)];
        const sGridCell goal = grid.m_vertex_Cells[instance.m_goal_arrangement.get_RobotLocation(robot)];
        sFuzz_Require(start.m_column == agent.m_start_x && start.m_row == agent.m_start_y &&
                      goal.m_column == agent.m_goal_x && goal.m_row == agent.m_goal_y &&
                      map.is_Passable(agent.m_start_x, agent.m_start_y) &&
                      map.is_Passable(agent.m_goal_x, agent.m_goal_y));
    }
    return 0;
}
