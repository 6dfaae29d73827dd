/*
 * Improves a plan by solving small pieces of it again: a group of robots within a window of steps,
 * while every other robot keeps its path. Each call of find_Change draws a group size and a window
 * length, and one of three choosers turns them into m_group, m_in_Group and a window.
 * search_Window then builds a direct formula for that piece and tightens arrivals by repeated
 * questions, and offer_Walks accepts the result only if the whole plan's cost gets better. The
 * outcome changes the weights behind the next draws, so shapes that pay come up more often. The
 * choosers share m_distances: spread_From must fill it before add_Nearest reads it.
 */
#include "improve/neighbourhood_improver.h"

#include "encoding/direct_layout.h"
#include "foundation/split_mix64.h"
#include "graph/breadth_first_search.h"
#include "improve/direct_formula.h"

#include <algorithm>
#include <functional>
#include <new>

namespace sMovra
{

namespace
{

// Upper limits on the group, not exact sizes. Each entry has one weight at the same index, and the
// weight vectors take their length from these arrays.
const sInt_32 GROUP_SIZES[] = {20, 40, 70, 110, 160, 200};
// Lengths count steps, and a window includes both its ends, so length 8 gives up to 9 layers.
const sInt_32 WINDOW_LENGTHS[] = {8, 12, 16, 24, 32, 48};

// Returns an index with probability proportional to its weight. With weights {1, 3} and a random
// part of 500000, the point is 2; taking off 1 leaves 1, taking off 3 goes below zero, so the
// index is 1. The weights must not be empty.
size_t sDraw_Weighted(const std::vector<double>& weights, sUInt_64 random)
{
    double total = 0.0;
    for (double weight : weights)
    {
        total += weight;
    }
    double point = total * double(random % 1000000) / 1000000.0;
    for (size_t k = 0; k < weights.size(); ++k)
    {
        point -= weights[k];
        // Strictly below zero, so that an entry of weight 0 is not picked here even when the point
        // is 0.
        if (point < 0.0)
        {
            return k;
        }
    }
    // Reached when rounding leaves the point at zero or above after the last weight, or when all
    // weights are 0.
    return weights.size() - 1;
}

// The layer after the walk's last move.
sInt_32 sArrival_Of(const std::vector<sInt_32>& walk)
{
    // For {5, 7, 9, 9, 9} this goes from 4 down to 2, the first layer of the final stay. A robot
    // that does not move gets 0.
    sInt_32 arrival = sInt_32(walk.size()) - 1;
    while (arrival > 0 && walk[arrival - 1] == walk.back())
    {
        --arrival;
    }
    return arrival;
}

} // namespace

// m_random is a counter hashed anew for each draw, so the draws follow from the seed. All weights
// start equal.
sNeighbourhoodImprover::sNeighbourhoodImprover(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                                               const std::vector<const sInt_32*>& goal_rows,
                                               const sNeighbourhoodOptions& options)
    : m_neighbors(neighbors), m_goal_Rows(goal_rows), m_options(options), m_random(options.m_seed),
      m_size_Weights(std::size(GROUP_SIZES), 1.0), m_length_Weights(std::size(WINDOW_LENGTHS), 1.0)
{
    m_group_Instance.m_environment = instance.m_environment;
    const sInt_32 robots = instance.m_goal_arrangement.get_RobotCount();
    for (sInt_32 robot_id = 1; robot_id <= robots; ++robot_id)
    {
        // Arrangements number robots from 1, while the vectors here and the plan's robots count
        // from 0.
        m_goals.push_back(instance.m_goal_arrangement.get_RobotLocation(robot_id));
    }
}

bool sNeighbourhoodImprover::find_Change(const sPlanPaths& plan, const sDeadline& deadline,
                                         sNeighbourhoodChange& change)
{
    const sInt_32 makespan = plan.get_Cost().m_makespan;
    // Nothing can be shortened, and choose_CrowdGroup needs a positive makespan to draw a step
    // below it.
    if (makespan < 1)
    {
        return false;
    }
    ++m_tried;
    choose_Shape();
    m_group.clear();
    m_in_Group.assign(plan.get_RobotCount(), 0);
    Window window;
    // The late robots decide the makespan, the delayed ones the sum of
    // costs: they go first, crowds less often.
    const bool costs_First = m_options.m_objective == sCostObjective::SUM_OF_COSTS;
    if (sSplitMix64(++m_random).next_Below(3) != 0)
    {
        if (costs_First)
        {
            choose_DelayedGroup(plan, window);
        }
        else
        {
            choose_LateGroup(plan, makespan, window);
        }
    }
    else
    {
        choose_CrowdGroup(plan, makespan, window);
    }
    const bool paid =
        search_Window(plan, window, deadline.earliest(sDeadline::after(m_options.m_neighbourhood_Seconds)), change);
    // Comes after the search, which may itself have halved the size's weight; the limits applied
    // here then cover that change too.
    reward_Shape(paid);
    m_found += paid ? 1 : 0;
    return paid;
}

void sNeighbourhoodImprover::choose_Shape()
{
    m_size_Choice = sDraw_Weighted(m_size_Weights, sSplitMix64(++m_random).next_Value());
    m_length_Choice = sDraw_Weighted(m_length_Weights, sSplitMix64(++m_random).next_Value());
    m_group_Size = GROUP_SIZES[m_size_Choice];
    m_window_Length = WINDOW_LENGTHS[m_length_Choice];
}

void sNeighbourhoodImprover::reward_Shape(bool paid)
{
    // About eight failures undo one success (1.5 * 0.95^8 is roughly 0.995). The floor of 0.05
    // keeps each shape possible, and the ceiling of 20 stops one from crowding out the rest.
    const double factor = paid ? 1.5 : 0.95;
    m_size_Weights[m_size_Choice] = std::min(20.0, std::max(0.05, m_size_Weights[m_size_Choice] * factor));
    m_length_Weights[m_length_Choice] = std::min(20.0, std::max(0.05, m_length_Weights[m_length_Choice] * factor));
}

void sNeighbourhoodImprover::choose_LateGroup(const sPlanPaths& plan, sInt_32 makespan, Window& window)
{
    // With makespan 30 and length 12 the window is 18 to 30. It ends at the makespan, so each
    // group robot's last cell in it is its goal.
    window = {std::max(0, makespan - m_window_Length), makespan};
    // Now and then the nearly late ones too, so that the next step down has room.
    const sInt_32 late_From = makespan - sInt_32(sSplitMix64(++m_random).next_Below(2));
    std::vector<sInt_32> sources;
    for (sInt_32 robot = 0; robot < plan.get_RobotCount(); ++robot)
    {
        if (plan.get_Arrival(robot) >= late_From)
        {
            m_group.push_back(robot);
            m_in_Group[robot] = 1;
            for (sInt_32 step = window.m_first; step <= window.m_last; ++step)
            {
                sources.push_back(plan.get_Position(robot, step));
            }
        }
    }
    // More late robots than the group holds: some of them, for the sum of costs.
    while (sInt_32(m_group.size()) > m_group_Size)
    {
        // The last robot fills the gap, as the group's order does not matter here. m_in_Group must
        // be cleared as well, or search_Window would neither move the robot nor keep it as an
        // obstacle.
        const size_t drop = sSplitMix64(++m_random).next_Below(m_group.size());
        m_in_Group[m_group[drop]] = 0;
        m_group[drop] = m_group.back();
        m_group.pop_back();
    }
    // The sources still include the paths of dropped robots. When any were dropped, the group is
    // already full and add_Nearest adds none.
    spread_From(sources);
    add_Nearest(plan, window);
}

void sNeighbourhoodImprover::choose_DelayedGroup(const sPlanPaths& plan, Window& window)
{
    std::vector<double> delays(plan.get_RobotCount());
    double total = 0.0;
    for (sInt_32 robot = 0; robot < plan.get_RobotCount(); ++robot)
    {
        // Arrival less the goal row's distance from the start: arriving at 14 with a distance of
        // 10 is a delay of 4, drawn as seed twice as often as a delay of 2.
        delays[robot] = plan.get_Arrival(robot) - m_goal_Rows[robot][plan.get_Position(robot, 0)];
        total += delays[robot];
    }
    if (total <= 0.0)
    {
        // A window of one layer and an empty group make search_Window return false at once.
        window = {0, 0}; // every robot on time: nothing to gain
        return;
    }
    const sInt_32 seed = sInt_32(sDraw_Weighted(delays, sSplitMix64(++m_random).next_Value()));
    // The window goes on a little past the seed's arrival, so that it may
    // let others pass first and still gain, even beyond the makespan.
    window.m_last = plan.get_Arrival(seed) + m_window_Length / 4;
    // A seed arriving at 20 with length 16 gets the window 8 to 24. Near the plan's beginning the
    // window is cut short at 0.
    window.m_first = std::max(0, window.m_last - m_window_Length);
    // The most delayed robots arriving within the window fill half the group.
    std::vector<std::pair<double, sInt_32>> delayed;
    for (sInt_32 robot = 0; robot < plan.get_RobotCount(); ++robot)
    {
        const sInt_32 arrival = plan.get_Arrival(robot);
        // A robot home by the first step cannot gain in the window, and one arriving after the
        // last step would not reach its goal in it.
        if (robot == seed || (delays[robot] > 0.0 && arrival > window.m_first && arrival <= window.m_last))
        {
            // Ascending order puts the largest delay first, and the seed's key puts it ahead of
            // all, so it stays in the group whatever the limit.
            delayed.emplace_back(robot == seed ? -1e18 : -delays[robot], robot);
        }
    }
    const size_t wanted = std::min(delayed.size(), size_t(std::max(1, m_group_Size / 2)));
    std::partial_sort(delayed.begin(), delayed.begin() + wanted, delayed.end());
    std::vector<sInt_32> sources;
    for (size_t k = 0; k < wanted; ++k)
    {
        const sInt_32 robot = delayed[k].second;
        m_group.push_back(robot);
        m_in_Group[robot] = 1;
        for (sInt_32 step = window.m_first; step <= window.m_last; ++step)
        {
            sources.push_back(plan.get_Position(robot, step));
        }
    }
    spread_From(sources);
    add_Nearest(plan, window);
}

void sNeighbourhoodImprover::choose_CrowdGroup(const sPlanPaths& plan, sInt_32 makespan, Window& window)
{
    const sInt_32 step = sInt_32(sSplitMix64(++m_random).next_Below(makespan));
    const sInt_32 robot = sInt_32(sSplitMix64(++m_random).next_Below(plan.get_RobotCount()));
    // Step 3 with length 12 gives the window 0 to 12. Close to the makespan the window is cut at
    // its end instead and gets shorter.
    window.m_first = std::max(0, step - m_window_Length / 2);
    window.m_last = std::min(makespan, window.m_first + m_window_Length);
    // The drawn robot is not put into the group directly; it competes in add_Nearest like the
    // others, with its own path crossing the source.
    spread_From({plan.get_Position(robot, step)});
    add_Nearest(plan, window);
}

void sNeighbourhoodImprover::spread_From(const std::vector<sInt_32>& sources)
{
    sSpread_Hops(m_neighbors, sources, m_distances, m_queue);
}

// Fills the group up to m_group_Size with the robots whose paths in the window come closest to the
// last spread's sources.
void sNeighbourhoodImprover::add_Nearest(const sPlanPaths& plan, const Window& window)
{
    // (hops, tie-break, robot) of every robot outside the group that comes near.
    std::vector<std::pair<sUInt_64, sInt_32>> nearness;
    for (sInt_32 robot = 0; robot < plan.get_RobotCount(); ++robot)
    {
        sInt_32 nearest = -1;
        // For a robot already in the group the loop does not run, so nearest stays -1 and it is
        // not added twice.
        for (sInt_32 step = window.m_first; !m_in_Group[robot] && step <= window.m_last; ++step)
        {
            const sInt_32 hops = m_distances[plan.get_Position(robot, step)];
            if (hops >= 0 && (nearest < 0 || hops < nearest))
            {
                nearest = hops;
            }
        }
        if (nearest >= 0)
        {
            // Hops take the upper 32 bits and random bits the lower ones, so fewer hops win and
            // equal ones are ordered at random.
            nearness.emplace_back((sUInt_64(nearest) << 32) | (sSplitMix64(++m_random).next_Value() >> 32), robot);
        }
    }
    // The difference is limited to 0 while still signed; as a size_t a negative one would become
    // huge.
    const size_t wanted = std::min(nearness.size(), size_t(std::max(0, m_group_Size - sInt_32(m_group.size()))));
    std::partial_sort(nearness.begin(), nearness.begin() + wanted, nearness.end());
    for (size_t k = 0; k < wanted; ++k)
    {
        m_group.push_back(nearness[k].second);
        m_in_Group[nearness[k].second] = 1;
    }
}

// Solves the window again for the group and fills `change` when the plan gets better. False also
// covers a formula too large, out of memory or out of time, so it does not prove that no gain
// exists.
bool sNeighbourhoodImprover::search_Window(const sPlanPaths& plan, const Window& window, const sDeadline& deadline,
                                           sNeighbourhoodChange& change)
{
    const sInt_32 layers = window.m_last - window.m_first + 1;
    const sInt_32 group_Count = sInt_32(m_group.size());
    const sScheduleCost cost = plan.get_Cost();
    if (layers < 2 || group_Count == 0)
    {
        return false;
    }
    // Kept robots, and the earliest step all could be home by.
    sFixedCells cells(m_neighbors, layers);
    sInt_32 kept_Arrival = 0;
    for (sInt_32 robot = 0; robot < plan.get_RobotCount(); ++robot)
    {
        if (m_in_Group[robot])
        {
            continue;
        }
        kept_Arrival = std::max(kept_Arrival, plan.get_Arrival(robot));
        // Also covers one step on either side of the window, as layers -1 and `layers`; at step 0
        // there is none before.
        for (sInt_32 step = std::max(0, window.m_first - 1); step <= window.m_last + 1; ++step)
        {
            cells.keep_Robot(plan.get_Position(robot, step), step - window.m_first);
        }
    }
    const sInt_32 vertex_count = m_neighbors.get_VertexCount();
    std::vector<sInt_32> starts, ends;
    sInt_32 home_Bound = kept_Arrival;
    m_group_Instance.m_initial_arrangement = sRobotArrangement(vertex_count, group_Count);
    m_group_Instance.m_goal_arrangement = sRobotArrangement(vertex_count, group_Count);
    for (sInt_32 k = 0; k < group_Count; ++k)
    {
        const sInt_32 robot = m_group[k];
        starts.push_back(plan.get_Position(robot, window.m_first));
        // The goals in the formula are the cells held at the window's last step, not the robots'
        // final goals, so the new walks join the unchanged rest of the plan.
        ends.push_back(plan.get_Position(robot, window.m_last));
        m_group_Instance.m_initial_arrangement.place_Robot(k + 1, starts.back());
        m_group_Instance.m_goal_arrangement.place_Robot(k + 1, ends.back());
        // No plan through these starts has all robots home sooner: a window from step 18 and a
        // robot 9 steps from its goal give at least 27.
        home_Bound = std::max(home_Bound, window.m_first + m_goal_Rows[robot][starts.back()]);
    }
    // 9 layers give the minimum of 4, and 33 layers give 11.
    const sInt_32 corridor = std::max(4, layers / 3);
    cells.set_Robots(starts, ends, corridor);
    if (sDirectLayout::count_VisibleVariables(m_group_Instance, layers, corridor, &cells) > m_options.m_variable_Cap)
    {
        // The size is made rarer before any time goes into building. reward_Shape then also counts
        // the failure: a weight of 1 ends at 0.475.
        m_size_Weights[m_size_Choice] *= 0.5;
        return false;
    }
    sSATLimits limits;
    limits.m_deadline = deadline;
    std::unique_ptr<sDirectFormula> formula;
    try
    {
        // The formula is given the address of `cells`, which is declared before it and so is
        // destroyed after it.
        formula.reset(new sDirectFormula(m_group_Instance, layers, corridor, &cells, limits));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (!formula->is_Complete())
    {
        return false;
    }
    auto ask = [&](const std::vector<sInt_32>& assumptions)
    {
        limits.m_deadline = deadline.earliest(sDeadline::after(m_options.m_call_Seconds));
        // An undecided answer counts as a no, so a false here means only that no walks were found
        // in the time given.
        return formula->solve(assumptions, limits) == sSATSolver::SATISFIABLE;
    };
    std::vector<std::vector<sInt_32>> walks;
    if (m_options.m_objective == sCostObjective::SUM_OF_COSTS)
    {
        if (!lessen_Arrivals(plan, window, ends, *formula, ask, walks))
        {
            return false;
        }
        return offer_Walks(plan, window, walks, change);
    }
    std::vector<sInt_32> assumptions;
    // The makespan: every group robot home earlier, while that can be.
    const bool holds_Late = window.m_last == cost.m_makespan && kept_Arrival < cost.m_makespan;
    // Runs only if the window reaches the makespan and no kept robot arrives that late, as
    // otherwise the group alone cannot lower it. With makespan 30, a bound of 27 and a window from
    // 18, it tries homes 29, 28 and 27, which are layers 11, 10 and 9.
    for (sInt_32 home = cost.m_makespan - 1; holds_Late && home >= home_Bound && !deadline.has_Passed(); --home)
    {
        std::vector<sInt_32> trial;
        bool possible = true;
        for (sInt_32 k = 0; possible && k < group_Count; ++k)
        {
            possible = formula->assume_Arrival(k + 1, ends[k], home - window.m_first, trial);
        }
        if (!possible || !ask(trial))
        {
            break;
        }
        // Kept for the questions below, so that lowering the sum of costs cannot give back the
        // makespan just won.
        assumptions = trial;
        walks = formula->get_Walks();
    }
    if (walks.empty())
    {
        // No earlier makespan was found or tried, so the assumptions are empty and any walks will
        // do as a start.
        if (!ask(assumptions))
        {
            return false;
        }
        walks = formula->get_Walks();
    }
    // The sum of costs: the latest of the robots that end within the window first.
    std::vector<std::pair<sInt_32, sInt_32>> order;
    for (sInt_32 k = 0; k < group_Count; ++k)
    {
        // A robot arriving after the window must still be at its passing cell at the end, so
        // reaching that cell sooner is no gain.
        if (plan.get_Arrival(m_group[k]) <= window.m_last)
        {
            order.emplace_back(-sArrival_Of(walks[k]), k);
        }
    }
    std::sort(order.begin(), order.end());
    // Shared by all robots in the order: 20 robots get 50 calls together, and the latest ones may
    // use most of them.
    sInt_32 calls_Left = 2 * group_Count + 10;
    for (const auto& entry : order)
    {
        const sInt_32 k = entry.second;
        while (calls_Left-- > 0 && !deadline.has_Passed())
        {
            // Read again from the newest walks, as one answer may bring the robot forward by
            // several layers.
            const sInt_32 arrival = sArrival_Of(walks[k]);
            std::vector<sInt_32> trial = assumptions;
            // The trial adds to what was already won, so an earlier robot's gain holds while this
            // one is tightened. A failure ends this robot's turn only.
            if (arrival == 0 || !formula->assume_Arrival(k + 1, ends[k], arrival - 1, trial) || !ask(trial))
            {
                break;
            }
            assumptions = trial;
            walks = formula->get_Walks();
        }
    }
    return offer_Walks(plan, window, walks, change);
}

// Lowers the group's summed arrivals step by step and leaves the best walks found in `walks`;
// false when no sum below the plan's own was reached.
bool sNeighbourhoodImprover::lessen_Arrivals(const sPlanPaths& plan, const Window& window,
                                             const std::vector<sInt_32>& ends, sDirectFormula& formula,
                                             const std::function<bool(const std::vector<sInt_32>&)>& ask,
                                             std::vector<std::vector<sInt_32>>& walks)
{
    // Only robots home within the window can arrive earlier in it; the
    // plan's own walks bound what the counter need allow.
    std::vector<sInt_32> robot_ids, goal_ids;
    sInt_32 sum = 0;
    for (size_t k = 0; k < m_group.size(); ++k)
    {
        const sInt_32 arrival = plan.get_Arrival(m_group[k]);
        if (arrival <= window.m_last)
        {
            robot_ids.push_back(sInt_32(k) + 1);
            goal_ids.push_back(ends[k]);
            // Counted from the window's first step, as layers in the walks are: arrivals 8, 14 and
            // 17 in a window from 10 add 0, 4 and 7, so the counter is asked for at most 10.
            sum += std::max(0, arrival - window.m_first);
        }
    }
    const sInt_32 least = formula.add_ArrivalCounter(robot_ids, goal_ids, sum - 1);
    // The bound moves in the body, from the sum actually found: if a question for 10 yields walks
    // summing to 7, the next asks for 6.
    for (sInt_32 bound = sum - 1; bound >= least; )
    {
        std::vector<sInt_32> assumptions;
        // Stopping here keeps the walks of the last question that succeeded.
        if (!formula.assume_ArrivalSum(bound, assumptions) || !ask(assumptions))
        {
            break;
        }
        walks = formula.get_Walks();
        sInt_32 found = 0;
        for (sInt_32 robot_id : robot_ids)
        {
            found += sArrival_Of(walks[robot_id - 1]);
        }
        bound = found - 1;
    }
    return !walks.empty();
}

bool sNeighbourhoodImprover::offer_Walks(const sPlanPaths& plan, const Window& window,
                                         const std::vector<std::vector<sInt_32>>& walks, sNeighbourhoodChange& change)
{
    // Works on a copy, so the caller's plan stays as it was whether or not the change is good.
    sPlanPaths changed = plan;
    for (size_t k = 0; k < m_group.size(); ++k)
    {
        changed.replace_Window(m_group[k], window.m_first, walks[k]);
    }
    // The cost is measured on the whole changed plan, kept robots included. It is written before
    // the test, so `change` is meaningful only after true is returned.
    change.m_cost = changed.get_Cost();
    if (!sIs_Better(change.m_cost, plan.get_Cost(), m_options.m_objective))
    {
        return false;
    }
    change.m_first_Step = window.m_first;
    change.m_robots = m_group;
    // Walk k belongs to robot k of m_robots, and its layer 0 is the step m_first_Step.
    change.m_walks = walks;
    return true;
}

} // namespace sMovra
