#include "search/successor_generator.h"

#include <algorithm>

namespace sMovra
{

namespace
{
// Both marks are negative because real chain lengths start at 1.
const sInt_32 CHAIN_UNSEEN = -1;
const sInt_32 CHAIN_WALKED = -2;
} // namespace

void sSuccessorGenerator::setup_Generator(const sNeighborTable& neighbor_table,
                                          const std::vector<sInt_32>& goals,
                                          const std::vector<const sInt_32*>& goal_rows, sUInt_64 seed)
{
    // The table is kept by address and the goal rows are pointers, so both have to outlive the
    // generator's use of them.
    m_neighbor_Table = &neighbor_table;
    m_Goals = goals;
    m_goal_Rows = goal_rows;
    m_random = sSplitMix64(seed);
    m_Occupants.assign(neighbor_table.get_VertexCount(), 0);
    m_Holders.assign(neighbor_table.get_VertexCount(), 0);
    m_Next.assign(goals.size(), -1);
    m_in_Asking.assign(goals.size(), 0);
    m_chain_Lengths.assign(goals.size(), CHAIN_UNSEEN);
    m_Candidates.clear();
    m_candidate_Top = 0;
}

sUInt_64 sSuccessorGenerator::draw_Random()
{
    return m_random.next_Value();
}

void sSuccessorGenerator::begin_Successor(const sInt_32* from, bool following)
{
    // The array is read until end_Successor, so the caller must keep it unchanged and must not
    // pass it as the target of complete_Successor.
    m_from = from;
    m_following = following;
    for (size_t robot = 0; robot < m_Next.size(); ++robot)
    {
        m_Occupants[from[robot]] = static_cast<sInt_32>(robot) + 1;
    }
}

void sSuccessorGenerator::fix_Robot(sInt_32 robot, sInt_32 vertex)
{
    m_Next[robot] = vertex;
    // Under the vacant rule nobody else can enter a vertex occupied at the start.
    if (m_following || vertex != m_from[robot])
    {
        m_Holders[vertex] = robot + 1;
    }
}

void sSuccessorGenerator::list_Choices(sInt_32 robot, std::vector<sInt_32>& choices) const
{
    const sInt_32 here = m_from[robot];
    choices.clear();
    // A robot fixed earlier may already be moving in here, and then waiting is not offered; with
    // no allowed neighbour either, choices stays empty.
    if (m_Holders[here] == 0)
    {
        choices.push_back(here);
    }
    m_neighbor_Table->visit_Neighbors(here,
                                      [&](sInt_32 vertex)
                                      {
                                          sInt_32 occupant = m_Occupants[vertex] - 1;
                                          // If the occupant is already set to move here, entering
                                          // its vertex would swap the two, which is refused even
                                          // when following.
                                          bool allowed = m_following
                                                             ? occupant < 0 || m_Next[occupant] != here
                                                             : occupant < 0;
                                          if (allowed && m_Holders[vertex] == 0)
                                          {
                                              choices.push_back(vertex);
                                          }
                                      });
}

bool sSuccessorGenerator::complete_Successor(const sInt_32* order, sInt_32* to)
{
    sInt_32 robot_count = static_cast<sInt_32>(m_Next.size());
    for (sInt_32 rank = 0; rank < robot_count; ++rank)
    {
        if (m_Next[order[rank]] < 0)
        {
            decide_Robot(order[rank], -1);
        }
    }
    // The target is filled even when measure_Chains then refuses the step, so the caller has to
    // check the result.
    std::copy(m_Next.begin(), m_Next.end(), to);
    return measure_Chains();
}

void sSuccessorGenerator::end_Successor()
{
    for (size_t robot = 0; robot < m_Next.size(); ++robot)
    {
        // Only entries used in this step are cleared, so the cost depends on the number of robots
        // and not on the size of the graph.
        m_Occupants[m_from[robot]] = 0;
        if (m_Next[robot] >= 0)
        {
            m_Holders[m_Next[robot]] = 0;
        }
        m_Next[robot] = -1;
    }
}

void sSuccessorGenerator::push_Candidates(sInt_32 robot, sInt_32 requester)
{
    const sInt_32 here = m_from[robot];
    const sInt_32* distances = m_goal_Rows[robot];
    const sInt_32* requester_distances = requester >= 0 ? m_goal_Rows[requester] : nullptr;
    sInt_32 base = m_candidate_Top;
    if (m_Candidates.size() < static_cast<size_t>(base + get_Degree(here) + 1))
    {
        m_Candidates.resize(2 * static_cast<size_t>(base + get_Degree(here) + 1));
    }
    sInt_32 count = 0;
    // Ties go by the room around the vertex, then at random.
    auto add = [&](sInt_32 vertex, sUInt_64 rank) {
        m_Candidates[base + count++] =
            Candidate{(rank << 24) | (rank_Room(robot, vertex) << 16) | (draw_Random() & 0xFFFF), vertex};
    };
    auto distance = [distances](sInt_32 vertex) { return static_cast<sUInt_64>(distances[vertex]); };
    // A vertex on the requester's way, unless the robot asked for room goes
    // that way too and further on: then it leads, and the requester follows.
    // Two robots bound into one aisle enter it deeper goal first.
    auto in_Way = [&](sInt_32 vertex)
    {
        if (requester < 0)
        {
            return static_cast<sUInt_64>(0);
        }
        bool leads = distances[vertex] < distances[here] && distances[vertex] > requester_distances[vertex];
        return requester_distances[vertex] < requester_distances[here] && !leads ? static_cast<sUInt_64>(1) << 38
                                                                                 : 0;
    };

    if (m_following)
    {
        // A robot asked for room tries the vertices out of the requester's way first.
        add(here, distance(here));
        m_neighbor_Table->visit_Neighbors(here, [&](sInt_32 vertex) { add(vertex, in_Way(vertex) + distance(vertex)); });
    }
    else
    {
        // Waiting ranks after a vacant neighbour as near to the goal and before
        // an occupied one, and after every neighbour when nothing nearer can
        // open in this step or the next: the robot goes round the jam. Among
        // vacant neighbours as near, the one fewer other robots need goes
        // first. A robot asked for room tries vacant vertices first, and those
        // out of the requester's way before those in it.
        if (requester < 0)
        {
            add(here, 8 * (is_Jammed(robot) ? 4 * distance(here) + 7 : 4 * distance(here) + 1));
        }
        m_neighbor_Table->visit_Neighbors(
            here,
            [&](sInt_32 vertex)
            {
                sInt_32 occupant = m_Occupants[vertex] - 1;
                if (occupant < 0 ? m_Holders[vertex] != 0 : m_Next[occupant] >= 0)
                {
                    return; // taken in this step, or its robot cannot be asked any more
                }
                if (requester < 0)
                {
                    add(vertex, occupant < 0 ? 8 * (4 * distance(vertex)) + count_Contenders(robot, vertex)
                                             : 8 * (4 * distance(vertex) + 2));
                }
                else
                {
                    add(vertex, (occupant < 0 ? 0 : static_cast<sUInt_64>(1) << 39) + in_Way(vertex) + distance(vertex));
                }
            });
    }
    // A handful of candidates: insertion sort.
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

bool sSuccessorGenerator::is_Jammed(sInt_32 robot) const
{
    const sInt_32 here = m_from[robot];
    const sInt_32* distances = m_goal_Rows[robot];
    bool jammed = true;
    m_neighbor_Table->visit_Neighbors(here,
                                      [&](sInt_32 vertex)
                                      {
                                          if (distances[vertex] >= distances[here])
                                          {
                                              return;
                                          }
                                          sInt_32 occupant = m_Occupants[vertex] - 1;
                                          // Vacant and free, its robot still to be asked, or leaving (it opens next step).
                                          if (occupant < 0 ? m_Holders[vertex] == 0
                                                           : m_Next[occupant] != m_from[occupant])
                                          {
                                              jammed = false;
                                          }
                                      });
    return jammed;
}

sUInt_64 sSuccessorGenerator::rank_Room(sInt_32 robot, sInt_32 vertex) const
{
    const sInt_32* distances = m_goal_Rows[robot];
    const sInt_32 here = m_from[robot];
    sUInt_64 nearer = 0;
    sUInt_64 crowd = 0;
    m_neighbor_Table->visit_Neighbors(vertex,
                                      [&](sInt_32 next)
                                      {
                                          nearer += distances[next] < distances[vertex] ? 1 : 0;
                                          crowd += next != here && m_Occupants[next] != 0 ? 1 : 0;
                                      });
    return (15 - std::min<sUInt_64>(nearer, 15)) << 4 | std::min<sUInt_64>(crowd, 15);
}

sUInt_64 sSuccessorGenerator::count_Contenders(sInt_32 robot, sInt_32 vertex) const
{
    sUInt_64 count = 0;
    m_neighbor_Table->visit_Neighbors(vertex,
                                      [&](sInt_32 next)
                                      {
                                          sInt_32 occupant = m_Occupants[next] - 1;
                                          if (occupant >= 0 && occupant != robot && m_Next[occupant] < 0 &&
                                              m_goal_Rows[occupant][vertex] < m_goal_Rows[occupant][next])
                                          {
                                              ++count;
                                          }
                                      });
    return std::min<sUInt_64>(count, 7);
}

void sSuccessorGenerator::take_Vertex(sInt_32 robot, sInt_32 vertex)
{
    m_Next[robot] = vertex;
    m_Holders[vertex] = robot + 1;
}

bool sSuccessorGenerator::decide_Robot(sInt_32 robot, sInt_32 requester)
{
    const sInt_32 here = m_from[robot];
    m_Next[robot] = here; // decided from now on: nobody asks it again
    if (requester < 0 && m_goal_Rows[robot][here] == 0)
    {
        // On its goal and asked by nobody: waiting ranks first under either rule.
        if (m_following)
        {
            m_Holders[here] = robot + 1;
        }
        return true;
    }
    m_in_Asking[robot] = 1;
    const sInt_32 base = m_candidate_Top;
    push_Candidates(robot, requester);
    const sInt_32 end = m_candidate_Top;

    sInt_32 pull_vertex = -1;
    sInt_32 puller = -1;
    if (end > base && m_Candidates[base].m_vertex != here)
    {
        puller = find_Swap(robot, m_Candidates[base].m_vertex, pull_vertex);
        if (puller >= 0)
        {
            std::reverse(m_Candidates.begin() + base, m_Candidates.begin() + end);
        }
    }
    bool decided = false;
    bool took_first = false; // the pull goes with backing off to the first candidate only
    for (sInt_32 index = base; index < end && !decided; ++index)
    {
        took_first = index == base;
        sInt_32 vertex = m_Candidates[index].m_vertex;
        if (m_Holders[vertex] != 0)
        {
            continue; // taken meanwhile, or (following) its robot fails to leave
        }
        if (vertex == here)
        {
            if (requester < 0 && !m_following && index + 1 < end && is_Jammed(robot))
            {
                continue; // the robots asked on its ways on stay: it goes round instead
            }
            m_Next[robot] = here; // a failed try to follow may have left another vertex
            decided = true;
            continue;
        }
        sInt_32 occupant = m_Occupants[vertex] - 1;
        if (occupant < 0)
        {
            take_Vertex(robot, vertex);
            decided = true;
        }
        else if (!m_following)
        {
            // The occupant makes room (now or by a chain); this robot waits for it.
            decided = m_Next[occupant] < 0 && decide_Robot(occupant, robot);
        }
        else if (!m_in_Asking[occupant] && m_Next[occupant] != here)
        {
            // Following: the robot enters as the occupant leaves; never around a cycle.
            take_Vertex(robot, vertex);
            decided = m_Next[occupant] >= 0 || decide_Robot(occupant, robot);
        }
    }
    m_candidate_Top = base;
    m_in_Asking[robot] = 0;
    if (!decided || m_Next[robot] == here)
    {
        m_Next[robot] = here;
        if (m_following)
        {
            m_Holders[here] = robot + 1;
        }
    }
    else if (puller >= 0 && took_first && m_Next[puller] < 0 && m_Holders[pull_vertex] == 0)
    {
        take_Vertex(puller, pull_vertex);
    }
    return decided;
}

// Finds the robot to draw along when this one backs off, or -1; pull_vertex may be set even then,
// so the result has to be tested first. It looks on the best vertex, then beyond a corridor vertex
// (vacant rule only), then among the robots next to this one. An occupied best vertex settles the
// matter either way.
sInt_32 sSuccessorGenerator::find_Swap(sInt_32 robot, sInt_32 best, sInt_32& pull_vertex) const
{
    const sInt_32 here = m_from[robot];
    sInt_32 opponent = m_Occupants[best] - 1;
    if (opponent >= 0)
    {
        pull_vertex = here;
        return m_Next[opponent] < 0 && is_SwapRequired(robot, opponent, here, best) &&
                       is_SwapPossible(best, here)
                   ? opponent
                   : -1;
    }
    if (!m_following && get_Degree(best) == 2)
    {
        // Under the vacant rule a corridor vertex between the two counts like none.
        sInt_32 beyond = -1;
        m_neighbor_Table->visit_Neighbors(best,
                                          [&](sInt_32 vertex) { beyond = vertex != here ? vertex : beyond; });
        opponent = beyond >= 0 ? m_Occupants[beyond] - 1 : -1;
        if (opponent >= 0 && m_Next[opponent] < 0 && is_SwapRequired(robot, opponent, best, beyond) &&
            is_SwapPossible(best, here))
        {
            pull_vertex = best;
            return opponent;
        }
    }
    // A robot behind this one may be the one that needs to pass.
    sInt_32 follower = -1;
    m_neighbor_Table->visit_Neighbors(here,
                                      [&](sInt_32 vertex)
                                      {
                                          sInt_32 occupant = m_Occupants[vertex] - 1;
                                          // Tested as if both had gone one step on, the follower
                                          // standing here and this robot on best; the first
                                          // neighbour that fits is taken.
                                          if (follower < 0 && occupant >= 0 && m_Next[occupant] < 0 &&
                                              is_SwapRequired(occupant, robot, here, best) &&
                                              is_SwapPossible(best, here))
                                          {
                                              follower = occupant;
                                          }
                                      });
    pull_vertex = here;
    return follower;
}

sInt_32 sSuccessorGenerator::count_Exits(sInt_32 vertex, sInt_32 entry, sInt_32& exit) const
{
    sInt_32 count = 0;
    m_neighbor_Table->visit_Neighbors(vertex,
                                      [&](sInt_32 next)
                                      {
                                          sInt_32 occupant = m_Occupants[next] - 1;
                                          // A robot at its goal in a dead end is treated like a
                                          // wall. As exit is simply the last one counted, it shows
                                          // the only way on just when the count is 1.
                                          bool settled_dead_end = get_Degree(next) == 1 && occupant >= 0 &&
                                                                  m_Goals[occupant] == next;
                                          if (next != entry && !settled_dead_end)
                                          {
                                              ++count;
                                              exit = next;
                                          }
                                      });
    return count;
}

// Moves the pair on in thought until the puller can step aside or the pusher gains nothing more.
// On a line of vertices 0 to 5, a pusher on 1 with goal 4 and a puller on 2 with goal 0 end on 4
// and 5. The puller then has to go back through the pusher, which is on its goal, so a swap is
// required.
bool sSuccessorGenerator::is_SwapRequired(sInt_32 pusher, sInt_32 puller, sInt_32 pusher_vertex,
                                          sInt_32 puller_vertex) const
{
    const sInt_32* pusher_distances = m_goal_Rows[pusher];
    const sInt_32* puller_distances = m_goal_Rows[puller];
    // Each round brings the pusher nearer to its goal, so the walk ends.
    while (pusher_distances[puller_vertex] < pusher_distances[pusher_vertex])
    {
        sInt_32 exit = -1;
        sInt_32 exits = count_Exits(puller_vertex, pusher_vertex, exit);
        if (exits >= 2)
        {
            return false; // the puller can step aside here
        }
        if (exits == 0)
        {
            break;
        }
        pusher_vertex = puller_vertex;
        puller_vertex = exit;
    }
    return puller_distances[pusher_vertex] < puller_distances[puller_vertex] &&
           (pusher_distances[pusher_vertex] == 0 ||
            pusher_distances[puller_vertex] < pusher_distances[pusher_vertex]);
}

bool sSuccessorGenerator::is_SwapPossible(sInt_32 puller_vertex, sInt_32 pusher_vertex) const
{
    // The walk leads away from the puller, behind the pusher, to the first vertex with two exits,
    // where the two can pass; a dead end or a way back round to the puller's vertex means no.
    sInt_32 previous = puller_vertex;
    sInt_32 current = pusher_vertex;
    // Repeated edges could lead a corridor walk astray; no walk needs more than V steps.
    for (sInt_32 step = 0; step < m_neighbor_Table->get_VertexCount() && current != puller_vertex; ++step)
    {
        sInt_32 exit = -1;
        sInt_32 exits = count_Exits(current, previous, exit);
        if (exits != 1)
        {
            return exits >= 2;
        }
        previous = current;
        current = exit;
    }
    return false;
}

bool sSuccessorGenerator::measure_Chains()
{
    const sInt_32 robot_count = static_cast<sInt_32>(m_Next.size());
    std::fill(m_chain_Lengths.begin(), m_chain_Lengths.end(), CHAIN_UNSEEN);
    m_step_Count = 1;
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        // Walk the chain of robots whose vertex the previous one enters.
        m_Chain.clear();
        sInt_32 length = 0;
        for (sInt_32 link = robot; link >= 0 && m_Next[link] != m_from[link];)
        {
            if (m_chain_Lengths[link] != CHAIN_UNSEEN)
            {
                if (m_chain_Lengths[link] == CHAIN_WALKED)
                {
                    // Earlier walks have had their marks turned into lengths, so this mark belongs
                    // to the present walk. Two robots changing places are refused here too.
                    return false; // around a cycle
                }
                // Joins a chain measured earlier, so each robot is walked only once.
                length = m_chain_Lengths[link];
                break;
            }
            m_chain_Lengths[link] = CHAIN_WALKED;
            m_Chain.push_back(link);
            sInt_32 occupant = m_Occupants[m_Next[link]] - 1;
            if (occupant >= 0 && m_Next[occupant] == m_from[occupant])
            {
                return false; // into a robot that stays
            }
            link = occupant;
        }
        for (auto link = m_Chain.rbegin(); link != m_Chain.rend(); ++link)
        {
            // Filled from the far end: if robot 0 enters the vertex of 1, 1 that of 2, and 2 an
            // empty one, then 2 gets 1, 1 gets 2 and 0 gets 3, and m_step_Count is at least 3.
            m_chain_Lengths[*link] = ++length;
        }
        m_step_Count = std::max(m_step_Count, length);
    }
    return true;
}

} // namespace sMovra
