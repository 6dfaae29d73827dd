#ifndef MOVRA_ENCODING_FIXED_CELLS_H
#define MOVRA_ENCODING_FIXED_CELLS_H

// The cells (vertex, layer) that robots kept on their moves leave to a group
// of robots planned anew over a window of a plan: a filter for the direct
// layout (sCellFilter). A group robot is admitted to a cell only where no
// kept robot stands at that step, the step before or the step after: so a
// group robot enters only vertices empty of kept robots at the start of its
// step, and a kept robot finds its destination empty of the group at the
// start of its step. Among themselves the group obeys the encoding's own
// rule. Besides, a robot is admitted only to cells on some walk from its
// start at layer 0 to its goal at the last layer through admitted cells
// (within a corridor of extra steps, when one is given), which keeps the
// formula to the cells that matter.

#include "encoding/cell_filter.h"
#include "graph/neighbor_table.h"

#include <vector>

namespace sMovra
{

class sFixedCells : public sCellFilter
{
public:
    // Refuses no cell yet. The table stays the caller's. Pre: layer_count >= 1.
    sFixedCells(const sNeighborTable& neighbors, sInt_32 layer_count);

    // A kept robot stands on the vertex at the layer (any layer, also one
    // just outside 0 ... layer_count - 1): the cell and its neighbours in
    // time are refused to every robot.
    void keep_Robot(sInt_32 vertex_id, sInt_32 layer);

    // Starts and goals of robots 1 ... R of the instance laid out (robot r
    // at index r - 1), and the extra steps beyond a shortest walk a robot
    // may take (-1: any).
    void set_Robots(const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals, sInt_32 corridor);

    bool admits(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const override;

private:
    bool is_Refused(sInt_32 vertex_id, sInt_32 layer) const
    {
        return m_refused[size_t(layer) * m_vertex_Count + vertex_id] != 0;
    }
    void prepare_Robot(sInt_32 robot_id) const;
    // Hops from the source to every vertex, -1 for unreachable.
    void measure_From(sInt_32 source, std::vector<sInt_32>& distances) const;

    const sNeighborTable& m_neighbors;
    sInt_32 m_vertex_Count;
    sInt_32 m_layer_Count;
    std::vector<char> m_refused; // layer * V + vertex
    std::vector<sInt_32> m_starts, m_goals;
    sInt_32 m_corridor = -1;

    // The robot last prepared: the cells on its walks carry its stamp.
    mutable sInt_32 m_prepared = 0;
    mutable sUInt_32 m_stamp = 0;
    mutable std::vector<sUInt_32> m_forward, m_admitted; // layer * V + vertex -> stamp
    mutable std::vector<sInt_32> m_from_Start, m_to_Goal, m_queue;
    mutable std::vector<std::vector<sInt_32>> m_layers; // cells reached forward, per layer
};

} // namespace sMovra

#endif
