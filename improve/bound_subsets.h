#ifndef MOVRA_IMPROVE_BOUND_SUBSETS_H
#define MOVRA_IMPROVE_BOUND_SUBSETS_H

// Orders of robots for the lower-bound prover's subsets: a subset is a
// prefix of an order, and a prefix whose optimal makespan lies above the
// distance bound should come early and be small. A robot with one of the
// longest distances has little slack, so the robots standing in its way
// delay it: those whose starts or goals lie on or next to its shortest
// ways (they must get out of it, or it must pass them). Robots farther
// from its ways come later; among equals the ones with longer distances,
// having less slack to give way.

#include "graph/neighbor_table.h"
#include "multirobot/multirobot_instance.h"

#include <vector>

namespace sMovra
{

// Robots (0 ... R - 1) by their distances (distances[r]), longest first,
// equals in robot order.
std::vector<sInt_32> sOrder_ByDistance(const std::vector<sInt_32>& distances);

// Robot `robot` first, then every other robot, nearest its shortest ways
// first: by the hops from the nearer of its start and goal to the nearest
// vertex on some shortest way of `robot`, then by the farther one's, then
// by its distance, longest first. Pre: every robot can reach its goal.
std::vector<sInt_32> sOrder_AroundRobot(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                                        const std::vector<sInt_32>& distances, sInt_32 robot);

} // namespace sMovra

#endif
