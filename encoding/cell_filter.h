#ifndef MOVRA_ENCODING_CELL_FILTER_H
#define MOVRA_ENCODING_CELL_FILTER_H

// Narrows the cells (vertex, layer) where the direct layout may put a robot:
// a layout built with a filter has x(r, v, t) only where the filter admits
// it, besides its own distance and corridor rules. A plan the layout
// describes then keeps out of every cell the filter refuses.

#include "foundation/definitions.h"

namespace sMovra
{

class sCellFilter
{
public:
    virtual ~sCellFilter() = default;

    // Whether robot r (1 ... R of the instance laid out) may stand on the
    // vertex at the layer. The layout asks robot by robot in increasing
    // order, each robot's cells in one run, so a filter may prepare a robot
    // at its first question.
    virtual bool admits(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const = 0;
};

} // namespace sMovra

#endif
