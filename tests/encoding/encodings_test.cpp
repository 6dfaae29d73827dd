// The encodings on hand-made instances: formula layout, the satisfiability of
// the textbook cases, models read back, readable names and file errors.

#include <gtest/gtest.h>

#include <algorithm>

#include "cnf/index.h"
#include "support/encoding_cases.h"
#include "support/stream_capture.h"

namespace sMovra
{
namespace test
{
namespace
{

typedef sMultirobotEncodingContext_CNFsat sContext;

// The parallel encodings come first, in their own order, and the puzzle encoding last. The test of
// the stream forms pairs its list with this one by position.
std::vector<sEncodingForm> sAll_Encodings()
{
    std::vector<sEncodingForm> forms = sPARALLEL_ENCODINGS;
    forms.push_back(sPUZZLE_ENCODING);
    return forms;
}

struct sNamedInstance
{
    const char* m_label;
    sMultirobotInstance m_instance;
};

// Whether a plan exists does not matter here: the swap on one edge has none, but its clauses must
// still be counted right. The last three cases are the limits: a vertex without neighbours, no
// edges, no robots.
std::vector<sNamedInstance> sSmall_Instances()
{
    return {
        {"path, one robot", sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2})},
        {"single edge, swap", sMake_Instance(sMake_Graph(2, {{0, 1}}), {0, 1}, {1, 0})},
        {"2x2 grid, three robots",
         sMake_Instance(sMake_Graph(4, {{0, 1}, {2, 3}, {0, 2}, {3, 1}}), {0, 1, 2}, {3, 0, 1})},
        {"isolated vertex beside a path", sMake_Instance(sMake_Graph(4, {{1, 2}, {3, 2}}), {0, 1}, {0, 3})},
        {"no edges", sMake_Instance(sMake_Graph(3, {}), {1}, {1})},
        {"no robots", sMake_Instance(sMake_Graph(3, {{0, 1}}), {}, {})},
    };
}

// Takes the first comment line that begins with the prefix and reads the number behind it, so the
// prefix must run right up to the number. A missing line gives -1, which no real count can be.
int sComment_Value(const sDimacsFile& file, const std::string& prefix)
{
    for (const std::string& line : file.m_comment_Lines)
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return -1;
}

// The problem line must predict the clauses and variables that follow,
// whichever form the clauses are written in.
TEST(Encodings, CountingPassPredictsGeneratingPass)
{
    for (const sNamedInstance& named : sSmall_Instances())
    {
        SCOPED_TRACE(named.m_label);
        for (const sEncodingForm& form : sAll_Encodings())
        {
            SCOPED_TRACE(form.m_name);
            for (int layers = 1; layers <= 3; ++layers)
            {
                SCOPED_TRACE("layers " + std::to_string(layers));
                sEncodedFormula numbers = sEncode_AndSolve(named.m_instance, form, layers, "counted");
                ASSERT_EQ(numbers.m_status, 0);
                const sDimacsFile& file = numbers.m_file;
                ASSERT_TRUE(file.m_has_ProblemLine);
                EXPECT_TRUE(file.m_clause_LinesTerminated);
                EXPECT_EQ(file.m_clause_Lines, file.m_declared_Clauses);
                EXPECT_LE(file.m_max_Variable, file.m_declared_Variables);
                int hidden = sComment_Value(file, "c number of hidden variables = ");
                int visible = sComment_Value(file, "c number of visible variables = ");
                EXPECT_EQ(visible + hidden, file.m_declared_Variables);
                // Hidden variables are numbered after the visible ones, so when there are some,
                // the highest number is a hidden one and must occur in a clause. Without them the
                // highest visible number may go unused, and the upper bound above is what is
                // checked.
                if (hidden > 0)
                {
                    EXPECT_EQ(file.m_max_Variable, file.m_declared_Variables);
                }
                EXPECT_EQ(numbers.m_context.m_variable_Store.get_Last_CNFVariable(), file.m_declared_Variables + 1);
                // Some of these instances have no plan, so either answer will do; what counts is
                // that the solver could work on the formula.
                EXPECT_NE(numbers.m_result.m_answer, sSatAnswer::FAILED);

                // The names flag changes how literals are spelled and nothing else: header,
                // declared count and clause lines have to agree with the numeric form.
                sEncodedFormula names = sEncode_AndSolve(named.m_instance, form, layers, "named", true);
                EXPECT_EQ(names.m_file.m_comment_Lines, file.m_comment_Lines);
                EXPECT_EQ(names.m_file.m_declared_Clauses, file.m_declared_Clauses);
                EXPECT_EQ(names.m_file.m_clause_Lines, file.m_clause_Lines);
            }
        }
    }
}

TEST(Encodings, HeaderNamesTheEncoding)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2});
    for (const sEncodingForm& form : sAll_Encodings())
    {
        SCOPED_TRACE(form.m_name);
        sEncodedFormula formula = sEncode_AndSolve(instance, form, 3, "header");
        const std::vector<std::string>& comments = formula.m_file.m_comment_Lines;
        ASSERT_GE(comments.size(), 7u);
        bool differential = std::string(form.m_state_Name) == "robot_location";
        EXPECT_EQ(comments[0], std::string("c moVRA 0.06-tarvel : multirobot ") +
                                   (differential ? "differential" : "inverse") + " SAT encoding");
        EXPECT_EQ(comments[2], "c number of layers = 3");
        EXPECT_EQ(comments[6], "c Multirobot instance: [");
        EXPECT_EQ(comments.back(), "c ]");
    }
}

// Two answers are kept because the rules differ: the parallel encodings let several robots move in
// one step, the puzzle encoding moves one robot at a time.
struct sSatisfiabilityCase
{
    const char* m_label;
    sMultirobotInstance m_instance;
    int m_layers;
    bool m_parallel_Satisfiable;
    bool m_puzzle_Satisfiable;
};

TEST(Encodings, SmallCasesHaveTheExpectedAnswer)
{
    sUndirectedGraph path = sMake_Graph(3, {{0, 1}, {1, 2}});
    sUndirectedGraph edge = sMake_Graph(2, {{0, 1}});
    sUndirectedGraph path4 = sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}});
    sUndirectedGraph edgeless = sMake_Graph(3, {});
    // Reaching a goal k edges away takes k + 1 layers, as the start is a layer of its own: two
    // edges fail with 2 layers and succeed with 3. Robots moving apart from 1 and 2 to 0 and 3
    // need one step in parallel, hence 2 layers, but two steps in the puzzle encoding. A swap on
    // one edge fails at whatever length, as neither robot has a free vertex to go to.
    std::vector<sSatisfiabilityCase> cases = {
        {"one robot along a path, too short", sMake_Instance(path, {0}, {2}), 2, false, false},
        {"one robot along a path", sMake_Instance(path, {0}, {2}), 3, true, true},
        {"swap on one edge", sMake_Instance(edge, {0, 1}, {1, 0}), 1, false, false},
        {"swap on one edge, 3 layers", sMake_Instance(edge, {0, 1}, {1, 0}), 3, false, false},
        {"swap on one edge, 5 layers", sMake_Instance(edge, {0, 1}, {1, 0}), 5, false, false},
        // The robot behind may not enter the vertex that the one in front leaves in the same step.
        {"two robots in a row, no following", sMake_Instance(path, {0, 1}, {1, 2}), 2, false, false},
        {"two robots in a row", sMake_Instance(path, {0, 1}, {1, 2}), 3, true, true},
        {"two robots moving apart", sMake_Instance(path4, {1, 2}, {0, 3}), 2, true, false},
        {"heuristic path, exact length", sMake_Instance(path4, {0}, {3}), 4, true, true},
        {"heuristic path, too short", sMake_Instance(path4, {0}, {3}), 3, false, false},
        {"no edges, nothing to do", sMake_Instance(edgeless, {1, 2}, {1, 2}), 3, true, true},
        {"no edges, a move needed", sMake_Instance(edgeless, {1, 2}, {0, 2}), 3, false, false},
        {"no robots", sMake_Instance(path, {}, {}), 2, true, true},
        // Fewer than one layer describes no arrangement: never a plan.
        {"no layers", sMake_Instance(path, {0}, {0}), 0, false, false},
    };
    for (const sSatisfiabilityCase& satisfiability : cases)
    {
        SCOPED_TRACE(satisfiability.m_label);
        for (const sEncodingForm& form : sAll_Encodings())
        {
            SCOPED_TRACE(form.m_name);
            bool puzzle = std::string(form.m_name) == "puzzle";
            bool expected = puzzle ? satisfiability.m_puzzle_Satisfiable : satisfiability.m_parallel_Satisfiable;
            sEncodedFormula formula =
                sEncode_AndSolve(satisfiability.m_instance, form, satisfiability.m_layers, "small");
            EXPECT_EQ(formula.m_file.m_clause_Lines, formula.m_file.m_declared_Clauses);
            EXPECT_EQ(formula.m_result.m_answer,
                      expected ? sSatAnswer::SATISFIABLE : sSatAnswer::UNSATISFIABLE);
        }
    }
}

TEST(Encodings, InverseModelSendsTheRobotAlongThePath)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2});
    // These two encodings keep one action identifier per vertex, hence three identifiers for the
    // path of three vertices.
    for (const sEncodingForm& form : {sPARALLEL_ENCODINGS[0], sPARALLEL_ENCODINGS[1]})
    {
        SCOPED_TRACE(form.m_name);
        sEncodedFormula formula = sEncode_AndSolve(instance, form, 3, "inverse_model");
        ASSERT_EQ(formula.m_result.m_answer, sSatAnswer::SATISFIABLE);
        const sContext& context = formula.m_context;
        // Vertex 1 has two neighbours, so five actions and three bits; the ends have three actions.
        EXPECT_EQ(context.m_transition_Identifiers.size(), 3u);
        // Two actions per neighbour and one more give 2 * 1 + 1 = 3 at an end and 2 * 2 + 1 = 5 in
        // the middle. Two bits hold four values, so five actions need a third.
        EXPECT_EQ(context.m_transition_Identifiers[0].get_StateCount(), 3);
        EXPECT_EQ(context.m_transition_Identifiers[1].get_StateCount(), 5);
        EXPECT_EQ(context.m_transition_Identifiers[1].get_BitCount(), 3);

        std::map<std::vector<int>, int> actions0 = sDecode_States(formula, "transition_action-0");
        std::map<std::vector<int>, int> actions1 = sDecode_States(formula, "transition_action-1");
        // The key is the layer. With three layers for two edges there is no time to wait, so the
        // plan is forced: the robot leaves vertex 0 at layer 0 towards its one neighbour, at
        // position 0 of the list.
        EXPECT_EQ(actions0[{0}], 0);
        // Position 1 in the neighbour list of vertex 1 is vertex 2.
        EXPECT_EQ(actions1[{1}], 1);

        // The first number of vertex 0's actions is its layer 0, bit 0.
        int first = context.m_transition_Identifiers[0].get_BitIdentifier().get_First_CNFVariable();
        // Numbers run through the bits of one layer before the next layer begins, so the second
        // number is layer 0, bit 1. The two indices below are in that order.
        sSpecifiedIdentifier translation = context.translate_CNF_Variable(first + 1);
        ASSERT_FALSE(translation.is_Null());
        EXPECT_EQ(translation.get_Identifier()->get_Name(), "transition_action-0");
        ASSERT_EQ(translation.get_IndexCount(), 2);
        EXPECT_EQ(translation.get_Index(0).to_String(), "0");
        EXPECT_EQ(translation.get_Index(1).to_String(), "1");
    }
}

TEST(Encodings, DifferentialModelGivesTheLocations)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}}), {0, 3}, {3, 0});
    sMultirobotInstance path = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2});
    // The first two entries are the inverse encodings, which are read through their actions and
    // not through locations, so the loop begins at the third.
    for (size_t k = 2; k < sPARALLEL_ENCODINGS.size(); ++k)
    {
        const sEncodingForm& form = sPARALLEL_ENCODINGS[k];
        SCOPED_TRACE(form.m_name);
        sEncodedFormula formula = sEncode_AndSolve(path, form, 3, "differential_model");
        ASSERT_EQ(formula.m_result.m_answer, sSatAnswer::SATISFIABLE);
        std::map<std::vector<int>, int> locations = sDecode_States(formula, "robot_location");
        // The key is robot and layer, with robots counted from 1. Three layers leave no step to
        // spare on two edges, so a model can hold no other locations.
        EXPECT_EQ(locations, (std::map<std::vector<int>, int>{{{1, 0}, 0}, {{1, 1}, 1}, {{1, 2}, 2}}));

        // loc(r, t) bit j is 1 + ((r - 1) T + t) b + j: two robots, 4 layers, 2 bits.
        sEncodedFormula two = sEncode_AndSolve(instance, form, 4, "differential_numbers");
        // This is number 14: robot 2, layer 2, bit 1. The formula itself has no plan, as the two
        // robots would have to pass each other on a path, but the numbering does not depend on
        // that.
        sSpecifiedIdentifier translation = two.m_context.translate_CNF_Variable(1 + (1 * 4 + 2) * 2 + 1);
        ASSERT_FALSE(translation.is_Null());
        EXPECT_EQ(translation.calc_String(), "robot_location_2^2/1");
    }
}

// A move's value tells the edge and the direction: E + e from the first end of
// edge e to its second, e the other way.
TEST(Encodings, PuzzleActionsNameEdgeAndDirection)
{
    struct sCase
    {
        std::vector<std::pair<int, int>> m_edges;
        int m_first_Action;
        int m_second_Action;
    };
    // Here E is 2. With the edges written as 0-1 and 1-2 the walk goes from first end to second,
    // giving 2 and 3; with the ends exchanged the same walk goes the other way, giving 0 and 1.
    for (const sCase& path : std::vector<sCase>{{{{0, 1}, {1, 2}}, 2 + 0, 2 + 1}, {{{1, 0}, {2, 1}}, 0, 1}})
    {
        sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, path.m_edges), {0}, {2});
        sEncodedFormula formula = sEncode_AndSolve(instance, sPUZZLE_ENCODING, 3, "puzzle_actions");
        ASSERT_EQ(formula.m_result.m_answer, sSatAnswer::SATISFIABLE);
        std::map<std::vector<int>, int> actions = sDecode_States(formula, "transition_action");
        EXPECT_EQ(actions[{0}], path.m_first_Action);
        EXPECT_EQ(actions[{1}], path.m_second_Action);
        // Five actions: two per edge and the idle one.
        EXPECT_EQ(formula.m_context.m_transition_Identifier.get_StateCount(), 5);
    }
}

TEST(Encodings, HeuristicExcludesPositionsOutOfReach)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}}), {0}, {3});
    sEncodedFormula plain = sEncode_AndSolve(instance, sPARALLEL_ENCODINGS[2], 4, "plain");
    // The exclusions listed below fit two bounds: a distance from the start above the layer, or a
    // distance to the goal above the layer count minus the layer. At layer 2 the second bound is 4
    // - 2 = 2, so vertex 0, three from the goal, falls out and vertex 1, two from it, stays. An
    // excluded pair has one clause in place of its case split, so three inner and four end
    // vertices save 24 + 24 - 7 = 41 clauses.
    sEncodedFormula heuristic = sEncode_AndSolve(instance, sPARALLEL_ENCODINGS[4], 4, "heuristic");
    ASSERT_EQ(heuristic.m_result.m_answer, sSatAnswer::SATISFIABLE);
    std::map<std::vector<int>, int> locations = sDecode_States(heuristic, "robot_location");
    EXPECT_EQ(locations, (std::map<std::vector<int>, int>{{{1, 0}, 0}, {{1, 1}, 1}, {{1, 2}, 2}, {{1, 3}, 3}}));

    // Excluded (layer, vertex): (0,1) (0,2) (0,3) (1,2) (1,3) (2,3) (2,0). A case split at an end
    // vertex has 6 clauses and 3 auxiliary variables, at an inner vertex 8 and 4.
    EXPECT_EQ(plain.m_file.m_declared_Clauses - heuristic.m_file.m_declared_Clauses, (3 * 8 + 4 * 6) - 7);
    // An exclusion needs no auxiliary variables, so those of the dropped case splits are saved in
    // full: 12 + 12 = 24.
    EXPECT_EQ(plain.m_file.m_declared_Variables - heuristic.m_file.m_declared_Variables, 3 * 4 + 4 * 3);

    // Vertex 2 cannot be reached at all: distance -1 never excludes, so only (0,1) is excluded.
    sMultirobotInstance disconnected = sMake_Instance(sMake_Graph(3, {{0, 1}}), {0}, {1});
    // Two layers have a single step between them, so there are case splits at layer 0 alone.
    // Vertex 1 is one move from the start there, and its six clauses give way to one.
    sEncodedFormula plain_Apart = sEncode_AndSolve(disconnected, sPARALLEL_ENCODINGS[2], 2, "plain_apart");
    sEncodedFormula heuristic_Apart = sEncode_AndSolve(disconnected, sPARALLEL_ENCODINGS[4], 2, "heuristic_apart");
    EXPECT_EQ(plain_Apart.m_file.m_declared_Clauses - heuristic_Apart.m_file.m_declared_Clauses, 6 - 1);
    EXPECT_EQ(heuristic_Apart.m_result.m_answer, sSatAnswer::SATISFIABLE);

    sEncodedFormula named = sEncode_AndSolve(instance, sPARALLEL_ENCODINGS[4], 4, "heuristic_named", true);
    const std::vector<std::string>& clauses = named.m_file.m_clause_Texts;
    // An exclusion is a clause that is false for just the excluded value. Vertex 1 is binary 01,
    // bit 0 set and bit 1 clear, so its clause asks for bit 0 clear or bit 1 set; for vertex 0 it
    // asks for either bit to be set.
    for (const char* exclusion : {"-robot_location_1^0/0 robot_location_1^0/1 0",  // layer 0, vertex 1
                                  "robot_location_1^2/0 robot_location_1^2/1 0"}) // layer 2, vertex 0
    {
        EXPECT_NE(std::find(clauses.begin(), clauses.end(), exclusion), clauses.end()) << exclusion;
    }
}

TEST(Encodings, NamesFlagWritesReadableClauses)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0, 1}, {1, 2});
    sEncodedFormula formula = sEncode_AndSolve(instance, sPARALLEL_ENCODINGS[0], 3, "inverse_named", true);
    std::string all;
    for (const std::string& clause : formula.m_file.m_clause_Texts)
    {
        all += clause + "\n";
    }
    EXPECT_NE(all.find("vertex_occupancy_2^0/1"), std::string::npos);
    EXPECT_NE(all.find("transition_action-1_0^1"), std::string::npos);
}

TEST(Encodings, ModesAfterWriting)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2});
    for (const sEncodingForm& form : sAll_Encodings())
    {
        sEncodedFormula formula = sEncode_AndSolve(instance, form, 2, "mode");
        std::string name = form.m_name;
        bool advanced = name == "advanced" || name == "bijection" || name == "heuristic_bijection" || name == "puzzle";
        EXPECT_EQ(formula.m_context.get_GeneratingMode(), advanced ? 1 : 0) << name;
    }
    // The puzzle encoding is advanced whatever the context was.
    sContext context(2);
    // Mode 5 names no generator and would leave the current one in place, so the advanced
    // generator found afterwards was chosen by the puzzle encoding itself.
    context.switch_GeneratingMode(static_cast<sContext::GeneratingMode>(5));
    ASSERT_EQ(instance.to_File_PuzzleCNFsat("mode_puzzle.cnf", context, "", false), 0);
    EXPECT_EQ(context.get_GeneratingMode(), 1);
    EXPECT_EQ(context.m_clause_Generator, &context.m_advanced_Generator);
}

// A stream form writes its formula where the stream stands, between whatever
// the caller wrote before and after, exactly as the file form writes it.
TEST(Encodings, StreamFormsWriteInPlace)
{
    typedef void (sMultirobotInstance::*sStreamForm)(FILE*, sContext&, const std::string&, bool) const;
    // The order has to follow sAll_Encodings, since the two lists are paired by index; entries out
    // of step would compare formulas of different encodings.
    const std::vector<sStreamForm> stream_Forms = {
        &sMultirobotInstance::to_Stream_InverseCNFsat,      &sMultirobotInstance::to_Stream_AdvancedCNFsat,
        &sMultirobotInstance::to_Stream_DifferentialCNFsat, &sMultirobotInstance::to_Stream_BijectionCNFsat,
        &sMultirobotInstance::to_Stream_HeuristicDifferentialCNFsat,
        &sMultirobotInstance::to_Stream_HeuristicBijectionCNFsat, &sMultirobotInstance::to_Stream_PuzzleCNFsat};
    std::vector<sEncodingForm> file_Forms = sAll_Encodings();
    ASSERT_EQ(stream_Forms.size(), file_Forms.size());

    sMultirobotInstance instance = sMake_Instance(
        sMake_Graph(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {1, 4}}), {0, 2, 3}, {3, 5, 0});
    for (size_t k = 0; k < stream_Forms.size(); ++k)
    {
        SCOPED_TRACE(file_Forms[k].m_name);
        for (bool names : {false, true})
        {
            // Both forms get a fresh context, as numbering goes on in a used one and the second
            // formula would then differ from the first.
            sContext file_Context(6);
            ASSERT_EQ((instance.*file_Forms[k].m_form)("in_place.cnf", file_Context, "", names), 0);
            std::string formula = sRead_File("in_place.cnf");
            ASSERT_FALSE(formula.empty());

            sContext stream_Context(6);
            std::string written = sCapture_Stream(
                [&](FILE* fw)
                {
                    fprintf(fw, "before\n");
                    (instance.*stream_Forms[k])(fw, stream_Context, "", names);
                    fprintf(fw, "after\n");
                });
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole formulas.
            EXPECT_TRUE(written == "before\n" + formula + "after\n");
        }
    }
}

TEST(Encodings, FileFormsReportFilesThatCannotBeOpened)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0}, {2});
    for (const sEncodingForm& form : sAll_Encodings())
    {
        sContext context(3);
        // Opening a file for writing does not create directories, so the path fails as long as no
        // directory of that name exists where the tests run. The failure comes back as a status,
        // where successful writing returns 0.
        EXPECT_EQ((instance.*form.m_form)("no_such_directory/formula.cnf", context, "", false), -4003)
            << form.m_name;
    }
}

} // namespace
} // namespace test
} // namespace sMovra
