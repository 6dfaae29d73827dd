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

    // The pieces of the constructors, for those who need the grid without
    // its graph (a generator writing a huge grid straight to a file).
    //
    // The free cells (row-major) the seeded constructor keeps.
    static std::vector<bool> draw_FreeCells(sInt_32 width, sInt_32 height, double blocked_share, sUInt_64 seed,
                                            bool connected_only);
    // Vertex ids of the free cells in row-major order: cell -> vertex
    // (BLOCKED_CELL for a blocked cell) and vertex -> cell.
    static void number_Cells(const std::vector<bool>& free, std::vector<sInt_32>& cell_Vertices,
                             std::vector<sInt_32>& vertex_Cells);
    // Calls visit(u, v) for every edge {u, v} in the order the graph adds
    // them: vertex by vertex, first to the right neighbour, then to the one below.
    template <typename Visit>
    static void visit_Edges(sInt_32 width, sInt_32 height, const std::vector<sInt_32>& cell_Vertices,
                            const std::vector<sInt_32>& vertex_Cells, Visit visit)
    {
        for (size_t vertex = 0; vertex < vertex_Cells.size(); ++vertex)
        {
            const sInt_32 cell = vertex_Cells[vertex], column = cell % width, row = cell / width;
            if (column + 1 < width && cell_Vertices[cell + 1] != BLOCKED_CELL)
            {
                visit(static_cast<sInt_32>(vertex), cell_Vertices[cell + 1]);
            }
            if (row + 1 < height && cell_Vertices[cell + width] != BLOCKED_CELL)
            {
                visit(static_cast<sInt_32>(vertex), cell_Vertices[cell + width]);
            }
        }
    }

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
