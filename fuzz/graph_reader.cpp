// The graph reader on arbitrary bytes: it must return, and a graph it accepts
// must have every edge between existing vertices.

#include "fuzz_input.h"
#include "graph/undirected_graph.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sMovra;
    sRead_FuzzInput(data, size,
                    [](FILE* stream)
                    {
                        sUndirectedGraph graph;
                        if (graph.from_Stream_multirobot(stream) < 0)
                        {
                            return;
                        }
                        for (const sEdge& edge : graph.m_Edges)
                        {
                            if (edge.m_arc_uv.m_target->m_id >= graph.get_VertexCount() ||
                                edge.m_arc_vu.m_target->m_id >= graph.get_VertexCount())
                            {
                                std::abort();
                            }
                        }
                    });
    return 0;
}
