#ifndef MOVRA_SEARCH_SOLVER_LACAM_H
#define MOVRA_SEARCH_SOLVER_LACAM_H

#include "graph/distance_table.h"
#include "graph/neighbor_table.h"
#include "search/configuration_store.h"
#include "search/constraint_tree.h"
#include "search/key_hash_set.h"
#include "search/move_schedule.h"
#include "search/multirobot_solver.h"
#include "search/successor_generator.h"

#include <vector>

namespace sMovra
{

struct sLaCAMOptions
{
    // Seeds the tie-breaking; the same seed gives the same plan.
    sUInt_64 m_seed = 0;
    // After the first plan, keep improving it until the limits stop the
    // search or it is exhausted: the makespan first, then the sum of costs.
    bool m_refine = false;
};

// A complete planner over whole configurations (one vertex per robot): a
// depth-first search whose successors come one at a time from a greedy step
// generator, each under a growing tree of constraints "robot r goes to
// vertex v". Every successor of a configuration is enumerated eventually, so
// "no solution" (outcome NO_SOLUTION) is reported only once every reachable
// configuration has been tried. Steps follow the toolkit's movement model: a
// robot waits or moves to a neighbour vacant at the start of the step.
//
// With refinement the search goes on after the first plan (anytime): costs
// of configurations reached again are lowered along cheaper parents, and
// configurations that cannot lead to a better plan are dropped. Each better
// plan is reported through the progress hook (stage "lacam", an event with
// the makespan and the sum of costs). The plan returned is the best found.
//
// Limits: the deadline and interruptions are checked every 1024 successors;
// the state cap bounds the configurations stored. A limit hit after a plan
// was found ends refinement with that plan (outcome SOLVED).
class sMultirobotSolver_LaCAM : public sMultirobotSolver
{
public:
    using sMultirobotSolver::setup_Solver;
    virtual void setup_Solver(const sLaCAMOptions& options);
    // Also computes the distances to the robots' goals.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // True with the best plan found; false with the outcome telling why.
    bool solve_Instance(sMultirobotSolution& solution) override;

    // Figures of the plan returned by the last solve_Instance.
    sScheduleCost get_PlanCost() const { return m_best_Cost; }
    // Bytes held by the search structures, for measurements.
    sUInt_64 get_MemoryBytes() const;

private:
    // Packed lexicographic costs: steps in the high half, the other half the
    // robot-steps spent away from the goal.
    typedef sUInt_64 Cost;

    void reset_Search();
    // The search proper; its outcome goes into m_outcome.
    void search_Plan();
    // Tries the next constraint of node; false when the search must stop.
    bool expand_Node(sInt_32 node);
    // Adds the successor m_successor reached from node; false when the search must stop.
    bool add_Successor(sInt_32 node);
    sInt_32 open_Node(sInt_32 parent, const sInt_32* configuration, sUInt_64 hash);
    // Lowers costs along the new arc and onwards wherever it makes them cheaper.
    void rewire_From(sInt_32 node);
    void add_Arc(sInt_32 from, sInt_32 to, sInt_32 loss);
    void order_Robots(sInt_32 node);
    bool may_Improve(sInt_32 node) const;
    // Robots away from their goal in a step from one configuration to the next.
    sInt_32 calc_Loss(const sInt_32* from, const sInt_32* to) const;
    void record_Plan();
    bool is_Goal(const sInt_32* configuration) const;

    sLaCAMOptions m_options;
    sNeighborTable m_neighbor_Table;
    sDistanceTable m_distances;
    sInt_32 m_robot_Count = 0;
    std::vector<sInt_32> m_start; // robot r - 1 -> vertex
    std::vector<sInt_32> m_goal;
    std::vector<const sInt_32*> m_goal_Rows;

    sConfigurationStore m_configurations; // node n holds configuration n
    sConstraintTree m_constraints;
    sSuccessorGenerator m_generator;
    std::vector<sInt_32> m_Parents;
    std::vector<Cost> m_Costs;
    std::vector<Cost> m_Estimates; // packed like costs: most steps and sum of steps still needed
    std::vector<float> m_Priorities; // node n's robot priorities at [n * R, (n + 1) * R)
    std::vector<sInt_32> m_first_Arcs; // per node, -1 for none
    struct Arc
    {
        sInt_32 m_to;
        sInt_32 m_loss;
        sInt_32 m_next;
    };
    std::vector<Arc> m_Arcs;
    std::vector<sInt_32> m_Open; // stack of nodes, top at the back

    sInt_32 m_goal_Node = -1;
    sInt_32 m_ordered_Node = -1; // node whose robot order m_Order holds
    std::vector<sInt_32> m_Order;
    std::vector<sInt_32> m_successor;
    std::vector<sInt_32> m_Choices;
    sKeyHashSet m_arc_Keys; // from << 32 | to of every arc
    std::vector<sInt_32> m_rewire_Queue;

    sMultirobotSolution m_best_Plan;
    sScheduleCost m_best_Cost;
    bool m_has_Plan = false;
};

} // namespace sMovra

#endif
