// The arrangement reader on arbitrary bytes, the first byte choosing the
// selector (valid or not): it must return, an arrangement it accepts must be
// consistent, every robot standing on its own vertex, and it must have as
// many vertices as the graph read from the same bytes, when that succeeds.

#include "fuzz_input.h"
#include "graph/undirected_graph.h"
#include "multirobot/robot_arrangement.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sMovra;
    if (size == 0)
    {
        return 0;
    }
    const sInt_32 selector = static_cast<sInt_32>(data[0] % 5) - 1;
    sRead_FuzzInput(data + 1, size - 1,
                    [selector](FILE* stream)
                    {
                        sRobotArrangement arrangement;
                        if (arrangement.from_Stream_multirobot(stream, selector) < 0)
                        {
                            return;
                        }
                        sInt_32 occupied = 0;
                        for (sInt_32 v = 0; v < arrangement.get_VertexCount(); ++v)
                        {
                            const sInt_32 robot = arrangement.get_VertexOccupancy(v);
                            if (robot != sRobotArrangement::VACANT_VERTEX)
                            {
                                if (robot < 1 || robot > arrangement.get_RobotCount() ||
                                    arrangement.get_RobotLocation(robot) != v)
                                {
                                    std::abort();
                                }
                                ++occupied;
                            }
                        }
                        if (occupied != arrangement.get_RobotCount())
                        {
                            std::abort();
                        }
                        std::rewind(stream);
                        sUndirectedGraph graph;
                        if (graph.from_Stream_multirobot(stream) == 0 &&
                            graph.get_VertexCount() != arrangement.get_VertexCount())
                        {
                            std::abort();
                        }
                    });
    return 0;
}
