// Many small random instances: every encoding must be satisfiable exactly from
// the optimal makespan of a plain breadth-first search over arrangements, and
// the plans read back from the models must obey the movement rules. Every
// encoding is compared with the same reference, so with each other too.

#include <gtest/gtest.h>

#include "support/encoding_cases.h"
#include "support/random_instances.h"

namespace sMovra
{
namespace test
{
namespace
{

const int MAKESPAN_LIMIT = 6;

// Solves every layer count up to the optimal makespan plus one (or, beyond
// the limit, the first few) in each encoding and compares with the reference.
void sCheck_Instance(const sRandomInstance& random, const std::vector<sEncodingForm>& forms, sSuccessors successors,
                     const std::string& stem)
{
    SCOPED_TRACE(random.m_label);
    int optimum = sCalc_OptimalMakespan(random, successors, MAKESPAN_LIMIT);
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
    int robot_count = static_cast<int>(random.m_initial.size());
    int last_Layers = (optimum >= 0) ? optimum + 1 : 3;

    for (const sEncodingForm& form : forms)
    {
        SCOPED_TRACE(form.m_name);
        for (int layers = 1; layers <= last_Layers; ++layers)
        {
            SCOPED_TRACE("layers " + std::to_string(layers));
            sEncodedFormula formula = sEncode_AndSolve(instance, form, layers, stem);
            ASSERT_EQ(formula.m_status, 0);
            ASSERT_EQ(formula.m_file.m_clause_Lines, formula.m_file.m_declared_Clauses);
            ASSERT_LE(formula.m_file.m_max_Variable, formula.m_file.m_declared_Variables);

            bool expected = (layers == optimum + 1);
            ASSERT_EQ(formula.m_result.m_answer,
                      expected ? sSatAnswer::SATISFIABLE : sSatAnswer::UNSATISFIABLE);
            if (expected)
            {
                std::vector<sLocations> plan =
                    sDecode_Plan(formula, form, random.m_vertex_Count, robot_count, layers);
                ASSERT_TRUE(sIs_ValidPlan(random, plan, successors));
            }
        }
    }
}

void sCheck_RandomInstances(unsigned seed, int count, bool grids, const std::vector<sEncodingForm>& forms,
                            sSuccessors successors, const std::string& stem)
{
    sInstanceMaker maker(seed);
    for (int k = 0; k < count; ++k)
    {
        SCOPED_TRACE("instance " + std::to_string(k) + " of seed " + std::to_string(seed));
        sRandomInstance random = grids ? maker.make_Grid(successors) : maker.make_RandomGraph(successors);
        sCheck_Instance(random, forms, successors, stem);
        if (::testing::Test::HasFatalFailure())
        {
            return;
        }
    }
}

// The direct encoding against the same reference: the full formula is
// satisfiable exactly from the optimum on; a corridor formula is never
// satisfiable below it and its models are plans all the same; a corridor as
// wide as the graph changes nothing.
void sCheck_DirectInstance(const sRandomInstance& random, const std::string& stem)
{
    SCOPED_TRACE(random.m_label);
    int optimum = sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, MAKESPAN_LIMIT);
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
    int last_Layers = (optimum >= 0) ? optimum + 2 : 3;

    for (int layers = 1; layers <= last_Layers; ++layers)
    {
        SCOPED_TRACE("layers " + std::to_string(layers));
        sSatAnswer full_Answer = sSatAnswer::FAILED;
        for (int corridor : {-1, 0, 2, random.m_vertex_Count})
        {
            SCOPED_TRACE("corridor " + std::to_string(corridor));
            sEncodedFormula formula = sEncode_DirectAndSolve(instance, layers, corridor, stem);
            ASSERT_EQ(formula.m_status, 0);
            ASSERT_EQ(formula.m_file.m_clause_Lines, formula.m_file.m_declared_Clauses);
            ASSERT_LE(formula.m_file.m_max_Variable, formula.m_file.m_declared_Variables);
            bool feasible = optimum >= 0 && layers >= optimum + 1;
            if (corridor < 0)
            {
                full_Answer = formula.m_result.m_answer;
                ASSERT_EQ(full_Answer, feasible ? sSatAnswer::SATISFIABLE : sSatAnswer::UNSATISFIABLE);
            }
            else if (corridor >= random.m_vertex_Count)
            {
                ASSERT_EQ(formula.m_result.m_answer, full_Answer);
            }
            ASSERT_NE(formula.m_result.m_answer, sSatAnswer::FAILED);
            if (formula.m_result.m_answer == sSatAnswer::SATISFIABLE)
            {
                ASSERT_TRUE(feasible);
                ASSERT_TRUE(sIs_ValidPlan(random, sDecode_DirectPlan(formula, instance), sFor_ParallelSuccessors));
            }
        }
    }
}

TEST(EncodingCrossCheck, DirectEncodingOnGridsAndRandomGraphs)
{
    for (bool grids : {true, false})
    {
        sInstanceMaker maker(grids ? 53 : 59);
        for (int k = 0; k < 20; ++k)
        {
            SCOPED_TRACE("instance " + std::to_string(k) + (grids ? " (grid)" : " (random graph)"));
            sCheck_DirectInstance(grids ? maker.make_Grid(sFor_ParallelSuccessors)
                                        : maker.make_RandomGraph(sFor_ParallelSuccessors),
                                  "cross_direct");
            if (::testing::Test::HasFatalFailure())
            {
                return;
            }
        }
    }
}

TEST(EncodingCrossCheck, ParallelEncodingsOnGrids)
{
    sCheck_RandomInstances(11, 25, true, sPARALLEL_ENCODINGS, sFor_ParallelSuccessors, "cross_parallel_grid");
}

TEST(EncodingCrossCheck, ParallelEncodingsOnRandomGraphs)
{
    sCheck_RandomInstances(23, 25, false, sPARALLEL_ENCODINGS, sFor_ParallelSuccessors, "cross_parallel_random");
}

TEST(EncodingCrossCheck, PuzzleEncodingOnGrids)
{
    sCheck_RandomInstances(37, 20, true, {sPUZZLE_ENCODING}, sFor_SequentialSuccessors, "cross_puzzle_grid");
}

TEST(EncodingCrossCheck, PuzzleEncodingOnRandomGraphs)
{
    sCheck_RandomInstances(41, 20, false, {sPUZZLE_ENCODING}, sFor_SequentialSuccessors, "cross_puzzle_random");
}

} // namespace
} // namespace test
} // namespace sMovra
