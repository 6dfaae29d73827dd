#ifndef MOVRA_TESTS_SUPPORT_MULTIROBOT_FIXTURES_H
#define MOVRA_TESTS_SUPPORT_MULTIROBOT_FIXTURES_H

// Small graphs and solutions written as literals, and text
// handed to the readers as a stream.

#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{

// Vertices 0 ... vertex_count - 1 and the edges in the order given.
sUndirectedGraph sMake_Graph(sInt_32 vertex_count, const std::vector<std::pair<sInt_32, sInt_32>>& edges);
// Random edges over at most 30 vertices, reproducible from the seed: often
// several components, loops and repeated edges.
sUndirectedGraph sMake_RandomGraph(sUInt_64 seed);

// Each entry {step, robot, source, destination} is added in the order given.
sMultirobotSolution sMake_Solution(const std::vector<std::array<sInt_32, 4>>& moves);

// A seekable stream positioned at the start of the text; the caller closes it.
FILE* sOpen_TextStream(const std::string& text);

} // namespace sMovra

#endif
