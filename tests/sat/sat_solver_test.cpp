// Both solvers behind the one interface against a brute-force reference on
// small random formulas with assumptions, their incremental use, their
// failures, and stops while a formula goes in.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "encoding/direct_encoding.h"
#include "foundation/phase_statistics.h"
#include "sat/linked_sat_solver.h"
#include "sat/program_sat_solver.h"
#include "support/compressor_workspace.h"
#include "support/multirobot_fixtures.h"

namespace sMovra
{
namespace test
{
namespace
{

// Literals are signed variable numbers counted from 1: 3 says variable 3 is true, -3 that it is
// false. {-1, 2} thus reads "1 implies 2".
typedef std::vector<std::vector<sInt_32>> sClauses;

class SATSolverTest : public sCompressorWorkspace
{
protected:
    // The interrupt request belongs to no solver object, so it would outlast the test that raised
    // it. Clearing it here also covers a test that an ASSERT ends early.
    void TearDown() override
    {
        sClear_Interrupt();
        sCompressorWorkspace::TearDown();
    }

    // The program name matters only when linked is false. The program solver gets the same two
    // file paths on every call, so keep just one alive at a time, as the loops below do.
    std::unique_ptr<sSATSolver> make(bool linked, const std::string& program = "minisat")
    {
        if (linked)
        {
            return std::unique_ptr<sSATSolver>(new sLinkedSATSolver());
        }
        return std::unique_ptr<sSATSolver>(
            new sProgramSATSolver(sSATProgram(program), calc_Path("f.cnf"), calc_Path("f.txt")));
    }
};

void sAdd(sSATSolver& solver, const sClauses& clauses)
{
    for (const std::vector<sInt_32>& clause : clauses)
    {
        solver.add_Clause(clause.data(), sInt_32(clause.size()));
    }
}

// Values are indexed by variable, so slot 0 stays unused. With values[2] false, literal -2
// compares false with false and satisfies the clause. An empty clause is satisfied by nothing.
bool sSatisfies(const std::vector<bool>& values, const std::vector<sInt_32>& clause)
{
    for (sInt_32 literal : clause)
    {
        if (values[literal < 0 ? -literal : literal] == (literal > 0))
        {
            return true;
        }
    }
    return false;
}

// Whether some assignment of variables 1 ... n satisfies the clauses and the assumptions.
bool sBrute_Force(sInt_32 n, const sClauses& clauses, const std::vector<sInt_32>& assumptions)
{
    // Tries 2^n assignments, so n must stay small, and below the bit width of unsigned for the
    // shift to be defined. The 8 variables used below give 256.
    for (unsigned bits = 0; bits < (1u << n); ++bits)
    {
        std::vector<bool> values(size_t(n) + 1);
        for (sInt_32 v = 1; v <= n; ++v)
        {
            // Bit v - 1 holds variable v: bits = 5, binary 101, makes 1 and 3 true and 2 false.
            values[v] = (bits >> (v - 1)) & 1;
        }
        bool all = true;
        for (const std::vector<sInt_32>& clause : clauses)
        {
            all = all && sSatisfies(values, clause);
        }
        for (sInt_32 literal : assumptions)
        {
            // An assumption counts as a clause of one literal.
            all = all && sSatisfies(values, {literal});
        }
        if (all)
        {
            return true;
        }
    }
    return false;
}

TEST_F(SATSolverTest, AnswersAndModelsAgreeWithBruteForceUnderAssumptions)
{
    const sInt_32 n = 8;
    // One generator runs through both solver kinds, so they get different formulas. Adding or
    // reordering a draw changes all the formulas after it.
    std::mt19937 random(5);
    std::uniform_int_distribution<sInt_32> variable(1, n), sign(0, 1), assumption_count(0, 3);
    int satisfiable = 0, unsatisfiable = 0;
    for (bool linked : {true, false})
    {
        for (int formula = 0; formula < 12; ++formula)
        {
            SCOPED_TRACE(std::string(linked ? "linked" : "program") + ", formula " + std::to_string(formula));
            std::unique_ptr<sSATSolver> solver = make(linked);
            // The random clauses need not mention every variable, yet the model is read for all n.
            solver->reserve_Variables(n);
            sClauses clauses;
            // Clauses go in between the calls: the solver is asked again and again.
            for (int round = 0; round < 4; ++round)
            {
                sClauses more;
                for (int k = 0; k < 8; ++k)
                {
                    // Variables are drawn independently, so a clause may repeat a literal or hold
                    // both signs of one, and the solvers must cope with that.
                    more.push_back({sign(random) ? variable(random) : -variable(random),
                                    sign(random) ? variable(random) : -variable(random),
                                    sign(random) ? variable(random) : -variable(random)});
                }
                sAdd(*solver, more);
                clauses.insert(clauses.end(), more.begin(), more.end());
                std::vector<sInt_32> assumptions;
                for (int k = assumption_count(random); k > 0; --k)
                {
                    // Two assumptions may contradict each other, such as 2 and -2; the reference
                    // then finds no assignment and expects UNSATISFIABLE.
                    assumptions.push_back(sign(random) ? variable(random) : -variable(random));
                }
                // The reference sees the clauses of all rounds so far but only this round's
                // assumptions, just what an incremental solver must answer for. By the fourth
                // round that is 32 clauses.
                const bool expected = sBrute_Force(n, clauses, assumptions);
                const sSATSolver::Answer answer = solver->solve(sSATLimits(), assumptions);
                ASSERT_EQ(answer, expected ? sSATSolver::SATISFIABLE : sSATSolver::UNSATISFIABLE);
                if (!expected)
                {
                    ++unsatisfiable;
                    continue;
                }
                ++satisfiable;
                const std::vector<sInt_32> model = solver->get_Model(n);
                ASSERT_EQ(model.size(), size_t(n));
                std::vector<bool> values(size_t(n) + 1);
                for (sInt_32 literal : model)
                {
                    values[literal < 0 ? -literal : literal] = literal > 0;
                }
                for (const std::vector<sInt_32>& clause : clauses)
                {
                    // A formula can have many models, so the solver's own is checked against the
                    // clauses instead of being compared with the one brute force met first.
                    EXPECT_TRUE(sSatisfies(values, clause));
                }
                for (sInt_32 literal : assumptions)
                {
                    EXPECT_TRUE(sSatisfies(values, {literal}));
                }
            }
        }
    }
    // Of the 96 calls, enough must fall on each side; otherwise the formulas would leave one kind
    // of answer nearly untested.
    EXPECT_GT(satisfiable, 10);
    EXPECT_GT(unsatisfiable, 10);
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(SATSolverTest, AssumptionsHoldForOneCallAndFailedOnesAreNamed)
{
    // 1 -> 2 -> 3, and 1 or 3.
    const sClauses chain = {{-1, 2}, {-2, 3}, {1, 3}};
    for (bool linked : {true, false})
    {
        SCOPED_TRACE(linked ? "linked" : "program");
        std::unique_ptr<sSATSolver> solver = make(linked);
        sAdd(*solver, chain);
        // Assuming 1 forces 2 and then 3, against -3.
        EXPECT_EQ(solver->solve(sSATLimits(), {1, -3}), sSATSolver::UNSATISFIABLE);
        // Only -3 is asked about, because it fails even alone: without 3 there is no 2, hence no
        // 1, and the last clause breaks. A solver may therefore leave 1 out of the failed ones.
        EXPECT_TRUE(solver->is_FailedAssumption(-3));
        EXPECT_EQ(solver->solve(sSATLimits()), sSATSolver::SATISFIABLE);
        // Index 2 is variable 3, which every model makes true: through the chain if 1 holds,
        // through the last clause if not.
        EXPECT_EQ(solver->get_Model(3)[2], 3);
        const sInt_32 unit = -3;
        // As a clause, unlike as an assumption, -3 stays, so the next call fails without any
        // assumptions.
        solver->add_Clause(&unit, 1);
        EXPECT_EQ(solver->solve(sSATLimits()), sSATSolver::UNSATISFIABLE);
        EXPECT_EQ(solver->keeps_Learning(), linked);
    }
}

TEST_F(SATSolverTest, ProgramsThatGiveNoAnswerFail)
{
    struct Case
    {
        const char* m_label;
        std::string m_body;
        sInt_32 m_status;
        bool m_file_Missing;
        const char* m_first_Bytes;
    };
    // Exiting with 0 is not enough to count as an answer. The second script relies on the result
    // file being its second argument, and its status of 0 shows that a failure must be read from
    // the answer, not from the status alone.
    const Case cases[] = {
        {"no result file", "exit 0\n", sCOMPRESSOR_OPEN_ERROR, true, ""},
        {"a word of its own", "printf 'MAYBE 1 0' > \"$2\"\n", 0, false, "MAYBE 1 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        std::unique_ptr<sSATSolver> solver = make(false, write_Script("mute", c.m_body));
        sAdd(*solver, {{1, 2}});
        EXPECT_EQ(solver->solve(sSATLimits()), sSATSolver::FAILED);
        EXPECT_EQ(solver->get_Status(), c.m_status);
        ASSERT_NE(solver->find_Unreadable(), nullptr);
        const sUnreadableResult& unreadable = *solver->find_Unreadable();
        EXPECT_EQ(unreadable.m_file_Missing, c.m_file_Missing);
        EXPECT_EQ(unreadable.m_first_Bytes, c.m_first_Bytes);
        // Default limits must put no processor time option on the command line.
        EXPECT_EQ(unreadable.m_command.find(" -cpu-lim="), std::string::npos) << unreadable.m_command;
    }
}

// Preferred phases pick the model among many, the latest ones on each call
// (under an assumption, as the searches ask).
TEST(LinkedSATSolverTest, PreferredPhasesPickTheModel)
{
    sLinkedSATSolver solver;
    sAdd(solver, {{1, 2, 3}});
    // The clause allows seven of the eight assignments to 1, 2 and 3, and each row prefers one of
    // them. All rows share one solver, so phases left over from the row before would show.
    // Variable 4 occurs only as the assumption.
    const struct
    {
        std::vector<sInt_32> m_preferred;
        std::vector<sInt_32> m_model;
    } rows[] = {{{1, -2, -3}, {1, -2, -3, 4}}, {{-1, -2, 3}, {-1, -2, 3, 4}}, {{-1, 2, 3}, {-1, 2, 3, 4}}};
    for (const auto& row : rows)
    {
        solver.prefer_Phases(row.m_preferred);
        ASSERT_EQ(solver.solve(sSATLimits(), {4}), sSATSolver::SATISFIABLE);
        EXPECT_EQ(solver.get_Model(4), row.m_model);
    }
}

// A stop while the formula goes in closes the solver: the direct encoding
// ends its formula there and the call answers at once.
TEST_F(SATSolverTest, AStopDuringIntakeClosesTheSolver)
{
    // Robots cannot pass each other on a path, so trading ends has no plan and the undisturbed row
    // must end UNSATISFIABLE.
    sMultirobotInstance instance(sMake_Path(30), sMake_Arrangement(30, {0, 29}), sMake_Arrangement(30, {29, 0}));
    sMultirobotEncodingContext_CNFsat whole_context(40);
    sClauseCounter whole;
    // Counts the clauses of the complete formula, the measure for how early a stopped encoding
    // ended.
    sEmit_DirectCNFsat(instance, whole_context, -1, whole);

    std::atomic<bool> cancel{false};
    struct Case
    {
        const char* m_label;
        bool m_interrupt;
        bool m_cancel;
        sSATSolver::Answer m_answer;
    };
    const Case cases[] = {
        {"nothing", false, false, sSATSolver::UNSATISFIABLE},
        {"an interruption", true, false, sSATSolver::STOPPED},
        {"the caller's cancel flag", false, true, sSATSolver::CANCELLED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        // The row before may have left its interrupt pending, which would hide the cancellation
        // this row expects.
        sClear_Interrupt();
        cancel = c.m_cancel;
        if (c.m_interrupt)
        {
            sRequest_Interrupt(2);
        }
        sLinkedSATSolver solver;
        sSATLimits limits;
        limits.m_cancel = &cancel;
        // Both kinds of stop are already set here, before the first clause goes in.
        solver.watch_Intake(limits);
        sMultirobotEncodingContext_CNFsat context(40);
        // Stands between encoder and solver to count clauses. It must pass is_Closed() on, as the
        // encoder sees only this sink and would not learn that the solver had closed.
        struct sTally : sClauseSink
        {
            explicit sTally(sSATSolver& target) : m_target(target) {}
            void add_Clause(const sInt_32* literals, sInt_32 count) override
            {
                ++m_count;
                m_target.add_Clause(literals, count);
            }
            bool is_Closed() const override { return m_target.is_Closed(); }
            sSATSolver& m_target;
            sInt_64 m_count = 0;
        } tally(solver);
        sEmit_DirectCNFsat(instance, context, -1, tally);
        EXPECT_EQ(solver.is_Closed(), c.m_answer != sSATSolver::UNSATISFIABLE);
        if (solver.is_Closed())
        {
            // Closing need not come at the very first clause, but fewer than half may have gone
            // in: of 1000, at most 499.
            EXPECT_LT(tally.m_count * 2, whole.m_clause_Count) << "the encoder went on";
        }
        // These fresh limits carry no cancel flag, so CANCELLED can only come from what the solver
        // kept from the intake.
        EXPECT_EQ(solver.solve(sSATLimits()), c.m_answer);
        // A cancellation shows in the answer alone and leaves the stop reason at NONE.
        EXPECT_EQ(solver.get_StopReason(), c.m_interrupt ? sStopReason::INTERRUPT : sStopReason::NONE);
    }
}

} // namespace
} // namespace test
} // namespace sMovra
