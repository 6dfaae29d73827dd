#ifndef MOVRA_EXCHANGE_VERTEX_NAMES_H
#define MOVRA_EXCHANGE_VERTEX_NAMES_H

// How messages name a vertex: by its cell "(x,y)" (column, row) on a grid
// instance, by its number elsewhere.

#include "multirobot/grid_instance_generator.h"

#include <string>

namespace sMovra
{

class sVertexNames
{
public:
    // The grid must outlive the names.
    explicit sVertexNames(const sGridInstance& grid);

    // "(3,5)" on a grid, "vertex 17" elsewhere and for ids without a cell.
    std::string name(sInt_32 vertex) const;
    bool has_Cells() const;

private:
    const sGridInstance& m_grid;
};

} // namespace sMovra

#endif
