#ifndef MOVRA_EXPORT_HIERARCHICAL_CONVERSION_H
#define MOVRA_EXPORT_HIERARCHICAL_CONVERSION_H

// A multirobot instance in the agents-and-objects model: every robot an
// agent on its vertex, no objects, the goal where the robots' goals are.

#include "export/hierarchical_relocation_instance.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

// Robot r is agent r. Robots that stand nowhere in an arrangement stand
// nowhere as agents either.
sHierarchicalRelocationInstance sMake_HierarchicalInstance(const sMultirobotInstance& instance);

} // namespace sMovra

#endif
