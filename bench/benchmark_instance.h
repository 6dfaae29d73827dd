#ifndef MOVRA_BENCH_BENCHMARK_INSTANCE_H
#define MOVRA_BENCH_BENCHMARK_INSTANCE_H

// Instances of the community's grid benchmark for the benchmark programs:
// the first N agents of a scenario file, or N agents drawn uniformly at
// random ("random:K", K seeding the draw) from the cells of the map's
// largest 4-connected part.

#include "foundation/split_mix64.h"
#include "multirobot/grid_benchmark.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{

// MOVRA_BENCHMARK_DIR, else the benchmark folder beside the checkout.
inline std::string sBenchmark_Folder()
{
    const char* configured = std::getenv("MOVRA_BENCHMARK_DIR");
    return configured != nullptr ? configured : std::string(MOVRA_SOURCE_DIR) + "/../shared/benchmarks/movingai";
}

// The cells of the largest 4-connected part of the map's passable cells.
inline std::vector<int> sFind_LargestPart(const sGridMap& map)
{
    std::vector<int> part_of(map.m_passable.size(), -1), largest, part;
    for (int seed = 0; seed < static_cast<int>(map.m_passable.size()); ++seed)
    {
        if (!map.m_passable[seed] || part_of[seed] >= 0)
        {
            continue;
        }
        part.assign(1, seed);
        part_of[seed] = seed;
        for (size_t head = 0; head < part.size(); ++head)
        {
            const int x = part[head] % map.m_width, y = part[head] / map.m_width;
            const int next_x[4] = {x - 1, x + 1, x, x}, next_y[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
            {
                const int cell = next_y[k] * map.m_width + next_x[k];
                if (map.is_Passable(next_x[k], next_y[k]) && part_of[cell] < 0)
                {
                    part_of[cell] = seed;
                    part.push_back(cell);
                }
            }
        }
        largest = part.size() > largest.size() ? part : largest;
    }
    return largest;
}

// agent_count agents with distinct random starts and distinct random goals in the largest part.
inline bool sDraw_Agents(const sGridMap& map, int agent_count, sUInt_64 seed, std::vector<sScenarioAgent>& agents)
{
    std::vector<int> cells = sFind_LargestPart(map);
    if (agent_count > static_cast<int>(cells.size()))
    {
        return false;
    }
    sSplitMix64 random(seed);
    auto draw = [&]()
    {
        for (int index = 0; index < agent_count; ++index)
        {
            std::swap(cells[index], cells[index + random.next_Below(cells.size() - index)]);
        }
        return std::vector<int>(cells.begin(), cells.begin() + agent_count);
    };
    std::vector<int> starts = draw(), goals = draw();
    for (int index = 0; index < agent_count; ++index)
    {
        agents.push_back(sScenarioAgent{starts[index] % map.m_width, starts[index] / map.m_width,
                                        goals[index] % map.m_width, goals[index] / map.m_width, index + 2, "",
                                        map.m_width, map.m_height});
    }
    return true;
}

// The instance of the map file and the first agent_count agents of the
// scenario file (or "random:K"); false with the fault in error.
inline bool sLoad_BenchmarkInstance(const std::string& map_file, const std::string& scenario, int agent_count,
                                    sGridInstance& grid, sGridReadError& error)
{
    sGridMap map;
    std::vector<sScenarioAgent> agents;
    if (map.from_File(map_file, error) != 0)
    {
        return false;
    }
    if (scenario.compare(0, 7, "random:") == 0)
    {
        if (!sDraw_Agents(map, agent_count, std::strtoull(scenario.c_str() + 7, nullptr, 10), agents))
        {
            error.m_reason = "the map has fewer cells than agents";
            return false;
        }
    }
    else if (sRead_Scenario(scenario, agents, error) != 0)
    {
        return false;
    }
    return sImport_GridBenchmark(map, agents, agent_count, grid, error) == 0;
}

// The same for a program's MAP and SCENARIO arguments; says why on standard error when it fails.
inline bool sLoad_BenchmarkArguments(const char* map_file, const char* scenario, int agent_count, sGridInstance& grid)
{
    sGridReadError error;
    if (sLoad_BenchmarkInstance(map_file, scenario, agent_count, grid, error))
    {
        return true;
    }
    std::fprintf(stderr, "cannot import: line %d: %s\n", error.m_line, error.m_reason.c_str());
    return false;
}

} // namespace sMovra

#endif
