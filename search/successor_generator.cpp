#include "search/successor_generator.h"

#include <algorithm>

namespace sMovra
{

void sSuccessorGenerator::setup_Generator(const sNeighborTable& neighbor_table,
                                          const std::vector<const sInt_32*>& goal_rows, sUInt_64 seed)
{
    m_neighbor_Table = &neighbor_table;
    m_goal_Rows = goal_rows;
    m_random_State = seed;
    m_Occupants.assign(neighbor_table.get_VertexCount(), 0);
    m_Holders.assign(neighbor_table.get_VertexCount(), 0);
    m_Next.assign(goal_rows.size(), -1);
    m_Candidates.clear();
    m_candidate_Top = 0;
}

sUInt_64 sSuccessorGenerator::draw_Random()
{
    // SplitMix64 steps: cheap, and the same sequence everywhere for a seed.
    sUInt_64 word = (m_random_State += 0x9E3779B97F4A7C15ULL);
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9ULL;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBULL;
    return word ^ (word >> 31);
}

void sSuccessorGenerator::begin_Successor(const sInt_32* from)
{
    m_from = from;
    for (size_t robot = 0; robot < m_Next.size(); ++robot)
    {
        m_Occupants[from[robot]] = static_cast<sInt_32>(robot) + 1;
    }
}

bool sSuccessorGenerator::fix_Robot(sInt_32 robot, sInt_32 vertex)
{
    if (vertex != m_from[robot])
    {
        if (m_Holders[vertex] != 0)
        {
            return false;
        }
        m_Holders[vertex] = robot + 1;
    }
    m_Next[robot] = vertex;
    return true;
}

void sSuccessorGenerator::list_Choices(sInt_32 robot, std::vector<sInt_32>& choices) const
{
    choices.clear();
    choices.push_back(m_from[robot]);
    m_neighbor_Table->visit_Neighbors(m_from[robot], [&](sInt_32 vertex) {
        if (m_Occupants[vertex] == 0 && m_Holders[vertex] == 0)
        {
            choices.push_back(vertex);
        }
    });
}

void sSuccessorGenerator::complete_Successor(const sInt_32* order, sInt_32* to)
{
    sInt_32 robot_count = static_cast<sInt_32>(m_Next.size());
    for (sInt_32 rank = 0; rank < robot_count; ++rank)
    {
        if (m_Next[order[rank]] < 0)
        {
            decide_Robot(order[rank], -1);
        }
    }
    std::copy(m_Next.begin(), m_Next.end(), to);
}

void sSuccessorGenerator::end_Successor()
{
    for (size_t robot = 0; robot < m_Next.size(); ++robot)
    {
        m_Occupants[m_from[robot]] = 0;
        if (m_Next[robot] >= 0)
        {
            m_Holders[m_Next[robot]] = 0;
        }
        m_Next[robot] = -1;
    }
}

void sSuccessorGenerator::sort_Candidates(sInt_32 robot, bool must_leave)
{
    const sInt_32 here = m_from[robot];
    const sInt_32* distances = m_goal_Rows[robot];
    sInt_32 base = m_candidate_Top;
    sInt_32 degree = static_cast<sInt_32>(m_neighbor_Table->end_Neighbors(here) -
                                          m_neighbor_Table->begin_Neighbors(here));
    if (m_Candidates.size() < static_cast<size_t>(base + degree + 1))
    {
        m_Candidates.resize(2 * (base + degree + 1));
    }
    sUInt_64 random = draw_Random();
    sInt_32 count = 0;
    auto add = [&](sInt_32 vertex, sUInt_64 primary) {
        if (count > 0 && count % 4 == 0)
        {
            random = draw_Random();
        }
        sUInt_64 key = (primary << 16) | ((random >> (16 * (count % 4))) & 0xFFFF);
        m_Candidates[base + count++] = Candidate{key, vertex};
    };
    // Waiting ranks after a vacant neighbour as near to the goal, before an
    // occupied one; a robot that must make room tries vacant vertices first.
    if (!must_leave)
    {
        add(here, 4 * static_cast<sUInt_64>(distances[here]) + 1);
    }
    m_neighbor_Table->visit_Neighbors(here, [&](sInt_32 vertex) {
        sInt_32 occupant = m_Occupants[vertex] - 1;
        if (occupant < 0 ? m_Holders[vertex] != 0 : m_Next[occupant] >= 0)
        {
            return; // taken in this step, or its robot is decided already
        }
        sUInt_64 distance = static_cast<sUInt_64>(distances[vertex]);
        if (must_leave)
        {
            add(vertex, (occupant < 0 ? 0 : (static_cast<sUInt_64>(1) << 32)) + distance);
        }
        else
        {
            add(vertex, 4 * distance + (occupant < 0 ? 0 : 2));
        }
    });
    // At most a handful of candidates: insertion sort.
    for (sInt_32 i = base + 1; i < base + count; ++i)
    {
        Candidate candidate = m_Candidates[i];
        sInt_32 j = i;
        for (; j > base && m_Candidates[j - 1].m_key > candidate.m_key; --j)
        {
            m_Candidates[j] = m_Candidates[j - 1];
        }
        m_Candidates[j] = candidate;
    }
    m_candidate_Top = base + count;
}

bool sSuccessorGenerator::decide_Robot(sInt_32 robot, sInt_32 requester)
{
    const sInt_32 here = m_from[robot];
    m_Next[robot] = here; // decided: waits unless a move is found below
    const sInt_32 base = m_candidate_Top;
    sort_Candidates(robot, requester >= 0);
    const sInt_32 end = m_candidate_Top;
    bool yielded = false;

    for (sInt_32 index = base; index < end && !yielded; ++index)
    {
        sInt_32 vertex = m_Candidates[index].m_vertex;
        if (vertex == here)
        {
            yielded = true;
            break;
        }
        sInt_32 occupant = m_Occupants[vertex] - 1;
        if (occupant < 0)
        {
            // Asking robots deeper down may have taken it meanwhile.
            if (m_Holders[vertex] == 0)
            {
                m_Next[robot] = vertex;
                m_Holders[vertex] = robot + 1;
                yielded = true;
            }
        }
        else if (m_Next[occupant] < 0)
        {
            // The occupant makes room (now or by a chain); this robot waits for it.
            yielded = decide_Robot(occupant, robot);
        }
    }
    m_candidate_Top = base;
    return yielded;
}

} // namespace sMovra
