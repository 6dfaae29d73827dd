// The direct encoding on hand-made instances: which positions get variables,
// the formula as text and as clauses handed over, readable names, and the
// produced-clauses counter of every encoding against the formulas written.

#include <gtest/gtest.h>

#include <sstream>

#include "cnf/clause_sink.h"
#include "encoding/direct_encoding.h"
#include "encoding/direct_layout.h"
#include "foundation/phase_statistics.h"
#include "multirobot/plan_check.h"
#include "sat/linked_sat_solver.h"
#include "support/encoding_cases.h"
#include "support/random_instances.h"
#include "support/stream_capture.h"

namespace sMovra
{
namespace test
{
namespace
{

// Path 0-1-2-3 with vertex 4 hanging off vertex 1.
sUndirectedGraph sMake_Spur()
{
    // Both ends of the path and vertex 4 are dead ends, so a robot that steps onto the spur has to
    // come back through vertex 1, which costs two extra steps.
    return sMake_Graph(5, {{0, 1}, {1, 2}, {2, 3}, {1, 4}});
}

// The candidate vertices of a robot, layer by layer.
std::vector<std::vector<int>> sCandidates(const sDirectLayout& layout, int robot_id)
{
    // Positions of one robot and layer are consecutive, from group begin up to but excluding group
    // end. The inner vector is added before that range is walked, so a layer without candidates
    // still shows as an empty entry and the result has one entry per layer.
    std::vector<std::vector<int>> layers;
    for (int layer = 0; layer < layout.get_LayerCount(); ++layer)
    {
        layers.emplace_back();
        for (int p = layout.get_GroupBegin(robot_id, layer); p < layout.get_GroupEnd(robot_id, layer); ++p)
        {
            layers.back().push_back(layout.get_Vertex(p));
        }
    }
    return layers;
}

// A vertex belongs in a layer when the start reaches it in that many steps and the goal is still
// reachable in the steps left. With 6 layers there are 5 steps: vertex 4 is two steps from 0 and
// three from 3, so it fits in layer 2 alone. With 5 layers it would need 2 + 3 = 5 steps out of 4
// and drops out everywhere.
TEST(DirectEncoding, VariablesOnlyWhereAPlanCanPass)
{
    struct Case
    {
        const char* m_label;
        int m_layers;
        // A negative corridor means no restriction. Passing through vertex 4 takes 5 steps, two
        // more than the shortest walk of 3, and the table expects it at corridor 2 but not at 1 or
        // 0.
        int m_corridor;
        std::vector<std::vector<int>> m_candidates; // robot 1, from 0 to 3
    };
    const Case cases[] = {
        {"shortest walk only", 4, -1, {{0}, {1}, {2}, {3}}},
        {"one step to spare: the spur is two away", 5, -1, {{0}, {0, 1}, {1, 2}, {2, 3}, {3}}},
        {"two steps to spare", 6, -1, {{0}, {0, 1}, {0, 1, 2, 4}, {1, 2, 3}, {2, 3}, {3}}},
        {"two steps to spare, corridor 1", 6, 1, {{0}, {0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3}, {3}}},
        {"two steps to spare, corridor 2", 6, 2, {{0}, {0, 1}, {0, 1, 2, 4}, {1, 2, 3}, {2, 3}, {3}}},
        {"corridor 0 keeps shortest walks", 6, 0, {{0}, {0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3}, {3}}},
        {"too short", 3, -1, {{}, {}, {}}},
    };
    sMultirobotInstance instance = sMake_Instance(sMake_Spur(), {0}, {3});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        // Numbering starts afresh in each case, which the expected first variable of 1 depends on.
        sVariableStore_CNF store;
        sDirectLayout layout(instance, c.m_layers, c.m_corridor, store);
        EXPECT_EQ(sCandidates(layout, 1), c.m_candidates);
        EXPECT_EQ(layout.get_FirstVariable(), 1);
        // The store reports the next free number rather than the last one used, hence the one
        // added to the count.
        EXPECT_EQ(store.get_Last_CNFVariable(), 1 + layout.get_VisibleCount());
        // The last member of every occupancy chain is the vertex's occupancy.
        for (int layer = 0; layer < c.m_layers; ++layer)
        {
            for (int vertex = 0; vertex < 5; ++vertex)
            {
                // Zero stands for "no variable". Robot 1 is the only robot here, so a vertex has
                // an occupant exactly where robot 1 has a variable; with a second robot the check
                // on find_Variable would no longer follow from the occupant count.
                int occupants = layout.get_OccupantEnd(vertex, layer) - layout.get_OccupantBegin(vertex, layer);
                EXPECT_EQ(layout.get_Occupancy(vertex, layer) != 0, occupants > 0);
                EXPECT_EQ(layout.find_Variable(1, vertex, layer) != 0, occupants > 0);
            }
        }
    }
}

TEST(DirectEncoding, RobotsWithoutAStartOrAGoalMakeTheFormulaUnsatisfiable)
{
    sUndirectedGraph graph = sMake_Graph(3, {{0, 1}, {1, 2}});
    sRobotArrangement initial = sMake_Arrangement(3, {0, 2});
    sRobotArrangement goal(3, 2);
    // Robot 2 starts at vertex 2 but is never placed in the goal. Robot 1 could walk from 0 to 1
    // within three layers, so the unsatisfiable answer is owed to robot 2 alone.
    goal.place_Robot(1, 1);
    sMultirobotInstance instance(graph, initial, goal);

    sEncodedFormula formula = sEncode_DirectAndSolve(instance, 3, -1, "no_goal");
    ASSERT_EQ(formula.m_status, 0);
    EXPECT_EQ(formula.m_result.m_answer, sSatAnswer::UNSATISFIABLE);
    EXPECT_EQ(sCandidates(*formula.m_context.m_direct_Layout, 2), std::vector<std::vector<int>>(3));
}

// Collects the clauses handed over, as DIMACS lines.
class sClauseLines : public sClauseSink
{
public:
    // Formats a clause just as the file's clause texts are compared: each literal followed by a
    // space, then the closing zero. The literals 1 and -2 give "1 -2 0", and a count of zero gives
    // "0".
    void add_Clause(const sInt_32* literals, sInt_32 count) override
    {
        std::ostringstream line;
        for (sInt_32 k = 0; k < count; ++k)
        {
            line << literals[k] << ' ';
        }
        line << '0';
        m_lines.push_back(line.str());
    }
    // Kept in the order of the calls, since the comparison with the written clauses is element by
    // element.
    std::vector<std::string> m_lines;
};

TEST(DirectEncoding, ClausesHandedOverAreTheClausesWritten)
{
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(4, {{0, 1}, {2, 3}, {0, 2}, {3, 1}}), {0, 1, 2}, {3, 0, 1});
    // Zero layers and a single layer are the boundary cases: neither has a step between two
    // layers.
    for (int layers : {0, 1, 3, 5})
    {
        for (int corridor : {-1, 1})
        {
            SCOPED_TRACE("layers " + std::to_string(layers) + ", corridor " + std::to_string(corridor));
            sEncodedFormula written = sEncode_DirectAndSolve(instance, layers, corridor, "handed");
            ASSERT_EQ(written.m_status, 0);
            EXPECT_EQ(written.m_file.m_clause_Lines, written.m_file.m_declared_Clauses);

            // A fresh context makes the second run number its variables from the start again;
            // otherwise the literals could not match those in the file.
            sMultirobotEncodingContext_CNFsat context(layers);
            sClauseLines handed;
            EXPECT_EQ(sEmit_DirectCNFsat(instance, context, corridor, handed), written.m_file.m_declared_Clauses);
            EXPECT_EQ(handed.m_lines, written.m_file.m_clause_Texts);
            EXPECT_EQ(context.m_variable_Store.get_Last_CNFVariable(), written.m_file.m_declared_Variables + 1);
            // The layout is dereferenced only when there is at least one layer.
            if (layers > 0)
            {
                const sDirectLayout& layout = *context.m_direct_Layout;
                EXPECT_EQ(layout.get_LastVariable(), written.m_file.m_declared_Variables);
                // The header comments are checked by position, so a line inserted ahead of the
                // counts shifts the indices 4 and 5 below.
                EXPECT_EQ(written.m_file.m_comment_Lines[0], "c moVRA 0.06-tarvel : multirobot direct SAT encoding");
                EXPECT_EQ(written.m_file.m_comment_Lines[4],
                          "c number of visible variables = " + std::to_string(layout.get_VisibleCount()));
                EXPECT_EQ(written.m_file.m_comment_Lines[5],
                          "c number of hidden variables = " + std::to_string(layout.get_HiddenCount()));
            }
        }
    }
}

TEST(DirectEncoding, NamesFlagWritesReadableClauses)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0, 1}, {1, 2});
    sEncodedFormula numbers = sEncode_DirectAndSolve(instance, 3, -1, "direct_numbers");
    sEncodedFormula names = sEncode_DirectAndSolve(instance, 3, -1, "direct_names", true);
    ASSERT_EQ(names.m_status, 0);
    EXPECT_EQ(names.m_file.m_declared_Clauses, numbers.m_file.m_declared_Clauses);
    EXPECT_EQ(names.m_file.m_clause_Lines, numbers.m_file.m_clause_Lines);
    // Layer 0 holds only the starts; their exactly-one clauses are units.
    EXPECT_EQ(names.m_file.m_clause_Texts[0], "robot_at_1^0/0 0");
    // The name is the stem given to the encoding call above plus its extension, so the two must
    // change together.
    const std::string text = sRead_File("direct_names.cnf");
    // The trailing space makes each entry match a whole name: "occupied_1^1 " is not found inside
    // "occupied_1^10 ".
    for (const char* name : {"robot_at_2^2/2 ", "occupied_1^1 ", "occupancy_chain_1^1/0 ", "robot_chain_1^1/0 "})
    {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

// Without the robots' at-most-one a model may put a robot on several vertices
// at once; the formula must still have a model exactly when the one-hot one
// does, and the walk read from it must be a plan of the makespan.
TEST(DirectEncoding, AtLeastOnePositionFormulasDecideAsTheExactOnes)
{
    sInstanceMaker maker(29);
    int satisfiable = 0, unsatisfiable = 0;
    for (int k = 0; k < 24; ++k)
    {
        sRandomInstance random =
            k % 2 == 0 ? maker.make_Grid(sFor_ParallelSuccessors) : maker.make_RandomGraph(sFor_ParallelSuccessors);
        const sMultirobotInstance instance =
            sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
        // The search limit of 7 lies above the largest makespan tried, so an optimum of up to 6 is
        // always known. A negative result or a 7 both mean that all six makespans must be
        // unsatisfiable.
        const int optimum = sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, 7);
        for (int makespan = 1; makespan <= 6; ++makespan)
        {
            SCOPED_TRACE(random.m_label + ", makespan " + std::to_string(makespan));
            sSATSolver::Answer answers[2];
            const sDirectPositions shapes[] = {sDirectPositions::EXACTLY_ONE, sDirectPositions::AT_LEAST_ONE};
            for (int shape = 0; shape < 2; ++shape)
            {
                // A makespan counts steps, and n steps join n + 1 layers.
                sMultirobotEncodingContext_CNFsat context(makespan + 1);
                sLinkedSATSolver solver;
                // The solver is itself the clause sink, so the formula goes straight into it
                // without a file.
                sEmit_DirectCNFsat(instance, context, -1, solver, nullptr, shapes[shape]);
                answers[shape] = solver.solve(sSATLimits());
                if (answers[shape] != sSATSolver::SATISFIABLE)
                {
                    continue;
                }
                const std::vector<sInt_32> model = solver.get_Model(context.m_variable_Store.get_Last_CNFVariable() - 1);
                // Indexed by variable number, which starts at 1; slot 0 stays unused.
                std::vector<bool> values(model.size() + 1, false);
                for (sInt_32 literal : model)
                {
                    values[size_t(std::abs(literal))] = literal > 0;
                }
                sMultirobotSolution plan;
                ASSERT_TRUE(context.m_direct_Layout->decode_Solution(values, plan));
                EXPECT_EQ(sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement,
                                          instance.m_goal_arrangement, plan),
                          "");
                // Robots may all have arrived before the last layer, so a shorter plan is fine.
                EXPECT_LE(plan.get_StepCount(), makespan);
            }
            EXPECT_EQ(answers[1], answers[0]);
            // Together with the line above this ties both shapes to the search: for an optimum of
            // 3, makespans 1 and 2 must fail and 3 to 6 must succeed.
            EXPECT_EQ(answers[0] == sSATSolver::SATISFIABLE, optimum >= 0 && optimum <= makespan);
            ++(answers[0] == sSATSolver::SATISFIABLE ? satisfiable : unsatisfiable);
        }
    }
    // The fixed seed keeps these tallies reproducible. They ensure that the comparison has met
    // both answers often enough to mean something.
    EXPECT_GE(satisfiable, 10);
    EXPECT_GE(unsatisfiable, 10);
}

// Where one robot alone may stand, the occupancy is its own variable: a
// single robot's lean formula has no hidden variable at all.
TEST(DirectEncoding, AtLeastOnePositionsShareLoneOccupants)
{
    const sMultirobotInstance instance = sMake_Instance(sMake_Spur(), {0, 4}, {3, 2});
    for (sDirectPositions positions : {sDirectPositions::EXACTLY_ONE, sDirectPositions::AT_LEAST_ONE})
    {
        sVariableStore_CNF store;
        const sDirectLayout layout(instance, 6, -1, store, nullptr, positions);
        sInt_32 hidden_occupancies = 0;
        for (int layer = 0; layer < 6; ++layer)
        {
            for (int vertex = 0; vertex < 5; ++vertex)
            {
                const int occupants = layout.get_OccupantEnd(vertex, layer) - layout.get_OccupantBegin(vertex, layer);
                const bool shared = positions == sDirectPositions::AT_LEAST_ONE && occupants == 1;
                if (occupants > 0)
                {
                    // The first occupant may be read only because the range is known not to be
                    // empty.
                    const sInt_32 occupant = layout.get_Variable(layout.get_Occupant(layout.get_OccupantBegin(vertex, layer)));
                    EXPECT_EQ(layout.get_Occupancy(vertex, layer) == occupant, shared);
                    EXPECT_EQ(layout.calc_Name(layout.get_Occupancy(vertex, layer)),
                              shared ? layout.calc_Name(occupant)
                                     : "occupied_" + std::to_string(vertex) + "^" + std::to_string(layer));
                }
                // A vertex with n occupants has n hidden variables in the exact shape and n - 1 in
                // the lean one: two occupants give 2 against 1, a lone one 1 against 0. The clamp
                // keeps an empty vertex from counting as -1.
                hidden_occupancies += std::max(occupants - (positions == sDirectPositions::AT_LEAST_ONE), 0);
            }
        }
        sInt_32 robot_chains = 0;
        // The shape is part of the loop condition, so the lean shape skips the loop and expects no
        // robot chains. In the exact one a group of n positions adds n - 1.
        for (int robot = 1; positions == sDirectPositions::EXACTLY_ONE && robot <= 2; ++robot)
        {
            for (int layer = 0; layer < 6; ++layer)
            {
                robot_chains += std::max(layout.get_GroupEnd(robot, layer) - layout.get_GroupBegin(robot, layer) - 1, 0);
            }
        }
        EXPECT_EQ(layout.get_HiddenCount(), hidden_occupancies + robot_chains);
    }
}

// The phase counter of produced clauses must tell the clauses the formulas
// hold, in every encoding: it once missed the difference, case-splitting and
// sorting constraints, two thirds of a heuristic-differential formula.
TEST(DirectEncoding, ProducedClausesMatchTheFormulasOfEveryEncoding)
{
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(4, {{0, 1}, {2, 3}, {0, 2}, {3, 1}}), {0, 1, 2}, {3, 0, 1});
    std::vector<sEncodingForm> forms = sPARALLEL_ENCODINGS;
    forms.push_back(sPUZZLE_ENCODING);
    s_GlobalPhaseStatistics.enter_Phase("produced_clauses");
    // Fetched after entering the phase, so that it points to the one the encodings below add to.
    const sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    for (int layers : {1, 4})
    {
        for (const sEncodingForm& form : forms)
        {
            SCOPED_TRACE(std::string(form.m_name) + ", layers " + std::to_string(layers));
            // The counter keeps growing over all encodings, so each one is judged by the
            // difference it makes.
            sInt_64 before = phase->m_produced_CNF_Clauses;
            sEncodedFormula formula = sEncode_AndSolve(instance, form, layers, "produced");
            EXPECT_EQ(phase->m_produced_CNF_Clauses - before, formula.m_file.m_declared_Clauses);
        }
        SCOPED_TRACE("direct, layers " + std::to_string(layers));
        sInt_64 before = phase->m_produced_CNF_Clauses;
        sEncodedFormula formula = sEncode_DirectAndSolve(instance, layers, -1, "produced");
        EXPECT_EQ(phase->m_produced_CNF_Clauses - before, formula.m_file.m_declared_Clauses);
    }
    // The statistics object is global, so the phase must be left for whatever runs next. The
    // checks above are all non-fatal, which means a mismatch does not skip this call.
    s_GlobalPhaseStatistics.leave_Phase();
}

} // namespace
} // namespace test
} // namespace sMovra
