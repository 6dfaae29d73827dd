#ifndef MOVRA_IMPROVE_BOUND_SUBSETS_H
#define MOVRA_IMPROVE_BOUND_SUBSETS_H

// Orders of robots for the lower-bound prover's subsets: a subset is a
// prefix of an order, and a prefix whose optimal makespan lies above the
// distance bound should come early and be small. A robot with one of the
// longest distances has little slack, so the robots standing in its way
// delay it: those likely to stand where and when it must pass (their
// starts or goals on or next to its shortest ways, or their own tight ways
// crossing its ways at the same time). Among equals the ones with longer
// distances come first, having less slack to give way.

#include "graph/neighbor_table.h"
#include "multirobot/multirobot_instance.h"

#include <vector>

namespace sMovra
{

// Robots (0 ... R - 1) by their distances (distances[r]), longest first,
// equals in robot order.
std::vector<sInt_32> sOrder_ByDistance(const std::vector<sInt_32>& distances);

// Robot `robot` first, then every other robot, the most in its way first:
// by its expected presence where and when `robot` may stand in a plan of
// the makespan (each spread evenly over the vertices it may stand on at a
// layer), then by the hops from the nearer of its start and goal to those
// vertices, then the farther one's, then by its distance, longest first.
// Pre: every robot can reach its goal within the makespan.
std::vector<sInt_32> sOrder_AroundRobot(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                                        const std::vector<sInt_32>& distances, sInt_32 robot, sInt_32 makespan);

} // namespace sMovra

#endif
