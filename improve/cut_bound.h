#ifndef MOVRA_IMPROVE_CUT_BOUND_H
#define MOVRA_IMPROVE_CUT_BOUND_H

// A lower bound on the makespan from narrow passages. In this model a
// vertex admits a robot only when it was empty at the start of the step,
// so two robots enter the same vertex at least two steps apart: a passage
// of w vertices lets through at most one robot per vertex every other step.
// Take a set S of w vertices whose removal splits the graph, and the robots
// that start in one part and end in another. Each of them enters S a last
// time, at a step no earlier than its hops to S, and from there needs at
// least its hops from S to its goal. Of any k of them, some ceil(k / w)
// enter the same vertex, the last of these 2 (ceil(k / w) - 1) steps after
// the first; so no plan is shorter than the least hops to S among the k,
// plus that, plus the least hops from S to the goals among them.
//
// On crowded maps with doors and corridors this bound lies far above the
// largest distance (den312d with 500 robots: 1.2-1.35 times it), where
// proving bounds by SAT reaches nothing in seconds.

#include "graph/neighbor_table.h"

#include <vector>

namespace sMovra
{

struct sCutBoundOptions
{
    // Widest set of vertices looked for.
    sInt_32 m_max_Width = 4;
    // Vertex visits the search for passages may spend: a budget of work, not
    // of time, so that the bound is the same on any machine.
    sInt_64 m_work_Budget = 4000000;
    // Seeds the choice of vertex pairs between which passages are looked for.
    sUInt_64 m_seed = 0;
};

// The largest bound of the passages found (0 when none splits the robots'
// ways). Passages are the narrowest vertex sets between pairs of a robot's
// start and a goal (its own or another's), nearest either end, of at most
// m_max_Width vertices. Robots are 0 ... R - 1; starts[r] and goals[r] are
// vertices of the table's graph.
sInt_32 sCalc_CutBound(const sNeighborTable& neighbors, const std::vector<sInt_32>& starts,
                       const std::vector<sInt_32>& goals, const sCutBoundOptions& options = sCutBoundOptions());

} // namespace sMovra

#endif
