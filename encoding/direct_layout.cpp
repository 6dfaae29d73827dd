/*
 * Works out which robot, vertex and layer triples a plan can use and packs them into flat arrays,
 * where a variable's number is the first number plus a position. Adjacency is built first, then
 * the candidates grouped by robot and layer, then the same positions regrouped by layer and
 * vertex; each stage reads the one before. The groups and cells are ranges between consecutive
 * entries of offset tables, so lookups, decoding a model and naming a variable come down to index
 * arithmetic and binary searches.
 */
#include "encoding/direct_layout.h"

#include "graph/breadth_first_search.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace sMovra
{

const sInt_32 sDirectLayout::NO_CORRIDOR;

namespace
{

// Hop distances from the source over the compact adjacency; -1: unreachable.
void sBreadth_First(const std::vector<sInt_32>& offsets, const std::vector<sInt_32>& neighbors, sInt_32 source,
                    std::vector<sInt_32>& queue, std::vector<sInt_32>& distances)
{
    // The offsets hold a leading 0 and one end per vertex, so their count less one is the number
    // of vertices.
    sSearch_BreadthFirst(
        sInt_32(offsets.size()) - 1, source,
        [&](sInt_32 vertex, const auto& visit)
        {
            for (sInt_32 k = offsets[vertex]; k < offsets[vertex + 1]; ++k)
            {
                visit(neighbors[k]);
            }
        },
        queue, distances);
}

// Visible, occupancy and chain variables together (about three per visible
// one) must stay numbered within 32 bits, with room for other variables.
const sInt_64 MAX_VISIBLE = INT32_MAX / 4;

// The index of the range [offsets[i], offsets[i + 1]) that holds the value.
size_t sRange_Of(const std::vector<sInt_32>& offsets, sInt_32 value)
{
    // Equal offsets mark empty ranges, and upper_bound steps past all of them: with offsets 0, 2,
    // 2, 5 the value 2 gives index 2, the range [2, 5), and not the empty one before it. The value
    // must lie from the first offset up to, but not including, the last.
    return size_t(std::upper_bound(offsets.begin(), offsets.end(), value) - offsets.begin()) - 1;
}

std::string sName(const char* base, sInt_32 first, sInt_32 second)
{
    return std::string(base) + "_" + std::to_string(first) + "^" + std::to_string(second);
}

// With base robot_at and the numbers 2, 5 and 3 this gives robot_at_2^5/3.
std::string sName(const char* base, sInt_32 first, sInt_32 second, sInt_32 third)
{
    return sName(base, first, second) + "/" + std::to_string(third);
}

} // namespace

// The order matters: the positions mode must be set before the two builds, which size the chains
// by it, and the occupants are made from the groups. The last entries of both chain tables are the
// totals that make up the hidden count.
sDirectLayout::sDirectLayout(const sMultirobotInstance& instance, sInt_32 N_Layers, sInt_32 corridor,
                             sVariableStore_CNF& store, const sCellFilter* filter, sDirectPositions positions)
    : sDirectLayout(instance, N_Layers, corridor, filter)
{
    m_positions = positions;
    build_Groups(instance);
    build_Occupants();
    m_hidden_Count = m_occupancy_Chain_Offsets.back() + m_chain_Offsets.back();
    // Numbers are taken only after the builds, so a layout refused as too large leaves the store
    // as it was. The hidden variables are addressed directly behind these, so the writer has to
    // reserve them before anything else draws from the store.
    m_first_Variable = store.alloc_CNFVariables(get_VisibleCount());
    m_filter = nullptr;
}

void sDirectLayout::build_Neighbors(const sUndirectedGraph& graph)
{
    m_neighbor_Offsets.assign(1, 0);
    std::vector<char> seen(m_N_Vertices, 0);
    for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
    {
        size_t first = m_neighbors.size();
        for (const sArc* arc : graph.get_Vertex(vertex_id)->m_Neighbors)
        {
            sInt_32 neighbor = arc->m_target->m_id;
            // A loop is a stay and a repeated edge the same move.
            if (neighbor != vertex_id && !seen[neighbor])
            {
                seen[neighbor] = 1;
                m_neighbors.push_back(neighbor);
            }
        }
        // Clears only the marks this vertex set, which keeps the whole pass linear in the arcs
        // instead of wiping the array for every vertex.
        for (size_t k = first; k < m_neighbors.size(); ++k)
        {
            seen[m_neighbors[k]] = 0;
        }
        m_neighbor_Offsets.push_back(sInt_32(m_neighbors.size()));
    }
}

sDirectLayout::sDirectLayout(const sMultirobotInstance& instance, sInt_32 N_Layers, sInt_32 corridor,
                             const sCellFilter* filter)
    : m_N_Layers(N_Layers), m_N_Robots(std::max(instance.m_initial_arrangement.get_RobotCount(), 0)),
      m_N_Vertices(instance.m_environment.get_VertexCount()), m_corridor(corridor),
      m_positions(sDirectPositions::EXACTLY_ONE), m_first_Variable(0),
      m_hidden_Count(0), m_filter(filter)
{
    build_Neighbors(instance.m_environment);
}

// The sum is 64 bits wide and no size limit applies here, so formulas that the public constructor
// would refuse can still be counted.
sInt_64 sDirectLayout::count_VisibleVariables(const sMultirobotInstance& instance, sInt_32 N_Layers,
                                              sInt_32 corridor, const sCellFilter* filter)
{
    sDirectLayout layout(instance, N_Layers, corridor, filter);
    Scratch scratch(N_Layers);
    sInt_64 total = 0;
    for (sInt_32 robot_id = 1; robot_id <= layout.m_N_Robots; ++robot_id)
    {
        total += layout.count_Candidates(instance, robot_id, scratch);
    }
    return total;
}

// On a path 0-1-2 from 0 to 2 with 4 layers, vertex 0 fits layers 0 to 1, vertex 1 layers 1 to 2
// and vertex 2 layers 2 to 3. The counts per layer become 1, 2, 2, 1 and the result is 6.
// build_Groups relies on the distances, candidates and counts left in scratch.
sInt_64 sDirectLayout::count_Candidates(const sMultirobotInstance& instance, sInt_32 robot_id, Scratch& scratch) const
{
    const sRobotArrangement& goal = instance.m_goal_arrangement;
    const sInt_32 makespan = m_N_Layers - 1;
    sInt_32 start = instance.m_initial_arrangement.get_RobotLocation(robot_id);
    sInt_32 target = robot_id <= goal.get_RobotCount() ? goal.get_RobotLocation(robot_id) : -1;
    std::vector<sInt_32>& from_start = scratch.m_from_Start;
    std::vector<sInt_32>& to_goal = scratch.m_to_Goal;
    scratch.m_candidates.clear();
    // A robot without a start or a goal vertex gets no variables, so no plan.
    if (start >= 0 && start < m_N_Vertices && target >= 0 && target < m_N_Vertices)
    {
        sBreadth_First(m_neighbor_Offsets, m_neighbors, start, scratch.m_queue, from_start);
        sBreadth_First(m_neighbor_Offsets, m_neighbors, target, scratch.m_queue, to_goal);
        sInt_32 limit = makespan;
        // A negative corridor leaves the makespan as the only limit. The limit picks vertices, not
        // layers: a vertex that is kept stays available for as long as the goal can still be
        // reached, so robots may wait on it. The sum is taken in 64 bits so that a huge corridor
        // cannot overflow.
        if (m_corridor >= 0 && from_start[target] >= 0)
        {
            limit = std::min<sInt_64>(limit, sInt_64(from_start[target]) + m_corridor);
        }
        // Going through the vertices in increasing order is what makes every group sorted, as the
        // binary search in find_Variable requires.
        for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
        {
            if (from_start[vertex_id] >= 0 && to_goal[vertex_id] >= 0 &&
                from_start[vertex_id] + to_goal[vertex_id] <= limit)
            {
                scratch.m_candidates.push_back(vertex_id);
            }
        }
    }
    // Vertex v is a candidate at the layers from_start[v] ... makespan - to_goal[v]:
    // counted as differences, so that the total is known before anything is stored.
    std::vector<sInt_32>& layer_counts = scratch.m_layer_Counts;
    // The scratch is shared by successive robots, so the previous robot's sums must go, also when
    // this robot has no candidates.
    std::fill(layer_counts.begin(), layer_counts.end(), 0);
    for (sInt_32 vertex_id : scratch.m_candidates)
    {
        // A filter may punch holes into the range of layers, so each admitted layer is marked as a
        // range of length one. At the last layer the decrement lands in the spare entry.
        for (sInt_32 layer = from_start[vertex_id]; m_filter != nullptr && layer <= makespan - to_goal[vertex_id];
             ++layer)
        {
            if (m_filter->admits(robot_id, vertex_id, layer))
            {
                ++layer_counts[layer];
                --layer_counts[layer + 1];
            }
        }
        if (m_filter == nullptr)
        {
            ++layer_counts[from_start[vertex_id]];
            --layer_counts[makespan - to_goal[vertex_id] + 1];
        }
    }
    sInt_64 total = 0;
    for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
    {
        // The running sum turns the differences into the real counts, which build_Groups then uses
        // as group sizes.
        layer_counts[layer + 1] += layer_counts[layer];
        total += layer_counts[layer];
    }
    return total;
}

// A counting sort per robot: the counts fix where each group begins, then a second pass drops the
// vertices in through one cursor per layer. The filter is asked again in that pass and must give
// the same answers as during counting, or a cursor would run out of its group.
void sDirectLayout::build_Groups(const sMultirobotInstance& instance)
{
    const sInt_32 makespan = m_N_Layers - 1;
    m_groups.assign(size_t(m_N_Robots) * m_N_Layers + 1, 0);
    m_chain_Offsets.assign(m_groups.size(), 0);
    Scratch scratch(m_N_Layers);
    const std::vector<sInt_32>& from_start = scratch.m_from_Start;
    const std::vector<sInt_32>& to_goal = scratch.m_to_Goal;
    const std::vector<sInt_32>& layer_counts = scratch.m_layer_Counts;
    for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
    {
        if (sInt_64(m_vertices.size()) + count_Candidates(instance, robot_id, scratch) > MAX_VISIBLE)
        {
            throw std::bad_alloc();
        }
        size_t group = size_t(robot_id - 1) * m_N_Layers;
        std::vector<sInt_32> cursors(m_N_Layers);
        sInt_32 next = sInt_32(m_vertices.size());
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            m_groups[group + layer] = next;
            cursors[layer] = next;
            next += layer_counts[layer];
        }
        // This closes the robot's last layer; the next robot writes the same value as its own
        // first begin, and after the last robot it remains as the final end.
        m_groups[group + m_N_Layers] = next;
        m_vertices.resize(next);
        for (sInt_32 vertex_id : scratch.m_candidates)
        {
            for (sInt_32 layer = from_start[vertex_id]; layer <= makespan - to_goal[vertex_id]; ++layer)
            {
                if (m_filter == nullptr || m_filter->admits(robot_id, vertex_id, layer))
                {
                    m_vertices[cursors[layer]++] = vertex_id;
                }
            }
        }
    }
    // Without these chains the offsets all stay 0, so they add nothing to the hidden count.
    if (m_positions == sDirectPositions::EXACTLY_ONE)
    {
        for (size_t group = 0; group + 1 < m_groups.size(); ++group)
        {
            sInt_32 size = m_groups[group + 1] - m_groups[group];
            // A group of 4 candidates needs 3 chain variables; groups of 1 or 0 need none, hence
            // the clamp.
            m_chain_Offsets[group + 1] = m_chain_Offsets[group] + std::max(size - 1, 0);
        }
    }
}

// Turns the groups around, from vertices by robot and layer to positions by layer and vertex,
// again by counting first and filling second.
void sDirectLayout::build_Occupants()
{
    const size_t row = size_t(m_N_Vertices) + 1;
    // The table has a row per layer whatever the variables: a long makespan
    // on a large graph is refused, not half-allocated.
    if (sInt_64(m_N_Layers) * sInt_64(row) > MAX_VISIBLE)
    {
        throw std::bad_alloc();
    }
    // Each row has one slot more than there are vertices. That extra cell stays empty, and the end
    // of a layer's last vertex can be read without leaving the row.
    m_occupant_Offsets.assign(size_t(m_N_Layers) * row + 1, 0);
    for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
    {
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            for (sInt_32 p = get_GroupBegin(robot_id, layer); p < get_GroupEnd(robot_id, layer); ++p)
            {
                ++m_occupant_Offsets[layer * row + m_vertices[p] + 1];
            }
        }
    }
    m_occupancy_Chain_Offsets.assign(m_occupant_Offsets.size(), 0);
    for (size_t k = 1; k < m_occupant_Offsets.size(); ++k)
    {
        // Must come before the next line, while the entry is still the plain count of cell k - 1
        // and not yet an offset. Cells with 0, 1 and 3 possible robots get 0, 1 and 3 hidden
        // members, or 0, 0 and 2 when the first member is shared.
        m_occupancy_Chain_Offsets[k] = m_occupancy_Chain_Offsets[k - 1] + std::max(m_occupant_Offsets[k] - get_SharedMembers(), 0);
        m_occupant_Offsets[k] += m_occupant_Offsets[k - 1];
    }
    // The cursors are a copy because filling advances them, while the offsets must keep the
    // begins.
    std::vector<sInt_32> cursors(m_occupant_Offsets.begin(), m_occupant_Offsets.end() - 1);
    m_occupants.resize(m_vertices.size());
    for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
    {
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            for (sInt_32 p = get_GroupBegin(robot_id, layer); p < get_GroupEnd(robot_id, layer); ++p)
            {
                m_occupants[cursors[layer * row + m_vertices[p]]++] = p;
            }
        }
    }
}

sInt_32 sDirectLayout::find_Variable(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const
{
    auto begin = m_vertices.begin() + get_GroupBegin(robot_id, layer);
    auto end = m_vertices.begin() + get_GroupEnd(robot_id, layer);
    auto found = std::lower_bound(begin, end, vertex_id);
    return (found != end && *found == vertex_id) ? get_Variable(sInt_32(found - m_vertices.begin())) : 0;
}

sInt_32 sDirectLayout::get_Occupancy(sInt_32 vertex_id, sInt_32 layer) const
{
    sInt_32 size = get_OccupantEnd(vertex_id, layer) - get_OccupantBegin(vertex_id, layer);
    // The empty cell is caught here because it has no last member, and a shared first member would
    // be read from another cell's occupants.
    return size > 0 ? get_OccupancyChain(vertex_id, layer, size - 1) : 0;
}

bool sDirectLayout::decode_Solution(const std::vector<bool>& values, sMultirobotSolution& solution) const
{
    // Variable 0, which find_Variable returns for an impossible position, counts as false, as does
    // a number beyond the model.
    auto is_True = [&](sInt_32 variable) { return variable > 0 && size_t(variable) < values.size() && values[variable]; };
    std::vector<std::vector<sInt_32>> walks(m_N_Robots + 1);
    for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
    {
        sInt_32 begin = get_GroupBegin(robot_id, 0);
        // At layer 0 only the start is at distance 0, so the group holds one candidate at most. It
        // is empty when the goal is out of reach in time or the filter refuses the start.
        if (begin == get_GroupEnd(robot_id, 0) || !is_True(get_Variable(begin)))
        {
            return false;
        }
        std::vector<sInt_32>& walk = walks[robot_id];
        walk.push_back(m_vertices[begin]);
        // The walk never backtracks. It ends on the goal because at the last layer only a vertex
        // at distance 0 from the goal is a candidate.
        for (sInt_32 layer = 1; layer < m_N_Layers; ++layer)
        {
            sInt_32 here = walk.back();
            sInt_32 next = is_True(find_Variable(robot_id, here, layer)) ? here : -1;
            for (sInt_32 k = get_NeighborBegin(here); next < 0 && k < get_NeighborEnd(here); ++k)
            {
                if (is_True(find_Variable(robot_id, m_neighbors[k], layer)))
                {
                    next = m_neighbors[k];
                }
            }
            if (next < 0)
            {
                return false;
            }
            walk.push_back(next);
        }
    }
    // Moves are added only once every robot has a full walk, which keeps the solution unchanged on
    // failure.
    for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
    {
        const std::vector<sInt_32>& walk = walks[robot_id];
        for (size_t layer = 1; layer < walk.size(); ++layer)
        {
            if (walk[layer] != walk[layer - 1])
            {
                // The move between layers 0 and 1 belongs to step 0; a stay produces no move.
                solution.add_Move(sInt_32(layer) - 1, sMultirobotSolution::Move(robot_id, walk[layer - 1], walk[layer]));
            }
        }
    }
    return true;
}

std::string sDirectLayout::calc_Name(sInt_32 variable) const
{
    sInt_32 index = variable - m_first_Variable;
    if (index < 0 || variable > get_LastVariable())
    {
        return "";
    }
    if (index < get_VisibleCount())
    {
        // Groups run layer by layer within a robot: with 3 layers, group 4 is robot 2 at layer 1.
        size_t group = sRange_Of(m_groups, index);
        return sName("robot_at", sInt_32(group / m_N_Layers) + 1, m_vertices[index], sInt_32(group % m_N_Layers));
    }
    index -= get_VisibleCount();
    if (index < m_occupancy_Chain_Offsets.back())
    {
        size_t cell = sRange_Of(m_occupancy_Chain_Offsets, index);
        sInt_32 layer = sInt_32(cell / (m_N_Vertices + 1)), vertex_id = sInt_32(cell % (m_N_Vertices + 1));
        // A shared first member has no hidden number, so the first hidden one is then member 1. In
        // a cell of two robots that is also the last, and it is named as the occupancy.
        sInt_32 member = index - m_occupancy_Chain_Offsets[cell] + get_SharedMembers();
        if (member == m_occupant_Offsets[cell + 1] - m_occupant_Offsets[cell] - 1)
        {
            return sName("occupied", vertex_id, layer);
        }
        return sName("occupancy_chain", vertex_id, layer, member);
    }
    index -= m_occupancy_Chain_Offsets.back();
    size_t group = sRange_Of(m_chain_Offsets, index);
    return sName("robot_chain", sInt_32(group / m_N_Layers) + 1, sInt_32(group % m_N_Layers),
                 index - m_chain_Offsets[group]);
}

} // namespace sMovra
