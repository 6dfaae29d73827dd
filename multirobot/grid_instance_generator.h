#ifndef MOVRA_MULTIROBOT_GRID_INSTANCE_GENERATOR_H
#define MOVRA_MULTIROBOT_GRID_INSTANCE_GENERATOR_H

// Random multirobot instances on 4-connected grid maps, reproducible on every
// machine: the same arguments give the same instance.
//
// The map is a sGridGraph of width x height cells with a share of them
// blocked by the seed; only the largest 4-connected region of free cells is
// kept, so every robot can reach every vertex and all its goals lie in its own
// component. Robots 1 ... R start on distinct vertices drawn from the seed and
// get distinct goal vertices drawn independently (a goal may be another
// robot's start). Vertex ids number the kept cells in row-major order.

#include "foundation/definitions.h"
#include "multirobot/multirobot_instance.h"

#include <vector>

namespace sMovra
{

// Result codes, in the instance group (-4001 ... -4003 are the instance's own).
constexpr sInt_32 sGRID_INSTANCE_SIZE_ERROR = -4004;   // width or height below 1, robot count below 0
constexpr sInt_32 sGRID_INSTANCE_ROBOTS_ERROR = -4005; // more robots than vertices in the kept region

// One cell of the map: column from the left, row from the top, both from 0.
struct sGridCell
{
    sInt_32 m_column;
    sInt_32 m_row;
};

struct sGridInstance
{
    sInt_32 m_width;
    sInt_32 m_height;
    sMultirobotInstance m_instance;
    std::vector<sGridCell> m_vertex_Cells; // vertex id -> its cell
};

// A generated instance without its graph, which follows from the cells: its
// vertices are the kept cells in row-major order, its edges join side
// neighbours (sGridGraph::visit_Edges gives them in the graph's order). A few
// dozen bytes per cell where the graph takes about 400 per vertex, so that
// the largest grids can be written to a file.
struct sGridInstanceDraw
{
    sInt_32 m_width = 0;
    sInt_32 m_height = 0;
    std::vector<sInt_32> m_cell_Vertices; // cell index -> vertex id, sGridGraph::BLOCKED_CELL if none
    std::vector<sInt_32> m_vertex_Cells;  // vertex id -> cell index (row * width + column)
    sRobotArrangement m_initial_arrangement;
    sRobotArrangement m_goal_arrangement;

    sInt_32 get_VertexCount() const { return static_cast<sInt_32>(m_vertex_Cells.size()); }
    sInt_64 calc_EdgeCount() const;
    // The cells of the vertices as (column, row), in vertex order.
    std::vector<sGridCell> calc_VertexCells() const;
};

// Builds the instance into grid_instance and returns 0, or returns a negative
// code above and leaves grid_instance unchanged. blocked_share is the share of
// cells blocked before the largest region is taken, clamped to 0 ... 1.
sInt_32 sGenerate_GridInstance(sInt_32 width, sInt_32 height, double blocked_share, sInt_32 robot_count,
                               sUInt_64 seed, sGridInstance& grid_instance);
// The same instance (same arguments, same vertices, robots and edges) as a
// draw; the same codes.
sInt_32 sDraw_GridInstance(sInt_32 width, sInt_32 height, double blocked_share, sInt_32 robot_count,
                           sUInt_64 seed, sGridInstanceDraw& draw);

} // namespace sMovra

#endif
