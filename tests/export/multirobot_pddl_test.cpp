/*
 * Checks the PDDL text exported for multirobot instances, first character by character and then by
 * meaning. Helpers build an instance from edges, starts and goals, capture what the stream writers
 * print, and cut out the section a test looks at. The last test goes full circle: it solves an
 * instance with A*, writes both files, reads them back and runs the solver's moves through a PDDL
 * simulator. Tests that write files use relative names, so the output lands in the working
 * directory.
 */
#include "export/pddl_problem.h"
#include "multirobot/multirobot_instance.h"
#include "search/astar_heuristic.h"
#include "search/solver_astar.h"
#include "support/multirobot_fixtures.h"
#include "support/pddl_reader.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

using namespace sMovra;

namespace
{

// Compared character by character, so spaces and line ends count. The effects change
// robot_location and no_robot together, which keeps no_robot true just for vertices without a
// robot. Vacancy needs a positive fact of its own because plain :strips has no negative
// preconditions.
const char* const MULTIROBOT_DOMAIN_TEXT =
    "(define (domain multirobot)\n"
    "    (:requirements :strips)\n"
    "    (:predicates\n"
    "        (adjacent ?u ?v)\n"
    "        (robot_location ?r ?v)\n"
    "        (no_robot ?v)\n"
    "    )\n"
    "    (:action move\n"
    "        :parameters (?r ?u ?v)\n"
    "        :precondition (and\n"
    "            (robot_location ?r ?u) (no_robot ?v) (adjacent ?u ?v)\n"
    "        )\n"
    "        :effect (and\n"
    "            (robot_location ?r ?v) (no_robot ?u) (not (no_robot ?v)) (not (robot_location ?r ?u))\n"
    "        )\n"
    "    )\n"
    ")\n";

// Robot r (from 1) starts on starts[r - 1] and is to reach goals[r - 1].
sMultirobotInstance make_instance(sInt_32 vertex_count, const std::vector<std::pair<sInt_32, sInt_32>>& edges,
                                  const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals)
{
    // One vertex count goes to the graph and to both arrangements, so the three agree in size. A
    // test that wants them to disagree has to build the arrangements itself.
    return sMultirobotInstance(sMake_Graph(vertex_count, edges), sMake_Arrangement(vertex_count, starts),
                               sMake_Arrangement(vertex_count, goals));
}

std::string domain_text(const sMultirobotInstance& instance, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* output) { instance.to_Stream_domainPDDL(output, indent); });
}

std::string problem_text(const sMultirobotInstance& instance, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* output) { instance.to_Stream_problemPDDL(output, indent); });
}

// The lines of a problem between "(:init" and the closing ")" of the initial state.
std::string init_section(const std::string& problem)
{
    // Works on text written without an indent, since the section is found by its own four leading
    // spaces. If the section is missing, substr throws and the test fails.
    size_t start = problem.find("    (:init\n");
    // The search must begin at start: the object list closes with the same line earlier in the
    // text, and finding that one would make end - start wrap around.
    size_t end = problem.find("    )\n", start);
    return problem.substr(start, end - start);
}

std::string goal_section(const std::string& problem)
{
    // Runs to the end of the text, so expected strings also hold the parenthesis that closes the
    // whole problem.
    return problem.substr(problem.find("    (:goal"));
}

} // namespace

TEST(MultirobotPDDL, DomainIsFixedText)
{
    const sMultirobotInstance path = make_instance(3, {{0, 1}, {1, 2}}, {0}, {2});
    // Differs from the first instance in vertex count, edges and number of robots, so anything
    // taken from the instance would show up in the domain text.
    const sMultirobotInstance other = make_instance(5, {{4, 0}}, {1, 2}, {2, 1});
    EXPECT_EQ(domain_text(path), MULTIROBOT_DOMAIN_TEXT);
    EXPECT_EQ(domain_text(other), MULTIROBOT_DOMAIN_TEXT);
    EXPECT_EQ(domain_text(sMultirobotInstance()), MULTIROBOT_DOMAIN_TEXT);

    EXPECT_EQ(domain_text(path, "  "), sPrefix_Lines(MULTIROBOT_DOMAIN_TEXT, "  "));
}

TEST(MultirobotPDDL, PathProblemText)
{
    // Vertices are numbered from 0 and robots from 1. The graph is undirected but the predicate is
    // ordered, so edge {0, 1} becomes two facts. Start {0} leaves v1 and v2 vacant, goal {2}
    // leaves v0 and v1. The space after "(and" is part of the expected text.
    const std::string expected = "(define (problem multirobot_instance)\n"
                                 "    (:domain multirobot)\n"
                                 "    (:objects\n"
                                 "        v0\n"
                                 "        v1\n"
                                 "        v2\n"
                                 "        r1\n"
                                 "    )\n"
                                 "    (:init\n"
                                 "        (adjacent v0 v1)\n"
                                 "        (adjacent v1 v0)\n"
                                 "        (adjacent v1 v2)\n"
                                 "        (adjacent v2 v1)\n"
                                 "        (robot_location r1 v0)\n"
                                 "        (no_robot v1)\n"
                                 "        (no_robot v2)\n"
                                 "    )\n"
                                 "    (:goal (and \n"
                                 "        (robot_location r1 v2)\n"
                                 "        (no_robot v0)\n"
                                 "        (no_robot v1)\n"
                                 "    ))\n"
                                 ")\n";
    const sMultirobotInstance instance = make_instance(3, {{0, 1}, {1, 2}}, {0}, {2});
    EXPECT_EQ(problem_text(instance), expected);

    EXPECT_EQ(problem_text(instance, "> "), sPrefix_Lines(expected, "> "));

    // The file writers return 0 on success, and the file must hold the same text as the stream
    // output without an indent.
    ASSERT_EQ(instance.to_File_problemPDDL("path_problem.pddl"), 0);
    EXPECT_EQ(sRead_File("path_problem.pddl"), expected);
    ASSERT_EQ(instance.to_File_domainPDDL("path_domain.pddl"), 0);
    EXPECT_EQ(sRead_File("path_domain.pddl"), MULTIROBOT_DOMAIN_TEXT);
    // The directory does not exist, so the file cannot be opened. Both writers report this with
    // the same code.
    EXPECT_EQ(instance.to_File_problemPDDL("no_such_directory/problem.pddl"), -4002);
    EXPECT_EQ(instance.to_File_domainPDDL("no_such_directory/domain.pddl"), -4002);
    EXPECT_FALSE(sFile_Exists("no_such_directory/problem.pddl"));
}

// Problems of different instances are told apart by name; the text is the same otherwise.
TEST(MultirobotPDDL, NamedProblemDiffersOnlyInItsName)
{
    const sMultirobotInstance instance = make_instance(3, {{0, 1}, {1, 2}}, {0}, {2});
    const std::string text = problem_text(instance, "  ");
    const std::string named =
        sCapture_Stream([&](FILE* output) { sWrite_ProblemPDDL(output, instance, "corridor-3", "  "); });
    // The expected text is the default one with everything up to its first line end replaced. The
    // new first line has to bring its own two-space indent.
    EXPECT_EQ(named, "  (define (problem corridor-3)\n" + text.substr(text.find('\n') + 1));
    ASSERT_EQ(sWrite_ProblemPDDL("named.pddl", instance, "corridor-3", "  "), 0);
    EXPECT_EQ(sRead_File("named.pddl"), named);
    EXPECT_EQ(sWrite_ProblemPDDL("no_such_directory/named.pddl", instance, "corridor-3"), -4002);

    // The directory and the last extension are dropped, and characters not allowed in a name
    // become underscores, one for one. A result that does not begin with a letter gets "problem_"
    // in front: ".hidden" has no extension to drop, turns into "_hidden" and ends as
    // "problem__hidden".
    const std::pair<const char*, const char*> names[] = {
        {"inst.txt", "inst"},
        {"runs/room-32-32-4.scen.txt", "room-32-32-4_scen"},
        {"R&D <1>.txt", "R_D__1_"},
        {"7x7.txt", "problem_7x7"},
        {"noext", "noext"},
        {".hidden", "problem__hidden"},
    };
    for (const auto& name : names)
    {
        EXPECT_EQ(sPDDL_ProblemName(name.first), name.second) << name.first;
        EXPECT_TRUE(sIs_PDDLName(sPDDL_ProblemName(name.first))) << name.first;
    }
    // A hyphen is allowed inside a name, as in "corridor-3", but not at its start.
    EXPECT_FALSE(sIs_PDDLName("two words"));
    EXPECT_FALSE(sIs_PDDLName("-lead"));
    EXPECT_FALSE(sIs_PDDLName(""));
}

TEST(MultirobotPDDL, AdjacencyFollowsEdgeOrderAndOrientation)
{
    // No edges: the robot locations follow "(:init" directly.
    EXPECT_EQ(init_section(problem_text(make_instance(2, {}, {1}, {0}))), "    (:init\n"
                                                                          "        (robot_location r1 v1)\n"
                                                                          "        (no_robot v0)\n");
    // Edges keep their insertion order, first end first; a loop gives one fact twice.
    EXPECT_EQ(init_section(problem_text(make_instance(3, {{2, 0}, {1, 1}}, {1}, {1}))),
              "    (:init\n"
              "        (adjacent v2 v0)\n"
              "        (adjacent v0 v2)\n"
              "        (adjacent v1 v1)\n"
              "        (adjacent v1 v1)\n"
              "        (robot_location r1 v1)\n"
              "        (no_robot v0)\n"
              "        (no_robot v2)\n");
}

TEST(MultirobotPDDL, GoalForbidsRobotsOnVacantGoalVertices)
{
    // The goal describes all four vertices: goals {1, 2} leave 0 and 3, which are listed as vacant
    // in ascending order.
    const sMultirobotInstance instance = make_instance(4, {{0, 1}, {1, 2}, {2, 3}}, {0, 3}, {1, 2});
    EXPECT_EQ(goal_section(problem_text(instance)), "    (:goal (and \n"
                                                    "        (robot_location r1 v1)\n"
                                                    "        (robot_location r2 v2)\n"
                                                    "        (no_robot v0)\n"
                                                    "        (no_robot v3)\n"
                                                    "    ))\n"
                                                    ")\n");
}

// Robots standing nowhere, or missing from a shorter goal, get no location
// fact: "v-1" would name an undeclared object and the file would be refused.
TEST(MultirobotPDDL, InconsistentInstanceStaysWithinItsArrays)
{
    const sUndirectedGraph graph = sMake_Graph(3, {{0, 1}});
    // Robot 1 is never placed at the start, and the goal, built with smaller sizes, knows nothing
    // of robot 2. So r2 appears only in the initial state and r1 only in the goal, while v2 is
    // still listed as vacant in both.
    sRobotArrangement initial(3, 2), goal(2, 1);
    initial.place_Robot(2, 1);
    goal.place_Robot(1, 0);
    const std::string text = problem_text(sMultirobotInstance(graph, initial, goal));
    EXPECT_EQ(init_section(text), "    (:init\n"
                                  "        (adjacent v0 v1)\n"
                                  "        (adjacent v1 v0)\n"
                                  "        (robot_location r2 v1)\n"
                                  "        (no_robot v0)\n"
                                  "        (no_robot v2)\n");
    EXPECT_EQ(goal_section(text), "    (:goal (and \n"
                                  "        (robot_location r1 v0)\n"
                                  "        (no_robot v1)\n"
                                  "        (no_robot v2)\n"
                                  "    ))\n"
                                  ")\n");

    sPDDLDomain domain;
    ASSERT_EQ(sRead_PDDL_Domain(MULTIROBOT_DOMAIN_TEXT, domain), "");
    sPDDLProblem problem;
    // An empty string means the problem was accepted. For that, r1 must be declared as an object
    // although it has no start location, because the goal names it.
    EXPECT_EQ(sRead_PDDL_Problem(text, domain, problem), "");
}

namespace
{

// A solution's moves, step by step, as the "move" actions a planner would print.
std::vector<sPDDLStep> plan_of(const sMultirobotSolution& solution)
{
    // Moves of one step are laid out one after another in their stored order, and the simulator
    // applies them singly. A vertex that a robot enters must therefore have been vacated by an
    // earlier move in the list.
    std::vector<sPDDLStep> plan;
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            // The arguments follow the action's parameters ?r ?u ?v: robot 1 going from vertex 0
            // to 1 gives (move r1 v0 v1).
            plan.push_back({"move",
                            {"r" + std::to_string(move.m_robot_id), "v" + std::to_string(move.m_src_vrtx_id),
                             "v" + std::to_string(move.m_dest_vrtx_id)}});
        }
    }
    return plan;
}

// 3 x 3 grid, vertex = 3 * row + column.
std::vector<std::pair<sInt_32, sInt_32>> grid_edges()
{
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    for (sInt_32 vertex = 0; vertex < 9; ++vertex)
    {
        // Leaves out the right column, so vertex 2 is not joined to 3 in the next row. Each edge
        // is added once, from its lower end, which makes 6 horizontal and 6 vertical edges.
        if (vertex % 3 < 2)
        {
            edges.push_back({vertex, vertex + 1});
        }
        if (vertex < 6)
        {
            edges.push_back({vertex, vertex + 3});
        }
    }
    return edges;
}

} // namespace

// The toolkit's own A* plan, read against the written files as a planner
// would read them, is legal step by step and reaches the goal; one illegal
// move in it is refused.
TEST(MultirobotPDDL, AstarPlanSolvesTheParsedProblem)
{
    struct Case
    {
        const char* m_name;
        sMultirobotInstance m_instance;
    };
    // In both cases each goal vertex is another robot's start, so no robot can simply walk to its
    // place while the others stand still.
    const Case cases[] = {
        // Two robots swap the ends of a path, using the side vertex 3.
        {"swap on a T", make_instance(4, {{0, 1}, {1, 2}, {3, 1}}, {0, 2}, {2, 0})},
        {"grid rotation", make_instance(9, grid_edges(), {0, 2, 8}, {8, 0, 2})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        const sMultirobotInstance& instance = c.m_instance;
        // Passed to the solver by address, and declared first so that it is destroyed after the
        // solver.
        sAstarHeuristic_Distance heuristic;
        sMultirobotSolver_Astar solver;
        solver.setup_Solver(&heuristic);
        solver.setup_Instance(instance);
        sMultirobotSolution solution;
        ASSERT_TRUE(solver.solve_Instance(solution));

        ASSERT_EQ(instance.to_File_domainPDDL("astar_domain.pddl"), 0);
        ASSERT_EQ(instance.to_File_problemPDDL("astar_problem.pddl"), 0);
        sPDDLDomain domain;
        ASSERT_EQ(sRead_PDDL_Domain(sRead_File("astar_domain.pddl"), domain), "");
        sPDDLProblem problem;
        ASSERT_EQ(sRead_PDDL_Problem(sRead_File("astar_problem.pddl"), domain, problem), "");

        const std::vector<sPDDLStep> plan = plan_of(solution);
        // The checks below change the first step and drop the last one, so the plan must not be
        // empty or trivial.
        ASSERT_GE(plan.size(), 2u);
        EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(plan), "");

        // The first move jumps to a vacant vertex that is not adjacent.
        const sMultirobotSolution::Move& first = solution.m_Steps.front().m_Moves.front();
        // The target must be vacant at the start, or the no_robot precondition, which comes before
        // adjacent, would fail first and change the message. On the T, a first move from 0 passes
        // over 0 itself, its neighbour 1 and the occupied 2, and stops at 3.
        sInt_32 far = 0;
        while (far < instance.m_environment.get_VertexCount() &&
               (far == first.m_src_vrtx_id || instance.m_environment.is_Adjacent(first.m_src_vrtx_id, far) ||
                instance.m_initial_arrangement.get_VertexOccupancy(far) != sRobotArrangement::VACANT_VERTEX))
        {
            ++far;
        }
        // The loop also ends when no vertex fits, and then far equals the vertex count and names
        // no vertex.
        ASSERT_LT(far, instance.m_environment.get_VertexCount());
        std::vector<sPDDLStep> jump = plan;
        jump[0].m_arguments[2] = "v" + std::to_string(far);
        EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(jump),
                  "step 0 " + sPDDL_Ground("move", jump[0].m_arguments) + ": precondition (adjacent " +
                      jump[0].m_arguments[1] + " " + jump[0].m_arguments[2] + ") fails");

        // Without its last move every step is legal, but the goal is missed.
        const std::vector<sPDDLStep> short_plan(plan.begin(), plan.end() - 1);
        // The goal fixes the vertex of every robot, so the arrangement just before the last move
        // cannot satisfy it.
        EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(short_plan), "the goal is not reached");
    }
}
