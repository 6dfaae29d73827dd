/*
 * Decides which cells a robot may use, given the cells refused around kept robots. Kept robots are
 * marked first, then starts, goals and corridor are set, and queries follow. The first query for a
 * robot searches forward and backward through the layers and stamps its admitted cells; further
 * queries for that robot just compare stamps.
 */
#include "encoding/fixed_cells.h"

#include "graph/breadth_first_search.h"

namespace sMovra
{

sFixedCells::sFixedCells(const sNeighborTable& neighbors, sInt_32 layer_count)
    : m_neighbors(neighbors), m_vertex_Count(neighbors.get_VertexCount()), m_layer_Count(layer_count),
      m_refused(size_t(layer_count) * m_vertex_Count, 0), m_forward(m_refused.size(), 0),
      m_admitted(m_refused.size(), 0), m_layers(layer_count)
{
}

void sFixedCells::keep_Robot(sInt_32 vertex_id, sInt_32 layer)
{
    // A robot kept at layer 5 of a window with layers 0 to 4 still refuses its vertex at layer 4.
    // The marks are read while a robot is prepared, so they have to be in place before its first
    // query.
    for (sInt_32 near = layer - 1; near <= layer + 1; ++near)
    {
        if (near >= 0 && near < m_layer_Count)
        {
            m_refused[size_t(near) * m_vertex_Count + vertex_id] = 1;
        }
    }
}

void sFixedCells::set_Robots(const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals, sInt_32 corridor)
{
    m_starts = starts;
    m_goals = goals;
    m_corridor = corridor;
    // Robot numbers start at 1, so 0 matches none and the next query prepares afresh.
    m_prepared = 0;
}

bool sFixedCells::admits(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const
{
    // One robot's result is held at a time. Asking robot by robot costs one preparation each,
    // whereas alternating between robots repeats the searches.
    if (robot_id != m_prepared)
    {
        prepare_Robot(robot_id);
    }
    return m_admitted[size_t(layer) * m_vertex_Count + vertex_id] == m_stamp;
}

void sFixedCells::measure_From(sInt_32 source, std::vector<sInt_32>& distances) const
{
    sSearch_BreadthFirst(
        m_vertex_Count, source, [&](sInt_32 vertex, const auto& visit) { m_neighbors.visit_Neighbors(vertex, visit); },
        m_queue, distances);
}

// Forward from the start over refused-free cells that can still reach the
// goal in time, then backward from the goal over the cells reached forward.
void sFixedCells::prepare_Robot(sInt_32 robot_id) const
{
    m_prepared = robot_id;
    // A new stamp invalidates the marks of the previous robot without clearing the two tables.
    ++m_stamp;
    const sInt_32 start = m_starts[robot_id - 1], goal = m_goals[robot_id - 1];
    const sInt_32 last = m_layer_Count - 1;
    measure_From(start, m_from_Start);
    measure_From(goal, m_to_Goal);
    const sInt_32 shortest = m_to_Goal[start];
    auto is_Open = [&](sInt_32 vertex_id, sInt_32 layer)
    {
        // With last layer 6, a vertex 3 hops from the goal is closed at layer 4, where 2 steps
        // remain. With a shortest walk of 4 and corridor 1, a vertex 3 hops from both ends is
        // closed, since 6 exceeds 5.
        const sInt_32 to_goal = m_to_Goal[vertex_id];
        return to_goal >= 0 && to_goal <= last - layer && !is_Refused(vertex_id, layer) &&
               (m_corridor < 0 || m_from_Start[vertex_id] + to_goal <= shortest + m_corridor);
    };
    for (std::vector<sInt_32>& cells : m_layers)
    {
        cells.clear();
    }
    // Returning here leaves no cell with the new stamp, so the robot is admitted nowhere.
    if (shortest < 0 || !is_Open(start, 0))
    {
        return;
    }
    auto reach = [&](sInt_32 vertex_id, sInt_32 layer)
    {
        sUInt_32& mark = m_forward[size_t(layer) * m_vertex_Count + vertex_id];
        if (mark != m_stamp && is_Open(vertex_id, layer))
        {
            mark = m_stamp;
            m_layers[layer].push_back(vertex_id);
        }
    };
    reach(start, 0);
    for (sInt_32 layer = 0; layer < last; ++layer)
    {
        for (sInt_32 vertex_id : m_layers[layer])
        {
            // Waiting on the vertex counts as a step, just like moving to a neighbour.
            reach(vertex_id, layer + 1);
            m_neighbors.visit_Neighbors(vertex_id, [&](sInt_32 neighbor) { reach(neighbor, layer + 1); });
        }
    }
    if (m_forward[size_t(last) * m_vertex_Count + goal] != m_stamp)
    {
        return;
    }
    m_admitted[size_t(last) * m_vertex_Count + goal] = m_stamp;
    for (sInt_32 layer = last - 1; layer >= 0; --layer)
    {
        // A forward cell is kept if waiting or one move leads to a cell already admitted in the
        // next layer, hence the descending order.
        const sUInt_32* next = &m_admitted[size_t(layer + 1) * m_vertex_Count];
        for (sInt_32 vertex_id : m_layers[layer])
        {
            bool onward = next[vertex_id] == m_stamp;
            for (const sInt_32* neighbor = m_neighbors.begin_Neighbors(vertex_id);
                 !onward && neighbor != m_neighbors.end_Neighbors(vertex_id); ++neighbor)
            {
                onward = next[*neighbor] == m_stamp;
            }
            if (onward)
            {
                m_admitted[size_t(layer) * m_vertex_Count + vertex_id] = m_stamp;
            }
        }
    }
}

} // namespace sMovra
