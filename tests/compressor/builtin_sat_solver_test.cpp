// The linked SAT solver against the minisat program on the same formulas,
// and its limits. The formulas reach it as DIMACS text parsed on the fly,
// the way the compressor hands it the encodings that only write text.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

#include <cstdio>
#include <sstream>

#include "cnf/dimacs_stream.h"
#include "compressor/builtin_sat_solver.h"
#include "support/encoding_cases.h"
#include "support/random_instances.h"
#include "support/stream_capture.h"

namespace sMovra
{
namespace test
{
namespace
{

typedef sBuiltinSATSolver::Answer sAnswer;

// Loads DIMACS text into the solver; false when the text is unsound.
bool sLoad_Text(sBuiltinSATSolver& solver, const std::string& text)
{
    sDimacsClauseStream stream(solver);
    fwrite(text.data(), 1, text.size(), stream.get_Stream());
    // finish() gives the verdict on the whole text, including a clause still open at its end, so
    // it has to come after the last write.
    return stream.finish();
}

// Whether the model satisfies every clause line of the file.
bool sSatisfies(const std::vector<sInt_32>& model, const sDimacsFile& file)
{
    for (const std::string& clause : file.m_clause_Texts)
    {
        std::istringstream literals(clause);
        bool satisfied = false;
        int literal;
        while (literals >> literal && literal != 0)
        {
            int variable = literal < 0 ? -literal : literal;
            // Entry v - 1 of the model holds v when variable v is true and -v when it is false, so
            // a literal is true exactly when it equals its entry. For literal -3, model[2] must be
            // -3. A variable beyond the model satisfies nothing.
            satisfied = satisfied || (variable <= int(model.size()) && model[variable - 1] == literal);
        }
        if (!satisfied)
        {
            return false;
        }
    }
    return true;
}

// Each formula once through the program and once through the linked solver.
void sCompare_Answers(const sEncodedFormula& formula, const std::string& cnf_path, int& satisfiable)
{
    // A failed encoding or a failed run of the program leaves no answer to compare with, so the
    // function ends here.
    ASSERT_EQ(formula.m_status, 0);
    ASSERT_NE(formula.m_result.m_answer, sSatAnswer::FAILED);
    sBuiltinSATSolver solver;
    ASSERT_TRUE(sLoad_Text(solver, sRead_File(cnf_path)));
    // The header may declare more variables than the clauses mention. Reserving them gives the
    // model an entry for each, which the size check below relies on.
    solver.reserve_Variables(formula.m_file.m_declared_Variables);
    sAnswer answer = solver.solve(sBuiltinSATSolver::Limits());
    if (formula.m_result.m_answer == sSatAnswer::SATISFIABLE)
    {
        ASSERT_EQ(answer, sBuiltinSATSolver::SATISFIABLE);
        std::vector<sInt_32> model = solver.get_Model(formula.m_file.m_declared_Variables);
        ASSERT_EQ(int(model.size()), formula.m_file.m_declared_Variables);
        // Two solvers may find different models, so the model is checked against the clauses and
        // not against the program's.
        EXPECT_TRUE(sSatisfies(model, formula.m_file));
        ++satisfiable;
    }
    else
    {
        ASSERT_EQ(answer, sBuiltinSATSolver::UNSATISFIABLE);
    }
}

TEST(BuiltinSATSolver, AnswersAsMinisatOnTheFormulasOfEveryEncoding)
{
    std::vector<sEncodingForm> forms = sPARALLEL_ENCODINGS;
    forms.push_back(sPUZZLE_ENCODING);
    sInstanceMaker maker(71);
    int satisfiable = 0, formulas = 0;
    for (int k = 0; k < 12; ++k)
    {
        // Even rounds take a grid and odd rounds a random graph, six of each.
        sRandomInstance random = k % 2 == 0 ? maker.make_Grid(sFor_ParallelSuccessors)
                                            : maker.make_RandomGraph(sFor_ParallelSuccessors);
        SCOPED_TRACE(random.m_label);
        sMultirobotInstance instance =
            sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
        for (int layers = 1; layers <= 4; ++layers)
        {
            SCOPED_TRACE("layers " + std::to_string(layers));
            for (const sEncodingForm& form : forms)
            {
                SCOPED_TRACE(form.m_name);
                // The encoding runs while the arguments are evaluated, before sCompare_Answers
                // opens the file. The formulas share one file name, so each must be compared
                // before the next is made.
                sCompare_Answers(sEncode_AndSolve(instance, form, layers, "same"), "same.cnf", satisfiable);
                ++formulas;
            }
            for (int corridor : {-1, 1})
            {
                SCOPED_TRACE("direct, corridor " + std::to_string(corridor));
                sCompare_Answers(sEncode_DirectAndSolve(instance, layers, corridor, "same"), "same.cnf", satisfiable);
                ++formulas;
            }
            // A failed ASSERT in sCompare_Answers leaves that function alone, so the loops have to
            // look for it here to stop.
            if (::testing::Test::HasFatalFailure())
            {
                return;
            }
        }
    }
    // Both answers must have been tried, and often.
    EXPECT_GT(satisfiable, formulas / 5);
    // Together the bounds keep the satisfiable share between about one and four fifths: 480
    // formulas would need 97 to 383 satisfiable ones.
    EXPECT_LT(satisfiable, formulas - formulas / 5);
}

// n + 1 pigeons in n holes: unsatisfiable, and beyond any solver within
// seconds for n around 12, so only a limit ends the search.
void sAdd_Pigeonholes(sBuiltinSATSolver& solver, int holes)
{
    // Numbers the pairs row by row from 1, since 0 cannot be a literal. With 12 holes, pigeon 0
    // has variables 1 to 12, pigeon 1 starts at 13, and the last pigeon ends at 12 * 12 + 11 + 1 =
    // 156.
    auto variable = [holes](int pigeon, int hole) { return pigeon * holes + hole + 1; };
    for (int pigeon = 0; pigeon <= holes; ++pigeon)
    {
        std::vector<sInt_32> somewhere;
        for (int hole = 0; hole < holes; ++hole)
        {
            somewhere.push_back(variable(pigeon, hole));
        }
        // One clause per pigeon: it sits in at least one hole.
        solver.add_Clause(somewhere.data(), holes);
    }
    for (int hole = 0; hole < holes; ++hole)
    {
        for (int first = 0; first <= holes; ++first)
        {
            for (int second = first + 1; second <= holes; ++second)
            {
                // No two pigeons share a hole. Starting second after first lists each pair once:
                // 13 pigeons make 78 pairs, so 12 holes give 936 clauses.
                sInt_32 apart[] = {-variable(first, hole), -variable(second, hole)};
                solver.add_Clause(apart, 2);
            }
        }
    }
}

// Written inside a signal handler and read by the test; volatile sig_atomic_t is the type the
// language provides for that.
volatile sig_atomic_t s_alarms = 0;

void sOn_Alarm(int)
{
    ++s_alarms;
    // The signal that arrives is SIGALRM, but the request names SIGINT, so the solver sees it as a
    // user's interruption.
    sRequest_Interrupt(SIGINT);
}

class BuiltinSATSolverLimits : public ::testing::Test
{
protected:
    // The request outlives the solver that it stopped. Clearing it here also covers a test that an
    // ASSERT left early, so that later tests do not start out interrupted.
    void TearDown() override { sClear_Interrupt(); }
};

TEST_F(BuiltinSATSolverLimits, LimitsEndAHopelessSearch)
{
    {
        SCOPED_TRACE("CPU limit: no answer, like INDET");
        sBuiltinSATSolver solver;
        sAdd_Pigeonholes(solver, 12);
        sBuiltinSATSolver::Limits limits;
        limits.m_cpu_Seconds = 1;
        // Running out of CPU time counts as an open result and not as a stop, so the reason stays
        // NONE, unlike with the deadline below.
        EXPECT_EQ(solver.solve(limits), sBuiltinSATSolver::UNDECIDED);
        EXPECT_EQ(solver.get_StopReason(), sStopReason::NONE);
    }
    {
        SCOPED_TRACE("deadline");
        sBuiltinSATSolver solver;
        sAdd_Pigeonholes(solver, 12);
        sBuiltinSATSolver::Limits limits;
        limits.m_deadline = sDeadline::after(0.3);
        EXPECT_EQ(solver.solve(limits), sBuiltinSATSolver::STOPPED);
        EXPECT_EQ(solver.get_StopReason(), sStopReason::DEADLINE);
    }
    {
        SCOPED_TRACE("interruption by a signal while it searches");
        sBuiltinSATSolver solver;
        sAdd_Pigeonholes(solver, 12);
        // The empty initializer zeroes the flags and the signal mask, so just the handler has to
        // be set.
        struct sigaction action = {};
        action.sa_handler = sOn_Alarm;
        struct sigaction previous;
        ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
        // The zero interval makes the timer fire once, after 300000 microseconds or 0.3 seconds.
        // The check for exactly one alarm depends on it.
        itimerval timer = {{0, 0}, {0, 300000}};
        // The timer starts after the handler is in place, because the default action of SIGALRM
        // ends the process.
        ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);
        EXPECT_EQ(solver.solve(sBuiltinSATSolver::Limits()), sBuiltinSATSolver::STOPPED);
        EXPECT_EQ(solver.get_StopReason(), sStopReason::INTERRUPT);
        EXPECT_EQ(s_alarms, 1);
        sigaction(SIGALRM, &previous, nullptr);
        sClear_Interrupt();
    }
    {
        SCOPED_TRACE("a limit reached before the search");
        sBuiltinSATSolver solver;
        sInt_32 unit = 1;
        solver.add_Clause(&unit, 1);
        // The flag is already set when solve starts, so even this trivial formula must come back
        // CANCELLED. The limits hold a pointer to the flag, so it has to outlive both calls.
        std::atomic<bool> cancel(true);
        sBuiltinSATSolver::Limits limits;
        limits.m_cancel = &cancel;
        EXPECT_EQ(solver.solve(limits), sBuiltinSATSolver::CANCELLED);
        cancel = false;
        // Clearing the flag is enough to use the same limits again, and the cancelled solver still
        // has its clause.
        EXPECT_EQ(solver.solve(limits), sBuiltinSATSolver::SATISFIABLE);
        // Variable 2 occurs in no clause, yet the model is filled up to the requested size and
        // gives it as false.
        EXPECT_EQ(solver.get_Model(2), (std::vector<sInt_32>{1, -2}));
    }
}

} // namespace
} // namespace test
} // namespace sMovra
