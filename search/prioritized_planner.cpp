/*
 * Plans all robots one after another, letting paths conflict at first and counting the conflicts,
 * then replans small groups until none is left. plan_Robots tries one order after another, each
 * bounded by the makespan of the best plan so far, and plan_Order plans and repairs a single
 * order. Between calls m_counts holds exactly the paths in m_Paths; the methods take paths out to
 * measure or search against the rest and put them back before returning. setup_Planner has to run
 * first.
 */
#include "search/prioritized_planner.h"

#include <algorithm>

namespace sMovra
{

namespace
{

// A robot that does not reach its goal weighs as much as this many conflicts.
const sInt_32 UNREACHED_WEIGHT = 1 << 20;
// Conflicts a robot's path may have at most.
const sInt_32 CONFLICT_CAP = 250;
// Rounds of repairs (one per robot, at least 64) that do not lower the
// conflicts before an order is given up.
const sInt_32 IDLE_ROUNDS = 8;
// Orders in a row that give no better plan before planning ends.
const sInt_32 ORDER_PATIENCE = 16;

} // namespace

void sPrioritizedPlanner::setup_Planner(const sNeighborTable& neighbor_table, const std::vector<sInt_32>& starts,
                                        const std::vector<sInt_32>& goals,
                                        const std::vector<const sInt_32*>& goal_rows,
                                        const sPrioritizedOptions& options)
{
    // Only the address is kept, so the table has to outlive the planning.
    m_neighbor_Table = &neighbor_table;
    m_Starts = starts;
    m_Goals = goals;
    m_goal_Rows = goal_rows;
    m_options = options;
    m_random = sSplitMix64(options.m_seed);
    m_search.set_NodeLimit(options.m_memory_Limit / 64);
}

// `cost` works both ways: on entry it is the cost to beat and its makespan the longest path
// allowed, on return that of the better plan, if one was found. Without one, plan and cost stay
// unchanged and the result is false.
bool sPrioritizedPlanner::plan_Robots(const sDeadline& deadline, sMultirobotSolution& plan, sScheduleCost& cost)
{
    const sInt_32 robots = sInt_32(m_Starts.size());
    m_attempt_Count = 0;
    m_solved_Count = 0;
    sScheduleCost least; // every robot on a shortest way
    for (sInt_32 robot = 0; robot < robots; ++robot)
    {
        const sInt_32 distance = m_goal_Rows[robot][m_Starts[robot]];
        // This robot cannot arrive in time even with the field to itself, so no order could help.
        if (distance > cost.m_makespan)
        {
            return false;
        }
        least.m_makespan = std::max(least.m_makespan, distance);
        least.m_sum_of_Costs += distance;
    }
    // The first order goes strictly by distance; those after it are shuffled.
    make_FarthestFirst(false);
    bool found = false;
    // Stops as well once the cost equals the sum of shortest ways, which no plan can undercut.
    for (sInt_32 idle = 0; robots > 0 && idle < ORDER_PATIENCE &&
                           (m_options.m_attempt_Limit == 0 || m_attempt_Count < m_options.m_attempt_Limit) &&
                           (cost.m_makespan > least.m_makespan || cost.m_sum_of_Costs > least.m_sum_of_Costs) &&
                           sCheck_Stop(deadline) == sStopReason::NONE;
         ++idle)
    {
        ++m_attempt_Count;
        const Outcome outcome = plan_Order(cost.m_makespan, deadline);
        // Drawn before the outcome is looked at, so an order that was given up is also followed by
        // a new one.
        make_FarthestFirst(true);
        // Too many robots in conflict ends the planning altogether, not just this order.
        if (outcome == Outcome::CROWDED)
        {
            break;
        }
        if (outcome == Outcome::GIVEN_UP)
        {
            continue;
        }
        ++m_solved_Count;
        sScheduleCost planned;
        for (sInt_32 robot = 0; robot < robots; ++robot)
        {
            const std::vector<sInt_32>& path = m_Paths[robot];
            sInt_32 arrival = sInt_32(path.size()) - 1;
            // Waiting on the goal at the end is not counted: a path of 10 entries whose last three
            // are the goal arrives at step 7.
            while (arrival > 0 && path[arrival - 1] == m_Goals[robot])
            {
                --arrival;
            }
            planned.m_makespan = std::max(planned.m_makespan, arrival);
            planned.m_sum_of_Costs += arrival;
        }
        if (sIs_Shorter(planned, cost))
        {
            std::vector<std::vector<sInt_32>> paths(m_Paths);
            for (std::vector<sInt_32>& path : paths)
            {
                // No robot arrives after the planned makespan, so only waits on goals are cut.
                // m_Paths keeps its length, as this works on a copy.
                path.resize(planned.m_makespan + 1);
            }
            plan = sMake_PathPlan(paths);
            // The next order gets this makespan as its bound, so later plans can be no longer.
            cost = planned;
            found = true;
            // The loop's increment turns this into 0, giving the new best the full patience again.
            idle = -1;
        }
    }
    return found;
}

// Plans each robot once in m_Order, then repairs until repair_Group finds no conflict. It gives up
// on the deadline, on the memory limit, or when the conflicts stop falling.
sPrioritizedPlanner::Outcome sPrioritizedPlanner::plan_Order(sInt_32 bound, const sDeadline& deadline)
{
    const sInt_32 robots = sInt_32(m_Starts.size());
    m_counts.reset_Counts(m_neighbor_Table->get_VertexCount(), bound);
    m_Paths.resize(robots);
    for (sInt_32 robot = 0; robot < robots; ++robot)
    {
        // Every robot first stands on its start through all steps. So those not planned yet
        // already count as obstacles, and replan_Robot finds a path to take out for each of them.
        m_Paths[robot].assign(bound + 1, m_Starts[robot]);
        m_counts.add_Path(m_Paths[robot], 1);
    }
    m_Conflicting.clear();
    m_is_Conflicting.assign(robots, 0);
    auto is_Over = [&]()
    {
        return sCheck_Stop(deadline) != sStopReason::NONE ||
               (m_options.m_memory_Limit != 0 && get_MemoryBytes() > m_options.m_memory_Limit);
    };
    for (sInt_32 robot : m_Order)
    {
        sInt_32 conflicts = 0;
        if (is_Over())
        {
            return Outcome::GIVEN_UP;
        }
        // A robot that finds no path within the cap keeps standing on its start and is listed for
        // repair like one with conflicts.
        if (!replan_Robot(robot, CONFLICT_CAP, conflicts) || conflicts > 0)
        {
            m_is_Conflicting[robot] = 1;
            m_Conflicting.push_back(robot);
        }
    }
    sInt_32 in_Conflict = 0;
    for (sInt_32 robot : m_Conflicting)
    {
        // Counted afresh, because a robot listed early may have been in conflict only with one
        // that has since moved out of its way.
        in_Conflict += count_Own(robot) > 0;
    }
    if (in_Conflict > m_options.m_crowded_Share * robots)
    {
        return Outcome::CROWDED;
    }
    // The conflicts of all robots, counted every so many repairs: an order
    // whose count has not fallen for a while is given up.
    const sInt_32 round = std::max(64, robots);
    // -1 until the first count, which sets the mark for the later ones to beat.
    sInt_32 fewest = -1;
    for (sInt_32 repairs = 0, idle_Rounds = 0; idle_Rounds < IDLE_ROUNDS; ++repairs)
    {
        if (is_Over())
        {
            return Outcome::GIVEN_UP;
        }
        if (!repair_Group())
        {
            return Outcome::PLANNED;
        }
        // With 100 robots the conflicts are counted after repairs 100, 200 and so on; counting
        // takes a pass over all paths, too much for every repair.
        if (repairs % round == round - 1)
        {
            sInt_32 conflicts = 0;
            for (sInt_32 robot = 0; robot < robots; ++robot)
            {
                // A robot short of its goal counts the same 1048576 however many conflicts it has
                // besides.
                conflicts += std::min(count_Own(robot), UNREACHED_WEIGHT);
            }
            idle_Rounds = fewest < 0 || conflicts < fewest ? 0 : idle_Rounds + 1;
            fewest = fewest < 0 ? conflicts : std::min(fewest, conflicts);
        }
    }
    return Outcome::GIVEN_UP;
}

// Searches a path against the counts of all other robots and swaps it in; `conflicts` receives
// what the new path meets. The robot's present path must be in m_counts on entry, and one path of
// it is there again on return, found or not.
bool sPrioritizedPlanner::replan_Robot(sInt_32 robot, sInt_32 cap, sInt_32& conflicts)
{
    std::vector<sInt_32>& path = m_Paths[robot];
    m_counts.add_Path(path, -1);
    // The search writes into a separate path, so the old one survives a failure.
    std::vector<sInt_32> trial(path.size());
    const sCountedRobotsModel counted(m_counts, m_Goals[robot]);
    const sInt_32 arrival = m_search.find_Path(*m_neighbor_Table, counted, m_Starts[robot], m_Goals[robot],
                                               m_goal_Rows[robot], m_counts.get_Horizon(), cap, trial, &conflicts);
    if (arrival >= 0)
    {
        path.swap(trial);
    }
    m_counts.add_Path(path, 1);
    return arrival >= 0;
}

// The robot's path leaves the counts while it is measured, or it would meet itself at every step.
// The result is above 0 for a robot that misses its goal even if it meets nobody.
sInt_32 sPrioritizedPlanner::count_Own(sInt_32 robot)
{
    const std::vector<sInt_32>& path = m_Paths[robot];
    m_counts.add_Path(path, -1);
    const sInt_32 conflicts = m_counts.count_Conflicts(path);
    m_counts.add_Path(path, 1);
    return conflicts + (path.back() == m_Goals[robot] ? 0 : UNREACHED_WEIGHT);
}

// Replans one random group around a robot in conflict, keeping the new paths if the conflicts do
// not grow. False means that a check of every robot found none in conflict; an attempt that was
// undone still returns true.
bool sPrioritizedPlanner::repair_Group()
{
    const sInt_32 robots = sInt_32(m_Starts.size());
    sInt_32 seed = -1;
    for (bool checked_All = false; seed < 0;)
    {
        if (m_Conflicting.empty())
        {
            // The list may miss a robot that a kept change brought into conflict.
            if (checked_All)
            {
                return false;
            }
            // Allows a single full check per call: if the list is still empty afterwards, the plan
            // has no conflicts.
            checked_All = true;
            for (sInt_32 robot = 0; robot < robots; ++robot)
            {
                if (!m_is_Conflicting[robot] && count_Own(robot) > 0)
                {
                    m_is_Conflicting[robot] = 1;
                    m_Conflicting.push_back(robot);
                }
            }
            continue;
        }
        const size_t index = m_random.next_Below(m_Conflicting.size());
        const sInt_32 robot = m_Conflicting[index];
        // An entry can be out of date, as another robot's new path may have ended its conflict.
        // Such entries are dropped when drawn.
        if (count_Own(robot) > 0)
        {
            seed = robot;
            continue;
        }
        // The last entry fills the gap, which is cheap and harmless since entries are drawn at
        // random anyway.
        m_Conflicting[index] = m_Conflicting.back();
        m_Conflicting.pop_back();
        m_is_Conflicting[robot] = 0;
    }

    // The seed and the robots it meets, and those they meet, up to a size
    // drawn anew each time: alone, a robot can make way for paths it sees.
    const sInt_32 size = 1 + sInt_32(m_random.next_Below(sUInt_64(m_options.m_group_Size)));
    std::vector<sInt_32> group(1, seed), partners;
    std::vector<char> in_Group(robots, 0);
    in_Group[seed] = 1;
    // Robots met first, then robots beside the meetings.
    for (sInt_32 pass = 0; pass < 2; ++pass)
    {
        // The group grows during the walk, so partners of partners join too. The second pass runs
        // only if the first leaves places free.
        for (size_t member = 0; member < group.size() && sInt_32(group.size()) < size; ++member)
        {
            collect_Partners(group[member], pass == 1, partners);
            for (size_t k = 0; k < partners.size() && sInt_32(group.size()) < size; ++k)
            {
                std::swap(partners[k], partners[k + m_random.next_Below(partners.size() - k)]);
                if (!in_Group[partners[k]])
                {
                    in_Group[partners[k]] = 1;
                    group.push_back(partners[k]);
                }
            }
        }
    }
    for (size_t k = 0; k < group.size(); ++k)
    {
        std::swap(group[k], group[k + m_random.next_Below(group.size() - k)]);
    }

    // The group's conflicts, each robot against those outside and those before it.
    for (sInt_32 robot : group)
    {
        m_counts.add_Path(m_Paths[robot], -1);
    }
    sInt_32 before = 0;
    std::vector<std::vector<sInt_32>> old_Paths;
    for (sInt_32 robot : group)
    {
        before += m_counts.count_Conflicts(m_Paths[robot]) +
                  (m_Paths[robot].back() == m_Goals[robot] ? 0 : UNREACHED_WEIGHT);
        m_counts.add_Path(m_Paths[robot], 1);
        // Stored in the order of the group, so that index k restores robot group[k].
        old_Paths.push_back(m_Paths[robot]);
    }
    // Out once more, so that the first search sees only robots outside the group.
    for (sInt_32 robot : group)
    {
        m_counts.add_Path(m_Paths[robot], -1);
    }
    sInt_32 after = 0;
    size_t replanned = 0;
    for (; replanned < group.size(); ++replanned)
    {
        const sInt_32 robot = group[replanned];
        sInt_32 conflicts = 0;
        // replan_Robot takes the robot's own path out of the counts first.
        m_counts.add_Path(m_Paths[robot], 1);
        // Each robot may use only what is left: if `before` is 5 and the first new path has 2
        // conflicts, the second may have 3. An equal total is accepted, which lets the paths shift
        // sideways.
        if (!replan_Robot(robot, std::min(CONFLICT_CAP, before - after), conflicts) || after + conflicts > before)
        {
            // replan_Robot put a path back in either case. With it removed, the counts hold just
            // the group's first `replanned` robots, as the undoing below expects.
            m_counts.add_Path(m_Paths[robot], -1);
            break;
        }
        after += conflicts;
    }
    if (replanned < group.size())
    {
        // The new paths leave the counts while m_Paths still holds them; only then are the old
        // ones written back and counted.
        for (size_t k = 0; k < replanned; ++k)
        {
            m_counts.add_Path(m_Paths[group[k]], -1);
        }
        for (size_t k = 0; k < group.size(); ++k)
        {
            m_Paths[group[k]] = old_Paths[k];
            m_counts.add_Path(m_Paths[group[k]], 1);
        }
        return true;
    }
    // New paths may have brought others into conflict, so the group and all it meets are listed.
    // Those without a conflict drop out when drawn.
    for (sInt_32 robot : group)
    {
        collect_Partners(robot, false, partners);
        partners.push_back(robot);
        for (sInt_32 other : partners)
        {
            if (!m_is_Conflicting[other])
            {
                m_is_Conflicting[other] = 1;
                m_Conflicting.push_back(other);
            }
        }
    }
    return true;
}

// Follows the robot's path and gathers whoever is on its vertices in the same or the previous
// step, or with `nearby` also on the neighboring ones. All paths, the robot's own included, must
// be in m_counts.
void sPrioritizedPlanner::collect_Partners(sInt_32 robot, bool nearby, std::vector<sInt_32>& partners)
{
    partners.clear();
    const std::vector<sInt_32>& path = m_Paths[robot];
    const sInt_32 robots = sInt_32(m_Starts.size());
    const sInt_32 horizon = m_counts.get_Horizon();
    // New entries start at 0 and each step clears its own marks, so the table is all zero between
    // calls.
    m_Marked.resize(m_neighbor_Table->get_VertexCount(), 0);
    std::vector<sInt_32> marked;
    auto mark = [&](sInt_32 vertex)
    {
        if (!m_Marked[vertex])
        {
            m_Marked[vertex] = 1;
            marked.push_back(vertex);
        }
    };
    for (sInt_32 step = 1; step <= horizon; ++step)
    {
        const sInt_32 from = path[step - 1], to = path[step];
        // Only steps where somebody else is in the way are worth the scan; the robot counts once itself.
        const sInt_32 met = m_counts.get_Count(step, from) +
                            (to == from ? 0 : m_counts.get_Count(step, to) + m_counts.get_Count(step - 1, to));
        // A move counts robots now on `from`, and on `to` now or a step earlier. If another robot
        // leaves `to` just as this one enters, that makes 0 + 1 + 1 = 2, and the step is scanned.
        if (met <= 1)
        {
            continue;
        }
        mark(from);
        mark(to);
        if (nearby)
        {
            m_neighbor_Table->visit_Neighbors(from, mark);
            m_neighbor_Table->visit_Neighbors(to, mark);
        }
        for (sInt_32 other = 0; other < robots; ++other)
        {
            const std::vector<sInt_32>& walk = m_Paths[other];
            if (other != robot && (m_Marked[walk[step]] || m_Marked[walk[step - 1]]))
            {
                partners.push_back(other);
            }
        }
        // Clears only what this step has marked rather than the whole table, which has an entry
        // for every vertex.
        for (sInt_32 vertex : marked)
        {
            m_Marked[vertex] = 0;
        }
        marked.clear();
    }
    // A robot met at several steps was added each time; sorting brings the copies together for
    // removal.
    std::sort(partners.begin(), partners.end());
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
}

void sPrioritizedPlanner::make_FarthestFirst(bool shuffled)
{
    const sInt_32 robots = sInt_32(m_Starts.size());
    std::vector<std::pair<sUInt_64, sInt_32>> keys;
    for (sInt_32 robot = 0; robot < robots; ++robot)
    {
        const sUInt_64 distance = sUInt_64(m_goal_Rows[robot][m_Starts[robot]]);
        // Shuffled: the distance counts as much as a random draw of its size.
        const sUInt_64 noise = shuffled ? m_random.next_Below(distance + 1) : 0;
        // The complement makes the ascending sort put the largest sum first, and the 20 random low
        // bits settle ties, even in the unshuffled order. Shuffled, distance 30 draws from 30 to
        // 60 and distance 20 from 20 to 40, so the nearer robot sometimes goes first.
        keys.emplace_back(~((distance + noise) << 20 | (m_random.next_Value() & 0xFFFFF)), robot);
    }
    std::sort(keys.begin(), keys.end());
    m_Order.clear();
    for (const std::pair<sUInt_64, sInt_32>& key : keys)
    {
        m_Order.push_back(key.second);
    }
}

sUInt_64 sPrioritizedPlanner::get_MemoryBytes() const
{
    // Every path has an entry for each step from 0 to the horizon, whenever its robot arrives.
    const sUInt_64 path_Bytes = sUInt_64(m_Paths.size()) * (m_counts.get_Horizon() + 1) * sizeof(sInt_32);
    return m_counts.get_MemoryBytes() + m_search.get_MemoryBytes() + path_Bytes;
}

} // namespace sMovra
