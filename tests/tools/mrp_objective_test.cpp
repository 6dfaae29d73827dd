// mrp's --objective end to end: the proven sums of costs of solve --algorithm
// sat and optimize --method optimal on an instance where waiting pays, in
// the JSON line and the final line, and plans that verify; refinement's
// plans in the objective's order.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/mrp_workspace.h"

namespace sMovra
{
namespace
{

// The tests pass cross.txt to mrp by its relative name, so write_Crossing has to run before their
// first command.
class MrpObjectiveTest : public sMrpWorkspace
{
protected:
    // Robot 1 runs along 0 ... 4; robot 2 crosses its way at 2 from 5 to 6,
    // or goes round by 7, 8, 9. At makespan 4 the round costs 8 in all;
    // robot 1 waiting a step for robot 2 to cross costs 7.
    void write_Crossing() const
    {
        std::ofstream file("cross.txt");
        file << "A crossing where waiting pays\n\nV =\n";
        // Both arrays are indexed by vertex and hold the robot's number, 0 for none: robot 1 goes
        // from 0 to 4, robot 2 from 5 to 6. Vertex 0 is thus written as (0:-1)[1:0:0] and vertex 4
        // as (4:-1)[0:1:0].
        const int initial[] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0};
        const int goal[] = {0, 0, 0, 0, 1, 0, 2, 0, 0, 0};
        for (int vertex = 0; vertex < 10; ++vertex)
        {
            file << "(" << vertex << ":-1)[" << initial[vertex] << ":" << goal[vertex] << ":0]\n";
        }
        file << "E =\n";
        // The first four edges are robot 1's path, the next two the crossing at 2 and the last
        // four the way round. That way is 4 edges long, the same as robot 1's path, which lets
        // both robots finish at makespan 4.
        for (const char* edge : {"0,1", "1,2", "2,3", "3,4", "5,2", "2,6", "5,7", "7,8", "8,9", "9,6"})
        {
            file << "{" << edge << "} (-1)\n";
        }
    }
};

TEST_F(MrpObjectiveTest, ProvesTheLeastSumOfCosts)
{
    write_Crossing();
    // The optimize row below takes fast.txt as its starting plan, so it must be written before the
    // loop.
    ASSERT_EQ(0, mrp("solve cross.txt --algorithm sat -o fast.txt").m_exit_code);
    struct Case
    {
        const char* m_arguments;
        // Searched for as one substring, so the fields must stand side by side in exactly this
        // order.
        const char* m_json;
        const char* m_line;
    };
    // The lower bound 6 is the sum of the shortest paths, 4 + 2. With the makespan held at 4,
    // robot 2 goes round and the costs are 4 + 4 = 8; under soc robot 1 waits once, which gives 5
    // + 2 = 7 with 6 moves, and the makespan grows to 5.
    const Case cases[] = {
        {"solve cross.txt --algorithm sat --objective makespan-then-soc",
         "\"objective\":\"makespan-then-soc\",\"robots\":2,\"vertices\":10,\"makespan\":4,\"moves\":8,"
         "\"sum_of_costs\":8,\"sum_of_costs_lower_bound\":6,\"proven_sum_of_costs\":8,\"lower_bound\":4,"
         "\"proven_optimal\":true",
         "sum of costs 8 (proven optimal, lower bound 6), makespan 4"},
        {"solve cross.txt --algorithm sat --objective soc --sat-solver minisat",
         "\"objective\":\"soc\",\"robots\":2,\"vertices\":10,\"makespan\":5,\"moves\":6,\"sum_of_costs\":7,"
         "\"sum_of_costs_lower_bound\":6,\"proven_sum_of_costs\":7,\"lower_bound\":4,\"proven_optimal\":true",
         "sum of costs 7 (proven optimal, lower bound 6), makespan 5"},
        // A plan at the makespan bound is no longer returned as it is.
        {"optimize cross.txt fast.txt --method optimal --objective soc",
         "\"makespan_before\":4,\"makespan\":5,\"moves\":6,\"sum_of_costs\":7,\"sum_of_costs_lower_bound\":6,"
         "\"proven_sum_of_costs\":7",
         "sum of costs 7 (proven optimal, lower bound 6), makespan 5"},
        {"solve cross.txt --algorithm sat", "\"objective\":\"makespan\"", "makespan 4 (proven optimal)"},
    };
    for (const Case& c : cases)
    {
        sCommandRun run = mrp(std::string(c.m_arguments) + " --json -o out.txt");
        // A failed run ends the test here, since out.txt could still hold the plan of an earlier
        // row and verify would judge that one.
        ASSERT_EQ(0, run.m_exit_code) << c.m_arguments << ": " << run.m_err;
        EXPECT_NE(std::string::npos, run.m_out.find(c.m_json)) << c.m_arguments << ": " << run.m_out;
        EXPECT_NE(std::string::npos, run.m_err.find(std::string("wrote out.txt: ") + c.m_line)) << run.m_err;
        EXPECT_EQ(0, mrp("verify cross.txt out.txt").m_exit_code) << c.m_arguments;
    }
    // With the default makespan objective the JSON line must carry no bound on the sum of costs.
    sCommandRun fastest = mrp("solve cross.txt --algorithm sat --json -o out.txt");
    EXPECT_EQ(std::string::npos, fastest.m_out.find("sum_of_costs_lower_bound")) << fastest.m_out;
    // An unknown objective is a command line error, exit code 2, and the message must list the
    // accepted words.
    sCommandRun wrong = mrp("solve cross.txt --algorithm sat --objective cost -o out.txt");
    EXPECT_EQ(2, wrong.m_exit_code);
    EXPECT_NE(std::string::npos, wrong.m_err.find("one of makespan|soc|makespan-then-soc")) << wrong.m_err;
    // A cost objective where nothing would honour it is refused, not ignored.
    const std::pair<const char*, const char*> unheeded[] = {
        {"solve cross.txt --objective soc", "--objective soc needs --algorithm sat, or lacam with --refine"},
        {"solve cross.txt --algorithm hcastar --refine --objective soc", "needs --algorithm sat"},
        {"optimize cross.txt fast.txt --method deflate --objective makespan-then-soc",
         "--objective makespan-then-soc needs --method optimal"},
    };
    for (const auto& [arguments, message] : unheeded)
    {
        sCommandRun refused = mrp(std::string(arguments) + " -o out.txt");
        EXPECT_EQ(2, refused.m_exit_code) << arguments;
        // The expected text may be only part of the message, as in the hcastar row.
        EXPECT_NE(std::string::npos, refused.m_err.find(message)) << arguments << ": " << refused.m_err;
    }
}

// No --algorithm is named here: soc is accepted because --refine is given, while the test above
// expects the same solve without it to be refused.
TEST_F(MrpObjectiveTest, RefinementPutsTheObjectiveFirst)
{
    write_Crossing();
    struct Case
    {
        const char* m_objective;
        const char* m_json;
        const char* m_line;
    };
    // The makespan row keeps to 4 steps at cost 8; the soc row spends 5 steps to reach cost 7, so
    // its gap is 5 / 4 = 1.250. For the cost, only a lower bound is expected, not a proven sum.
    // The newline ending m_line makes the match reach the end of the printed line.
    const Case cases[] = {
        {"makespan", "\"makespan\":4,\"moves\":8,\"sum_of_costs\":8,\"lower_bound\":4", "proven lower bound 4 (proven optimal)\n"},
        {"soc", "\"objective\":\"soc\",\"robots\":2,\"vertices\":10,\"makespan\":5,\"moves\":6,\"sum_of_costs\":7,"
                "\"sum_of_costs_lower_bound\":6",
         "proven lower bound 4 (gap 1.250), sum of costs 7 (lower bound 6)\n"},
    };
    for (const Case& c : cases)
    {
        sCommandRun run = mrp(std::string("solve cross.txt --refine --json -o out.txt --objective ") + c.m_objective);
        ASSERT_EQ(0, run.m_exit_code) << c.m_objective << ": " << run.m_err;
        EXPECT_NE(std::string::npos, run.m_out.find(c.m_json)) << c.m_objective << ": " << run.m_out;
        EXPECT_NE(std::string::npos, run.m_err.find(c.m_line)) << run.m_err;
        EXPECT_EQ(0, mrp("verify cross.txt out.txt").m_exit_code) << c.m_objective;
    }
}

} // namespace
} // namespace sMovra
