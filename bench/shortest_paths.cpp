// All-pairs hop distances on square 4-connected grids, the table every
// shortening pass and distance heuristic starts from.

#include <benchmark/benchmark.h>

#include "graph/grid_graph.h"

namespace
{

using sMovra::sGridGraph;
using sMovra::sUndirectedGraph;

// The benchmark's argument is the side of the grid. The grid is built once, before the loop, so
// its construction is not timed.
void all_Pairs(benchmark::State& state, double blocked_share)
{
    const sGridGraph grid(state.range(0), state.range(0), blocked_share, 1);
    const sUndirectedGraph& graph = grid.get_Graph();
    sUndirectedGraph::Distances_2d_vector distances;

    for (auto _ : state)
    {
        graph.calc_AllPairsShortestPaths(distances);
        // Makes the table count as used, so that the compiler cannot drop the work.
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["vertices"] = graph.get_VertexCount();
    state.counters["edges"] = graph.get_EdgeCount();
    // One iteration counts as one search per vertex. The flag multiplies by the iterations before
    // dividing by the time: 1024 vertices, 10 iterations and 2 s give 5120.
    state.counters["searches/s"] =
        benchmark::Counter(static_cast<double>(graph.get_VertexCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AllPairsShortestPaths_Open(benchmark::State& state)
{
    all_Pairs(state, 0.0);
}

void BM_AllPairsShortestPaths_Blocked20(benchmark::State& state)
{
    all_Pairs(state, 0.2);
}

} // namespace

BENCHMARK(BM_AllPairsShortestPaths_Open)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllPairsShortestPaths_Blocked20)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
