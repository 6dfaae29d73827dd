#include "search/solver_lacam.h"

#include "foundation/memory_limit.h"
#include "foundation/progress.h"
#include "search/start_order.h"

#include <algorithm>
#include <functional>

namespace sMovra
{

namespace
{

const sUInt_64 STEP_COST = static_cast<sUInt_64>(1) << 32;
// Share of revisits that go back to the initial configuration instead, so
// that refinement does not stay in one corner of the search.
const double RESTART_RATE = 0.001;
// The leading robot that has not come nearer to its goal in this many steps
// is stuck: the next few steps follow the following rule. Both figures come
// from trials on the community's grid benchmark (10 and 40 steps of either).
const sInt_32 STALL_LIMIT = 10;
const sInt_32 FOLLOWING_STEPS = 10;
// Where no more robots stand on their goals at once than this many steps
// ago, vacancies are too scarce for the vacant rule: robots a step from
// their goals take each other's vacancies as these travel back along a
// chain, one vertex a step, and the crowd is shuffled without converging.
// The following rule then holds until the count rises: a chain moves at
// once. Trials: random-32-32-10 with 880 random robots (42 vacancies) is
// solved in about a second instead of 2 to 75, and the community's grid
// benchmark never stalls this long (its plans stay the same).
const sInt_32 ARRIVED_STALL_LIMIT = 50;

// Share of the time left after the first plan that refinement's search gets
// before the plan improver takes over, which betters congested plans much
// faster; the search keeps finishing small instances.
const double SEARCH_SHARE = 0.1;

template <typename Item> void sRelease(std::vector<Item>& items)
{
    std::vector<Item>().swap(items);
}

void sReport_Plan(const sScheduleCost& cost)
{
    sReport_BetterPlan("lacam", cost.m_makespan, cost.m_sum_of_Costs);
}

} // namespace

void sMultirobotSolver_LaCAM::setup_Solver(const sLaCAMOptions& options)
{
    m_options = options;
}

void sMultirobotSolver_LaCAM::share_Distances(std::shared_ptr<const sDistanceTable> distances)
{
    m_shared_Distances = std::move(distances);
}

void sMultirobotSolver_LaCAM::setup_Instance(const sMultirobotInstance& instance)
{
    sMultirobotSolver::setup_Instance(instance);
    m_neighbor_Table.build_Table(m_instance.m_environment);
    if (m_shared_Distances)
    {
        m_distances = sDistanceTable();
    }
    else
    {
        m_distances.setup_Graph(m_instance.m_environment);
    }
    const sDistanceTable& distances = m_shared_Distances ? *m_shared_Distances : m_distances;
    m_robot_Count = std::max(0, m_instance.m_initial_arrangement.get_RobotCount());
    const std::vector<sInt_32>& starts = m_instance.m_initial_arrangement.m_robot_Locations;
    const std::vector<sInt_32>& goals = m_instance.m_goal_arrangement.m_robot_Locations;
    m_start.assign(starts.begin() + 1, starts.begin() + 1 + m_robot_Count);
    m_goal.assign(goals.begin() + 1, goals.begin() + 1 + m_robot_Count);
    m_goal_Rows.clear();
    for (sInt_32 goal_vertex : m_goal)
    {
        m_goal_Rows.push_back(distances[goal_vertex].data());
    }
}

bool sMultirobotSolver_LaCAM::solve_Instance(sMultirobotSolution& solution)
{
    reset_Search();
    search_Plan();
    if (m_has_Plan && m_options.m_refine)
    {
        release_Search();
        improve_Plan();
    }
    if (m_has_Plan)
    {
        solution = m_best_Plan;
    }
    // An exhausted search without a plan has tried every reachable configuration.
    return end_Search(m_has_Plan, sSearchOutcome::NO_SOLUTION);
}

void sMultirobotSolver_LaCAM::reset_Search()
{
    m_configurations.reset_Store(m_robot_Count);
    m_constraints.reset_Tree();
    m_Parents.clear();
    m_Costs.clear();
    m_Estimates.clear();
    m_Waits.clear();
    m_Headways.clear();
    m_first_Arcs.clear();
    m_Arcs.clear();
    m_arc_Keys.clear_Keys();
    m_Open.clear();
    m_goal_Node = -1;
    m_ordered_Node = -1;
    m_Order.resize(m_robot_Count);
    m_successor.resize(m_robot_Count);
    m_best_Plan = sMultirobotSolution();
    m_best_Cost = sScheduleCost();
    m_has_Plan = false;
    m_search_Deadline = sDeadline();
    m_refine_Deadline = m_limits.m_deadline;
    m_memory_Limit = sGet_MemoryLimit();
    begin_Search();
}

void sMultirobotSolver_LaCAM::search_Plan()
{
    if (is_Goal(m_start.data()))
    {
        m_has_Plan = true;
        return;
    }
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        if (m_goal_Rows[robot][m_start[robot]] < 0)
        {
            return; // a goal in another component
        }
    }
    m_generator.setup_Generator(m_neighbor_Table, m_goal, m_goal_Rows, m_options.m_seed);
    m_Open.push_back(
        open_Node(-1, m_configurations.add_Configuration(m_start.data(), m_configurations.calc_Hash(m_start.data())), 0));

    while (!m_Open.empty())
    {
        sInt_32 node = m_Open.back();
        if (!m_constraints.has_Pending(node) || (m_goal_Node >= 0 && !may_Improve(node)))
        {
            m_Open.pop_back();
            continue;
        }
        if (is_LimitReached(static_cast<sUInt_64>(m_configurations.get_Count())) || is_SearchOver() ||
            !expand_Node(node))
        {
            return;
        }
        if (!m_has_Plan && is_MemoryFull())
        {
            stop_Search(sSearchOutcome::MEMORY_LIMIT);
            return;
        }
    }
}

bool sMultirobotSolver_LaCAM::expand_Node(sInt_32 node)
{
    ++m_expansion_Count;
    sInt_32 constraint = m_constraints.pop_Pending(node);
    order_Robots(node);
    m_generator.begin_Successor(m_configurations.get_Configuration(node), is_Following(node));
    m_constraints.visit_Fixed(constraint, [this](sInt_32 robot, sInt_32 vertex)
                              { m_generator.fix_Robot(robot, vertex); });

    // The next robot in order gets one child constraint per vertex it may take.
    sInt_32 depth = m_constraints.get_Constraint(constraint).m_depth;
    if (depth < m_robot_Count)
    {
        sInt_32 robot = m_Order[depth];
        m_generator.list_Choices(robot, m_Choices);
        for (size_t index = m_Choices.size(); index > 1; --index)
        {
            std::swap(m_Choices[index - 1], m_Choices[m_generator.draw_Random() % index]);
        }
        for (sInt_32 vertex : m_Choices)
        {
            m_constraints.add_Child(node, constraint, robot, vertex);
        }
    }
    bool generated = m_generator.complete_Successor(m_Order.data(), m_successor.data());
    sInt_32 steps = m_generator.get_StepCount();
    m_generator.end_Successor();
    return !generated || add_Successor(node, steps);
}

bool sMultirobotSolver_LaCAM::add_Successor(sInt_32 node, sInt_32 steps)
{
    // Before the insertion, which may move the stored configurations.
    Cost arc_cost = calc_ArcCost(m_configurations.get_Configuration(node), m_successor.data(), steps);
    bool added = false;
    sInt_32 known = m_configurations.insert_Configuration(
        m_successor.data(), m_configurations.calc_Hash(m_successor.data()), added);

    if (!added)
    {
        add_Arc(node, known, arc_cost);
        // The new arc may make the known configuration cheaper to reach through this node, and
        // with it whatever lies behind it.
        rewire_From(node);
        // The upper 53 bits of the draw, scaled to a number from 0 up to but not including 1, so
        // about one revisit in a thousand restarts from the root.
        bool restart = static_cast<double>(m_generator.draw_Random() >> 11) * 0x1.0p-53 < RESTART_RATE;
        sInt_32 next = restart ? 0 : known;
        if (m_goal_Node < 0 || may_Improve(next))
        {
            m_Open.push_back(next);
        }
        return true;
    }
    sInt_32 successor = open_Node(node, known, arc_cost);
    add_Arc(node, successor, arc_cost);
    // The goal configuration is stored once, so this happens at most once in a search; later,
    // cheaper ways to it come through rewire_From. The goal node is not pushed, as nothing beyond
    // it can better the plan.
    if (is_Goal(m_successor.data()))
    {
        m_goal_Node = successor;
        record_Plan();
        if (!m_options.m_refine)
        {
            return false;
        }
    }
    else if (m_goal_Node < 0 || may_Improve(successor))
    {
        m_Open.push_back(successor);
    }
    return true;
}

// Appends one entry to each per-node vector, so it must be called exactly once per stored
// configuration and in their order. Priorities are set before the headway, which needs them to
// find the leader.
sInt_32 sMultirobotSolver_LaCAM::open_Node(sInt_32 parent, sInt_32 node, Cost arc_cost)
{
    const sInt_32* configuration = m_configurations.get_Configuration(node);
    m_constraints.open_Node(node);
    m_Parents.push_back(parent);
    m_Costs.push_back(parent < 0 ? 0 : m_Costs[parent] + arc_cost);
    m_first_Arcs.push_back(-1);

    sInt_32 most = 0;
    sInt_64 sum = 0;
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        sInt_32 distance = m_goal_Rows[robot][configuration[robot]];
        most = std::max(most, distance);
        sum += distance;
    }
    // Distances 3, 0 and 5 give 5 in the high half, as the farthest robot needs at least 5 steps,
    // and 8 in the low half.
    m_Estimates.push_back((static_cast<Cost>(most) << 32) + static_cast<Cost>(sum));
    set_Priorities(node, parent);
    set_Headway(node, parent);
    return node;
}

void sMultirobotSolver_LaCAM::set_Priorities(sInt_32 node, sInt_32 parent)
{
    // A robot's priority is the steps it has been away from its goal since
    // it last arrived, then its place in the order fixed at the start:
    // robots held up longest go first.
    const sInt_32* configuration = m_configurations.get_Configuration(node);
    size_t offset = static_cast<size_t>(node) * m_robot_Count;
    m_Waits.resize(offset + m_robot_Count);
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        sUInt_16& waits = m_Waits[offset + robot];
        if (parent < 0)
        {
            waits = 0;
        }
        else
        {
            sUInt_16 before = m_Waits[static_cast<size_t>(parent) * m_robot_Count + robot];
            waits = configuration[robot] == m_goal[robot] ? 0 : before == 65535 ? before : before + 1;
        }
    }
    if (parent < 0)
    {
        m_start_Order = sOrder_RobotsAtStart(m_start, m_goal, m_goal_Rows);
        m_start_Ranks.resize(m_robot_Count);
        for (sInt_32 rank = 0; rank < m_robot_Count; ++rank)
        {
            m_start_Ranks[m_start_Order[rank]] = rank;
        }
    }
}

bool sMultirobotSolver_LaCAM::is_Following(sInt_32 node) const
{
    return m_Headways[node].m_following > 0 || m_Headways[node].m_arrived_Stall >= ARRIVED_STALL_LIMIT;
}

bool sMultirobotSolver_LaCAM::goes_Before(sInt_32 node, sInt_32 robot, sInt_32 other) const
{
    return goes_Before(m_Waits.data() + static_cast<size_t>(node) * m_robot_Count, robot, other);
}

bool sMultirobotSolver_LaCAM::goes_Before(const sUInt_16* waits, sInt_32 robot, sInt_32 other) const
{
    if (waits[robot] != waits[other])
    {
        return waits[robot] > waits[other];
    }
    return m_start_Ranks[robot] < m_start_Ranks[other];
}

void sMultirobotSolver_LaCAM::set_Headway(sInt_32 node, sInt_32 parent)
{
    sInt_32 leader = 0;
    for (sInt_32 robot = 1; robot < m_robot_Count; ++robot)
    {
        leader = goes_Before(node, robot, leader) ? robot : leader;
    }
    const sInt_32* configuration = m_configurations.get_Configuration(node);
    sInt_32 distance = m_goal_Rows[leader][configuration[leader]];
    sInt_32 arrived = 0;
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        arrived += configuration[robot] == m_goal[robot] ? 1 : 0;
    }
    Headway headway{leader, distance, 0, 0, arrived, 0};
    if (parent >= 0)
    {
        const Headway& before = m_Headways[parent];
        if (arrived <= before.m_arrived_Best)
        {
            headway.m_arrived_Best = before.m_arrived_Best;
            headway.m_arrived_Stall = before.m_arrived_Stall + 1;
        }
        if (before.m_leader == leader && distance >= before.m_leader_Best)
        {
            headway.m_leader_Best = before.m_leader_Best;
            headway.m_stall = before.m_stall + 1;
        }
        headway.m_following = std::max(0, before.m_following - 1);
        if (headway.m_stall >= STALL_LIMIT)
        {
            headway.m_stall = 0;
            headway.m_following = FOLLOWING_STEPS;
        }
    }
    m_Headways.push_back(headway);
}

// A robot costs nothing only when it is on its goal at both ends of the arc. With 3 other robots,
// an arc of 2 steps costs 2 in the high half and 6 in the low half.
sMultirobotSolver_LaCAM::Cost sMultirobotSolver_LaCAM::calc_ArcCost(const sInt_32* from, const sInt_32* to,
                                                                    sInt_32 steps) const
{
    Cost away = 0;
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        away += (from[robot] != m_goal[robot] || to[robot] != m_goal[robot]) ? 1 : 0;
    }
    return static_cast<Cost>(steps) * (STEP_COST + away);
}

void sMultirobotSolver_LaCAM::add_Arc(sInt_32 from, sInt_32 to, Cost cost)
{
    // A second arc between the same two nodes is dropped and the first one's cost stands. New arcs
    // go to the front of the node's linked list.
    if (m_arc_Keys.insert_Key((static_cast<sUInt_64>(from) << 32) | static_cast<sUInt_32>(to)))
    {
        m_Arcs.push_back(Arc{to, m_first_Arcs[from], cost});
        m_first_Arcs[from] = static_cast<sInt_32>(m_Arcs.size()) - 1;
    }
}

// Spreads lower costs breadth-first. The queue grows while it is read, hence the index instead of
// iterators. A node may be queued more than once, but only a strictly lower cost queues it, so
// cycles of arcs cannot keep this going.
void sMultirobotSolver_LaCAM::rewire_From(sInt_32 node)
{
    bool goal_improved = false;
    m_rewire_Queue.assign(1, node);
    for (size_t head = 0; head < m_rewire_Queue.size(); ++head)
    {
        sInt_32 from = m_rewire_Queue[head];
        for (sInt_32 arc = m_first_Arcs[from]; arc >= 0; arc = m_Arcs[arc].m_next)
        {
            sInt_32 to = m_Arcs[arc].m_to;
            Cost cost = m_Costs[from] + m_Arcs[arc].m_cost;
            if (cost >= m_Costs[to])
            {
                continue;
            }
            m_Costs[to] = cost;
            m_Parents[to] = from;
            m_rewire_Queue.push_back(to);
            if (to == m_goal_Node)
            {
                goal_improved = true;
            }
            else if (m_goal_Node >= 0 && may_Improve(to))
            {
                m_Open.push_back(to);
            }
        }
    }
    // Scheduled once, after the queue has run dry, when the parent links on the path have settled.
    if (goal_improved)
    {
        record_Plan();
    }
}

void sMultirobotSolver_LaCAM::order_Robots(sInt_32 node)
{
    if (m_ordered_Node == node)
    {
        return;
    }
    const sUInt_16* waits = m_Waits.data() + static_cast<size_t>(node) * m_robot_Count;
    bool derived = m_ordered_Node >= 0 && derive_Order(waits);
    m_ordered_Node = node;
    if (derived)
    {
        return;
    }
    // One word per robot, sorted as numbers: the waits high, the robot's
    // place in the start order low (counted down, so that larger words go first).
    m_order_Keys.resize(m_robot_Count);
    for (sInt_32 robot = 0; robot < m_robot_Count; ++robot)
    {
        m_order_Keys[robot] = (static_cast<sUInt_64>(waits[robot]) << 32) |
                              static_cast<sUInt_32>(m_robot_Count - 1 - m_start_Ranks[robot]);
    }
    std::sort(m_order_Keys.begin(), m_order_Keys.end(), std::greater<sUInt_64>());
    for (sInt_32 rank = 0; rank < m_robot_Count; ++rank)
    {
        m_Order[rank] = m_start_Order[m_robot_Count - 1 - static_cast<sInt_32>(m_order_Keys[rank] & 0xFFFFFFFFu)];
    }
}

bool sMultirobotSolver_LaCAM::derive_Order(const sUInt_16* waits)
{
    // From one step to the next the waits of the robots away from their goals
    // grow alike and those of the others drop to 0, so the last order with the
    // robots now waiting 0 moved to its end (in the start order) is usually
    // the new one; that it is sorted is checked.
    m_derived_Order.clear();
    for (sInt_32 robot : m_Order)
    {
        if (waits[robot] != 0)
        {
            m_derived_Order.push_back(robot);
        }
    }
    for (sInt_32 robot : m_start_Order)
    {
        if (waits[robot] == 0)
        {
            m_derived_Order.push_back(robot);
        }
    }
    for (sInt_32 rank = 1; rank < m_robot_Count; ++rank)
    {
        if (!goes_Before(waits, m_derived_Order[rank - 1], m_derived_Order[rank]))
        {
            return false;
        }
    }
    m_Order.swap(m_derived_Order);
    return true;
}

// Needs a goal node, so callers check m_goal_Node first. The comparison is strict: a node that
// could at best equal the goal's present cost is not worth pursuing.
bool sMultirobotSolver_LaCAM::may_Improve(sInt_32 node) const
{
    return m_Costs[node] + m_Estimates[node] < m_Costs[m_goal_Node];
}

bool sMultirobotSolver_LaCAM::is_Goal(const sInt_32* configuration) const
{
    return std::equal(m_goal.begin(), m_goal.end(), configuration);
}

void sMultirobotSolver_LaCAM::record_Plan()
{
    std::vector<const sInt_32*> configurations;
    for (sInt_32 node = m_goal_Node; node >= 0; node = m_Parents[node])
    {
        configurations.push_back(m_configurations.get_Configuration(node));
    }
    std::reverse(configurations.begin(), configurations.end());
    sMultirobotSolution plan;
    sScheduleCost cost =
        sSchedule_Moves(configurations, m_robot_Count, m_neighbor_Table.get_VertexCount(), plan);
    if (!m_has_Plan && m_options.m_refine && m_limits.m_deadline.is_Set())
    {
        // A plan found just past the deadline must not leave refinement
        // unbounded (after() of a negative time is no deadline).
        const double refine_Seconds = std::max(0.0, m_options.m_refine_Share * m_limits.m_deadline.seconds_Left());
        m_search_Deadline = sDeadline::after(SEARCH_SHARE * refine_Seconds);
        m_refine_Deadline = sDeadline::after(refine_Seconds);
    }
    if (m_has_Plan && !sIs_Shorter(cost, m_best_Cost))
    {
        return;
    }
    m_best_Plan = plan;
    m_best_Cost = cost;
    m_has_Plan = true;
    if (m_options.m_report)
    {
        sReport_Plan(cost);
    }
}

bool sMultirobotSolver_LaCAM::is_SearchOver() const
{
    // Summing the sizes costs little, but is still asked only now and then.
    return m_has_Plan && m_expansion_Count % CHECK_PERIOD == 0 &&
           (m_search_Deadline.has_Passed() || get_MemoryBytes() > get_RefineMemory());
}

bool sMultirobotSolver_LaCAM::is_MemoryFull() const
{
    // Asked after every expansion. The per-node arrays double together, and
    // the largest is copied meanwhile: a third leaves room for both.
    return get_MemoryBytes() > m_memory_Limit / 3;
}

sUInt_64 sMultirobotSolver_LaCAM::get_RefineMemory() const
{
    return m_options.m_refine_Memory == 0 ? m_memory_Limit / 3 : std::min(m_options.m_refine_Memory, m_memory_Limit / 3);
}

void sMultirobotSolver_LaCAM::release_Search()
{
    m_configurations = sConfigurationStore();
    m_constraints = sConstraintTree();
    m_arc_Keys = sKeyHashSet();
    sRelease(m_Parents);
    sRelease(m_Costs);
    sRelease(m_Estimates);
    sRelease(m_Waits);
    sRelease(m_Headways);
    sRelease(m_first_Arcs);
    sRelease(m_Arcs);
    sRelease(m_Open);
    sRelease(m_rewire_Queue);
}

void sMultirobotSolver_LaCAM::improve_Plan()
{
    sPlanImproverOptions options;
    options.m_seed = m_options.m_seed;
    // The search's structures are gone: the improver has the whole budget.
    options.m_memory_Limit = get_RefineMemory();
    sPlanImprover improver;
    improver.setup_Improver(m_neighbor_Table, m_goal, m_goal_Rows, options);
    // The improver's plans only get better: the best one is taken at the end.
    sScheduleCost cost = improver.improve_Plan(m_start, m_best_Plan, m_best_Cost, m_refine_Deadline,
                                               [this](const sScheduleCost& better)
                                               {
                                                   if (m_options.m_report)
                                                   {
                                                       sReport_Plan(better);
                                                   }
                                               });
    m_best_Cost = cost;
}

// Counts capacities, not sizes, because vectors keep the room they have grown into. The graph and
// distance tables are left out.
sUInt_64 sMultirobotSolver_LaCAM::get_MemoryBytes() const
{
    return m_configurations.get_MemoryBytes() + m_constraints.get_MemoryBytes() +
           m_arc_Keys.get_MemoryBytes() +
           (m_Parents.capacity() + m_first_Arcs.capacity() + m_Open.capacity()) * sizeof(sInt_32) +
           (m_Costs.capacity() + m_Estimates.capacity()) * sizeof(Cost) +
           m_Waits.capacity() * sizeof(sUInt_16) + m_Headways.capacity() * sizeof(Headway) +
           m_Arcs.capacity() * sizeof(Arc);
}

} // namespace sMovra
