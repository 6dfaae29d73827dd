/*
 * Converts between two forms of a plan, the robots' vertices at each time and a solution made of
 * steps with moves, and checks the timed form against an instance. A solution is played move by
 * move to get the configurations. The way back either keeps the times and orders the moves within
 * a step, or drops the times and schedules the moves anew so that they enter vertices vacant at
 * the step's start. Both ways back index by robot and vertex without checks, so the plan should
 * have passed sFind_FollowingFault first. Faults come back as text, and an empty string means
 * success.
 */
#include "exchange/configuration_plan.h"

#include "exchange/vertex_names.h"

#include <algorithm>
#include <tuple>

namespace sMovra
{

namespace
{

std::string robot_Name(size_t index)
{
    return "robot " + std::to_string(index + 1);
}

// Whether the configuration at one time has the arrangement's places;
// fault: which robot does not.
bool matches(const std::vector<sInt_32>& configuration, const std::vector<sInt_32>& wanted, const char* what,
             const sVertexNames& names, std::string& fault)
{
    // Walks the wanted places and indexes the configuration alongside, so both must have the same
    // length; sFind_FollowingFault checks that before it calls.
    for (size_t robot = 0; robot < wanted.size(); ++robot)
    {
        if (configuration[robot] != wanted[robot])
        {
            fault = robot_Name(robot) + " is on " + names.name(configuration[robot]) + ", its " + what + " is " +
                    names.name(wanted[robot]);
            return false;
        }
    }
    return true;
}

// The fault of the step from time t to t + 1; occupant: vertex -> robot
// index + 1 at time t, all 0 on entry and on return.
std::string find_StepFault(const sUndirectedGraph& graph, const sConfigurationPlan& plan, size_t t,
                           std::vector<sInt_32>& occupant, const sVertexNames& names)
{
    const std::vector<sInt_32>& before = plan.m_Times[t];
    const std::vector<sInt_32>& after = plan.m_Times[t + 1];
    const std::string when = "time " + std::to_string(t + 1) + ": ";
    std::string fault;
    for (size_t robot = 0; robot < before.size(); ++robot)
    {
        occupant[before[robot]] = static_cast<sInt_32>(robot) + 1;
    }
    // Entering a vertex that its robot leaves in the same step is allowed; only the direct
    // exchange is a fault. If robot 1 goes from 4 to 5 and robot 2 from 5 to 4, occupant[5] is 2
    // and after[1] is 4, robot 1's origin. A rotation of three or more robots passes here and is
    // reported by the conversions instead.
    for (size_t robot = 0; robot < before.size() && fault.empty(); ++robot)
    {
        const sInt_32 from = before[robot], to = after[robot];
        if (from != to && !graph.is_Adjacent(from, to))
        {
            fault = when + robot_Name(robot) + " jumps from " + names.name(from) + " to " + names.name(to) +
                    ", which are not adjacent";
        }
        else if (from != to && occupant[to] > 0 && after[occupant[to] - 1] == from)
        {
            fault = when + robot_Name(robot) + " and " + robot_Name(occupant[to] - 1) + " swap " + names.name(from) +
                    " and " + names.name(to);
        }
    }
    // Clears only the entries that were set, so a step costs time by the number of robots and not
    // of vertices. It runs after a fault too, to keep the vector all 0 for the caller.
    for (size_t robot = 0; robot < before.size(); ++robot)
    {
        occupant[before[robot]] = 0;
    }
    // The same vector now records time t + 1. A vertex already taken in this pass has two robots
    // on it, and the earlier one is named first.
    for (size_t robot = 0; robot < after.size() && fault.empty(); ++robot)
    {
        if (occupant[after[robot]] > 0)
        {
            fault = when + robot_Name(occupant[after[robot]] - 1) + " and " + robot_Name(robot) + " are both on " +
                    names.name(after[robot]);
        }
        occupant[after[robot]] = static_cast<sInt_32>(robot) + 1;
    }
    for (size_t robot = 0; robot < after.size(); ++robot)
    {
        occupant[after[robot]] = 0;
    }
    return fault;
}

// Each robot's path without its waits, with the time it entered each vertex.
struct Paths
{
    std::vector<std::vector<sInt_32>> m_Vertices;
    std::vector<std::vector<sInt_32>> m_Entered;
};

Paths collect_Paths(const sConfigurationPlan& plan)
{
    Paths paths;
    // Needs at least one configuration; sRetime_Plan returns before this call when there is none.
    const size_t robots = plan.m_Times.front().size();
    paths.m_Vertices.resize(robots);
    paths.m_Entered.resize(robots);
    for (size_t t = 0; t < plan.m_Times.size(); ++t)
    {
        for (size_t robot = 0; robot < robots; ++robot)
        {
            const sInt_32 vertex = plan.m_Times[t][robot];
            // A vertex is added only when it differs from the last one. Positions 3, 3, 7, 7, 3
            // become vertices 3, 7, 3 entered at times 0, 2, 4. Thus a path has at least its
            // start, and neighbouring entries differ.
            if (paths.m_Vertices[robot].empty() || paths.m_Vertices[robot].back() != vertex)
            {
                paths.m_Vertices[robot].push_back(vertex);
                paths.m_Entered[robot].push_back(static_cast<sInt_32>(t));
            }
        }
    }
    return paths;
}

// Who visits each vertex in which order: visits of vertex v are
// m_Robots[m_First[v] .. m_First[v + 1]).
struct VisitOrder
{
    std::vector<size_t> m_First;
    std::vector<sInt_32> m_Robots;
};

VisitOrder collect_Visits(const Paths& paths, sInt_32 vertex_count)
{
    std::vector<std::tuple<sInt_32, sInt_32, sInt_32>> visits; // vertex, time, robot index
    for (size_t robot = 0; robot < paths.m_Vertices.size(); ++robot)
    {
        for (size_t k = 0; k < paths.m_Vertices[robot].size(); ++k)
        {
            visits.emplace_back(paths.m_Vertices[robot][k], paths.m_Entered[robot][k], static_cast<sInt_32>(robot));
        }
    }
    // Sorting by vertex and then by time puts the visits of one vertex side by side in the order
    // they happened.
    std::sort(visits.begin(), visits.end());
    VisitOrder order;
    order.m_First.assign(vertex_count + 1, 0);
    for (const auto& visit : visits)
    {
        // Counts are stored one place further on, so that the running sum below turns them into
        // start positions. Visit counts 2, 0, 1 are first held as 0, 2, 0, 1 and then become 0, 2,
        // 2, 3: vertex 1 has an empty range and vertex 2 has entry 2.
        ++order.m_First[std::get<0>(visit) + 1];
        order.m_Robots.push_back(std::get<2>(visit));
    }
    for (sInt_32 vertex = 0; vertex < vertex_count; ++vertex)
    {
        order.m_First[vertex + 1] += order.m_First[vertex];
    }
    return order;
}

// The state of re-timing: where each robot is on its path, who stands on
// each vertex, whose visit of each vertex is the current one.
class Retiming
{
public:
    // Keeps references to the paths and the order, so both must outlive this object. m_visit
    // starts as a copy of the first positions without the closing one, so at the outset it points
    // to the first visit of a vertex.
    Retiming(const Paths& paths, const VisitOrder& order, sInt_32 vertex_count)
        : m_paths(paths), m_order(order), m_at(paths.m_Vertices.size(), 0), m_occupant(vertex_count, -1),
          m_visit(order.m_First.begin(), order.m_First.end() - 1)
    {
        for (size_t robot = 0; robot < paths.m_Vertices.size(); ++robot)
        {
            m_occupant[paths.m_Vertices[robot][0]] = static_cast<sInt_32>(robot);
        }
    }

    bool is_Done(size_t robot) const { return m_at[robot] + 1 >= m_paths.m_Vertices[robot].size(); }
    // Valid only while is_Done is false; on its last vertex a robot has no next entry.
    sInt_32 next_Vertex(size_t robot) const { return m_paths.m_Vertices[robot][m_at[robot] + 1]; }

    // The robot this one waits for: the one on its next vertex, or the one
    // that visits it first.
    sInt_32 blocker(size_t robot) const
    {
        const sInt_32 next = next_Vertex(robot);
        // On a vacant vertex the due visit decides, and that is the asking robot itself when its
        // turn has come. If robots 2 and then 5 visit a vertex, 5 waits for 2 even while the
        // vertex is empty. This keeps the plan's order of visits although its times are dropped.
        return m_occupant[next] >= 0 ? m_occupant[next] : m_order.m_Robots[m_visit[next]];
    }

    // The is_Done test must come first, because blocker looks up the next vertex.
    bool may_Move(size_t robot) const { return !is_Done(robot) && blocker(robot) == static_cast<sInt_32>(robot); }

    void move(size_t robot, sMultirobotSolution& solution, sInt_32 step)
    {
        // Both ends are read before m_at advances, since next_Vertex depends on it.
        const sInt_32 from = m_paths.m_Vertices[robot][m_at[robot]], to = next_Vertex(robot);
        solution.add_Move(step, sMultirobotSolution::Move(static_cast<sInt_32>(robot) + 1, from, to));
        m_occupant[from] = -1;
        // A visit ends when the robot leaves, not when it enters, so the index points to the
        // occupant's own visit while it stands there and to the next visitor afterwards.
        ++m_visit[from];
        m_occupant[to] = static_cast<sInt_32>(robot);
        ++m_at[robot];
    }

    // The robots that wait for one another round a cycle, from a waiting robot.
    std::vector<sInt_32> find_Cycle(size_t waiting) const
    {
        std::vector<sInt_32> chain;
        std::vector<char> seen(m_at.size(), 0);
        sInt_32 robot = static_cast<sInt_32>(waiting);
        // Follows the blockers until one repeats, then cuts off the robots that only led into the
        // cycle. If 5 waits for 2, 2 for 3, 3 for 4 and 4 for 2, the chain is 5, 2, 3, 4 and the
        // result 2, 3, 4. When the chain ends at a robot that is done, that robot is not in the
        // chain and the result is empty.
        while (!seen[robot] && !is_Done(robot))
        {
            seen[robot] = 1;
            chain.push_back(robot);
            robot = blocker(robot);
        }
        const auto start = std::find(chain.begin(), chain.end(), robot);
        return std::vector<sInt_32>(start, chain.end());
    }

    // The time at which the plan, before re-timing, has the robot enter its next vertex; like
    // next_Vertex, only for a robot that is not done.
    sInt_32 entry_Time(size_t robot) const { return m_paths.m_Entered[robot][m_at[robot] + 1]; }

private:
    const Paths& m_paths;
    const VisitOrder& m_order;
    std::vector<size_t> m_at;
    std::vector<sInt_32> m_occupant;
    std::vector<size_t> m_visit;
};

// The robots of a cycle from the lowest number on, each with the cell it enters.
std::string describe_Rotation(std::vector<sInt_32> robots, sInt_32 time, std::vector<sInt_32> cells,
                              const sVertexNames& names)
{
    // Both lists turn by the same amount, so cells stay with their robots and the order round the
    // cycle is kept. Indices 4, 1, 3 become 1, 3, 4 and are printed as robots 2, 4, 5. The text is
    // thus the same wherever the search entered the cycle.
    const auto lowest = std::min_element(robots.begin(), robots.end()) - robots.begin();
    std::rotate(robots.begin(), robots.begin() + lowest, robots.end());
    std::rotate(cells.begin(), cells.begin() + lowest, cells.end());
    std::string who, where;
    for (size_t k = 0; k < robots.size(); ++k)
    {
        who += (k == 0 ? "" : ", ") + std::to_string(robots[k] + 1);
        where += (k == 0 ? "" : ", ") + names.name(cells[k]);
    }
    return "time " + std::to_string(time) + ": robots " + who + " rotate round " + where +
           " (each enters the vertex the next one leaves); a rotation has no equivalent in this model";
}

} // namespace

// Arrangements number robots from 1, while these vectors start at 0: robot r is entry r - 1. The
// same shift is undone wherever a move or a message is made.
std::vector<sInt_32> sRobot_Locations(const sRobotArrangement& arrangement)
{
    std::vector<sInt_32> locations;
    for (sInt_32 robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
    {
        locations.push_back(arrangement.get_RobotLocation(robot));
    }
    return locations;
}

sInt_64 sConfigurationPlan::calc_MoveCount() const
{
    sInt_64 moves = 0;
    for (size_t t = 1; t < m_Times.size(); ++t)
    {
        for (size_t robot = 0; robot < m_Times[t].size(); ++robot)
        {
            moves += m_Times[t][robot] != m_Times[t - 1][robot];
        }
    }
    return moves;
}

// Adds up, robot by robot, the time from which it stays on its final vertex. Positions 3, 7, 7, 3,
// 3 cost 3, since the robot comes back at time 3; earlier waits count, and a robot that never
// moves costs 0.
sInt_64 sConfigurationPlan::calc_SumOfCosts() const
{
    sInt_64 sum = 0;
    for (size_t robot = 0; !m_Times.empty() && robot < m_Times.front().size(); ++robot)
    {
        size_t last = m_Times.size() - 1;
        while (last > 0 && m_Times[last - 1][robot] == m_Times[last][robot])
        {
            --last;
        }
        sum += static_cast<sInt_64>(last);
    }
    return sum;
}

std::string sMake_ConfigurationPlan(const sGridInstance& grid, const sMultirobotSolution& solution,
                                    sConfigurationPlan& plan)
{
    const sVertexNames names(grid);
    const sInt_32 vertex_count = grid.m_instance.m_environment.get_VertexCount();
    std::vector<sInt_32> current = sRobot_Locations(grid.m_instance.m_initial_arrangement);
    // Time 0 is the start, and a step adds one configuration even when it has no moves, so n steps
    // give n + 1 times.
    plan.m_Times.assign(1, current);
    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        std::vector<char> moved(current.size(), 0);
        for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
        {
            const std::string where = "step " + std::to_string(step) + ": robot " + std::to_string(move.m_robot_id);
            // The robot number and the target must be in range before they are used as an index or
            // put into the configuration.
            if (move.m_robot_id < 1 || static_cast<size_t>(move.m_robot_id) > current.size() ||
                move.m_dest_vrtx_id < 0 || move.m_dest_vrtx_id >= vertex_count)
            {
                return where + " or vertex " + std::to_string(move.m_dest_vrtx_id) + " does not exist";
            }
            const size_t robot = move.m_robot_id - 1;
            // Moves are played in their listed order, so the origin must match where the robot
            // stands now. Adjacency and collisions are not looked at here; that is left to
            // sFind_FollowingFault.
            if (current[robot] != move.m_src_vrtx_id)
            {
                return where + " stands on " + names.name(current[robot]) + ", not on the move's origin " +
                       names.name(move.m_src_vrtx_id);
            }
            if (moved[robot])
            {
                return where + " moves twice; a step of the field's format moves each robot at most once";
            }
            moved[robot] = 1;
            current[robot] = move.m_dest_vrtx_id;
        }
        plan.m_Times.push_back(current);
    }
    return "";
}

std::string sFind_FollowingFault(const sGridInstance& grid, const sConfigurationPlan& plan)
{
    const sVertexNames names(grid);
    const sUndirectedGraph& graph = grid.m_instance.m_environment;
    const std::vector<sInt_32> start = sRobot_Locations(grid.m_instance.m_initial_arrangement);
    const std::vector<sInt_32> goal = sRobot_Locations(grid.m_instance.m_goal_arrangement);
    if (plan.m_Times.empty())
    {
        return "the plan holds no configuration";
    }
    // Sizes and vertex ranges are checked for the whole plan before anything else, because the
    // comparisons and find_StepFault index by them without tests of their own.
    for (size_t t = 0; t < plan.m_Times.size(); ++t)
    {
        if (plan.m_Times[t].size() != start.size())
        {
            return "time " + std::to_string(t) + ": " + std::to_string(plan.m_Times[t].size()) +
                   " robots, the instance has " + std::to_string(start.size());
        }
        for (size_t robot = 0; robot < start.size(); ++robot)
        {
            if (plan.m_Times[t][robot] < 0 || plan.m_Times[t][robot] >= graph.get_VertexCount())
            {
                return "time " + std::to_string(t) + ": " + robot_Name(robot) + " stands on no vertex";
            }
        }
    }
    std::string fault;
    if (!matches(plan.m_Times.front(), start, "start", names, fault))
    {
        return "time 0: " + fault;
    }
    // One vector serves all steps; find_StepFault hands it back all 0, so it need not be rebuilt.
    std::vector<sInt_32> occupant(graph.get_VertexCount(), 0);
    for (size_t t = 0; t + 1 < plan.m_Times.size(); ++t)
    {
        fault = find_StepFault(graph, plan, t, occupant, names);
        if (!fault.empty())
        {
            return fault;
        }
    }
    if (!matches(plan.m_Times.back(), goal, "goal", names, fault))
    {
        return "at the end (time " + std::to_string(plan.get_StepCount()) + "): " + fault;
    }
    return "";
}

// Keeps the robots' paths and the order of visits at the vertices, but not the times. If robot 1
// goes from 1 to 2 while robot 2 follows from 0 to 1, step 0 moves only robot 1 and step 1 moves
// robot 2. Shared waits vanish, so the step count can differ from the plan's in either direction.
std::string sRetime_Plan(const sGridInstance& grid, const sConfigurationPlan& plan, sMultirobotSolution& solution)
{
    const sVertexNames names(grid);
    const sInt_32 vertex_count = grid.m_instance.m_environment.get_VertexCount();
    solution = sMultirobotSolution();
    if (plan.m_Times.empty() || plan.m_Times.front().empty())
    {
        return "";
    }
    const Paths paths = collect_Paths(plan);
    const VisitOrder order = collect_Visits(paths, vertex_count);
    Retiming retiming(paths, order, vertex_count);
    const size_t robots = paths.m_Vertices.size();
    for (sInt_32 step = 0;; ++step)
    {
        // Decided on the step's start, so every move enters a vacant vertex.
        std::vector<size_t> movers;
        // The value robots means that nobody waits; otherwise this ends as the last waiting robot.
        size_t waiting = robots;
        for (size_t robot = 0; robot < robots; ++robot)
        {
            if (retiming.may_Move(robot))
            {
                movers.push_back(robot);
            }
            else if (!retiming.is_Done(robot))
            {
                waiting = robot;
            }
        }
        if (movers.empty() && waiting == robots)
        {
            return "";
        }
        // No one can move although someone still waits, so following the blockers from that robot
        // leads to the cycle. In the other case at least one robot advances on its finite path,
        // which is why the loop ends.
        if (movers.empty())
        {
            const std::vector<sInt_32> cycle = retiming.find_Cycle(waiting);
            std::vector<sInt_32> cells;
            for (sInt_32 robot : cycle)
            {
                cells.push_back(retiming.next_Vertex(robot));
            }
            return describe_Rotation(cycle, retiming.entry_Time(cycle.empty() ? waiting : cycle.front()), cells,
                                     names);
        }
        // Moves are carried out only after all robots were judged. No two movers share a target,
        // because blocker names a single robot for a vacant vertex.
        for (size_t robot : movers)
        {
            retiming.move(robot, solution, step);
        }
    }
}

std::string sKeep_Moves(const sGridInstance& grid, const sConfigurationPlan& plan, sMultirobotSolution& solution)
{
    const sVertexNames names(grid);
    solution = sMultirobotSolution();
    std::vector<sInt_32> occupant(grid.m_instance.m_environment.get_VertexCount(), -1);
    for (size_t t = 0; t + 1 < plan.m_Times.size(); ++t)
    {
        const std::vector<sInt_32>& before = plan.m_Times[t];
        const std::vector<sInt_32>& after = plan.m_Times[t + 1];
        for (size_t robot = 0; robot < before.size(); ++robot)
        {
            occupant[before[robot]] = static_cast<sInt_32>(robot);
        }
        // A move goes after the move of the robot leaving its target: list
        // each chain of followers from its head.
        std::vector<char> state(before.size(), 0); // 0 not listed, 1 on the chain being followed, 2 listed
        std::string fault;
        // Followers are traced from robot to robot: the next link is the one standing on the
        // current robot's target. The trace ends at a vacant target, at a robot that stays, or at
        // one already met.
        for (size_t first = 0; first < before.size() && fault.empty(); ++first)
        {
            std::vector<sInt_32> chain;
            sInt_32 robot = static_cast<sInt_32>(first);
            while (robot >= 0 && state[robot] == 0 && before[robot] != after[robot])
            {
                state[robot] = 1;
                chain.push_back(robot);
                robot = occupant[after[robot]];
            }
            // State 1 means that the trace ran back into its own chain, a cycle with no head to
            // start from. State 2 belongs to an earlier chain, whose moves are already listed, so
            // this chain can go after them.
            if (robot >= 0 && state[robot] == 1)
            {
                const auto start = std::find(chain.begin(), chain.end(), robot);
                std::vector<sInt_32> cycle(start, chain.end()), cells;
                for (sInt_32 member : cycle)
                {
                    cells.push_back(after[member]);
                }
                fault = describe_Rotation(cycle, static_cast<sInt_32>(t + 1), cells, names);
            }
            // The chain runs from follower to leader, so it is listed backwards. If robot 1 goes
            // from 0 to 1 and robot 2 from 1 to a vacant 2, the chain is 1, 2 and robot 2's move
            // is listed first, which empties vertex 1 in time.
            for (auto member = chain.rbegin(); member != chain.rend(); ++member)
            {
                state[*member] = 2;
                solution.add_Move(static_cast<sInt_32>(t),
                                  sMultirobotSolution::Move(*member + 1, before[*member], after[*member]));
            }
        }
        for (size_t robot = 0; robot < before.size(); ++robot)
        {
            occupant[before[robot]] = -1;
        }
        if (!fault.empty())
        {
            return fault;
        }
    }
    return "";
}

} // namespace sMovra
