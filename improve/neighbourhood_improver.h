#ifndef MOVRA_IMPROVE_NEIGHBOURHOOD_IMPROVER_H
#define MOVRA_IMPROVE_NEIGHBOURHOOD_IMPROVER_H

// Large-neighbourhood improvement by SAT. A neighbourhood is a group of 20
// to 200 robots over a window of steps [first, last] of a plan; every other
// robot keeps its moves and so blocks its cells (sFixedCells, the vacancy
// rule both ways). The group's moves within the window come from the direct
// formula of the window in the linked solver. Makespan first (the
// objectives makespan and makespan-then-soc): the earliest step by which
// the whole group can be home, where the window reaches the plan's end and
// holds every robot arriving at it, then, robot after robot, the earliest
// arrival each can have with the others' arrivals kept. Cost first (soc):
// the least sum of the arrivals of the group's robots home within the
// window, by a counter over their "not home yet" literals, bound after
// bound below the plan's. A change is offered only when the plan gets
// better in the objective's order (sIs_Better).
//
// Groups: makespan first, the robots arriving last with those nearest their
// ways; cost first, a robot drawn by its delay over its distance, over a
// window that ends a little after its arrival (past the makespan, too),
// with the most delayed robots arriving in it and those nearest; or else
// the robots crowding a vertex at some step. Group sizes and window lengths
// that paid lately are drawn more often; a formula larger than the variable
// cap is not built, and the group shrinks next time.

#include "cost/cost_objective.h"
#include "encoding/fixed_cells.h"
#include "foundation/run_control.h"
#include "graph/neighbor_table.h"
#include "improve/direct_formula.h"
#include "improve/plan_paths.h"
#include "multirobot/multirobot_instance.h"

#include <functional>
#include <vector>

namespace sMovra
{

struct sNeighbourhoodOptions
{
    // Seeds the choice of groups: the same seed, the same neighbourhoods.
    sUInt_64 m_seed = 0;
    // Most visible variables of one neighbourhood's formula.
    sInt_64 m_variable_Cap = 2000000;
    // Longest single SAT call, and longest search of one neighbourhood.
    double m_call_Seconds = 1.0;
    double m_neighbourhood_Seconds = 4.0;
    // What a change must better (sIs_Better's order).
    sCostObjective m_objective = sCostObjective::MAKESPAN;
};

// New moves for some robots over a window of steps.
struct sNeighbourhoodChange
{
    sInt_32 m_first_Step = 0;
    std::vector<sInt_32> m_robots;             // 0 ... R - 1
    std::vector<std::vector<sInt_32>> m_walks; // each robot's vertices over the window (sPlanPaths::replace_Window)
    sScheduleCost m_cost;                      // of the plan it was found on, changed
};

class sNeighbourhoodImprover
{
public:
    // goal_rows[r] holds the hops from every vertex to robot r's goal. The
    // table and the rows stay the caller's and are only read, so improvers
    // of one instance may run in parallel threads.
    sNeighbourhoodImprover(const sMultirobotInstance& instance, const sNeighborTable& neighbors,
                           const std::vector<const sInt_32*>& goal_rows, const sNeighbourhoodOptions& options);

    // Tries one neighbourhood of the plan until the deadline at the latest;
    // true with a change that makes the plan better. Pre: the plan leads
    // every robot to its goal and passes the vacancy check.
    bool find_Change(const sPlanPaths& plan, const sDeadline& deadline, sNeighbourhoodChange& change);

    // Neighbourhoods tried and changes found, for measurements.
    sInt_64 get_TriedCount() const { return m_tried; }
    sInt_64 get_FoundCount() const { return m_found; }

private:
    struct Window
    {
        sInt_32 m_first, m_last;
    };

    void choose_Shape();
    void choose_LateGroup(const sPlanPaths& plan, sInt_32 makespan, Window& window);
    void choose_CrowdGroup(const sPlanPaths& plan, sInt_32 makespan, Window& window);
    // A robot drawn by its delay over its distance, with the most delayed
    // of those arriving in its window and the robots nearest their ways.
    void choose_DelayedGroup(const sPlanPaths& plan, Window& window);
    // Adds robots by increasing hops from the marked sources (m_distances
    // after a search from them) to their vertices over the window, until
    // the group has m_group_Size robots.
    void add_Nearest(const sPlanPaths& plan, const Window& window);
    void spread_From(const std::vector<sInt_32>& sources);
    bool search_Window(const sPlanPaths& plan, const Window& window, const sDeadline& deadline,
                       sNeighbourhoodChange& change);
    // The least sum of arrivals of the group's robots home within the
    // window, bound after bound below the plan's; false when none below it.
    bool lessen_Arrivals(const sPlanPaths& plan, const Window& window, const std::vector<sInt_32>& ends,
                         sDirectFormula& formula, const std::function<bool(const std::vector<sInt_32>&)>& ask,
                         std::vector<std::vector<sInt_32>>& walks);
    // The change of the walks, when it makes the plan better.
    bool offer_Walks(const sPlanPaths& plan, const Window& window, const std::vector<std::vector<sInt_32>>& walks,
                     sNeighbourhoodChange& change);
    void reward_Shape(bool paid);

    const sNeighborTable& m_neighbors;
    std::vector<const sInt_32*> m_goal_Rows;
    std::vector<sInt_32> m_goals;
    sNeighbourhoodOptions m_options;
    sMultirobotInstance m_group_Instance; // the instance's graph, the group's arrangements
    sUInt_64 m_random = 0;

    std::vector<double> m_size_Weights, m_length_Weights;
    size_t m_size_Choice = 0, m_length_Choice = 0;
    sInt_32 m_group_Size = 0, m_window_Length = 0;
    std::vector<sInt_32> m_group;
    std::vector<char> m_in_Group;
    std::vector<sInt_32> m_distances, m_queue;
    sInt_64 m_tried = 0, m_found = 0;
};

} // namespace sMovra

#endif
