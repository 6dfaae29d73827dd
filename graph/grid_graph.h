#ifndef MOVRA_GRAPH_GRID_GRAPH_H
#define MOVRA_GRAPH_GRID_GRAPH_H

// Reproducible 4-connected grid maps for benchmarks, tests and generated
// instances: a width x height grid of cells, some of them blocked, and the
// undirected graph of its free cells.
//
// Cells are addressed by (column, row), 0-based, row 0 at the top; the cell
// index is row * width + column. Vertex ids number the free cells in
// row-major order (cell index order). Edges join free cells that share a side
// and are added cell by cell in row-major order, first to the right
// neighbour, then to the one below; so every vertex lists its neighbours in
// the order up, left, right, down (those that exist).
//
// Blocked cells come from a seeded SplitMix64 sequence: the same arguments
// give the same grid on every machine.

#include <string>
#include <vector>

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"

namespace sMovra
{

class sGridGraph
{
public:
    // Value of a blocked cell (or of a cell outside the grid) in the cell map.
    static constexpr sInt_32 BLOCKED_CELL = -1;

    // Blocks round(blocked_share * width * height) cells drawn from the seed
    // (blocked_share is clamped to 0 ... 1; 0 gives the full grid). When
    // connected_only is set, free cells outside the largest 4-connected
    // region are blocked as well (on a tie, the region holding the lowest cell
    // index stays), so that every vertex reaches every other.
    // Pre: width >= 0, height >= 0.
    sGridGraph(sInt_32 width, sInt_32 height, double blocked_share = 0.0, sUInt_64 seed = 0,
               bool connected_only = false);

    // The grid of the given free cells (row-major, width * height entries).
    sGridGraph(sInt_32 width, sInt_32 height, const std::vector<bool>& free_cells);

    sInt_32 get_Width() const { return m_width; }
    sInt_32 get_Height() const { return m_height; }
    const sUndirectedGraph& get_Graph() const { return m_graph; }

    // Vertex of the cell, or BLOCKED_CELL when it is blocked or outside the grid.
    sInt_32 get_CellVertex(sInt_32 column, sInt_32 row) const;
    bool is_Blocked(sInt_32 column, sInt_32 row) const { return get_CellVertex(column, row) == BLOCKED_CELL; }
    // Cell of a vertex. Pre: 0 <= vertex_id < vertex count (not checked).
    sInt_32 get_VertexColumn(sInt_32 vertex_id) const { return m_vertex_Cells[vertex_id] % m_width; }
    sInt_32 get_VertexRow(sInt_32 vertex_id) const { return m_vertex_Cells[vertex_id] / m_width; }

    // The map as text, one line per row: '.' for a free cell, '@' for a blocked one.
    std::string to_String_map() const;

private:
    // Numbers the free cells and joins side neighbours. Pre: the graph is empty.
    void build_Graph(const std::vector<bool>& free);

public:
    sInt_32 m_width;
    sInt_32 m_height;
    sUndirectedGraph m_graph;
    // Cell index -> vertex id, BLOCKED_CELL for blocked cells.
    std::vector<sInt_32> m_cell_Vertices;
    // Vertex id -> cell index.
    std::vector<sInt_32> m_vertex_Cells;
};

} // namespace sMovra

#endif
