/*
 * Turns vertex ids into the text used in messages, reading the grid by reference each time.
 */
#include "exchange/vertex_names.h"

namespace sMovra
{

sVertexNames::sVertexNames(const sGridInstance& grid) : m_grid(grid)
{
}

bool sVertexNames::has_Cells() const
{
    // A cell list that does not match the vertex count is ignored as a whole, so names never mix
    // cells and numbers.
    return !m_grid.m_vertex_Cells.empty() &&
           m_grid.m_vertex_Cells.size() == static_cast<size_t>(m_grid.m_instance.m_environment.get_VertexCount());
}

std::string sVertexNames::name(sInt_32 vertex) const
{
    if (!has_Cells() || vertex < 0 || static_cast<size_t>(vertex) >= m_grid.m_vertex_Cells.size())
    {
        return "vertex " + std::to_string(vertex);
    }
    const sGridCell& cell = m_grid.m_vertex_Cells[vertex];
    return "(" + std::to_string(cell.m_column) + "," + std::to_string(cell.m_row) + ")";
}

} // namespace sMovra
