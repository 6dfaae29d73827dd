#ifndef MOVRA_MULTIROBOT_GRID_BENCHMARK_H
#define MOVRA_MULTIROBOT_GRID_BENCHMARK_H

// Readers of the grid maps and scenario files that the multi-agent path
// finding community shares, and their import as a multirobot instance on the
// 4-connected grid of the passable cells.
//
// Map file: "type octile", "height H", "width W", "map", then H rows of W
// cells; '.', 'G' and 'S' are passable, '@', 'O', 'T' and 'W' are blocked.
// Scenario file: "version 1", then one agent a line: bucket, map name, width,
// height, start x, start y, goal x, goal y, optimal length (x is the column,
// y the row, both from 0 at the top left).

#include "multirobot/grid_instance_generator.h"
#include "multirobot/read_error.h"

#include <istream>
#include <string>
#include <vector>

namespace sMovra
{

// Result codes of this group.
const int GRID_BENCHMARK_OPEN_ERROR = -7001;       // the file cannot be opened
const int GRID_MAP_FORMAT_ERROR = -7002;           // bad header, unknown cell, ragged or missing rows
const int GRID_SCENARIO_FORMAT_ERROR = -7003;      // bad header or agent line
const int GRID_SCENARIO_CELL_ERROR = -7004;        // start or goal outside the map or on a blocked cell
const int GRID_SCENARIO_CONFLICT_ERROR = -7005;    // two agents start (or end) on one cell
const int GRID_SCENARIO_AGENT_COUNT_ERROR = -7006; // more agents asked for than the scenario holds
const int GRID_SCENARIO_MAP_ERROR = -7007;         // an agent line names a map of another size

// Where and why a reader stopped: line 0 means the file as a whole.
typedef sReadError sGridReadError;

struct sGridMap
{
    int m_width = 0;
    int m_height = 0;
    std::vector<char> m_passable; // row-major, m_width * m_height cells

    bool is_Passable(int x, int y) const;
    // Reads a map file; on failure returns a negative code and fills error.
    int from_File(const std::string& path, sGridReadError& error);
    // The same from an open stream (the text of a map file).
    int from_Stream(std::istream& input, sGridReadError& error);

private:
    int read_Map(std::istream& input, sGridReadError& error);
};

struct sScenarioAgent
{
    int m_start_x, m_start_y, m_goal_x, m_goal_y;
    int m_line; // line of the scenario file that holds the agent
    std::string m_map_name; // the map the line is meant for, as written
    int m_map_width, m_map_height;
};

// Reads every agent line of a scenario file; on failure agents is empty.
int sRead_Scenario(const std::string& path, std::vector<sScenarioAgent>& agents, sGridReadError& error);
// The same from an open stream (the text of a scenario file).
int sRead_ScenarioStream(std::istream& input, std::vector<sScenarioAgent>& agents, sGridReadError& error);

// Whether one of the first agent_count agents names a map other than the
// map file (both compared without their folders); if so, warning names the
// first such line. Scenarios are meant for one map, so this is worth a
// warning, though a renamed copy of the right map is no error.
bool sFind_ScenarioMapMismatch(const std::string& map_path, const std::vector<sScenarioAgent>& agents,
                               int agent_count, sGridReadError& warning);

// Builds the 4-connected grid graph of the map's passable cells (vertex ids in
// row-major order) and places the first agent_count agents as robots 1 ... N.
// Fails with a code of this group when an agent's line names a map of another
// size, its start or goal is not a passable cell of the map, two agents share
// a start or a goal, or the scenario has fewer than agent_count agents;
// error.m_line names the line.
int sImport_GridBenchmark(const sGridMap& map, const std::vector<sScenarioAgent>& agents, int agent_count,
                          sGridInstance& result, sGridReadError& error);

} // namespace sMovra

#endif
