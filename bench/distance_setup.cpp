// Setting up for a large map: the distances to every robot's goal, one
// breadth-first search per goal, as the planner, the distance heuristic and
// the command line's lower bound compute them. A 224 x 224 grid has 50176
// vertices; with 1000 robots the rows take 1000 x 50176 x 4 bytes.
//
// Run: build/release/bench/bench_distance_setup

#include "multirobot/grid_instance_generator.h"
#include "search/astar_heuristic.h"
#include "search/solver_lacam.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace sMovra;

const sMultirobotInstance& sLarge_Instance()
{
    static sGridInstance grid;
    if (grid.m_instance.m_environment.get_VertexCount() == 0)
    {
        sGenerate_GridInstance(224, 224, 0.0, 1000, 1, grid);
    }
    return grid.m_instance;
}

void BM_DistanceHeuristicSetup(benchmark::State& state)
{
    const sMultirobotInstance& instance = sLarge_Instance();
    sAstarHeuristic_Distance heuristic;
    for (auto _ : state)
    {
        heuristic.setup_Instance(instance);
        benchmark::DoNotOptimize(heuristic.m_distance_Matrix.get_RowCount());
    }
    state.counters["vertices"] = instance.m_environment.get_VertexCount();
    state.counters["rows"] = heuristic.m_distance_Matrix.get_RowCount();
    state.counters["row_MiB"] = heuristic.m_distance_Matrix.get_RowCount() *
                                static_cast<double>(heuristic.m_distance_Matrix.size()) * sizeof(sInt_32) /
                                (1 << 20);
}
BENCHMARK(BM_DistanceHeuristicSetup)->Unit(benchmark::kMillisecond);

void BM_PlannerSetup(benchmark::State& state)
{
    const sMultirobotInstance& instance = sLarge_Instance();
    for (auto _ : state)
    {
        sMultirobotSolver_LaCAM solver;
        solver.setup_Solver(sLaCAMOptions());
        solver.setup_Instance(instance);
        benchmark::DoNotOptimize(solver.m_instance.m_environment.get_VertexCount());
    }
}
BENCHMARK(BM_PlannerSetup)->Unit(benchmark::kMillisecond);

} // namespace
