/*
 * Tests the standard and the advanced clause generator from four sides: counting against
 * generating, clauses handed to a sink against clauses written as text, the meaning of the clauses
 * against a predicate, and the exact text. The first two sides run one shared list of constraints,
 * the third tries the bit patterns of the operands while the auxiliaries stay free, and the last
 * compares literal strings. Variable numbers come from a store in the order of allocation, so the
 * order in which operands are declared and constraints are generated decides the numbers and
 * auxiliary names expected here.
 */
#include "cnf/advanced_clause_generator.h"
#include "cnf/cnf_testing.h"
#include "cnf/dimacs_stream.h"
#include "cnf/state_clause_generator.h"
#include "foundation/phase_statistics.h"
#include "support/stream_capture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sMovra;

namespace
{

typedef sStateClauseGenerator::SpecifiedStateIdentifiers_vector Operands;
// Returns the number of clauses and adds the number of auxiliary variables needed to its second
// argument.
typedef std::function<sInt_32(sStateClauseGenerator&, sInt_32&)> Counter;
// Writes the clauses to the stream and returns how many there were; the flag selects names instead
// of numbers.
typedef std::function<sInt_32(sStateClauseGenerator&, FILE*, bool)> Generator;

// Both functions must be built over the same operands and values, or the prediction would be held
// against a different constraint.
struct Constraint
{
    std::string m_name;
    Counter m_count;
    Generator m_generate;
};

// Six operands A ... F whose widths the caller picks: the condition operands
// (A, and B where it is compared with A) get one state count, the others another.
struct OperandSet
{
    // The identifiers take their variables in the order of the members, the condition first. From
    // a fresh store, 3 condition states and 5 states give A and A2 the bits 1 to 4 and the six
    // operands three bits each, 5 to 22.
    OperandSet(sVariableStore_CNF& store, int condition_states, int states)
        : m_condition(&store, "A", condition_states, sIntegerScope(0, 1)),
          m_operands(&store, "X", states, sIntegerScope(0, 5))
    {
        // The operands are built from the addresses of this object's own identifiers, so the set
        // has to stay in place and alive while they are in use; in a copy they would still refer
        // to the identifiers of the source.
        A = sSpecifiedStateIdentifier(&m_condition, sIntegerIndex(0));
        A2 = sSpecifiedStateIdentifier(&m_condition, sIntegerIndex(1));
        for (int k = 0; k < 6; ++k)
        {
            X.emplace_back(&m_operands, sIntegerIndex(k));
        }
        // The highest condition state and a middle operand state. Both stay in range for a single
        // state, where a = 0 and v = 1 / 2 = 0; with 5 states v is 2.
        a = condition_states - 1;
        v = states / 2;
    }

    sIndexableStateIdentifier m_condition;
    sIndexableStateIdentifier m_operands;
    sSpecifiedStateIdentifier A, A2;
    Operands X;
    sInt_32 a, v;
};

// Every constraint of the slot table over one operand set.
std::vector<Constraint> all_Constraints(const OperandSet& o)
{
    // A [=] lambda copies the object behind a reference, so the constraints keep their own
    // operands and lists after this function returns. The identifiers those operands refer to
    // still live in the OperandSet, which must outlast the result.
    const sSpecifiedStateIdentifier &A = o.A, &A2 = o.A2;
    const Operands& X = o.X;
    const sInt_32 a = o.a, v = o.v;
    // The halves X_0 ... X_2 and X_3 ... X_5 share no operand. The large equalities pair them by
    // position, X_0 with X_3 and so on, and the difference constraint sets X_0 against the second
    // half.
    const Operands firsts(X.begin(), X.begin() + 3), lasts(X.begin() + 3, X.end());
    // One state for each operand of the longest case split; shorter splits take a prefix.
    const sStateClauseGenerator::States_vector values = {v, 0, v};

    std::vector<Constraint> constraints = {
        {"Alignment", [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_Alignment(h, X[0]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n) { return g.generate_Alignment(f, X[0], n); }},
        {"Equality(X,v)", [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_Equality(h, X[0], v); },
         [=](sStateClauseGenerator& g, FILE* f, bool n) { return g.generate_Equality(f, X[0], v, n); }},
        {"Disequality", [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_Disequality(h, X[0], v); },
         [=](sStateClauseGenerator& g, FILE* f, bool n) { return g.generate_Disequality(f, X[0], v, n); }},
        {"Equality(X,Y)",
         [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_Equality(h, X[0], X[1]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n) { return g.generate_Equality(f, X[0], X[1], n); }},
        {"CondEq(A,B,C,D)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, A2, X[0], X[1]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, A2, X[0], X[1], n); }},
        {"CondEq(A,a,B,C)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, a, X[0], X[1]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], X[1], n); }},
        {"CondEq(A,a,B,b)",
         [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_ConditionalEquality(h, A, a, X[0], v); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], v, n); }},
        {"CondEq(A,B,C,D,E,F)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, A2, X[0], X[1], X[2], X[3]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, A2, X[0], X[1], X[2], X[3], n); }},
        {"CondEq(A,a,B,b,C,c)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, a, X[0], v, X[1], 0); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], v, X[1], 0, n); }},
        {"CondEq(A,a,B,b,C,D)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, a, X[0], v, X[1], X[2]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], v, X[1], X[2], n); }},
        {"CondEq(A,a,B,b,C,c,D,E)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, a, X[0], v, X[1], 0, X[2], X[3]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], v, X[1], 0, X[2], X[3], n); }},
        {"CondEq(A,a,B,b,C,c,D,d,E,F)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_ConditionalEquality(h, A, a, X[0], v, X[1], 0, X[2], v, X[3], X[4]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_ConditionalEquality(f, A, a, X[0], v, X[1], 0, X[2], v, X[3], X[4], n); }},
        {"Difference",
         [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_DifferenceConstraint(h, X[0], lasts); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_DifferenceConstraint(f, X[0], lasts, n); }},
        {"LargeCondEq(A,a,Xs,Ys)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_LargeConditionalEquality(h, A, a, firsts, lasts); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_LargeConditionalEquality(f, A, a, firsts, lasts, n); }},
        {"LargeCondEq(A,a,B,b,C,c,Xs,Ys)",
         [=](sStateClauseGenerator& g, sInt_32& h)
         { return g.count_LargeConditionalEquality(h, A, a, X[0], v, X[1], 0, firsts, lasts); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_LargeConditionalEquality(f, A, a, X[0], v, X[1], 0, firsts, lasts, n); }},
        {"LEXLess",
         [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_LEXLess_Constraint(h, X[0], X[1]); },
         [=](sStateClauseGenerator& g, FILE* f, bool n)
         { return g.generate_LEXLess_Constraint(f, X[0], X[1], n); }},
    };
    // Lengths 0 and 1 leave no pair to compare. Length 4 exceeds the state count when that is 1, 2
    // or 3, so no distinct states exist, yet the two passes must still agree on the clauses.
    for (size_t n = 0; n <= 4; ++n)
    {
        const Operands Xs(X.begin(), X.begin() + n);
        constraints.push_back(
            {"AllDifference/" + std::to_string(n),
             [=](sStateClauseGenerator& g, sInt_32& h) { return g.count_AllDifferenceConstraint(h, Xs); },
             [=](sStateClauseGenerator& g, FILE* f, bool names)
             { return g.generate_AllDifferenceConstraint(f, Xs, names); }});
    }
    // Starts at 1 because the first operand and its value form the condition of the split.
    // Operands and values are cut to the same length, as they belong together by position.
    for (size_t n = 1; n <= 3; ++n)
    {
        const Operands Xs(X.begin(), X.begin() + n);
        const sStateClauseGenerator::States_vector ws(values.begin(), values.begin() + n);
        constraints.push_back({"CaseSplitting/" + std::to_string(n),
                               [=](sStateClauseGenerator& g, sInt_32& h)
                               { return g.count_CaseSplitting(h, Xs, ws); },
                               [=](sStateClauseGenerator& g, FILE* f, bool names)
                               { return g.generate_CaseSplitting(f, Xs, ws, names); }});
    }
    return constraints;
}

// A clause takes one line, so the newlines give the number of clauses; a last line without its
// newline would not be counted.
int count_Lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Both kinds come back under the base type, so the tests make the same calls and the object behind
// the pointer decides which clauses come out.
std::unique_ptr<sStateClauseGenerator> make_Generator(bool advanced, sVariableStore_CNF* store)
{
    if (advanced)
    {
        return std::unique_ptr<sStateClauseGenerator>(new sAdvancedClauseGenerator(store));
    }
    return std::unique_ptr<sStateClauseGenerator>(new sStateClauseGenerator(store));
}

} // namespace

// For both generators, every constraint and operand widths of 0 to 4 bits
// (several state counts per width), the counting pass predicts the clauses
// that the generating pass returns and writes, in both text forms, and the
// auxiliary variables that it reserves from the store; the phase counters
// take the reserved variables and every clause written, once.
TEST(ClauseGenerators, CountingPredictsGeneration)
{
    // The widths are 0, 1, 2, 2, 3, 3, 4 and 4 bits. Two counts of one width still differ in their
    // clauses: alignment has to exclude the pattern 3 for three states but nothing for four.
    const std::vector<int> state_counts = {1, 2, 3, 4, 5, 8, 9, 16};
    // The phase has to be entered before its pointer is fetched. Its counters keep growing through
    // all the loops below, which is why differences are compared and not totals.
    s_GlobalPhaseStatistics.enter_Phase("clause_generation");
    const sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    for (bool advanced : {false, true})
    {
        for (int condition_states : state_counts)
        {
            for (int states : state_counts)
            {
                for (bool names : {false, true})
                {
                    // One store and one generator serve the whole list of constraints, so
                    // auxiliaries of earlier constraints are already reserved when a later one is
                    // checked. A new combination of widths starts again from an empty store.
                    sVariableStore_CNF store;
                    OperandSet operands(store, condition_states, states);
                    std::unique_ptr<sStateClauseGenerator> generator = make_Generator(advanced, &store);
                    for (const Constraint& constraint : all_Constraints(operands))
                    {
                        SCOPED_TRACE(constraint.m_name + (advanced ? " advanced" : " standard") +
                                     " |A|=" + std::to_string(condition_states) +
                                     " |X|=" + std::to_string(states) + (names ? " names" : ""));
                        // A start other than 0 shows that counting adds to its argument instead of
                        // overwriting it: a constraint with three auxiliaries must turn 7 into 10.
                        const sInt_32 accumulated = 7;
                        sInt_32 auxiliaries = accumulated;
                        sInt_32 predicted = constraint.m_count(*generator, auxiliaries);
                        // These three values are read directly before generating, so the
                        // differences below cover the generating pass of this one constraint.
                        sInt_32 before = store.get_Last_CNFVariable();
                        sInt_64 variables_before = phase->m_produced_CNF_Variables;
                        sInt_64 clauses_before = phase->m_produced_CNF_Clauses;
                        sInt_32 returned = 0;
                        std::string text = sCapture_Stream(
                            [&](FILE* fw) { returned = constraint.m_generate(*generator, fw, names); });
                        EXPECT_EQ(predicted, returned);
                        EXPECT_EQ(predicted, count_Lines(text));
                        EXPECT_EQ(auxiliaries - accumulated, store.get_Last_CNFVariable() - before);
                        EXPECT_EQ(auxiliaries - accumulated,
                                  phase->m_produced_CNF_Variables - variables_before);
                        EXPECT_EQ(returned, phase->m_produced_CNF_Clauses - clauses_before);
                    }
                }
            }
        }
    }
    // Pairs with enter_Phase() above; without it the phase would still be the current one for
    // tests that run later in the same process.
    s_GlobalPhaseStatistics.leave_Phase();
}

// On the stream of a clause stream the generators hand their clauses to its
// sink as numbers, in the names form too: the same clauses as their text.
TEST(ClauseGenerators, ClauseStreamsTakeTheClausesOfTheText)
{
    struct sCollected : public sClauseSink
    {
        // Copies the literals, as the sink receives no more than a pointer and a count. A count of
        // 0 appends an empty vector, so an empty clause is recorded and not lost.
        void add_Clause(const sInt_32* literals, sInt_32 count) override
        {
            m_clauses.emplace_back(literals, literals + count);
        }
        cnf_testing::Clauses m_clauses;
    };
    for (bool advanced : {false, true})
    {
        // Widths of 0, 2, 3 and 4 bits. The condition operands keep three states, so the condition
        // value a is 2 throughout.
        for (int states : {1, 3, 8, 9})
        {
            for (bool names : {false, true})
            {
                // The same operands and auxiliaries twice: once written, once handed over.
                sVariableStore_CNF written_Store, handed_Store;
                OperandSet written_Operands(written_Store, 3, states), handed_Operands(handed_Store, 3, states);
                std::unique_ptr<sStateClauseGenerator> written = make_Generator(advanced, &written_Store);
                std::unique_ptr<sStateClauseGenerator> handed = make_Generator(advanced, &handed_Store);
                const std::vector<Constraint> written_Constraints = all_Constraints(written_Operands);
                const std::vector<Constraint> handed_Constraints = all_Constraints(handed_Operands);
                // Both sides must generate the same constraints in the same order. Auxiliary
                // numbers run on from one constraint to the next, so one additional call on either
                // side would shift the numbers of all later clauses.
                for (size_t k = 0; k < written_Constraints.size(); ++k)
                {
                    SCOPED_TRACE(written_Constraints[k].m_name + (advanced ? " advanced" : " standard") +
                                 " |X|=" + std::to_string(states) + (names ? " names" : ""));
                    // The written side uses numbers even when names is set, because the parsed
                    // text serves as the list of integers that the sink must have received.
                    const std::string text = sCapture_Stream(
                        [&](FILE* fw) { written_Constraints[k].m_generate(*written, fw, false); });
                    sCollected sink;
                    sDimacsClauseStream stream(sink);
                    ASSERT_NE(stream.get_Stream(), nullptr);
                    // The sink can be found from the bare FILE pointer, which is all that a
                    // generating call is given.
                    EXPECT_EQ(sDimacsClauseStream::find_Sink(stream.get_Stream()), &sink);
                    handed_Constraints[k].m_generate(*handed, stream.get_Stream(), names);
                    EXPECT_TRUE(stream.finish());
                    EXPECT_EQ(sink.m_clauses, cnf_testing::parse_Clauses(text));
                }
            }
        }
    }
}

namespace
{

// One state variable per operand, each in an identifier of its own state count.
struct Operands_Fixture
{
    // Allocates the operands one after the other: {3, 3} on a fresh store gives the bits 1, 2 and
    // 3, 4. Names follow the number of identifiers made so far, so they stay distinct over several
    // calls.
    Operands take(const std::vector<int>& states)
    {
        Operands made;
        for (int s : states)
        {
            m_identifiers.emplace_back(
                new sIndexableStateIdentifier(&m_store, "V" + std::to_string(m_identifiers.size()), s));
            made.emplace_back(m_identifiers.back().get());
        }
        return made;
    }

    // Declared before the identifiers that are given its address, so it is constructed first and
    // destroyed last.
    sVariableStore_CNF m_store;
    // Held by pointer so that the addresses used in the operands survive when the vector grows and
    // moves its elements.
    std::vector<std::unique_ptr<sIndexableStateIdentifier>> m_identifiers;
};

// One row of the meaning test: a constraint, the widths to try it on, the generator to use and an
// independent predicate that says when it should hold.
struct Semantics
{
    std::string m_name;
    std::vector<int> m_states; // state count of each operand
    bool m_advanced;
    // Writes the constraint over the operands.
    std::function<void(sStateClauseGenerator&, FILE*, const Operands&)> m_generate;
    // Whether the operands' bit patterns (read as numbers) satisfy the constraint.
    std::function<bool(const std::vector<int>&)> m_holds;
};

// The set drops repeated values, so its size falls short when there are any: {1, 2, 1} leaves two
// of three. An empty list counts as distinct.
bool all_Distinct(const std::vector<int>& values)
{
    return std::set<int>(values.begin(), values.end()).size() == values.size();
}

} // namespace

// For every assignment of the operands' bits, the written clauses can be
// satisfied by some choice of the auxiliary variables exactly when the
// constraint holds for the values those bits spell.
TEST(ClauseGenerators, ClausesMeanTheirConstraint)
{
    typedef const std::vector<int>& V;
    typedef const Operands& O;
    typedef sStateClauseGenerator& G;
    // The predicates see raw bit patterns, which can lie above the state count. Disequality(X,2)
    // over three states must therefore accept 3, which two bits can spell; excluding it is the
    // business of the separate alignment constraint. Operands of one state have no bits and read
    // as 0, which makes conditions on them true and differences between them impossible.
    const std::vector<Semantics> cases = {
        {"Alignment/5",
         {5},
         false,
         [](G g, FILE* f, O x) { g.generate_Alignment(f, x[0], false); },
         [](V v) { return v[0] < 5; }},
        {"Alignment/3",
         {3},
         false,
         [](G g, FILE* f, O x) { g.generate_Alignment(f, x[0], false); },
         [](V v) { return v[0] < 3; }},
        {"Equality(X,6)",
         {8},
         false,
         [](G g, FILE* f, O x) { g.generate_Equality(f, x[0], 6, false); },
         [](V v) { return v[0] == 6; }},
        {"Disequality(X,2)",
         {3},
         false,
         [](G g, FILE* f, O x) { g.generate_Disequality(f, x[0], 2, false); },
         [](V v) { return v[0] != 2; }},
        {"Disequality/1 state",
         {1},
         false,
         [](G g, FILE* f, O x) { g.generate_Disequality(f, x[0], 0, false); },
         [](V) { return false; }},
        {"Equality(X,Y)",
         {5, 5},
         false,
         [](G g, FILE* f, O x) { g.generate_Equality(f, x[0], x[1], false); },
         [](V v) { return v[0] == v[1]; }},
        {"CondEq(A,B,C,D)",
         {2, 2, 3, 3},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], x[1], x[2], x[3], false); },
         [](V v) { return v[0] != v[1] || v[2] == v[3]; }},
        {"CondEq(A,B,C,D)/no bits",
         {1, 1, 3, 3},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], x[1], x[2], x[3], false); },
         [](V v) { return v[2] == v[3]; }},
        {"CondEq(A,B,C,D,E,F)",
         {2, 2, 3, 3, 3, 3},
         false,
         [](G g, FILE* f, O x)
         { g.generate_ConditionalEquality(f, x[0], x[1], x[2], x[3], x[4], x[5], false); },
         [](V v) { return v[0] != v[1] || (v[2] == v[3] && v[4] == v[5]); }},
        {"CondEq(A,a,B,b,C,c)",
         {3, 3, 4},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], 1, x[1], 2, x[2], 3, false); },
         [](V v) { return v[0] != 1 || (v[1] == 2 && v[2] == 3); }},
        {"CondEq(A,a,B,b,C,c,D,E)",
         {2, 3, 3, 3, 3},
         false,
         [](G g, FILE* f, O x)
         { g.generate_ConditionalEquality(f, x[0], 1, x[1], 2, x[2], 0, x[3], x[4], false); },
         [](V v) { return v[0] != 1 || (v[1] == 2 && v[2] == 0 && v[3] == v[4]); }},
        {"DifferenceConstraint",
         {3, 3, 3},
         false,
         [](G g, FILE* f, O x) {
             g.generate_DifferenceConstraint(f, x[0], {x[1], x[2]}, false);
         },
         [](V v) { return v[0] != v[1] && v[0] != v[2]; }},
        {"DifferenceConstraint/1 state",
         {1, 1},
         false,
         [](G g, FILE* f, O x) { g.generate_DifferenceConstraint(f, x[0], {x[1]}, false); },
         [](V) { return false; }},
        {"AllDifference/pairwise",
         {3, 3, 3},
         false,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         all_Distinct},
        {"CaseSplitting/3",
         {3, 3, 4},
         false,
         [](G g, FILE* f, O x) {
             // The first pair is the condition and the others are the alternatives: x0 = 1 implies
             // x1 = 2 or x2 = 3. The values 1, 0, 0 violate it, while 0, 0, 0 satisfy it through
             // the first part.
             g.generate_CaseSplitting(f, x, {1, 2, 3}, false);
         },
         [](V v) { return v[0] != 1 || v[1] == 2 || v[2] == 3; }},
        {"CaseSplitting/1",
         {4},
         false,
         [](G g, FILE* f, O x) { g.generate_CaseSplitting(f, x, {2}, false); },
         [](V v) { return v[0] != 2; }},
        {"LEXLess/3 bits",
         {8, 8},
         false,
         [](G g, FILE* f, O x) { g.generate_LEXLess_Constraint(f, x[0], x[1], false); },
         [](V v) { return v[0] < v[1]; }},
        {"LEXLess/no bits",
         {1, 1},
         false,
         [](G g, FILE* f, O x) { g.generate_LEXLess_Constraint(f, x[0], x[1], false); },
         [](V) { return false; }},
    };

    // The value-conditioned forms have a standard and an advanced way of writing.
    std::vector<Semantics> both_forms = {
        {"CondEq(A,a,B,C)",
         {3, 4, 4},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], 2, x[1], x[2], false); },
         [](V v) { return v[0] != 2 || v[1] == v[2]; }},
        {"CondEq(A,a,B,b)",
         {4, 8},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], 1, x[1], 5, false); },
         [](V v) { return v[0] != 1 || v[1] == 5; }},
        {"CondEq(A,a,B,b)/no condition bits",
         {1, 4},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], 0, x[1], 3, false); },
         [](V v) { return v[1] == 3; }},
        {"CondEq(A,a,B,b,C,D)",
         {3, 3, 3, 3},
         false,
         [](G g, FILE* f, O x) { g.generate_ConditionalEquality(f, x[0], 2, x[1], 1, x[2], x[3], false); },
         [](V v) { return v[0] != 2 || (v[1] == 1 && v[2] == v[3]); }},
        {"CondEq(A,a,B,b,C,c,D,d,E,F)",
         {2, 2, 3, 2, 3, 3},
         false,
         [](G g, FILE* f, O x)
         { g.generate_ConditionalEquality(f, x[0], 1, x[1], 1, x[2], 2, x[3], 0, x[4], x[5], false); },
         [](V v) { return v[0] != 1 || (v[1] == 1 && v[2] == 2 && v[3] == 0 && v[4] == v[5]); }},
    };
    std::vector<Semantics> all = cases;
    // The loop variable is a copy on purpose: the row is pushed once as standard, then changed and
    // pushed again as advanced, and both runs must satisfy the same predicate.
    for (Semantics form : both_forms)
    {
        all.push_back(form);
        form.m_advanced = true;
        all.push_back(form);
    }
    // The standard generator writes nothing for the large forms, so these rows need the advanced
    // one. Its all-difference also differs in meaning: for three operands of three states the
    // values 0, 1, 3 satisfy the pairwise form but not the bijection. With more operands than
    // states, as in 2x1, no assignment may remain.
    const std::vector<Semantics> advanced_only = {
        {"LargeCondEq(A,a,Xs,Ys)",
         {3, 3, 3, 4, 4},
         true,
         [](G g, FILE* f, O x) {
             // The lists pair up by position, x1 with x2 and x3 with x4. The two pairs have
             // different state counts, but within a pair the counts are equal.
             g.generate_LargeConditionalEquality(f, x[0], 2, {x[1], x[3]}, {x[2], x[4]}, false);
         },
         [](V v) { return v[0] != 2 || (v[1] == v[2] && v[3] == v[4]); }},
        {"LargeCondEq(A,a,B,b,C,c,Xs,Ys)",
         {2, 3, 2, 3, 3},
         true,
         [](G g, FILE* f, O x)
         { g.generate_LargeConditionalEquality(f, x[0], 1, x[1], 2, x[2], 0, {x[3]}, {x[4]}, false); },
         [](V v) { return v[0] != 1 || (v[1] == 2 && v[2] == 0 && v[3] == v[4]); }},
        // The sorted copy is aligned, so the bijection also keeps every operand below |States|.
        {"AllDifference/bijection 3x3",
         {3, 3, 3},
         true,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         [](V v) { return all_Distinct(v) && *std::max_element(v.begin(), v.end()) < 3; }},
        {"AllDifference/bijection 4x4",
         {4, 4, 4, 4},
         true,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         all_Distinct},
        {"AllDifference/bijection 2x5",
         {5, 5},
         true,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         [](V v) { return v[0] != v[1] && v[0] < 5 && v[1] < 5; }},
        {"AllDifference/bijection 1x1",
         {1},
         true,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         [](V) { return true; }},
        {"AllDifference/bijection 2x1",
         {1, 1},
         true,
         [](G g, FILE* f, O x) { g.generate_AllDifferenceConstraint(f, x, false); },
         [](V) { return false; }},
    };
    all.insert(all.end(), advanced_only.begin(), advanced_only.end());

    for (const Semantics& semantics : all)
    {
        SCOPED_TRACE(semantics.m_name + (semantics.m_advanced ? " advanced" : " standard"));
        // A new store for each row, so the operand bits start at 1 and no auxiliaries are left
        // over from the row before.
        Operands_Fixture fixture;
        Operands operands = fixture.take(semantics.m_states);
        std::unique_ptr<sStateClauseGenerator> generator =
            make_Generator(semantics.m_advanced, &fixture.m_store);
        cnf_testing::Clauses clauses = cnf_testing::parse_Clauses(
            sCapture_Stream([&](FILE* fw) { semantics.m_generate(*generator, fw, operands); }));
        // Read after the clauses are written, since generating reserves the auxiliaries. The store
        // reports the next free number, so the highest one in use is one less.
        int variable_count = fixture.m_store.get_Last_CNFVariable() - 1;

        int operand_bits = 0;
        for (const sSpecifiedStateIdentifier& operand : operands)
        {
            operand_bits += operand.get_BitCount();
        }
        int disagreements = 0;
        // Rows without any operand bits still get one round, as 1 << 0 is 1, and that round checks
        // the constraint on zeros. The widest rows have ten bits, hence 1024 rounds.
        for (int pattern = 0; pattern < (1 << operand_bits); ++pattern)
        {
            // Indexed by variable number, so entry 0 is unused. Operand bits become 1 or -1 below;
            // the auxiliaries stay 0, which leaves their value open to the satisfiability check.
            std::vector<int> assignment(variable_count + 1, 0);
            std::vector<int> values;
            int next_bit = 0;
            for (const sSpecifiedStateIdentifier& operand : operands)
            {
                int value = 0;
                // Bits are taken from the lowest up, one operand after the other. Pattern 13
                // (binary 1101) over two operands of two bits gives the first the bits 01, value
                // 1, and the second the bits 11, value 3.
                for (int bit = 0; bit < operand.get_BitCount(); ++bit, ++next_bit)
                {
                    bool set = (pattern >> next_bit) & 1;
                    assignment[operand.calc_CNF(bit)] = set ? 1 : -1;
                    value |= set << bit;
                }
                values.push_back(value);
            }
            // Compared in both directions: clauses that allow too much count as well as clauses
            // that forbid too much. Counting first gives one failure for a row instead of one for
            // each pattern.
            if (cnf_testing::is_Satisfiable(clauses, assignment) != semantics.m_holds(values))
            {
                ++disagreements;
            }
        }
        EXPECT_EQ(0, disagreements);
    }
}

namespace
{

// State variables X_0 of the given state counts, laid out one after the other
// from a fresh store, so their bits are numbered 1, 2, 3, ... .
struct TextFixture
{
    // The order of the layout fixes the numbers in the expected texts: {"X", 8}, {"Y", 5} makes X
    // the bits 1 to 3 and Y the bits 4 to 6.
    explicit TextFixture(const std::vector<std::pair<std::string, int>>& layout)
    {
        for (const auto& entry : layout)
        {
            m_identifiers.emplace_back(
                new sIndexableStateIdentifier(&m_store, entry.first, entry.second, sIntegerScope(0, 0)));
            m_operands.emplace_back(m_identifiers.back().get(), sIntegerIndex(0));
        }
    }

    // The numbers and the names form of one generating call.
    std::pair<std::string, std::string>
    write(sStateClauseGenerator& generator,
          const std::function<void(sStateClauseGenerator&, FILE*, bool)>& call)
    {
        // The call runs twice on the same generator, numbers first. Where it reserves auxiliaries,
        // the names form therefore shows the next set, with a higher counter, and not the one in
        // the numbers form.
        std::string numbers = sCapture_Stream([&](FILE* fw) { call(generator, fw, false); });
        std::string names = sCapture_Stream([&](FILE* fw) { call(generator, fw, true); });
        return {numbers, names};
    }

    sVariableStore_CNF m_store;
    std::vector<std::unique_ptr<sIndexableStateIdentifier>> m_identifiers;
    Operands m_operands;
};

} // namespace

// Constraints on plain values and on two operands, which need no auxiliaries. The value 6 has the
// bits 0, 1, 1 from the lowest up: the disequality is one clause that fails on exactly these bits,
// "1 -2 -3", and the equality is one unit clause for each bit.
TEST(ClauseTexts, ValueConstraints)
{
    TextFixture fixture({{"X", 8}, {"Y", 5}});
    const sSpecifiedStateIdentifier &X = fixture.m_operands[0], &Y = fixture.m_operands[1];
    sStateClauseGenerator generator(&fixture.m_store);

    EXPECT_EQ(std::make_pair(std::string("1 -2 -3 0\n"), std::string("X_0^0 -X_0^1 -X_0^2 0\n")),
              fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                            { g.generate_Disequality(f, X, 6, n); }));
    EXPECT_EQ(std::make_pair(std::string("-1 0\n2 0\n3 0\n"), std::string("-X_0^0 0\nX_0^1 0\nX_0^2 0\n")),
              fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                            { g.generate_Equality(f, X, 6, n); }));
    // Alignment lines carry two blanks before the final 0.
    sInt_32 auxiliaries = 0;
    // Three bits spell eight patterns and Y has five states, so 5, 6 and 7 are forbidden by one
    // clause each. For 5, with the bits 1, 0, 1, that is "-4 5 -6".
    EXPECT_EQ(3, generator.count_Alignment(auxiliaries, Y));
    EXPECT_EQ(std::make_pair(
                  std::string("-4 5 -6  0\n4 -5 -6  0\n-4 -5 -6  0\n"),
                  std::string("-Y_0^0 Y_0^1 -Y_0^2  0\nY_0^0 -Y_0^1 -Y_0^2  0\n-Y_0^0 -Y_0^1 -Y_0^2  0\n")),
              fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                            { g.generate_Alignment(f, Y, n); }));
    EXPECT_EQ(std::make_pair(std::string("-1 4 0\n1 -4 0\n-2 5 0\n2 -5 0\n-3 6 0\n3 -6 0\n"),
                             std::string("-X_0^0 Y_0^0 0\nX_0^0 -Y_0^0 0\n-X_0^1 Y_0^1 0\nX_0^1 -Y_0^1 0\n"
                                         "-X_0^2 Y_0^2 0\nX_0^2 -Y_0^2 0\n")),
              fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                            { g.generate_Equality(f, X, Y, n); }));
    EXPECT_EQ(0, auxiliaries);
    // X and Y use the numbers 1 to 6, so 7 is still the next free one and none of the calls above
    // reserved a variable.
    EXPECT_EQ(7, fixture.m_store.get_Last_CNFVariable());
}

// Covers A = 1 implies B = C in the standard form, where an auxiliary for each bit tells whether B
// and C agree there, and then the way back from an auxiliary number to its name.
TEST(ClauseTexts, ConditionalEqualityStandard)
{
    TextFixture fixture({{"A", 4}, {"B", 8}, {"C", 8}});
    const sSpecifiedStateIdentifier &A = fixture.m_operands[0], &B = fixture.m_operands[1],
                                    &C = fixture.m_operands[2];
    sStateClauseGenerator generator(&fixture.m_store);

    sInt_32 auxiliaries = 0;
    // Three clauses let the condition force the three auxiliaries, and four more for each bit tie
    // an auxiliary to the equality of that bit: 3 + 3 * 4 = 15.
    EXPECT_EQ(15, generator.count_ConditionalEquality(auxiliaries, A, 1, B, C));
    EXPECT_EQ(3, auxiliaries);
    std::pair<std::string, std::string> texts =
        fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                      { g.generate_ConditionalEquality(f, A, 1, B, C, n); });
    // The numbers form used eql_aux-0 (9 ... 11), the names form eql_aux-1.
    EXPECT_EQ("-1 2 9 0\n-1 2 10 0\n-1 2 11 0\n"
              "3 6 9 0\n-3 -6 9 0\n-3 6 -9 0\n3 -6 -9 0\n"
              "4 7 10 0\n-4 -7 10 0\n-4 7 -10 0\n4 -7 -10 0\n"
              "5 8 11 0\n-5 -8 11 0\n-5 8 -11 0\n5 -8 -11 0\n",
              texts.first);
    EXPECT_EQ("-A_0^0 A_0^1 eql_aux-1_0 0\n-A_0^0 A_0^1 eql_aux-1_1 0\n-A_0^0 A_0^1 eql_aux-1_2 0\n"
              "B_0^0 C_0^0 eql_aux-1_0 0\n-B_0^0 -C_0^0 eql_aux-1_0 0\n-B_0^0 C_0^0 -eql_aux-1_0 0\n"
              "B_0^0 -C_0^0 -eql_aux-1_0 0\n"
              "B_0^1 C_0^1 eql_aux-1_1 0\n-B_0^1 -C_0^1 eql_aux-1_1 0\n-B_0^1 C_0^1 -eql_aux-1_1 0\n"
              "B_0^1 -C_0^1 -eql_aux-1_1 0\n"
              "B_0^2 C_0^2 eql_aux-1_2 0\n-B_0^2 -C_0^2 eql_aux-1_2 0\n-B_0^2 C_0^2 -eql_aux-1_2 0\n"
              "B_0^2 -C_0^2 -eql_aux-1_2 0\n",
              texts.second);

    // Both auxiliary identifiers translate back; numbers below them do not.
    sSpecifiedIdentifier member = generator.translate_AuxiliaryCNFVariable(10);
    ASSERT_FALSE(member.is_Null());
    EXPECT_EQ("eql_aux-0", member.get_Identifier()->get_Name());
    EXPECT_EQ("eql_aux-0_1", member.calc_String());
    EXPECT_EQ("eql_aux-1_2", generator.translate_AuxiliaryCNFVariable(14).calc_String());
    // Number 8 is the top bit of C, an operand and no auxiliary; 15 has not been reserved yet,
    // since the two writes used 9 to 14.
    EXPECT_TRUE(generator.translate_AuxiliaryCNFVariable(8).is_Null());
    EXPECT_TRUE(generator.translate_AuxiliaryCNFVariable(15).is_Null());

    // A copy keeps translating after the original is gone.
    std::unique_ptr<sStateClauseGenerator> original(new sStateClauseGenerator(generator));
    // The target starts without a store and gets its whole state by assignment, so the translation
    // after the reset below rests on what the assignment carried over.
    sStateClauseGenerator copy(nullptr);
    copy = *original;
    original.reset();
    EXPECT_EQ("eql_aux-0_1", copy.translate_AuxiliaryCNFVariable(10).calc_String());
}

// Covers X < Y by the highest differing bit. One auxiliary for each bit claims that the bits above
// are equal and that X has 0 and Y has 1 at this place.
TEST(ClauseTexts, LexicographicOrderOverThreeBits)
{
    TextFixture fixture({{"X", 8}, {"Y", 8}});
    const sSpecifiedStateIdentifier &X = fixture.m_operands[0], &Y = fixture.m_operands[1];
    sStateClauseGenerator generator(&fixture.m_store);

    sInt_32 auxiliaries = 0;
    // The claims cost 2, 4 and 6 clauses from the highest bit down, as each lower bit has one more
    // equality above it, and the last clause asks for at least one claim: 13 in all. For X = 2 and
    // Y = 3 the upper two bits agree, so variable 7 can carry the proof.
    EXPECT_EQ(13, generator.count_LEXLess_Constraint(auxiliaries, X, Y));
    EXPECT_EQ(3, auxiliaries);
    std::pair<std::string, std::string> texts =
        fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                      { g.generate_LEXLess_Constraint(f, X, Y, n); });
    EXPECT_EQ("-9 -3 0\n-9 6 0\n"
              "-8 -3 6 0\n-8 3 -6 0\n-8 -2 0\n-8 5 0\n"
              "-7 -3 6 0\n-7 3 -6 0\n-7 -2 5 0\n-7 2 -5 0\n-7 -1 0\n-7 4 0\n"
              "9 8 7 0\n",
              texts.first);
    EXPECT_EQ("-lex_less-1_2 -X_0^2 0\n-lex_less-1_2 Y_0^2 0\n"
              "-lex_less-1_1 -X_0^2 Y_0^2 0\n-lex_less-1_1 X_0^2 -Y_0^2 0\n-lex_less-1_1 -X_0^1 0\n"
              "-lex_less-1_1 Y_0^1 0\n"
              "-lex_less-1_0 -X_0^2 Y_0^2 0\n-lex_less-1_0 X_0^2 -Y_0^2 0\n-lex_less-1_0 -X_0^1 Y_0^1 0\n"
              "-lex_less-1_0 X_0^1 -Y_0^1 0\n-lex_less-1_0 -X_0^0 0\n-lex_less-1_0 Y_0^0 0\n"
              "lex_less-1_2 lex_less-1_1 lex_less-1_0 0\n",
              texts.second);
}

// Generates several constraints on one generator in a row, because the auxiliary names depend on a
// counter that runs on across calls and kinds of constraint. Reordering the calls changes the
// expected names.
TEST(ClauseTexts, DifferencesAndCaseSplitting)
{
    TextFixture fixture({{"X", 3}, {"Y", 3}, {"Z", 3}});
    const Operands& operands = fixture.m_operands;
    sStateClauseGenerator generator(&fixture.m_store);

    sInt_32 auxiliaries = 0;
    // A block for two 2-bit operands takes five clauses and two auxiliaries: one clause that some
    // bit differs, and two for each bit that keep its auxiliary false where the bits agree. The
    // totals 30 and 12 amount to six such blocks, twice the number of unordered pairs.
    EXPECT_EQ(30, generator.count_AllDifferenceConstraint(auxiliaries, operands));
    EXPECT_EQ(12, auxiliaries);
    std::string all_different = sCapture_Stream(
        [&](FILE* fw) { EXPECT_EQ(30, generator.generate_AllDifferenceConstraint(fw, operands, false)); });
    // First block: X against Y with diff_aux_0-0 = 7, 8.
    EXPECT_EQ(0u, all_different.find("7 8 0\n-1 -3 -7 0\n1 3 -7 0\n-2 -4 -8 0\n2 4 -8 0\n"));
    // The operands hold 1 to 6 and the twelve auxiliaries 7 to 18. Had counting reserved variables
    // as well, the first block would not start at 7.
    EXPECT_EQ(19, fixture.m_store.get_Last_CNFVariable());
    // An empty sequence yields no clauses. It does not advance the counter either, as the next
    // names go on with 6.
    EXPECT_EQ(0, generator.generate_AllDifferenceConstraint(stdout, {}, false));

    // The position in the sequence and the counter name each difference auxiliary.
    std::string names = sCapture_Stream(
        [&](FILE* fw) {
            generator.generate_DifferenceConstraint(fw, operands[0], {operands[1], operands[2]}, true);
        });
    EXPECT_EQ("diff_aux_0-6_0 diff_aux_0-6_1 0\n"
              "-X_0^0 -Y_0^0 -diff_aux_0-6_0 0\nX_0^0 Y_0^0 -diff_aux_0-6_0 0\n"
              "-X_0^1 -Y_0^1 -diff_aux_0-6_1 0\nX_0^1 Y_0^1 -diff_aux_0-6_1 0\n"
              "diff_aux_1-7_0 diff_aux_1-7_1 0\n"
              "-X_0^0 -Z_0^0 -diff_aux_1-7_0 0\nX_0^0 Z_0^0 -diff_aux_1-7_0 0\n"
              "-X_0^1 -Z_0^1 -diff_aux_1-7_1 0\nX_0^1 Z_0^1 -diff_aux_1-7_1 0\n",
              names);

    // The two difference blocks took 6 and 7, so the split continues with 8. Its auxiliaries stand
    // for X not 1, Y = 2 and Z = 0, and the last clause demands at least one of them.
    EXPECT_EQ("-split_aux_8_0 -X_0^0 X_0^1 0\n"
              "-split_aux_8_1 -Y_0^0 0\n-split_aux_8_1 Y_0^1 0\n"
              "-split_aux_8_2 -Z_0^0 0\n-split_aux_8_2 -Z_0^1 0\n"
              "split_aux_8_0 split_aux_8_1 split_aux_8_2 0\n",
              sCapture_Stream(
                  [&](FILE* fw) {
                      generator.generate_CaseSplitting(fw, operands, {1, 2, 0}, true);
                  }));
}

// Covers the advanced form, where a single auxiliary stands for the condition and the conclusions
// hang on it. The operands occupy 1 to 12, so the auxiliaries start at 13.
TEST(ClauseTexts, ImplicationForm)
{
    TextFixture fixture({{"A", 4}, {"B", 8}, {"C", 8}, {"D", 4}, {"E", 4}});
    const Operands& o = fixture.m_operands;
    sAdvancedClauseGenerator generator(&fixture.m_store);
    sInt_32 visible = fixture.m_store.get_Last_CNFVariable();

    sInt_32 auxiliaries = 0;
    // One clause turns the condition into the auxiliary and one more for each bit of B follows
    // from it, 1 + 3 = 4. A = 2 has the bits 0 and 1, so "1 -2 13" makes 13 true exactly when both
    // literals of the condition fail.
    EXPECT_EQ(4, generator.count_ConditionalEquality(auxiliaries, o[0], 2, o[1], 1));
    EXPECT_EQ(1, auxiliaries);
    std::pair<std::string, std::string> texts =
        fixture.write(generator, [&](sStateClauseGenerator& g, FILE* f, bool n)
                      { g.generate_ConditionalEquality(f, o[0], 2, o[1], 1, n); });
    EXPECT_EQ("1 -2 13 0\n-13 3 0\n-13 -4 0\n-13 -5 0\n", texts.first);
    EXPECT_EQ("A_0^0 -A_0^1 auxiliary 0\n-auxiliary B_0^0 0\n-auxiliary -B_0^1 0\n-auxiliary -B_0^2 0\n",
              texts.second);
    // Two variables for one constraint, because the text was written in both forms: 13 for the
    // numbers and 14 for the names. The next constraint starts at 15.
    EXPECT_EQ(visible + 2, fixture.m_store.get_Last_CNFVariable());
    // Implication variables belong to no identifier.
    EXPECT_TRUE(generator.translate_AuxiliaryCNFVariable(visible).is_Null());

    auxiliaries = 0;
    // Takes 1 + 2 * 3 clauses and one auxiliary; the standard form needs 15 clauses and three
    // auxiliaries for operands of the same widths.
    EXPECT_EQ(7, generator.count_ConditionalEquality(auxiliaries, o[0], 1, o[1], o[2]));
    EXPECT_EQ(1, auxiliaries);
    EXPECT_EQ("-1 2 15 0\n-15 -3 6 0\n-15 3 -6 0\n-15 -4 7 0\n-15 4 -7 0\n-15 -5 8 0\n-15 5 -8 0\n",
              sCapture_Stream([&](FILE* fw)
                              { generator.generate_ConditionalEquality(fw, o[0], 1, o[1], o[2], false); }));

    // Two pairs of 2-bit operands.
    auxiliaries = 0;
    // One condition clause and two clauses for each of the four bit pairs, 1 + 2 * 4 = 9. The
    // operand A appears both in the condition and as the right... partner of D in the second pair,
    // so bits 1 and 2 occur in both roles.
    EXPECT_EQ(9, generator.count_LargeConditionalEquality(auxiliaries, o[0], 3, {o[3], o[0]}, {o[4], o[3]}));
    EXPECT_EQ(1, auxiliaries);
    EXPECT_EQ(
        "-1 -2 16 0\n-16 -9 11 0\n-16 9 -11 0\n-16 -10 12 0\n-16 10 -12 0\n"
        "-16 -1 9 0\n-16 1 -9 0\n-16 -2 10 0\n-16 2 -10 0\n",
        sCapture_Stream(
            [&](FILE* fw) {
                generator.generate_LargeConditionalEquality(fw, o[0], 3, {o[3], o[0]}, {o[4], o[3]}, false);
            }));

    // The standard generator leaves the large forms empty.
    sStateClauseGenerator standard(&fixture.m_store);
    auxiliaries = 0;
    EXPECT_EQ(0, standard.count_LargeConditionalEquality(auxiliaries, o[0], 3, {o[3]}, {o[4]}));
    EXPECT_EQ(0, auxiliaries);
    EXPECT_EQ("", sCapture_Stream(
                      [&](FILE* fw)
                      {
                          EXPECT_EQ(0, standard.generate_LargeConditionalEquality(fw, o[0], 3, o[1], 0, o[2],
                                                                                  0, {o[3]}, {o[4]}, false));
                      }));
}

// Checks the advanced all-difference by its totals, its opening lines and the names used, since
// the full text would be unwieldy as a literal.
TEST(ClauseTexts, BijectionOverThreeOperandsOfThreeStates)
{
    TextFixture fixture({{"X", 3}, {"Y", 3}, {"Z", 3}});
    sAdvancedClauseGenerator generator(&fixture.m_store);

    sInt_32 auxiliaries = 0;
    EXPECT_EQ(113, generator.count_AllDifferenceConstraint(auxiliaries, fixture.m_operands));
    EXPECT_EQ(40, auxiliaries);
    // Read after counting and before the single generating call, so the store must grow by exactly
    // the 40 variables that were predicted.
    sInt_32 before = fixture.m_store.get_Last_CNFVariable();
    std::string text = sCapture_Stream(
        [&](FILE* fw)
        { EXPECT_EQ(113, generator.generate_AllDifferenceConstraint(fw, fixture.m_operands, true)); });
    EXPECT_EQ(before + 40, fixture.m_store.get_Last_CNFVariable());
    // P, Q and O come first in the counter; the alignments open the text.
    EXPECT_EQ(0u, text.find("-bijection_A-0_0^0 -bijection_A-0_0^1  0\n"
                            "-bijection_B-1_0^0 -bijection_B-1_0^1  0\n"
                            "-ordered-2_0^0 -ordered-2_0^1  0\n"));
    // Names share one running counter, so the last order constraint carries number 4. A further
    // one would show up as lex_less-5, which must not occur; the member 1 is its second bit.
    EXPECT_NE(std::string::npos, text.find("lex_less-4_1"));
    EXPECT_EQ(std::string::npos, text.find("lex_less-5"));
    EXPECT_EQ(0, generator.count_AllDifferenceConstraint(auxiliaries, {}));
    EXPECT_EQ(0, generator.generate_AllDifferenceConstraint(stdout, {}, false));
}

namespace
{

// One literal as the generators write it, from the operand's own number or name.
std::string literal_Text(const sSpecifiedStateIdentifier& X, int bit, bool positive, bool names)
{
    // Ends with a blank so that literals can be joined directly; the caller adds the closing
    // "0\n". Bit 1 of X, negated, gives "-X_0^1 " or "-2 ".
    return (positive ? "" : "-") + (names ? X.calc_String(bit) : std::to_string(X.calc_CNF(bit))) + " ";
}

// Auxiliaries have no operand to ask, so the text is formed from the first number or the base name
// plus the member: first 12, member 2 gives "14 ", and the name eql_aux-1 gives "eql_aux-1_2 ".
std::string auxiliary_Text(int first, const std::string& name, int member, bool positive, bool names)
{
    return (positive ? "" : "-") +
           (names ? name + "_" + std::to_string(member) : std::to_string(first + member)) + " ";
}

// Long texts are compared line by line, so that a failure names the first
// differing line instead of printing both texts whole.
void expect_SameLines(const std::string& expected, const std::string& actual)
{
    std::istringstream expected_Lines(expected), actual_Lines(actual);
    std::string expected_Line, actual_Line;
    for (int line = 1; std::getline(expected_Lines, expected_Line); ++line)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so later comparisons
        // there still run.
        ASSERT_TRUE(static_cast<bool>(std::getline(actual_Lines, actual_Line)))
            << "text ends before line " << line;
        ASSERT_EQ(expected_Line, actual_Line) << "line " << line;
    }
    EXPECT_FALSE(static_cast<bool>(std::getline(actual_Lines, actual_Line))) << "extra line: " << actual_Line;
    // getline treats a last line the same with or without its newline, so the sizes are compared
    // too.
    EXPECT_EQ(expected.size(), actual.size());
}

} // namespace

// Texts far longer than any buffer of the writer, conditions repeated in
// clause after clause (with names short and long), and numbers of every
// length up to ten digits come out literal for literal.
TEST(ClauseTexts, LongClausesAndWideNumbers)
{
    // Bits numbered 91 ... 110 and up to the largest number a store hands out.
    TextFixture narrow({{"F", 1 << 30}, {"G", 1 << 30}, {"H", 1 << 30}, {"W", 1 << 10}, {"V", 1 << 10}});
    sVariableStore_CNF wide_Store;
    // Leaves room for just the four 10-bit operands of Z, which get 2147483607 to 2147483646.
    wide_Store.alloc_CNFVariables(2147483606);
    sIndexableStateIdentifier wide(&wide_Store, "Z", 1 << 10, sIntegerScope(0, 3));
    // F, G and H only use up the first 90 numbers. The operands under test are W and V from the
    // narrow store, followed by the four from the wide store.
    Operands operands(narrow.m_operands.begin() + 3, narrow.m_operands.end());
    EXPECT_EQ(91, operands[0].calc_CNF(0));
    for (int k = 0; k < 4; ++k)
    {
        operands.emplace_back(&wide, sIntegerIndex(k));
    }
    for (const sSpecifiedStateIdentifier& X : operands)
    {
        for (bool names : {false, true})
        {
            std::string expected;
            for (int bit = 0; bit < 10; ++bit)
            {
                // A literal is positive where 613 has a 0 bit, so the clause fails for this value
                // alone. For W that is "-91 92 -93 94 95 -96 -97 98 99 -100".
                expected += literal_Text(X, bit, sStateClauseGenerator::calc_Bit(bit, 613) != 1, names);
            }
            // This generator also writes operands from the narrow store; that works here because a
            // disequality reserves no auxiliaries and takes its numbers from the operand.
            sStateClauseGenerator generator(&wide_Store);
            EXPECT_EQ(expected + "0\n",
                      sCapture_Stream([&](FILE* fw) { generator.generate_Disequality(fw, X, 613, names); }));
        }
    }
    // The next free number is now the largest value of a signed 32-bit integer, and the
    // disequalities above have not moved it.
    EXPECT_EQ(2147483647, wide_Store.get_Last_CNFVariable());
    // Ten unit clauses of 14 characters each: the sign, ten digits, a blank, the 0 and the
    // newline. Skipping nine of them leaves the clause of the highest bit.
    EXPECT_EQ("-2147483646 0\n",
              sCapture_Stream(
                  [&](FILE* fw)
                  { sStateClauseGenerator(&wide_Store).generate_Equality(fw, operands.back(), 0, false); })
                  .substr(9 * 14));

    // A = a implies B = C over 24-bit B and C: the condition opens 24 clauses.
    for (size_t name_Length : {size_t(1), size_t(100), size_t(300)})
    {
        TextFixture fixture({{std::string(name_Length, 'a'), 16}, {"B", 1 << 24}, {"C", 1 << 24}});
        const sSpecifiedStateIdentifier &A = fixture.m_operands[0], &B = fixture.m_operands[1],
                                        &C = fixture.m_operands[2];
        sStateClauseGenerator generator(&fixture.m_store);
        for (bool names : {false, true})
        {
            SCOPED_TRACE(std::to_string(name_Length) + (names ? " names" : " numbers"));
            // Must be read before generating, as it is the number that the first of the 24
            // auxiliaries will get: 53 in the first round, after 4 + 24 + 24 operand bits, and 77
            // in the second.
            int first = fixture.m_store.get_Last_CNFVariable();
            // The generator is shared by both rounds, numbers first, so the names round uses the
            // second auxiliary identifier.
            std::string E = "eql_aux-" + std::to_string(names ? 1 : 0);
            std::string condition;
            for (int bit = 0; bit < 4; ++bit)
            {
                condition += literal_Text(A, bit, sStateClauseGenerator::calc_Bit(bit, 9) != 1, names);
            }
            std::string expected;
            for (int bit = 0; bit < 24; ++bit)
            {
                expected += condition + auxiliary_Text(first, E, bit, true, names) + "0\n";
            }
            for (int bit = 0; bit < 24; ++bit)
            {
                // Each number packs three signs, with 4 for B, 2 for C and 1 for the auxiliary.
                // Thus 7 is "B C E" and 1 is "-B -C E", while 2 and 4 negate E where the bits
                // differ. The order has to match the order in which the generator writes the four
                // clauses.
                for (int signs : {7, 1, 2, 4})
                {
                    expected += literal_Text(B, bit, (signs & 4) != 0, names) +
                                literal_Text(C, bit, (signs & 2) != 0, names) +
                                auxiliary_Text(first, E, bit, (signs & 1) != 0, names) + "0\n";
                }
            }
            expect_SameLines(expected, sCapture_Stream(
                                           [&](FILE* fw) {
                                               generator.generate_ConditionalEquality(fw, A, 9, B, C, names);
                                           }));
        }
    }

    // 4000 pairs of 12-bit operands in one large conditional equality: about a megabyte.
    sVariableStore_CNF store;
    sIndexableStateIdentifier condition(&store, "A", 5);
    sIndexableStateIdentifier pairs(&store, "P", 4096, sIntegerScope(0, 7999));
    sSpecifiedStateIdentifier A(&condition);
    Operands Xs, Ys;
    for (int k = 0; k < 4000; ++k)
    {
        Xs.emplace_back(&pairs, sIntegerIndex(k));
        // Runs backwards from 7999 to 4000 while Xs runs from 0 to 3999, so no operand is used
        // twice and the numbers in a clause lie far apart at the start.
        Ys.emplace_back(&pairs, sIntegerIndex(7999 - k));
    }
    sAdvancedClauseGenerator generator(&store);
    // The one auxiliary of the whole constraint, read before it is reserved: three bits for A and
    // 8000 * 12 for the pairs make it 96004.
    int y = store.get_Last_CNFVariable();
    // A = 2 has the bits 0, 1, 0, so the condition clause is "1 -2 3 96004 0". Two clauses for
    // each of the 48000 bit pairs follow.
    std::string expected = literal_Text(A, 0, true, false) + literal_Text(A, 1, false, false) +
                           literal_Text(A, 2, true, false) + std::to_string(y) + " 0\n";
    for (int k = 0; k < 4000; ++k)
    {
        for (int bit = 0; bit < 12; ++bit)
        {
            expected += "-" + std::to_string(y) + " " + literal_Text(Xs[k], bit, false, false) +
                        literal_Text(Ys[k], bit, true, false) + "0\n";
            expected += "-" + std::to_string(y) + " " + literal_Text(Xs[k], bit, true, false) +
                        literal_Text(Ys[k], bit, false, false) + "0\n";
        }
    }
    // Guards the purpose of this part: if the sizes above were reduced, the text might no longer
    // be long enough to be a test of long output.
    EXPECT_GT(expected.size(), 1000000u);
    expect_SameLines(
        expected, sCapture_Stream([&](FILE* fw)
                                  { generator.generate_LargeConditionalEquality(fw, A, 2, Xs, Ys, false); }));
}
