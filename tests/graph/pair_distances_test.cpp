#include "foundation/split_mix64.h"
#include "graph/grid_graph.h"
#include "graph/pair_distances.h"
#include "support/multirobot_fixtures.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// Pairs in random order, so that sources repeat apart and one source has
// several targets (some twice, some unreachable), then one pair per source
// (searched from both ends; some ends equal, some unreachable), against the
// full matrix.
TEST(PairDistances, EveryPairGetsItsHopDistance)
{
    std::vector<sUndirectedGraph> graphs;
    for (sUInt_64 seed = 1; seed <= 40; ++seed)
    {
        graphs.push_back(sMake_RandomGraph(seed));
    }
    graphs.push_back(sGridGraph(9, 7, 0.3, 5).get_Graph());
    sSplitMix64 random(7);
    for (size_t index = 0; index < graphs.size(); ++index)
    {
        const sUndirectedGraph& graph = graphs[index];
        SCOPED_TRACE("graph " + std::to_string(index));
        sUndirectedGraph::Distances_2d_vector matrix;
        graph.calc_AllPairsShortestPaths(matrix);
        const sUInt_64 vertex_count = static_cast<sUInt_64>(graph.get_VertexCount());
        std::vector<sVertexPair> pairs;
        for (sUInt_64 count = 3 * vertex_count; count > 0; --count)
        {
            pairs.push_back({static_cast<sInt_32>(random.next_Below(vertex_count)),
                             static_cast<sInt_32>(random.next_Below(vertex_count))});
        }
        std::vector<sVertexPair> single_Pairs;
        for (sInt_32 source = 0; source < graph.get_VertexCount(); ++source)
        {
            single_Pairs.push_back({source, static_cast<sInt_32>(random.next_Below(vertex_count))});
        }
        for (const std::vector<sVertexPair>* asked : {&pairs, &single_Pairs})
        {
            const std::vector<sInt_32> distances = sCalc_PairDistances(graph, *asked);
            ASSERT_EQ(asked->size(), distances.size());
            for (size_t k = 0; k < asked->size(); ++k)
            {
                const sVertexPair& pair = (*asked)[k];
                EXPECT_EQ(matrix[pair.m_from][pair.m_to], distances[k]) << pair.m_from << " -> " << pair.m_to;
            }
        }
    }
    EXPECT_TRUE(sCalc_PairDistances(graphs.back(), {}).empty());
}

} // namespace
} // namespace sMovra
