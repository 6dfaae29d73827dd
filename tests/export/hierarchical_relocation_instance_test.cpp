/*
 * Checks how a relocation instance, made of a graph with an initial and a goal arrangement of
 * objects and agents, is written as plain text, as a PDDL domain and problem, and as CNF. Output
 * is first compared with literal text, and the screen and file forms with the stream form. The
 * PDDL is then read back by test helpers: the domain is parsed, the problem is parsed against it,
 * and plans are run in a simulator or searched for, which shows that the text means what it should
 * and not just that it looks right.
 */
#include "export/hierarchical_relocation_instance.h"
#include "support/multirobot_fixtures.h"
#include "support/pddl_reader.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

using namespace sMovra;

namespace
{

// The expected domain, the same for each instance. Plain STRIPS has no negative preconditions, so
// a free vertex is stated by the facts no_object and no_agent, and each action must add them for
// the vertex left and delete them for the vertex entered. Moving an agent alone does not touch
// no_object, so it may leave an object behind or step onto one. No action moves an object without
// an agent. Some lines are split over several literals without a newline between them and still
// form one line.
const char* const HIERARCHICAL_DOMAIN_TEXT =
    "(define (domain hierarchical_relocation)\n"
    "    (:requirements :strips)\n"
    "    (:predicates\n"
    "        (adjacent ?u ?v)\n"
    "        (object_location ?o ?v)\n"
    "        (agent_location ?a ?v)\n"
    "        (no_object ?v)\n"
    "        (no_agent ?v)\n"
    "    )\n"
    "    (:action move_agent\n"
    "        :parameters (?a ?u ?v)\n"
    "        :precondition (and\n"
    "            (agent_location ?a ?u) (no_agent ?v) (adjacent ?u ?v)\n"
    "        )\n"
    "        :effect (and\n"
    "            (agent_location ?a ?v) (no_agent ?u) (not (no_agent ?v)) (not (agent_location ?a ?u))\n"
    "        )\n"
    "    )\n"
    "    (:action move_combined\n"
    "        :parameters (?a ?o ?u ?v)\n"
    "        :precondition (and\n"
    "            (agent_location ?a ?u) (object_location ?o ?u) (no_agent ?v) (no_object ?v) (adjacent ?u "
    "?v)\n"
    "        )\n"
    "        :effect (and\n"
    "            (agent_location ?a ?v) (object_location ?o ?v) (no_agent ?u) (no_object ?u) (not (no_agent "
    "?v)) "
    "(not (no_object ?v)) (not (agent_location ?a ?u)) (not (object_location ?o ?u))\n"
    "        )\n"
    "    )\n"
    ")\n";

// Path 0-1-2-3. Object 1 and agent 1 start on 0, agent 2 on 3; the object is
// to be brought to 2 and agent 1 to end beside it on 1.
sHierarchicalRelocationInstance delivery_instance()
{
    // The arguments are 4 vertices, 1 object and 2 agents. Agent 2 starts and ends on 3 and so
    // blocks that end of the path. Two carries, 0 to 1 and 1 to 2, and one step of agent 1 back to
    // 1 reach the goal.
    sHierarchicalArrangement initial(4, 1, 2), goal(4, 1, 2);
    initial.place_Object(1, 0);
    initial.place_Agent(1, 0);
    initial.place_Agent(2, 3);
    goal.place_Object(1, 2);
    goal.place_Agent(1, 1);
    goal.place_Agent(2, 3);
    return sHierarchicalRelocationInstance(sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}}), initial, goal);
}

// Collects the stream form in a string, which the other tests use as the reference for the screen
// and file forms.
std::string domain_text(const sHierarchicalRelocationInstance& instance, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* output) { instance.to_Stream_domainPDDL(output, indent); });
}

std::string problem_text(const sHierarchicalRelocationInstance& instance, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* output) { instance.to_Stream_problemPDDL(output, indent); });
}

} // namespace

TEST(HierarchicalRelocationInstance, PrintsGraphAndBothArrangements)
{
    sHierarchicalArrangement arrangement(2, 1, 1);
    arrangement.place_Object(1, 0);
    arrangement.place_Agent(1, 1);
    // The goal has neither objects nor agents, so its lists of locations are empty while both
    // vertices are still listed as vacant. In the expected text, each nesting level adds four
    // spaces.
    sHierarchicalRelocationInstance instance(sMake_Graph(2, {{0, 1}}), arrangement,
                                             sHierarchicalArrangement(2, 0, 0));
    const std::string text = sCapture_Stream([&](FILE* output) { instance.to_Stream(output, ""); });
    EXPECT_EQ(text, "Hierarchical relocation instance: [\n"
                    "    Environment:\n"
                    "        Undirected graph: (|V|=2, |E|=1) [\n"
                    "            Vertex: (id = 0) {1 }\n"
                    "            Vertex: (id = 1) {0 }\n"
                    "        ]\n"
                    "    Initial arrangement:\n"
                    "        Hierarchical arrangement: [\n"
                    "            Objects:\n"
                    "                Entity arrangement: (|R| = 1, |V| = 2) [\n"
                    "                     entity locations: {1#0 }\n"
                    "                     vertex occupancy: {1#0 0#1 }\n"
                    "                ]\n"
                    "            Agents:\n"
                    "                Entity arrangement: (|R| = 1, |V| = 2) [\n"
                    "                     entity locations: {1#1 }\n"
                    "                     vertex occupancy: {0#0 1#1 }\n"
                    "                ]\n"
                    "        ]\n"
                    "    Goal arrangement:\n"
                    "        Hierarchical arrangement: [\n"
                    "            Objects:\n"
                    "                Entity arrangement: (|R| = 0, |V| = 2) [\n"
                    "                     entity locations: {}\n"
                    "                     vertex occupancy: {0#0 0#1 }\n"
                    "                ]\n"
                    "            Agents:\n"
                    "                Entity arrangement: (|R| = 0, |V| = 2) [\n"
                    "                     entity locations: {}\n"
                    "                     vertex occupancy: {0#0 0#1 }\n"
                    "                ]\n"
                    "        ]\n"
                    "]\n");

    // The screen form must match the stream form byte for byte. Capturing has to start before the
    // call, as it only collects what is printed from then on.
    testing::internal::CaptureStdout();
    instance.to_Screen("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), text);

    // A copy is deep: it prints the same after the source is overwritten.
    sHierarchicalRelocationInstance copy(instance);
    instance = sHierarchicalRelocationInstance();
    EXPECT_EQ(sCapture_Stream([&](FILE* output) { copy.to_Stream(output, ""); }), text);
}

TEST(HierarchicalRelocationInstance, DomainIsFixedTextOnEveryOutput)
{
    EXPECT_EQ(domain_text(delivery_instance()), HIERARCHICAL_DOMAIN_TEXT);
    // Even a default instance, with nothing in it, must give the full domain.
    EXPECT_EQ(domain_text(sHierarchicalRelocationInstance()), HIERARCHICAL_DOMAIN_TEXT);
    EXPECT_EQ(domain_text(sHierarchicalRelocationInstance(), "  "),
              sPrefix_Lines(HIERARCHICAL_DOMAIN_TEXT, "  "));

    const sHierarchicalRelocationInstance instance = delivery_instance();
    // Both texts go into one capture, so the expected value is the domain followed by the problem,
    // in the order of the calls.
    testing::internal::CaptureStdout();
    instance.to_Screen_domainPDDL("  ");
    instance.to_Screen_problemPDDL("  ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              domain_text(instance, "  ") + problem_text(instance, "  "));
}

TEST(HierarchicalRelocationInstance, ProblemListsObjectsFactsAndGoal)
{
    // Names are built from the kind and the number: vertices from v0, objects from o1, agents from
    // a1. Each of the 3 edges gives two adjacent facts, 6 in all, because the actions read
    // adjacent in one direction only. Vacancy facts fill the gaps: v0 holds object and agent and
    // gets none, v3 holds only agent 2 and gets no_object alone, v1 and v2 get both. The goal
    // lists placements only.
    const std::string expected = "(define (problem hierarchical_relocation_instance)\n"
                                 "    (:domain hierarchical_relocation)\n"
                                 "    (:objects\n"
                                 "        v0\n"
                                 "        v1\n"
                                 "        v2\n"
                                 "        v3\n"
                                 "        o1\n"
                                 "        a1\n"
                                 "        a2\n"
                                 "    )\n"
                                 "    (:init\n"
                                 "        (adjacent v0 v1)\n"
                                 "        (adjacent v1 v0)\n"
                                 "        (adjacent v1 v2)\n"
                                 "        (adjacent v2 v1)\n"
                                 "        (adjacent v2 v3)\n"
                                 "        (adjacent v3 v2)\n"
                                 "        (object_location o1 v0)\n"
                                 "        (agent_location a1 v0)\n"
                                 "        (agent_location a2 v3)\n"
                                 "        (no_object v1)\n"
                                 "        (no_agent v1)\n"
                                 "        (no_object v2)\n"
                                 "        (no_agent v2)\n"
                                 "        (no_object v3)\n"
                                 "    )\n"
                                 "    (:goal (and \n"
                                 "        (object_location o1 v2)\n"
                                 "        (agent_location a1 v1)\n"
                                 "        (agent_location a2 v3)\n"
                                 "    ))\n"
                                 ")\n";
    EXPECT_EQ(problem_text(delivery_instance()), expected);

    // Every line carries the indent in front of the same text.
    EXPECT_EQ(problem_text(delivery_instance(), "\t"), sPrefix_Lines(expected, "\t"));
}

TEST(HierarchicalRelocationInstance, InstanceWithoutAgentsHasOneNoAgentFactPerVertexInitially)
{
    // With no agents, v0 gets no_agent although the object stands there, and v1 gets both vacancy
    // facts. No agent names or agent goals may appear. Every action of the domain needs an agent,
    // so this instance has no plan and only its text is compared.
    sHierarchicalArrangement initial(2, 1, 0), goal(2, 1, 0);
    initial.place_Object(1, 0);
    goal.place_Object(1, 1);
    sHierarchicalRelocationInstance instance(sMake_Graph(2, {{0, 1}}), initial, goal);
    EXPECT_EQ(problem_text(instance), "(define (problem hierarchical_relocation_instance)\n"
                                      "    (:domain hierarchical_relocation)\n"
                                      "    (:objects\n"
                                      "        v0\n"
                                      "        v1\n"
                                      "        o1\n"
                                      "    )\n"
                                      "    (:init\n"
                                      "        (adjacent v0 v1)\n"
                                      "        (adjacent v1 v0)\n"
                                      "        (object_location o1 v0)\n"
                                      "        (no_agent v0)\n"
                                      "        (no_object v1)\n"
                                      "        (no_agent v1)\n"
                                      "    )\n"
                                      "    (:goal (and \n"
                                      "        (object_location o1 v1)\n"
                                      "    ))\n"
                                      ")\n");
}

// Read back as a planner would, the problem admits a plan that carries the
// object and then moves the agent alone, and refuses plans that break the rules.
TEST(HierarchicalRelocationInstance, PlannerReadsFilesAndAcceptsOnlyLegalPlans)
{
    const sHierarchicalRelocationInstance instance = delivery_instance();
    // The files are written to the working directory and read back below, so both writes must
    // succeed before the rest makes sense.
    ASSERT_EQ(instance.to_File_domainPDDL("hierarchical_domain.pddl"), 0);
    ASSERT_EQ(instance.to_File_problemPDDL("hierarchical_problem.pddl"), 0);
    EXPECT_EQ(sRead_File("hierarchical_problem.pddl"), problem_text(instance));

    sPDDLDomain domain;
    // The readers return an error message, and an empty string means success. The domain has to be
    // read first, because the problem reader takes it as an argument.
    ASSERT_EQ(sRead_PDDL_Domain(sRead_File("hierarchical_domain.pddl"), domain), "");
    sPDDLProblem problem;
    ASSERT_EQ(sRead_PDDL_Problem(sRead_File("hierarchical_problem.pddl"), domain, problem), "");

    // Arguments follow the order of the domain's parameters: agent, object, from, to. The object
    // reaches v2 after two carries, and the last step brings agent 1 back to v1 without it.
    const std::string legal = "(move_combined a1 o1 v0 v1)\n"
                              "(move_combined a1 o1 v1 v2)\n"
                              "(move_agent a1 v2 v1)\n";
    std::vector<sPDDLStep> plan;
    ASSERT_EQ(sRead_PDDL_Plan(legal, plan), "");
    EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(plan), "");

    // Pairs a plan with the beginning of the message it must cause. Steps count from 0, so the
    // third carry, onto the vertex of agent 2, is reported as step 2 after two legal ones. In the
    // last plan each step is legal and both agents end on their goals, but the object is still on
    // v0.
    const std::pair<const char*, const char*> illegal[] = {
        // Agent 2 carries an object that is not on its vertex.
        {"(move_combined a2 o1 v3 v2)",
         "step 0 (move_combined a2 o1 v3 v2): precondition (object_location o1 v3)"},
        // The carried object cannot land where an agent stands.
        {"(move_combined a1 o1 v0 v1) (move_combined a1 o1 v1 v2) (move_combined a1 o1 v2 v3)",
         "step 2 (move_combined a1 o1 v2 v3): precondition (no_agent v3)"},
        // Vertices 0 and 2 are not adjacent.
        {"(move_agent a1 v0 v2)", "step 0 (move_agent a1 v0 v2): precondition (adjacent v0 v2)"},
        // Moving alone leaves the object behind, so the goal is missed.
        {"(move_agent a1 v0 v1)", "the goal is not reached"},
    };
    for (const auto& c : illegal)
    {
        ASSERT_EQ(sRead_PDDL_Plan(c.first, plan), "");
        // Finding the text at position 0 means that the message starts with it; anything after it
        // is ignored.
        EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(plan).find(c.second), 0u) << c.first;
    }
}

// A goal that places the object and agent 1 but leaves agent 2 unplaced: any
// end of agent 2 will do. On the path 0-1-2-3 with vertex 4 beside 2, agent 2
// must step aside before agent 1 carries the object from 0 to 3; vacancy
// facts in the goal would leave agent 2 nowhere to end and no plan at all.
TEST(HierarchicalRelocationInstance, GoalWithAnUnplacedAgentIsSatisfiable)
{
    // Agent 2 is placed in the initial arrangement only. The goal therefore names just the object
    // and agent 1, both on 3.
    sHierarchicalArrangement initial(5, 1, 2), goal(5, 1, 2);
    initial.place_Object(1, 0);
    initial.place_Agent(1, 0);
    initial.place_Agent(2, 2);
    goal.place_Object(1, 3);
    goal.place_Agent(1, 3);
    const sHierarchicalRelocationInstance instance(sMake_Graph(5, {{0, 1}, {1, 2}, {2, 3}, {2, 4}}), initial,
                                                   goal);

    sPDDLDomain domain;
    ASSERT_EQ(sRead_PDDL_Domain(domain_text(instance), domain), "");
    sPDDLProblem problem;
    ASSERT_EQ(sRead_PDDL_Problem(problem_text(instance), domain, problem), "");
    std::vector<sPDDLStep> plan;
    // Here the plan comes from a search over the exported text, so the test fails if the goal asks
    // for more than the arrangement does. The simulator then checks the plan found independently
    // of the search.
    ASSERT_EQ(sFind_PDDL_Plan(domain, problem, 100000, plan), "");
    EXPECT_EQ(sPDDLSimulator(domain, problem).run_Plan(plan), "");
    // Three carries, 0 to 1 to 2 to 3, and one step aside make four. That single step has to go to
    // v4, since v1 and v3 both lie on the object's way.
    ASSERT_EQ(plan.size(), 4u);
    // Carrying from v0 to v1 first would also be legal and just as short, so this line fixes which
    // of the four-step plans the search returns.
    EXPECT_EQ(sPDDL_Ground(plan[0].m_action, plan[0].m_arguments), "(move_agent a2 v2 v4)");
}

TEST(HierarchicalRelocationInstance, FileFormsReportUnopenableFiles)
{
    const sHierarchicalRelocationInstance instance = delivery_instance();
    // Opening a file for writing creates the file but not its directory, so each call fails here.
    // The PDDL forms share one code and the CNF form has its own. The directory must not exist
    // where the tests run.
    EXPECT_EQ(instance.to_File_domainPDDL("no_such_directory/domain.pddl"), -5002);
    EXPECT_EQ(instance.to_File_problemPDDL("no_such_directory/problem.pddl"), -5002);
    EXPECT_EQ(instance.to_File_CNFsat("no_such_directory/instance.cnf", 3), -5003);
    EXPECT_FALSE(sFile_Exists("no_such_directory/domain.pddl"));
}

TEST(HierarchicalRelocationInstance, CNFFormsWriteNothing)
{
    const sHierarchicalRelocationInstance instance = delivery_instance();
    // Not even the indent may be written, whatever step count is passed.
    EXPECT_EQ(sCapture_Stream([&](FILE* output) { instance.to_Stream_CNFsat(output, 5, "  "); }), "");
    testing::internal::CaptureStdout();
    instance.to_Screen_CNFsat(5, "  ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // An existing file is truncated to nothing.
    FILE* file = std::fopen("instance.cnf", "w");
    // Stops the test here, since the writes below need an open file.
    ASSERT_NE(file, nullptr);
    std::fputs("p cnf 1 1\n1 0\n", file);
    // Closing first puts the old text on disk. Text still buffered could otherwise land in the
    // file after the export had emptied it.
    std::fclose(file);
    EXPECT_EQ(instance.to_File_CNFsat("instance.cnf", 5), 0);
    // The export must leave an empty file behind, not delete it, so existence and content are
    // checked separately.
    EXPECT_TRUE(sFile_Exists("instance.cnf"));
    EXPECT_EQ(sRead_File("instance.cnf"), "");
}
