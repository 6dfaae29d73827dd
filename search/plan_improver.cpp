/*
 * Shortens a finished plan by taking a few robots out of it, searching new paths for them among
 * the others, and keeping the result unless the plan got worse. improve_Plan unpacks the plan into
 * one path per robot plus an occupancy table, then repeats try_Group and now and then
 * reschedule_Paths. Paths, arrivals and the table describe the same plan, so whatever changes a
 * path first takes its old form out of the table and then enters the new one. setup_Improver has
 * to run first, and the caller's plan is written only at the end.
 */
#include "search/plan_improver.h"

#include <algorithm>
#include <tuple>

namespace sMovra
{

namespace
{

// One in this many attempts starts from a robot that arrives late rather than
// last, so that the sum of costs improves too.
const sUInt_64 LATE_ROBOT_SHARE = 5;
// Groups of 2, 4, 8 and 16 robots, of two kinds each, every one of the eight
// tried as often as it has bettered the plan lately, but never less than the
// least weight (of 1 at the start).
const size_t GROUP_SIZES = 4;
const double LEAST_WEIGHT = 0.02;
// Rescheduling touches every robot's path, so after a better group it waits
// until 1 / RESCHEDULE_SHARE of the robots have been replanned since the
// last time: on random-64-64-10 N=1000 (27 ms a time) rescheduling after
// every better group took 40 % of the improver's time.
const sInt_64 RESCHEDULE_SHARE = 4;

} // namespace

void sPlanImprover::setup_Improver(const sNeighborTable& neighbor_table, const std::vector<sInt_32>& goals,
                                   const std::vector<const sInt_32*>& goal_rows, const sPlanImproverOptions& options)
{
    m_neighbor_Table = &neighbor_table;
    m_Goals = goals;
    m_goal_Rows = goal_rows;
    m_options = options;
    // The default seed 0 leaves the added constant as the state. A state of zero would stay zero
    // through every shift in draw_Random.
    m_random_State = options.m_seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL;
    m_robot_Count = static_cast<sInt_32>(goals.size());
    m_vertex_Count = neighbor_table.get_VertexCount();
}

sScheduleCost sPlanImprover::improve_Plan(
    const std::vector<sInt_32>& starts, sMultirobotSolution& plan, sScheduleCost cost, const sDeadline& deadline,
    const std::function<void(const sScheduleCost&)>& on_Better)
{
    // With no robots, or none that moves, there is nothing to shorten, and the plan goes back
    // untouched.
    if (m_robot_Count == 0 || cost.m_makespan == 0)
    {
        return cost;
    }
    load_Paths(starts, plan, cost.m_makespan);
    build_Occupancy(cost.m_makespan);
    m_in_Group.assign(m_robot_Count, 0);
    // Entries 0 to 3 are the sizes for mixed groups, entries 4 to 7 the same sizes for groups
    // taken from the goal chain alone.
    m_size_Weights.assign(2 * GROUP_SIZES, 1.0);
    Score best = calc_Score();
    sInt_64 least_Sum = 0; // every robot on a shortest way: nothing left to better
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        least_Sum += m_goal_Rows[robot][starts[robot]];
    }
    bool improved = false;
    sInt_64 replanned = 0; // robots replanned since the plan was last rescheduled
    // With a deadline the time is there to be used: plateaus may still lead somewhere.
    sInt_32 patience = deadline.is_Set() ? -1 : m_options.m_patience;
    // failures counts up from 0, so a patience of -1 is not met and the deadline, the lower bound
    // or the memory limit ends the loop instead.
    for (sInt_32 failures = 0; failures != patience && best.m_sum_of_Costs > least_Sum &&
                               sCheck_Stop(deadline) == sStopReason::NONE &&
                               (m_options.m_memory_Limit == 0 || get_MemoryBytes() <= m_options.m_memory_Limit);)
    {
        const bool kept = try_Group();
        // Attempts that were undone count too. With 1000 robots a reschedule becomes due after 250
        // of them, as 250 * 4 >= 1000.
        replanned += sInt_64(m_Group.size());
        if (!kept)
        {
            ++failures;
            continue;
        }
        Score score = calc_Score();
        if (is_Less(score, best) && replanned * RESCHEDULE_SHARE >= m_robot_Count)
        {
            replanned = 0;
            if (reschedule_Paths(starts, score))
            {
                // Rescheduling replaced the arrivals, so the score taken before it no longer fits.
                score = calc_Score();
            }
        }
        if (std::tie(score.m_makespan, score.m_sum_of_Costs) < std::tie(cost.m_makespan, cost.m_sum_of_Costs))
        {
            // No arrival lies past the new makespan, so the shorter table loses nothing but
            // waiting on goals. After a successful reschedule the horizon already matches and no
            // rebuild is needed.
            if (score.m_makespan < m_horizon)
            {
                build_Occupancy(score.m_makespan);
            }
            cost.m_makespan = score.m_makespan;
            cost.m_sum_of_Costs = score.m_sum_of_Costs;
            improved = true;
            on_Better(cost);
        }
        // A plan as good as before is a step across a plateau, not progress.
        failures = is_Less(score, best) ? 0 : failures + 1;
        // Updated after the failure count, which has to compare with the old best.
        best = is_Less(score, best) ? score : best;
    }
    // Without a better cost the caller's plan stays as it was, even if steps across a plateau have
    // changed m_Paths.
    if (improved)
    {
        plan = sMake_PathPlan(m_Paths);
    }
    return cost;
}

bool sPlanImprover::reschedule_Paths(const std::vector<sInt_32>& starts, const Score& before)
{
    // The scheduler wants one row per step with every robot's vertex, while m_Paths has one row
    // per robot. The cells are allocated once at full size, so the row pointers stay valid.
    std::vector<sInt_32> cells(size_t(m_horizon + 1) * size_t(m_robot_Count));
    std::vector<const sInt_32*> configurations(m_horizon + 1);
    for (sInt_32 step = 0; step <= m_horizon; ++step)
    {
        sInt_32* row = cells.data() + size_t(step) * size_t(m_robot_Count);
        for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
        {
            row[robot] = m_Paths[robot][step];
        }
        configurations[step] = row;
    }
    sMultirobotSolution plan;
    const sScheduleCost cost = sSchedule_Moves(configurations, m_robot_Count, m_vertex_Count, plan);
    // A tie counts as no gain. Nothing has been written to the members yet, so returning here
    // leaves paths and table as they were.
    if (std::tie(cost.m_makespan, cost.m_sum_of_Costs) >= std::tie(before.m_makespan, before.m_sum_of_Costs))
    {
        return false;
    }
    // The paths come first, since build_Occupancy fills the table from them and sets the new
    // horizon.
    load_Paths(starts, plan, cost.m_makespan);
    build_Occupancy(cost.m_makespan);
    return true;
}

// Replays the moves step by step into a vertex for every step; a robot without a move in a step
// repeats its last vertex. Robot numbers in the plan start at 1, the indices here at 0.
void sPlanImprover::load_Paths(const std::vector<sInt_32>& starts, const sMultirobotSolution& plan,
                               sInt_32 makespan)
{
    m_Paths.assign(m_robot_Count, std::vector<sInt_32>(makespan + 1));
    m_Arrivals.assign(m_robot_Count, 0);
    std::vector<sInt_32> moved_To(m_robot_Count, -1);
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        m_Paths[robot][0] = starts[robot];
    }
    for (sInt_32 step = 0; step < makespan; ++step)
    {
        // Steps past the end of the plan have no moves, so everybody stands still in them.
        if (step < plan.get_StepCount())
        {
            for (const sMultirobotSolution::Move& move : plan.m_Steps[step].m_Moves)
            {
                moved_To[move.m_robot_id - 1] = move.m_dest_vrtx_id;
                // Later moves overwrite earlier ones: a robot moving in steps 0, 1 and 4 ends with
                // arrival 5, and one that never moves keeps 0.
                m_Arrivals[move.m_robot_id - 1] = step + 1;
            }
        }
        for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
        {
            m_Paths[robot][step + 1] = moved_To[robot] >= 0 ? moved_To[robot] : m_Paths[robot][step];
            moved_To[robot] = -1;
        }
    }
}

void sPlanImprover::build_Occupancy(sInt_32 makespan)
{
    m_horizon = makespan;
    for (std::vector<sInt_32>& path : m_Paths)
    {
        // Meant for cutting only. The callers pass at most the present path length; a longer
        // makespan would fill the new steps with vertex 0.
        path.resize(makespan + 1);
    }
    m_start_Occupants.assign(m_vertex_Count, 0);
    m_occupancy.reset_Occupancy(m_vertex_Count, makespan);
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        m_start_Occupants[m_Paths[robot][0]] = robot + 1;
        mark_Path(robot, robot + 1);
    }
}

// A mark of 0 takes the robot's path out of the table, any other value enters it. Removal goes by
// the path now in m_Paths, so it must happen before that path is overwritten.
void sPlanImprover::mark_Path(sInt_32 robot, sInt_32 mark)
{
    // Step 0 always holds every robot: a robot placed early must not enter
    // the start of one not placed yet.
    if (mark != 0)
    {
        m_occupancy.add_Path(robot, m_Paths[robot], 1);
    }
    else
    {
        m_occupancy.remove_Path(robot, m_Paths[robot], 1);
    }
}

sUInt_64 sPlanImprover::get_MemoryBytes() const
{
    // The paths dominate the rest; the group's saved paths and the lists with one entry per robot
    // or vertex are left out.
    return m_occupancy.get_MemoryBytes() + m_search.get_MemoryBytes() +
           static_cast<sUInt_64>(m_robot_Count) * (m_horizon + 1) * sizeof(sInt_32);
}

// The middle term rewards progress the makespan does not show yet: with makespan 30, two robots
// arriving last beat three, whatever the sums, and the makespan can fall only once none is left.
bool sPlanImprover::is_Less(const Score& score, const Score& other)
{
    return std::tie(score.m_makespan, score.m_last_Count, score.m_sum_of_Costs) <
           std::tie(other.m_makespan, other.m_last_Count, other.m_sum_of_Costs);
}

sPlanImprover::Score sPlanImprover::calc_Score() const
{
    Score score{0, 0, 0};
    for (sInt_32 arrival : m_Arrivals)
    {
        // Must run before the makespan is raised, as it compares with the old one. Arrivals 3, 5,
        // 5 give counts 1, 1, 2.
        score.m_last_Count = arrival > score.m_makespan ? 1 : score.m_last_Count + (arrival == score.m_makespan);
        score.m_makespan = std::max(score.m_makespan, arrival);
        score.m_sum_of_Costs += arrival;
    }
    return score;
}

bool sPlanImprover::try_Group()
{
    Score before = calc_Score();
    // Sets m_group_Size and m_chain_Only, which choose_Group reads.
    choose_GroupSize();
    std::vector<sInt_32> seeds;
    bool late = draw_Random() % LATE_ROBOT_SHARE == 0;
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        // The hops from start to goal are the earliest possible arrival, so a robot that already
        // achieves them is no use as a seed.
        sInt_32 distance = m_goal_Rows[robot][m_Paths[robot][0]];
        if (late ? m_Arrivals[robot] > distance
                 : m_Arrivals[robot] == before.m_makespan && before.m_makespan > distance)
        {
            seeds.push_back(robot);
        }
    }
    // Happens when every robot arriving last is on a shortest way. Nothing has been changed yet,
    // and a later attempt may draw the late robots instead.
    if (seeds.empty())
    {
        return false;
    }
    choose_Group(seeds[draw_Random() % seeds.size()]);

    m_old_Paths.clear();
    m_old_Arrivals.clear();
    for (sInt_32 robot : m_Group)
    {
        m_old_Paths.push_back(m_Paths[robot]);
        m_old_Arrivals.push_back(m_Arrivals[robot]);
        // The whole group leaves the table before the first search, so that its old paths block
        // none of the new ones.
        mark_Path(robot, 0);
    }
    size_t placed = 0;
    // Each new path is entered before the next search, which then has to avoid it. The old
    // makespan bounds every search, so no group can lengthen the plan.
    while (placed < m_Group.size() && find_Path(m_Group[placed], before.m_makespan))
    {
        mark_Path(m_Group[placed], m_Group[placed] + 1);
        ++placed;
    }
    // The arrivals make up a whole plan only when every robot of the group found a path.
    Score after = placed == m_Group.size() ? calc_Score() : before;
    bool kept = placed == m_Group.size() && !is_Less(before, after);
    bool better = kept && is_Less(after, before);
    // A moving average of successes: a weight of 0.5 becomes 0.55 after a better group and 0.45
    // otherwise. An equally good group is kept but earns nothing.
    m_size_Weights[m_size_Choice] = std::max(LEAST_WEIGHT, 0.9 * m_size_Weights[m_size_Choice] + (better ? 0.1 : 0.0));
    if (!kept)
    {
        // Two passes: all new paths leave the table before any old one returns, since an old path
        // may cross cells that another robot's new path still holds. Robots from index `placed` on
        // were never entered again.
        for (size_t index = 0; index < m_Group.size(); ++index)
        {
            sInt_32 robot = m_Group[index];
            if (index < placed)
            {
                mark_Path(robot, 0);
            }
            m_Paths[robot] = m_old_Paths[index];
            m_Arrivals[robot] = m_old_Arrivals[index];
        }
        for (sInt_32 robot : m_Group)
        {
            mark_Path(robot, robot + 1);
        }
    }
    for (sInt_32 robot : m_Group)
    {
        // choose_Group relies on finding all flags at zero; clearing the group's own is enough
        // because it has already reset those of robots it turned away.
        m_in_Group[robot] = 0;
    }
    return kept;
}

// Collects the seed, then robots from the goal chain, then robots along one random shortest way,
// up to m_group_Size. The group's paths must still be in the table, as the blockers are read from
// it.
void sPlanImprover::choose_Group(sInt_32 seed_robot)
{
    // The robots standing on a shortest way of the seed robot while it could
    // pass there in its present time are in its way.
    m_Group.assign(1, seed_robot);
    m_in_Group[seed_robot] = 1;
    const sInt_32* row = m_goal_Rows[seed_robot];
    sInt_32 vertex = m_Paths[seed_robot][0];
    sInt_32 distance = row[vertex];
    // Steps the seed robot loses today. With arrival 12 and distance 9 it is 3, so the vertex at
    // hop h could be passed at any step from h to h + 3.
    sInt_32 slack = m_Arrivals[seed_robot] - distance;
    // Robots on a group robot's goal after it could arrive hold it up for
    // sure, and robots on theirs hold them up: the latest first.
    const size_t chain_Size = m_chain_Only ? m_group_Size : m_group_Size / 2;
    // The group grows while it is walked, so robots just added are asked for their own blockers.
    // In a mixed group of 8 the chain fills at most 4 places, in one of 2 only the seed's.
    for (size_t member = 0; member < m_Group.size() && m_Group.size() < chain_Size; ++member)
    {
        sInt_32 robot = m_Group[member];
        sInt_32 goal = m_Goals[robot];
        const sInt_32 could_Arrive = m_goal_Rows[robot][m_Paths[robot][0]];
        m_occupancy.visit_StaysBackwards(goal,
                                         [&](sInt_32 other, sInt_32, sInt_32 to)
                                         {
                                             if (to >= could_Arrive && m_Group.size() < chain_Size &&
                                                 !m_in_Group[other])
                                             {
                                                 m_in_Group[other] = 1;
                                                 m_Group.push_back(other);
                                             }
                                         });
    }
    std::vector<sInt_32> in_Way;
    for (sInt_32 hop = 0; hop <= distance; ++hop)
    {
        // A robot there a step earlier blocks too: it would be followed.
        auto add_InWay = [&](sInt_32 other)
        {
            if (other >= 0 && !m_in_Group[other])
            {
                m_in_Group[other] = 1;
                in_Way.push_back(other);
            }
        };
        // The table starts at step 1, so whoever stands here at step 0 is looked up separately.
        // That matters for hop 0 and, a step earlier, for hop 1.
        if (hop <= 1)
        {
            add_InWay(m_start_Occupants[vertex] - 1);
        }
        // With slack 3, hop 4 looks at steps 3 to 7.
        m_occupancy.visit_Stays(vertex, std::max(1, hop - 1), std::min(m_horizon, hop + slack),
                                [&](sInt_32 other, sInt_32, sInt_32) { add_InWay(other); });
        sInt_32 choices = 0, next = vertex;
        for (const sInt_32* neighbor = m_neighbor_Table->begin_Neighbors(vertex);
             neighbor != m_neighbor_Table->end_Neighbors(vertex); ++neighbor)
        {
            // The k-th closer neighbor replaces the choice with chance 1/k, which makes all of
            // them equally likely in one pass. The counter rises only for closer neighbors.
            if (row[*neighbor] == row[vertex] - 1 && draw_Random() % ++choices == 0)
            {
                next = *neighbor;
            }
        }
        vertex = next;
    }
    for (size_t index = 0; index < in_Way.size(); ++index)
    {
        std::swap(in_Way[index], in_Way[index + draw_Random() % (in_Way.size() - index)]);
        if (m_Group.size() < m_group_Size)
        {
            m_Group.push_back(in_Way[index]);
        }
        else
        {
            // A robot turned away must lose its flag here; try_Group clears only those in m_Group,
            // and a flag left set would shut the robot out of later groups.
            m_in_Group[in_Way[index]] = 0;
        }
    }
    // Replanned in random order, which measured better than the seed robot first.
    for (size_t index = 0; index < m_Group.size(); ++index)
    {
        std::swap(m_Group[index], m_Group[index + draw_Random() % (m_Group.size() - index)]);
    }
}

void sPlanImprover::choose_GroupSize()
{
    double total = 0.0;
    for (double weight : m_size_Weights)
    {
        total += weight;
    }
    // The top 53 bits, as many as a double holds exactly, give a number from 0 to just below 1,
    // scaled to the sum of the weights.
    double pick = static_cast<double>(draw_Random() >> 11) * 0x1.0p-53 * total;
    m_size_Choice = 0;
    // Walks the weights until the pick falls inside one: with all at 1, a pick of 2.5 ends at
    // entry 2. The last entry takes whatever rounding leaves over.
    while (m_size_Choice + 1 < m_size_Weights.size() && pick >= m_size_Weights[m_size_Choice])
    {
        pick -= m_size_Weights[m_size_Choice++];
    }
    // Entry 2 gives a mixed group of 8, entry 5 a chain group of 4.
    m_group_Size = static_cast<size_t>(2) << (m_size_Choice % GROUP_SIZES);
    m_chain_Only = m_size_Choice >= GROUP_SIZES;
}

// The robot's own path must be out of the table. On failure its arrival stays the old one, and
// try_Group puts the old path back.
bool sPlanImprover::find_Path(sInt_32 robot, sInt_32 bound)
{
    const sPlacedRobotsModel placed(m_occupancy, m_start_Occupants, robot, m_Goals[robot], m_horizon);
    const sInt_32 arrival = m_search.find_Path(*m_neighbor_Table, placed, m_Paths[robot][0], m_Goals[robot],
                                               m_goal_Rows[robot], bound, 0, m_Paths[robot]);
    if (arrival < 0)
    {
        return false;
    }
    m_Arrivals[robot] = arrival;
    return true;
}

sUInt_64 sPlanImprover::draw_Random()
{
    // xorshift64*
    m_random_State ^= m_random_State >> 12;
    m_random_State ^= m_random_State << 25;
    m_random_State ^= m_random_State >> 27;
    // Only the result is multiplied; the state goes on from the shifted value.
    return m_random_State * 0x2545F4914F6CDD1DULL;
}

} // namespace sMovra
