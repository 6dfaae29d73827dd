#ifndef MOVRA_SEARCH_PLAN_IMPROVER_H
#define MOVRA_SEARCH_PLAN_IMPROVER_H

#include "foundation/run_control.h"
#include "graph/neighbor_table.h"
#include "multirobot/multirobot_solution.h"
#include "search/move_schedule.h"
#include "search/space_time_occupancy.h"
#include "search/space_time_path_search.h"

#include <functional>
#include <vector>

namespace sMovra
{

struct sPlanImproverOptions
{
    // Seeds the choice of robots to replan: the same seed, the same attempts.
    sUInt_64 m_seed = 0;
    // Attempts in a row that better nothing before improve_Plan gives up.
    sInt_32 m_patience = 5000;
    // Bytes its tables (which grow with the plan's moves and the searches'
    // reach) may hold; improvement stops, keeping its best plan, past it.
    // 0: no bound.
    sUInt_64 m_memory_Limit = 0;
};

// Makes a plan of the toolkit's model shorter, the makespan first and then
// the sum of costs, by replanning a few robots at a time while the others
// keep their moves: one of the robots that arrive last (now and then one
// that arrives late) together with the robots in its way: those standing on
// its goal after it could arrive, those on theirs in turn, and those on a
// shortest way of it. Group sizes and the share of the goal chain adapt to
// what has paid lately. Each robot of the group, in random order, gets its
// earliest arrival from a search over (vertex, step) that keeps the vacant
// rule against every robot already placed. A replanned group is kept when
// the plan gets no worse (the makespan, then the robots arriving at it, then
// the sum of costs), else the old moves come back, so the plan only improves.
// After a group that betters the plan (once a share of the robots has been
// replanned since the last time) every move goes to its earliest step
// (sSchedule_Moves), which often shortens it further: waits the groups' old
// moves forced are gone, and so are those that these waits forced in turn.
class sPlanImprover
{
public:
    // goals[r] is robot r's goal vertex and goal_rows[r] the hops from every
    // vertex to it. The table and the rows stay the caller's.
    void setup_Improver(const sNeighborTable& neighbor_table, const std::vector<sInt_32>& goals,
                        const std::vector<const sInt_32*>& goal_rows, const sPlanImproverOptions& options);

    // Improves the plan of robots 1 ... R starting at starts[r - 1] until the
    // deadline or an interruption, until m_patience attempts in a row fail
    // (without a deadline), until its tables outgrow m_memory_Limit, or
    // until every robot takes a shortest way. Calls
    // on_Better with the cost of each plan better than the one before; the
    // last of them is left in `plan` at the end. Pre: the plan reaches the
    // goals and passes the vacancy check; cost is its cost. Returns the cost
    // of the plan left in `plan`.
    sScheduleCost improve_Plan(const std::vector<sInt_32>& starts, sMultirobotSolution& plan, sScheduleCost cost,
                               const sDeadline& deadline, const std::function<void(const sScheduleCost&)>& on_Better);

private:
    // What a replanned group is measured by, compared lexicographically.
    struct Score
    {
        sInt_32 m_makespan;
        sInt_32 m_last_Count; // robots arriving at the makespan
        sInt_64 m_sum_of_Costs;
    };

    // Every move at its earliest step (sSchedule_Moves): a replanned group
    // frees cells that others waited for, and pulling those moves forward
    // frees more. Kept, with the tables rebuilt, when the plan gets shorter
    // (the makespan, then the sum of costs) than `before`, its score now; true then.
    bool reschedule_Paths(const std::vector<sInt_32>& starts, const Score& before);
    void load_Paths(const std::vector<sInt_32>& starts, const sMultirobotSolution& plan, sInt_32 makespan);
    // Makes the occupancy table hold every path over steps 0 ... makespan.
    void build_Occupancy(sInt_32 makespan);
    void mark_Path(sInt_32 robot, sInt_32 mark);
    Score calc_Score() const;
    static bool is_Less(const Score& score, const Score& other);
    // One attempt; true when it kept a replanned group.
    bool try_Group();
    // Draws the size and kind of the next group, those that bettered the plan lately more often.
    void choose_GroupSize();
    void choose_Group(sInt_32 seed_robot);
    // The robot's earliest path arriving by step `bound` past the placed
    // robots into m_Paths[robot]; false when there is none.
    bool find_Path(sInt_32 robot, sInt_32 bound);
    sUInt_64 get_MemoryBytes() const;
    sUInt_64 draw_Random();

    const sNeighborTable* m_neighbor_Table = nullptr;
    std::vector<sInt_32> m_Goals;
    std::vector<const sInt_32*> m_goal_Rows;
    sPlanImproverOptions m_options;
    sUInt_64 m_random_State = 0;
    sInt_32 m_robot_Count = 0;
    sInt_32 m_vertex_Count = 0;

    sInt_32 m_horizon = 0;                      // last step the table holds; all stand still after it
    std::vector<std::vector<sInt_32>> m_Paths;  // robot -> vertex at steps 0 ... m_horizon
    std::vector<sInt_32> m_Arrivals;            // robot -> step from which it stays on its goal
    std::vector<sInt_32> m_start_Occupants;     // vertex -> robot + 1 there at step 0, 0 for none
    sSpaceTimeOccupancy m_occupancy;            // steps 1 on
    std::vector<double> m_size_Weights; // per group size and kind
    size_t m_size_Choice = 0;
    size_t m_group_Size = 0;
    bool m_chain_Only = false; // the whole group from the chain of robots on goals
    std::vector<sInt_32> m_Group;
    std::vector<char> m_in_Group;
    std::vector<std::vector<sInt_32>> m_old_Paths;
    std::vector<sInt_32> m_old_Arrivals;

    sSpaceTimePathSearch m_search;
};

} // namespace sMovra

#endif
