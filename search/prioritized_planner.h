#ifndef MOVRA_SEARCH_PRIORITIZED_PLANNER_H
#define MOVRA_SEARCH_PRIORITIZED_PLANNER_H

#include "foundation/run_control.h"
#include "foundation/split_mix64.h"
#include "graph/neighbor_table.h"
#include "multirobot/multirobot_solution.h"
#include "search/move_schedule.h"
#include "search/space_time_counts.h"
#include "search/space_time_path_search.h"

#include <vector>

namespace sMovra
{

struct sPrioritizedOptions
{
    // Seeds the orders after the first and the repair: the same seed, the same plans.
    sUInt_64 m_seed = 0;
    // Orders tried at most (0: until the deadline).
    sInt_32 m_attempt_Limit = 0;
    // Bytes its tables may hold; an order that needs more ends unrepaired. 0: no bound.
    sUInt_64 m_memory_Limit = static_cast<sUInt_64>(1) << 30;
    // Robots replanned together in one repair at most (the size is drawn from 1 on).
    sInt_32 m_group_Size = 4;
    // When more than this share of the robots are in conflict after an
    // order's first pass, planning ends: on the dense benchmark instances
    // where that happened (a quarter to three quarters) repairs seldom or
    // never ended, where it did not (a tenth at most) they mostly did.
    double m_crowded_Share = 0.2;
};

// Plans of the toolkit's model by planning robots one at a time in an order
// of priority, each by a search over (vertex, step) that meets as few robots
// planned before it as it can against the vacancy rule and then arrives
// earliest. A robot stays on its goal from its arrival on; a robot not
// planned yet counts as standing on its start for ever, so the others keep
// off starts while they can. The first order takes the robots farthest from
// their goals first, later ones a random shuffle of it. The conflicts an
// order leaves are repaired by replanning a few robots at a time (a robot in
// conflict, the robots it meets and those beside the meetings, up to a size
// drawn each time, in random order), a change kept when the group's
// conflicts do not grow, until none is left or a while passes without fewer
// conflicts; planning ends when too many robots are in conflict after an
// order's first pass. Every plan returned keeps the vacancy rule. It is
// incomplete: a robot that must step aside into a dead end for another and
// come back is often beyond it.
class sPrioritizedPlanner
{
public:
    // Robot r starts at starts[r] and ends at goals[r], goal_rows[r] the hops
    // from every vertex to it. The table and the rows stay the caller's.
    void setup_Planner(const sNeighborTable& neighbor_table, const std::vector<sInt_32>& starts,
                       const std::vector<sInt_32>& goals, const std::vector<const sInt_32*>& goal_rows,
                       const sPrioritizedOptions& options);

    // Tries orders until the deadline, an interruption, the attempt limit,
    // 16 orders in a row without a better plan or a plan at the distance
    // bounds, keeping the best plan (the makespan, then the sum of costs)
    // better than `cost`; plans end by step cost.m_makespan. True with that
    // plan in `plan` and its cost in `cost`; false with both unchanged when
    // no order gave a better plan in time. Pre: starts distinct, goals
    // distinct, every robot's goal reachable from its start.
    bool plan_Robots(const sDeadline& deadline, sMultirobotSolution& plan, sScheduleCost& cost);

    // Of the last plan_Robots: orders tried, and of them those repaired into a plan.
    sInt_32 get_AttemptCount() const { return m_attempt_Count; }
    sInt_32 get_SolvedCount() const { return m_solved_Count; }

private:
    enum class Outcome
    {
        PLANNED,  // no conflict left
        GIVEN_UP, // the repair stopped paying, or the time or memory ran out
        CROWDED   // too many robots in conflict after the first pass to repair
    };
    // Plans the robots in m_Order with arrivals by `bound`, then repairs.
    Outcome plan_Order(sInt_32 bound, const sDeadline& deadline);
    // Replans the robot against those counted (itself not among them) with
    // at most `cap` conflicts; false, its path unchanged, when there is none.
    bool replan_Robot(sInt_32 robot, sInt_32 cap, sInt_32& conflicts);
    // One repair around a robot in conflict, kept when the group's conflicts
    // do not grow; false when no robot is in conflict.
    bool repair_Group();
    // The robots that meet the robot against the vacancy rule or, nearby,
    // stand beside where they meet at the time.
    void collect_Partners(sInt_32 robot, bool nearby, std::vector<sInt_32>& partners);
    sInt_32 count_Own(sInt_32 robot);
    void make_FarthestFirst(bool shuffled);
    sUInt_64 get_MemoryBytes() const;

    const sNeighborTable* m_neighbor_Table = nullptr;
    std::vector<sInt_32> m_Starts, m_Goals;
    std::vector<const sInt_32*> m_goal_Rows;
    sPrioritizedOptions m_options;
    sSplitMix64 m_random{0};
    sInt_32 m_attempt_Count = 0;
    sInt_32 m_solved_Count = 0;

    std::vector<sInt_32> m_Order;              // robots, the first planned first
    std::vector<std::vector<sInt_32>> m_Paths; // robot -> vertex at steps 0 ... bound
    std::vector<sInt_32> m_Arrivals;
    std::vector<sInt_32> m_Conflicting;        // robots that may be in conflict
    std::vector<char> m_is_Conflicting;
    std::vector<char> m_Marked; // vertex -> marked by collect_Partners, cleared after
    sSpaceTimeCounts m_counts;
    sSpaceTimePathSearch m_search;
};

} // namespace sMovra

#endif
