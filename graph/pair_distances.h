#ifndef MOVRA_GRAPH_PAIR_DISTANCES_H
#define MOVRA_GRAPH_PAIR_DISTANCES_H

// Hop distances of many (from, to) pairs, such as every robot's start and end
// in a plan, in memory proportional to the graph and the pairs: one
// breadth-first search per distinct source, stopped once it has reached that
// source's targets. A large map with thousands of robots needs neither a
// V x V matrix nor a kept row per robot.

#include "graph/undirected_graph.h"

#include <vector>

namespace sMovra
{

struct sVertexPair
{
    sInt_32 m_from;
    sInt_32 m_to;
};

// The i-th entry is the hop distance of pairs[i], -1 when its ends are not
// connected.
// Pre: both ends of every pair are vertices of the graph (not checked).
std::vector<sInt_32> sCalc_PairDistances(const sUndirectedGraph& graph,
                                         const std::vector<sVertexPair>& pairs);

} // namespace sMovra

#endif
