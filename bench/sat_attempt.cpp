// What one SAT attempt of the compressor costs beside the solver's own work:
// writing the CNF file, starting the solver through the shell, reading the
// answer, and decoding and checking a model. Run from any directory:
//     build/bench/bench_sat_attempt
// "CPU" is the toolkit's own time; solver_cpu_ms is the CPU time of the
// waited-for children (shell and solver) per iteration; the wall time less
// both is waiting (process start, file system, a loaded machine).

#include "bench/bench_workspace.h"
#include "compressor/solution_compressor.h"
#include "graph/grid_graph.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sMovra;

namespace
{

typedef sMultirobotSolutionCompressor Compressor;

sBenchWorkspace s_workspace;

struct sStretch
{
    sUndirectedGraph m_graph;
    sRobotArrangement m_start;
    sRobotArrangement m_goal;
    sInt_32 m_layers;
};

// Robots on random distinct vertices of a grid (fixed seed), asked for a
// satisfiable makespan: the lower bound plus slack.
sStretch sMake_Stretch(sInt_32 side, sInt_32 robots, sInt_32 slack)
{
    sStretch stretch{sGridGraph(side, side).get_Graph(), sRobotArrangement(side * side, robots),
                     sRobotArrangement(side * side, robots), 0};
    std::mt19937 random(20261221);
    for (sRobotArrangement* arrangement : {&stretch.m_start, &stretch.m_goal})
    {
        std::vector<sInt_32> vertices(side * side);
        for (sInt_32 v = 0; v < side * side; ++v)
        {
            vertices[v] = v;
        }
        std::shuffle(vertices.begin(), vertices.end(), random);
        for (sInt_32 robot = 1; robot <= robots; ++robot)
        {
            arrangement->place_Robot(robot, vertices[robot - 1]);
        }
    }
    Compressor::Distances_vector distances;
    stretch.m_graph.calc_AllPairsShortestPaths(distances);
    stretch.m_layers =
        Compressor::calc_MakespanLowerBound(stretch.m_start, stretch.m_goal, distances) + slack + 1;
    return stretch;
}

const sStretch& sStretch_Of(sInt_32 size)
{
    static const sStretch SMALL = sMake_Stretch(4, 3, 1);
    static const sStretch MEDIUM = sMake_Stretch(8, 8, 1);
    return size == 0 ? SMALL : MEDIUM;
}

Compressor sMake_Compressor(sInt_32 encoding)
{
    return Compressor("minisat", -1, 60, 64, 1, Compressor::Encoding(encoding));
}

const char* const SIZE_NAMES[] = {"small", "medium"};

// CPU seconds of all waited-for children so far.
double sChildren_CPU_Seconds()
{
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000000.0;
}

// Reports the children's CPU time since start per iteration.
void sCount_Children(benchmark::State& state, double start)
{
    state.counters["solver_cpu_ms"] =
        benchmark::Counter((sChildren_CPU_Seconds() - start) * 1000.0, benchmark::Counter::kAvgIterations);
}

void sLabel(benchmark::State& state)
{
    const sStretch& stretch = sStretch_Of(sInt_32(state.range(0)));
    state.SetLabel(std::string(SIZE_NAMES[state.range(0)]) + " encoding " + std::to_string(state.range(1)) +
                   " layers " + std::to_string(stretch.m_layers));
}

// The whole attempt: write, run, count, read, remove.
void BM_Attempt(benchmark::State& state)
{
    const sStretch& stretch = sStretch_Of(sInt_32(state.range(0)));
    Compressor compressor = sMake_Compressor(sInt_32(state.range(1)));
    sMultirobotInstance instance(stretch.m_graph, stretch.m_start, stretch.m_goal);
    double children = sChildren_CPU_Seconds();
    for (auto _ : state)
    {
        sMultirobotEncodingContext_CNFsat context;
        Compressor::Answer answer;
        if (compressor.run_SATAttempt(instance, stretch.m_layers, context, answer, -1) != 0 ||
            answer != Compressor::ANSWER_SAT)
        {
            state.SkipWithError("attempt failed");
            break;
        }
    }
    sCount_Children(state, children);
    Compressor::remove_WorkingFile(compressor.calc_OutputFilename(stretch.m_layers, -1));
    sLabel(state);
}

// Writing the CNF file alone.
void BM_WriteCNF(benchmark::State& state)
{
    const sStretch& stretch = sStretch_Of(sInt_32(state.range(0)));
    sMultirobotInstance instance(stretch.m_graph, stretch.m_start, stretch.m_goal);
    for (auto _ : state)
    {
        sMultirobotEncodingContext_CNFsat context(stretch.m_layers);
        if (state.range(1) == Compressor::ENCODING_INVERSE)
        {
            instance.to_File_InverseCNFsat("compress/bench.cnf", context, "", false);
        }
        else
        {
            instance.to_File_DifferentialCNFsat("compress/bench.cnf", context, "", false);
        }
    }
    sLabel(state);
}

// Starting the shell and a process that does nothing.
void BM_ShellStart(benchmark::State& state)
{
    double children = sChildren_CPU_Seconds();
    for (auto _ : state)
    {
        if (system("true") < 0)
        {
            state.SkipWithError("no shell");
            break;
        }
    }
    sCount_Children(state, children);
}

// Search at the known makespan plus decoding and checking its model.
void BM_AttemptAndExtraction(benchmark::State& state)
{
    const sStretch& stretch = sStretch_Of(sInt_32(state.range(0)));
    Compressor compressor = sMake_Compressor(sInt_32(state.range(1)));
    double children = sChildren_CPU_Seconds();
    for (auto _ : state)
    {
        sMultirobotSolution solution;
        sInt_32 makespan;
        if (compressor.compute_OptimalSolution(stretch.m_start, stretch.m_goal, stretch.m_graph,
                                               stretch.m_layers - 1, stretch.m_layers - 1, makespan, solution,
                                               -1) != 0 ||
            makespan != stretch.m_layers - 1)
        {
            state.SkipWithError("search failed");
            break;
        }
    }
    sCount_Children(state, children);
    sLabel(state);
}

void sArguments(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {0, 1})
    {
        for (int encoding : {Compressor::ENCODING_INVERSE, Compressor::ENCODING_DIFFERENTIAL})
        {
            benchmark->Args({size, encoding});
        }
    }
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Attempt)->Apply(sArguments);
BENCHMARK(BM_WriteCNF)->Apply(sArguments);
BENCHMARK(BM_AttemptAndExtraction)->Apply(sArguments);
BENCHMARK(BM_ShellStart)->Unit(benchmark::kMillisecond);
