#ifndef MOVRA_MULTIROBOT_INSTANCE_FILE_H
#define MOVRA_MULTIROBOT_INSTANCE_FILE_H

// A whole instance in one multirobot text file: a title line, for grid
// instances a line "Grid: W x H", then one vertex section holding the initial
// arrangement in field 0 and the goal arrangement in field 1, then the edge
// section. A vertex of a grid instance carries its cell after the closing
// bracket, as " @column,row"; the toolkit's readers ignore that part of the
// line, so the graph and both arrangements read back with the ordinary
// readers (selector 0 and selector 1).
//
// The reader here is stricter than the ordinary ones, which take what hand
// edits leave: it refuses, naming the line, what would silently change the
// instance (a repeated vertex, a loop, an edge given twice, a grid edge
// between cells that are no neighbours, two vertices on one cell, an edge
// section that the ordinary reader would not see).

#include "foundation/definitions.h"
#include "multirobot/grid_instance_generator.h"
#include "multirobot/read_error.h"

#include <cstdio>
#include <istream>
#include <string>

namespace sMovra
{

// Result codes, in the instance group. The reader also returns the codes of
// the ordinary readers for the faults they share: -1002 no vertex section,
// -1003 a malformed edge line, -1004 an edge to a missing vertex, -2005 a
// malformed vertex line, -2006 a vertex id outside 0 ... V - 1, -2007 a robot
// number above the robot count, -2008 a robot on two vertices.
constexpr sInt_32 sINSTANCE_FILE_OPEN_ERROR = -4001;     // the file cannot be opened, read or fully written
constexpr sInt_32 sINSTANCE_FILE_ROBOTS_ERROR = -4006;   // initial and goal name different robots
constexpr sInt_32 sINSTANCE_FILE_POSITION_ERROR = -4007; // a bad grid line or cell, two vertices on a cell,
                                                         // an edge between cells that are no neighbours
constexpr sInt_32 sINSTANCE_FILE_VERTEX_ERROR = -4008;   // two vertex lines give the same vertex id
constexpr sInt_32 sINSTANCE_FILE_EDGE_ERROR = -4009;     // a loop, or an edge given twice
constexpr sInt_32 sINSTANCE_FILE_LAYOUT_ERROR = -4010;   // the sections are not where the readers look

// Writes the instance; with grid.m_width > 0 the grid line and every vertex's
// cell are written too. Pre: the two arrangements fit the graph.
sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstance& grid);
// The same text for a generated instance held without its graph.
sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstanceDraw& draw);

// Reads an instance file. On success grid holds the instance and, when the
// file has a grid line, its size and every vertex's cell (m_width is 0 for a
// file without positions). On failure returns a negative code (above), says
// in error which line is at fault and why, and leaves grid unchanged.
sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid, sReadError& error);
sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid);
// The same from an open stream (the text of a file).
sInt_32 sRead_InstanceStream(std::istream& input, sGridInstance& grid, sReadError& error);

} // namespace sMovra

#endif
