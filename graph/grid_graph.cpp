/*
 * Turns a grid of cells into a graph in three steps: choose the free cells, number them, and join
 * those that share a side. The seeded constructor draws the free cells and can reduce them to one
 * connected region, while the other takes them as given; both then go through build_Graph. The
 * cell and vertex maps made on the way stay in the object and answer the later lookups and the
 * text map.
 */
#include "graph/grid_graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/split_mix64.h"

namespace sMovra
{

namespace
{

// Labels the 4-connected regions of free cells (free[c] true) and returns the
// label of the largest, lowest cell index first on ties; labels[c] is -1 for
// blocked cells.
sInt_32 label_Regions(sInt_32 width, sInt_32 height, const std::vector<bool>& free, std::vector<sInt_32>& labels)
{
    const sInt_32 cell_count = width * height;
    labels.assign(cell_count, -1);
    std::vector<sInt_32> queue;
    queue.reserve(cell_count);

    // With no free cell at all, best_region stays -1 and is returned as such.
    sInt_32 region_count = 0, best_region = -1;
    size_t best_size = 0;
    for (sInt_32 start = 0; start < cell_count; ++start)
    {
        if (!free[start] || labels[start] != -1)
        {
            continue;
        }
        queue.clear();
        queue.push_back(start);
        // A cell is labelled when it is queued, not when it is taken out, so it cannot enter the
        // queue twice.
        labels[start] = region_count;
        for (size_t head = 0; head < queue.size(); ++head)
        {
            const sInt_32 cell = queue[head];
            const sInt_32 column = cell % width, row = cell / width;
            const sInt_32 around[4][2] = {{column, row - 1}, {column - 1, row}, {column + 1, row}, {column, row + 1}};
            for (const auto& next : around)
            {
                // The test uses column and row because the index alone would wrap: at width 4, the
                // right neighbour of cell 3 would be cell 4, which starts the next row.
                if (next[0] < 0 || next[0] >= width || next[1] < 0 || next[1] >= height)
                {
                    continue;
                }
                const sInt_32 next_cell = next[1] * width + next[0];
                if (free[next_cell] && labels[next_cell] == -1)
                {
                    labels[next_cell] = region_count;
                    queue.push_back(next_cell);
                }
            }
        }
        // Nothing is removed from the queue, so its length is the region's size. The strict
        // comparison keeps the earlier region on a tie, and the upward scan found that one from
        // its lower cell.
        if (queue.size() > best_size)
        {
            best_size = queue.size();
            best_region = region_count;
        }
        ++region_count;
    }
    return best_region;
}

} // namespace

sGridGraph::sGridGraph(sInt_32 width, sInt_32 height, double blocked_share, sUInt_64 seed, bool connected_only)
    : m_width(width), m_height(height)
{
    build_Graph(draw_FreeCells(width, height, blocked_share, seed, connected_only));
}

sGridGraph::sGridGraph(sInt_32 width, sInt_32 height, const std::vector<bool>& free_cells)
    : m_width(width), m_height(height)
{
    build_Graph(free_cells);
}

void sGridGraph::build_Graph(const std::vector<bool>& free)
{
    // Numbering comes first, since both the vertex count and the edge ends are taken from its
    // maps.
    number_Cells(free, m_cell_Vertices, m_vertex_Cells);
    m_graph.add_Vertices(static_cast<sInt_32>(m_vertex_Cells.size()));
    visit_Edges(m_width, m_height, m_cell_Vertices, m_vertex_Cells,
                [this](sInt_32 u, sInt_32 v) { m_graph.add_Edge(u, v); });
}

std::vector<bool> sGridGraph::draw_FreeCells(sInt_32 width, sInt_32 height, double blocked_share, sUInt_64 seed,
                                             bool connected_only)
{
    const sInt_32 cell_count = width * height;
    // A share that is not a number fails the first comparison and counts as 0.
    const double share = blocked_share > 0.0 ? (blocked_share < 1.0 ? blocked_share : 1.0) : 0.0;
    // Halves round away from zero: a share of 0.25 on 10 cells gives 2.5, so 3 cells are blocked.
    const sInt_32 blocked_count = static_cast<sInt_32>(std::llround(share * cell_count));

    std::vector<bool> free(cell_count, true);
    {
        // Partial Fisher-Yates: the first blocked_count entries become a uniform sample.
        std::vector<sInt_32> cells(cell_count);
        for (sInt_32 cell = 0; cell < cell_count; ++cell)
        {
            cells[cell] = cell;
        }
        sSplitMix64 generator(seed);
        for (sInt_32 i = 0; i < blocked_count; ++i)
        {
            // The draw picks from positions i to the end, and the swap puts the chosen cell in
            // front of later draws. No cell is drawn twice, so exactly blocked_count cells are
            // blocked.
            const sInt_32 j = i + static_cast<sInt_32>(generator.next_Below(cell_count - i));
            std::swap(cells[i], cells[j]);
            free[cells[i]] = false;
        }
    }
    if (connected_only)
    {
        std::vector<sInt_32> labels;
        const sInt_32 kept_region = label_Regions(width, height, free, labels);
        for (sInt_32 cell = 0; cell < cell_count; ++cell)
        {
            // The free test is still needed when no region exists: blocked cells carry label -1,
            // which then equals kept_region.
            free[cell] = free[cell] && labels[cell] == kept_region;
        }
    }
    return free;
}

void sGridGraph::number_Cells(const std::vector<bool>& free, std::vector<sInt_32>& cell_Vertices,
                              std::vector<sInt_32>& vertex_Cells)
{
    const sInt_32 cell_count = static_cast<sInt_32>(free.size());
    cell_Vertices.assign(cell_count, BLOCKED_CELL);
    vertex_Cells.clear();
    vertex_Cells.reserve(std::count(free.begin(), free.end(), true));
    for (sInt_32 cell = 0; cell < cell_count; ++cell)
    {
        if (free[cell])
        {
            // The size before the push is the next vertex id. Free cells {1, 0, 1} give
            // cell_Vertices {0, -1, 1} and vertex_Cells {0, 2}.
            cell_Vertices[cell] = static_cast<sInt_32>(vertex_Cells.size());
            vertex_Cells.push_back(cell);
        }
    }
}

sInt_32 sGridGraph::get_CellVertex(sInt_32 column, sInt_32 row) const
{
    // Without the column test, column m_width would read the first cell of the next row.
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
    {
        return BLOCKED_CELL;
    }
    return m_cell_Vertices[row * m_width + column];
}

std::string sGridGraph::to_String_map() const
{
    std::string map;
    for (sInt_32 row = 0; row < m_height; ++row)
    {
        for (sInt_32 column = 0; column < m_width; ++column)
        {
            map += is_Blocked(column, row) ? '@' : '.';
        }
        map += '\n';
    }
    return map;
}

} // namespace sMovra
