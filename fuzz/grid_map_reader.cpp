// The map reader of the community's grid benchmark on arbitrary bytes: it
// must return, and a map it accepts must have as many cells as its sides say
// and turn into a grid graph of its passable cells.

#include "fuzz_input.h"
#include "graph/grid_graph.h"
#include "multirobot/grid_benchmark.h"

#include <algorithm>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sMovra;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    sGridMap map;
    sGridReadError error;
    if (map.from_Stream(input, error) != 0)
    {
        sFuzz_Require(!error.m_reason.empty() && error.m_line >= 0);
        return 0;
    }
    sFuzz_Require(map.m_width >= 1 && map.m_height >= 1 &&
                  map.m_passable.size() == static_cast<size_t>(map.m_width) * map.m_height);
    const std::vector<bool> free(map.m_passable.begin(), map.m_passable.end());
    const sGridGraph grid(map.m_width, map.m_height, free);
    sFuzz_Require(grid.get_Graph().get_VertexCount() ==
                  static_cast<sInt_32>(std::count(map.m_passable.begin(), map.m_passable.end(), 1)));
    return 0;
}
