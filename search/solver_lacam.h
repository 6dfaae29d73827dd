#ifndef MOVRA_SEARCH_SOLVER_LACAM_H
#define MOVRA_SEARCH_SOLVER_LACAM_H

#include "graph/distance_table.h"
#include "graph/neighbor_table.h"
#include "search/configuration_store.h"
#include "search/constraint_tree.h"
#include "search/key_hash_set.h"
#include "search/move_schedule.h"
#include "search/multirobot_solver.h"
#include "search/plan_improver.h"
#include "search/successor_generator.h"

#include <memory>
#include <vector>

namespace sMovra
{

struct sLaCAMOptions
{
    // Seeds the tie-breaking: the same seed gives the same plan.
    sUInt_64 m_seed = 0;
    // After the first plan keep improving it, the makespan first and then
    // the sum of costs, until a limit stops it or nothing better is found.
    bool m_refine = false;
    // Refinement also stops, keeping its best plan, once the search holds
    // this many bytes (0: no bound beyond the memory limit's).
    sUInt_64 m_refine_Memory = static_cast<sUInt_64>(2) << 30;
    // Under a deadline, the share of the time left at the first plan that
    // refinement may use; the rest is left to the caller (who may go on
    // improving the plan by other means).
    double m_refine_Share = 1.0;
    // Better plans go to the progress hook; off for runs on pieces of
    // another plan, whose makespans are not the instance's.
    bool m_report = true;
};

// A complete planner over whole configurations (a vertex for each robot): a
// depth-first search whose successors come one at a time from a greedy step
// generator, each under a growing tree of constraints "robot r goes to vertex
// v". Every successor of a configuration is enumerated eventually, so the
// outcome NO_SOLUTION (false) comes only once every reachable configuration
// has been tried.
//
// Steps are those of the generator's vacant rule: a robot waits or moves to a
// neighbour vacant at the start of the step. Where that makes no headway (the
// robot that goes first has not come nearer to its goal for a while), a few
// steps under the following rule move chains of robots at once, and so do
// all steps while no more robots stand on their goals than 50 steps before
// (vacancies too scarce for the vacant rule). The plan
// returned places every move at the earliest step its robot and its
// destination allow, which pulls chains apart: each step holds moves into
// vertices vacant at its start only, so robots never follow each other.
//
// With refinement the search goes on after the first plan (anytime):
// configurations reached again lower the costs of others along cheaper
// parents, and configurations that cannot lead to a better plan are dropped.
// Under a deadline the search has a tenth of the time left after the first
// plan; then, as after a search that ends otherwise, a plan improver
// (sPlanImprover) replans a few robots at a time on the best plan until the
// deadline, or without one until it stops finding better plans. Each better
// plan is reported through the progress hook: stage "lacam", an event with
// the makespan and the sum of costs.
//
// Limits (set_Limits): the deadline and interruptions are checked every 1024
// successors, the state cap bounds the configurations stored. The process's
// memory limit (sGet_MemoryLimit, read at the start of solve_Instance) bounds
// the search's own structures (get_MemoryBytes): they stop at a third of it,
// so that the next doubling of their arrays still fits, and a search without
// a plan then ends with outcome MEMORY_LIMIT. A limit that stops refinement
// keeps the best plan found (outcome SOLVED).
class sMultirobotSolver_LaCAM : public sMultirobotSolver
{
public:
    using sMultirobotSolver::setup_Solver;
    virtual void setup_Solver(const sLaCAMOptions& options);
    // Has the next setup_Instance calls take the goals' rows from distances,
    // which several planners may read at once, instead of computing rows of
    // their own (null: compute them again); the plans stay the same.
    // Pre: distances is set up on the graph of those instances and every
    // goal's row is filled (sDistanceTable::add_Targets), as the planner then
    // only reads it and another thread may be reading it too.
    void share_Distances(std::shared_ptr<const sDistanceTable> distances);
    // Also computes the distances to the robots' goals, once per goal vertex,
    // unless they are shared.
    // Pre: every robot stands on a vertex and has a goal vertex.
    void setup_Instance(const sMultirobotInstance& instance) override;
    // True with the best plan found (none for an instance that starts
    // solved); false with the outcome telling why. Each call searches afresh.
    bool solve_Instance(sMultirobotSolution& solution) override;

    // Makespan and sum of costs of the plan of the last solve_Instance.
    sScheduleCost get_PlanCost() const { return m_best_Cost; }
    // Bytes held by the search structures, for measurements.
    sUInt_64 get_MemoryBytes() const;

private:
    // Costs and estimates are lexicographic pairs packed into one word: steps
    // in the high half, robot-steps spent away from the goal in the low half.
    typedef sUInt_64 Cost;

    struct Arc
    {
        sInt_32 m_to;
        sInt_32 m_next; // next arc leaving the same node, -1 for none
        Cost m_cost;
    };
    // Whether the search is getting anywhere along the path to a node.
    struct Headway
    {
        sInt_32 m_leader;      // the robot that goes first
        sInt_32 m_leader_Best; // its least distance to its goal since it leads
        sInt_32 m_stall;       // steps since that distance last fell
        sInt_32 m_following;   // steps still to take under the following rule
        sInt_32 m_arrived_Best;  // the most robots on their goals at once along the path
        sInt_32 m_arrived_Stall; // steps since that count last rose
    };

    void reset_Search();
    // The search proper; ends with m_has_Plan telling whether it found a plan.
    void search_Plan();
    // Tries the node's next constraint; false when the search ends.
    bool expand_Node(sInt_32 node);
    // Enters m_successor, reached from node in `steps` steps; false when the search ends.
    bool add_Successor(sInt_32 node, sInt_32 steps);
    // Opens the node of configuration `node`, just stored, reached from parent (-1: the root).
    sInt_32 open_Node(sInt_32 parent, sInt_32 node, Cost arc_cost);
    void set_Priorities(sInt_32 node, sInt_32 parent);
    // Whether robot goes before other at the node.
    bool goes_Before(sInt_32 node, sInt_32 robot, sInt_32 other) const;
    bool goes_Before(const sUInt_16* waits, sInt_32 robot, sInt_32 other) const;
    // Sets m_Order from the last order without sorting, when that gives the
    // order for these waits; false (m_Order kept) otherwise.
    bool derive_Order(const sUInt_16* waits);
    void set_Headway(sInt_32 node, sInt_32 parent);
    bool is_Following(sInt_32 node) const;
    Cost calc_ArcCost(const sInt_32* from, const sInt_32* to, sInt_32 steps) const;
    void add_Arc(sInt_32 from, sInt_32 to, Cost cost);
    // Lowers costs from node on wherever its arcs make them cheaper.
    void rewire_From(sInt_32 node);
    void order_Robots(sInt_32 node);
    bool may_Improve(sInt_32 node) const;
    bool is_Goal(const sInt_32* configuration) const;
    // Schedules the path to the goal node and keeps it when it is the best plan.
    void record_Plan();
    // Refinement holds more memory than it may or has had its share of the
    // time (asked every 1024 expansions).
    bool is_SearchOver() const;
    // The search's structures have reached their share of the memory limit.
    bool is_MemoryFull() const;
    // The bytes refinement's search and the improver may hold together.
    sUInt_64 get_RefineMemory() const;
    // Frees the search's structures once refinement's search is over.
    void release_Search();
    // Refinement's second part: the best plan is improved a few robots at a time.
    void improve_Plan();

    sLaCAMOptions m_options;
    sNeighborTable m_neighbor_Table;
    sDistanceTable m_distances;
    std::shared_ptr<const sDistanceTable> m_shared_Distances; // used instead of m_distances when set
    sInt_32 m_robot_Count = 0;
    std::vector<sInt_32> m_start; // robot r - 1 -> vertex
    std::vector<sInt_32> m_goal;
    std::vector<const sInt_32*> m_goal_Rows;

    sConfigurationStore m_configurations; // node n holds configuration n
    sConstraintTree m_constraints;
    sSuccessorGenerator m_generator;
    std::vector<sInt_32> m_Parents;
    std::vector<Cost> m_Costs;
    std::vector<Cost> m_Estimates;   // most and sum of the robots' distances, packed like costs
    // Priorities: node n's robot waits at [n * R, (n + 1) * R), ties broken by the start order.
    std::vector<sUInt_16> m_Waits;
    std::vector<sInt_32> m_start_Order; // sOrder_RobotsAtStart: robots, first to go first
    std::vector<sInt_32> m_start_Ranks; // robot -> its place there
    std::vector<sUInt_64> m_order_Keys;
    std::vector<Headway> m_Headways;
    std::vector<sInt_32> m_first_Arcs; // per node, -1 for none
    std::vector<Arc> m_Arcs;
    sKeyHashSet m_arc_Keys;      // from << 32 | to of every arc
    std::vector<sInt_32> m_Open; // stack of nodes to go on from, top at the back
    std::vector<sInt_32> m_rewire_Queue;

    sInt_32 m_goal_Node = -1;
    sInt_32 m_ordered_Node = -1; // the node whose robot order m_Order holds
    std::vector<sInt_32> m_Order;
    std::vector<sInt_32> m_derived_Order;
    std::vector<sInt_32> m_successor;
    std::vector<sInt_32> m_Choices;

    sMultirobotSolution m_best_Plan;
    sScheduleCost m_best_Cost;
    bool m_has_Plan = false;
    sDeadline m_search_Deadline; // refinement's search stops here, the improver goes on
    sDeadline m_refine_Deadline; // and the improver here
    sUInt_64 m_memory_Limit = 0; // the process's limit at the start of the search
};

} // namespace sMovra

#endif
