// Heap bytes per vertex of a generated grid instance: drawn and written
// without its graph (what mrp generate does), built with its graph, and read
// back from its file. The peak of the live heap is counted by replacing the
// global operator new, so the figure is the program's own, not the allocator's.

#include <benchmark/benchmark.h>

#include "multirobot/instance_file.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <unistd.h>

namespace
{

std::atomic<size_t> live_Bytes{0}, peak_Bytes{0};

void count_Allocation(size_t bytes)
{
    const size_t live = live_Bytes += bytes;
    size_t peak = peak_Bytes;
    while (live > peak && !peak_Bytes.compare_exchange_weak(peak, live))
    {
    }
}

} // namespace

void* operator new(size_t size)
{
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
    {
        throw std::bad_alloc();
    }
    count_Allocation(malloc_usable_size(memory));
    return memory;
}

void operator delete(void* memory) noexcept
{
    if (memory != nullptr)
    {
        live_Bytes -= malloc_usable_size(memory);
        std::free(memory);
    }
}

void operator delete(void* memory, size_t) noexcept
{
    operator delete(memory);
}

namespace
{

using namespace sMovra;

const double BLOCKED = 0.1;
const sInt_32 ROBOTS = 100;

// Runs work once per iteration and reports the peak heap above what was live before it.
template <typename Work> void measure(benchmark::State& state, Work work)
{
    sInt_32 vertices = 0;
    size_t peak = 0;
    for (auto _ : state)
    {
        const size_t base = live_Bytes;
        peak_Bytes = base;
        vertices = work(static_cast<sInt_32>(state.range(0)));
        peak = peak_Bytes - base;
    }
    state.counters["vertices"] = vertices;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["bytes_per_vertex"] = static_cast<double>(peak) / vertices;
}

void BM_DrawAndWriteWithoutGraph(benchmark::State& state)
{
    measure(state,
            [](sInt_32 side)
            {
                sGridInstanceDraw draw;
                sDraw_GridInstance(side, side, BLOCKED, ROBOTS, 1, draw);
                sWrite_InstanceFile("/dev/null", draw);
                return draw.get_VertexCount();
            });
}

void BM_GenerateWithGraph(benchmark::State& state)
{
    measure(state,
            [](sInt_32 side)
            {
                sGridInstance grid;
                sGenerate_GridInstance(side, side, BLOCKED, ROBOTS, 1, grid);
                return grid.m_instance.m_environment.get_VertexCount();
            });
}

void BM_ReadInstanceFile(benchmark::State& state)
{
    const std::string file = "/tmp/bench_instance_memory." + std::to_string(getpid()) + ".txt";
    sGridInstanceDraw draw;
    sDraw_GridInstance(static_cast<sInt_32>(state.range(0)), static_cast<sInt_32>(state.range(0)), BLOCKED, ROBOTS,
                       1, draw);
    sWrite_InstanceFile(file, draw);
    draw = sGridInstanceDraw();
    measure(state,
            [&file](sInt_32)
            {
                sGridInstance grid;
                sRead_InstanceFile(file, grid);
                return grid.m_instance.m_environment.get_VertexCount();
            });
    unlink(file.c_str());
}

BENCHMARK(BM_DrawAndWriteWithoutGraph)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GenerateWithGraph)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadInstanceFile)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
