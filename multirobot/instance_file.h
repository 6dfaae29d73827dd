#ifndef MOVRA_MULTIROBOT_INSTANCE_FILE_H
#define MOVRA_MULTIROBOT_INSTANCE_FILE_H

// A whole instance in one multirobot text file: a title line, for grid
// instances a line "Grid: W x H", then one vertex section holding the initial
// arrangement in field 0 and the goal arrangement in field 1, then the edge
// section. A vertex of a grid instance carries its cell after the closing
// bracket, as " @column,row"; the toolkit's readers ignore that part of the
// line, so the graph and both arrangements read back with the ordinary
// readers (selector 0 and selector 1).

#include "foundation/definitions.h"
#include "multirobot/grid_instance_generator.h"

#include <string>

namespace sMovra
{

// Result codes, in the instance group.
constexpr sInt_32 sINSTANCE_FILE_OPEN_ERROR = -4001;     // the file cannot be opened or fully written
constexpr sInt_32 sINSTANCE_FILE_ROBOTS_ERROR = -4006;   // initial and goal name different robots
constexpr sInt_32 sINSTANCE_FILE_POSITION_ERROR = -4007; // a malformed grid line or vertex position

// Writes the instance; with grid.m_width > 0 the grid line and every vertex's
// cell are written too. Pre: the two arrangements fit the graph.
sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstance& grid);

// Reads an instance file. On success grid holds the instance and, when the
// file has a grid line, its size and every vertex's cell (m_width is 0 for a
// file without positions). On failure returns the negative code of the
// reader that failed (graph -100x, arrangement -200x, or the codes above) and
// leaves grid unchanged.
sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid);

} // namespace sMovra

#endif
