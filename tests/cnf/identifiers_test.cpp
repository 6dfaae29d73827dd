/*
 * Checks how identifiers reserve blocks of CNF variables from an sVariableStore_CNF, number their
 * members and turn a number back into indices and a name. The store is shared by the identifiers
 * built on it, so expected numbers depend on the order of the declarations. State identifiers add
 * a bit index as the last index of an inner identifier, and the specified forms pair an identifier
 * with fixed indices. The tests also cover copies, which must leave the store alone, and the exact
 * printed text.
 */
#include "cnf/identifiers.h"
#include "foundation/phase_statistics.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace sMovra;

namespace
{

// Collects the index values in scope order. The cast to sIntegerIndex is valid because the
// identifiers in these tests are built from integer scopes; another kind of index would need its
// own reading.
std::vector<int> positions(const sSpecifiedIdentifier& specified)
{
    std::vector<int> values;
    for (int k = 0; k < specified.get_IndexCount(); ++k)
    {
        values.push_back(static_cast<const sIntegerIndex&>(specified.get_Index(k)).get_Value());
    }
    return values;
}

} // namespace

TEST(VariableStore, HandsOutConsecutiveBlocks)
{
    const sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    // The counter belongs to a global phase and may already hold variables from other tests in the
    // process, so the test compares the growth since this point instead of the total.
    sInt_64 produced = phase->m_produced_CNF_Variables;
    sVariableStore_CNF store;
    // Despite its name, the value is the next number to hand out: it is 1 before anything is
    // reserved.
    EXPECT_EQ(1, store.get_Last_CNFVariable());
    sIndexableIdentifier single(&store, "s");
    // Three times two members take numbers 2 to 7. The last index moves fastest, so (1, 0) is 2 +
    // 1 * 2 + 0 = 4 and (2, 1) is 2 + 2 * 2 + 1 = 7.
    sIndexableIdentifier grid(&store, "g", sIntegerScope(0, 2), sIntegerScope(0, 1));
    sIndexableIdentifier empty(&store, "e", sIntegerScope(0, -1));
    sIndexableIdentifier after(&store, "a", sIntegerScope(0, 0));

    EXPECT_EQ(1, single.get_First_CNFVariable());
    EXPECT_EQ(1, single.calc_CNF());
    EXPECT_EQ(2, grid.get_First_CNFVariable());
    EXPECT_EQ(6, grid.get_CNFVariable_Count());
    EXPECT_EQ(2, grid.calc_CNF(sIntegerIndex(0), sIntegerIndex(0)));
    EXPECT_EQ(3, grid.calc_CNF(sIntegerIndex(0), sIntegerIndex(1)));
    EXPECT_EQ(4, grid.calc_CNF(sIntegerIndex(1), sIntegerIndex(0)));
    EXPECT_EQ(7, grid.calc_CNF(sIntegerIndex(2), sIntegerIndex(1)));
    // An empty block shares its first number with the next identifier.
    EXPECT_EQ(0, empty.get_CNFVariable_Count());
    EXPECT_EQ(8, empty.get_First_CNFVariable());
    EXPECT_EQ(8, after.get_First_CNFVariable());
    EXPECT_EQ(9, store.get_Last_CNFVariable());
    // A direct reservation returns the first number of its block, here 9, and moves the store on
    // to 12.
    EXPECT_EQ(9, store.alloc_CNFVariables(3));
    EXPECT_EQ(12, store.get_Last_CNFVariable());
    // The blocks add up to 1 + 6 + 0 + 1 + 3 = 11 variables, which is also 12 - 1.
    EXPECT_EQ(11, phase->m_produced_CNF_Variables - produced);

    // Copies and identifiers without a store reserve nothing.
    sVariableStore_CNF copy = store;
    sIndexableIdentifier unbound(nullptr, "u", sIntegerScope(0, 3));
    sIndexableIdentifier copied(grid);
    EXPECT_EQ(12, copy.get_Last_CNFVariable());
    EXPECT_EQ(0, unbound.get_CNFVariable_Count());
    EXPECT_EQ(11, phase->m_produced_CNF_Variables - produced);
}

// Every member of identifiers of 0 to 5 scopes translates back to its own
// indices; the numbers around the block translate to nothing.
TEST(IndexableIdentifier, TranslationInvertsNumbering)
{
    const std::vector<std::vector<sIntegerScope>> layouts = {
        {},
        {sIntegerScope(2, 4)},
        {sIntegerScope(0, 2), sIntegerScope(1, 2)},
        {sIntegerScope(1, 2), sIntegerScope(0, 0), sIntegerScope(5, 7)},
        {sIntegerScope(0, 1), sIntegerScope(0, 2), sIntegerScope(3, 4), sIntegerScope(0, 1)},
        {sIntegerScope(0, 1), sIntegerScope(0, 1), sIntegerScope(0, 1), sIntegerScope(0, 1),
         sIntegerScope(1, 3)},
    };
    sVariableStore_CNF store;
    // Moves the first block to number 6, so that first - 1 is a real variable outside the
    // identifier and not merely the invalid number 0.
    store.alloc_CNFVariables(5);
    for (const std::vector<sIntegerScope>& layout : layouts)
    {
        std::vector<const sIndexScope*> scopes;
        for (const sIntegerScope& scope : layout)
        {
            scopes.push_back(&scope);
        }
        // The constructor takes pointers to the scopes; they point into layouts, which outlives
        // the identifier.
        sIndexableIdentifier identifier(&store, "x", scopes);
        int first = identifier.get_First_CNFVariable();
        int count = identifier.get_CNFVariable_Count();
        // The block ends exactly where the store now stands, so the next identifier follows
        // without a gap.
        EXPECT_EQ(store.get_Last_CNFVariable(), first + count);

        for (int v = first; v < first + count; ++v)
        {
            sSpecifiedIdentifier member = identifier.translate_CNFVariable(v);
            ASSERT_EQ(&identifier, member.get_Identifier());
            ASSERT_EQ(static_cast<int>(layout.size()), member.get_IndexCount());
            // Row-major: the last index varies fastest.
            std::vector<int> expected;
            int rest = v - first;
            // Counting down inside the condition keeps the unsigned k from wrapping in the body.
            // For the layout without scopes the body does not run, and the one member is expected
            // to have no indices.
            for (size_t k = layout.size(); k-- > 0;)
            {
                // Takes the offset apart from the last scope to the first. For scopes 1..2, 0..0
                // and 5..7, offset 4 gives 5 + 4 % 3 = 6 with rest 1, then 0 + 1 % 1 = 0 with rest
                // 1, then 1 + 1 % 2 = 2, so the indices are (2, 0, 6).
                expected.insert(expected.begin(), layout[k].get_Lower() + rest % layout[k].get_Size());
                rest /= layout[k].get_Size();
            }
            EXPECT_EQ(expected, positions(member));
            EXPECT_EQ(v, member.calc_CNF());
        }
        EXPECT_TRUE(identifier.translate_CNFVariable(first - 1).is_Null());
        EXPECT_TRUE(identifier.translate_CNFVariable(first + count).is_Null());
    }
    // A default-constructed identifier owns no block, so even number 0 must not match its first
    // number.
    EXPECT_TRUE(sIndexableIdentifier().translate_CNFVariable(0).is_Null());
}

TEST(IndexableIdentifier, NamesByIndexCount)
{
    sVariableStore_CNF store;
    sIntegerScope scope(0, 9);
    sIntegerIndex i3(3), i4(4), i5(5), i6(6);
    sIndexableIdentifier x0(&store, "x");
    sIndexableIdentifier x1(&store, "x", scope);
    sIndexableIdentifier x2(&store, "x", scope, scope);
    sIndexableIdentifier x3(&store, "x", scope, scope, scope);
    sIndexableIdentifier x4(&store, "x", {&scope, &scope, &scope, &scope});

    // The separators depend on the number of indices: _ before the first, ^ before the second and
    // / before the third. From four indices on, a dot precedes each of them.
    EXPECT_EQ("x", x0.calc_String());
    EXPECT_EQ("x_3", x1.calc_String(i3));
    EXPECT_EQ("x_3^4", x2.calc_String(i3, i4));
    EXPECT_EQ("x_3^4/5", x3.calc_String(i3, i4, i5));
    EXPECT_EQ("x.3.4.5.6", x4.calc_String({&i3, &i4, &i5, &i6}));
    EXPECT_EQ("x_3^4", x2.calc_String({&i3, &i4}));
    EXPECT_EQ("x.3.4.5.6", sSpecifiedIdentifier(&x4, {&i3, &i4, &i5, &i6}).calc_String());
    EXPECT_EQ("x_3^4/5", sSpecifiedIdentifier(&x3, i3, i4, i5).calc_String());
    EXPECT_EQ(x3.calc_CNF(i3, i4, i5), sSpecifiedIdentifier(&x3, i3, i4, i5).calc_CNF());
    // Ten values per scope make the offset read like a decimal number: 3 * 1000 + 4 * 100 + 5 * 10
    // + 6 = 3456.
    EXPECT_EQ(x4.calc_CNF({&i3, &i4, &i5, &i6}), x4.get_First_CNFVariable() + 3456);
}

TEST(IndexableStateIdentifier, BitsFollowStateVariables)
{
    // The logarithm is rounded up to the number of bits that can tell the states apart: 4 states
    // need 2 bits, 5 need 3. Arguments below 2 give 0, negative ones included.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 2, 2, 3, 3, 4, 4}),
              (std::vector<int>{
                  sIndexableStateIdentifier::calc_Log2(-1), sIndexableStateIdentifier::calc_Log2(0),
                  sIndexableStateIdentifier::calc_Log2(1), sIndexableStateIdentifier::calc_Log2(2),
                  sIndexableStateIdentifier::calc_Log2(3), sIndexableStateIdentifier::calc_Log2(4),
                  sIndexableStateIdentifier::calc_Log2(5), sIndexableStateIdentifier::calc_Log2(8),
                  sIndexableStateIdentifier::calc_Log2(9), sIndexableStateIdentifier::calc_Log2(16)}));
    EXPECT_EQ(1, sIndexableStateIdentifier::calc_Exp2(0));
    EXPECT_EQ(1, sIndexableStateIdentifier::calc_Exp2(-2));
    EXPECT_EQ(8, sIndexableStateIdentifier::calc_Exp2(3));

    sVariableStore_CNF store;
    // A single state needs no bit to tell it apart, so nothing is reserved despite the four
    // indices.
    sIndexableStateIdentifier single_state(&store, "one", 1, sIntegerScope(0, 3));
    EXPECT_EQ(0, single_state.get_BitCount());
    EXPECT_EQ(1, store.get_Last_CNFVariable());

    // Five states take 3 bits, and four indices times 3 bits reserve 12 variables, which moves the
    // store from 1 to 13.
    sIndexableStateIdentifier state(&store, "X", 5, sIntegerScope(0, 3));
    EXPECT_EQ(3, state.get_BitCount());
    EXPECT_EQ(13, store.get_Last_CNFVariable());
    int first = state.get_BitIdentifier().get_First_CNFVariable();
    EXPECT_EQ(first + 3, state.calc_CNF(sIntegerIndex(1), 0));
    // The bit number is the last and fastest index: index 1, bit 2 lies at 1 * 3 + 2 = 5 from the
    // start.
    EXPECT_EQ(first + 5, sSpecifiedStateIdentifier(&state, sIntegerIndex(1)).calc_CNF(2));
    EXPECT_EQ("X_1^2", sSpecifiedStateIdentifier(&state, sIntegerIndex(1)).calc_String(2));

    sSpecifiedIdentifier bit = state.translate_CNFVariable(first + 5);
    // Translation answers with the inner bit identifier, not the state identifier, and so reports
    // the bit as an ordinary second index.
    EXPECT_EQ(&state.get_BitIdentifier(), bit.get_Identifier());
    EXPECT_EQ((std::vector<int>{1, 2}), positions(bit));

    sIntegerScope scope(0, 1);
    sIntegerIndex i1(1);
    // Four states take 2 bits. The bit counts as one more index in the name, so no scopes give the
    // unary form, two the ternary form and three the dotted one.
    sIndexableStateIdentifier s0(&store, "X", 4);
    sIndexableStateIdentifier s2(&store, "X", 4, scope, scope);
    sIndexableStateIdentifier s3(&store, "X", 4, scope, scope, scope);
    EXPECT_EQ("X_1", s0.calc_String(1));
    EXPECT_EQ("X_1^1/0", s2.calc_String(i1, i1, 0));
    EXPECT_EQ("X.1.1.1.0", s3.calc_String(i1, i1, i1, 0));
    EXPECT_EQ("X.1.1.1.0", sSpecifiedStateIdentifier(&s3, {&i1, &i1, &i1}).calc_String(0));
    EXPECT_EQ(s3.calc_CNF({&i1, &i1, &i1}, 1), s3.calc_CNF(i1, i1, i1, 1));
    // Three scopes of 2 and 2 bits make 16 variables; with each index at its upper end the offset
    // is 8 + 4 + 2 + 1 = 15.
    EXPECT_EQ(s3.get_BitIdentifier().get_First_CNFVariable() + 15, s3.calc_CNF(i1, i1, i1, 1));
}

TEST(Identifiers, CopiesAreDeepAndReserveNothing)
{
    sVariableStore_CNF store;
    sIndexableStateIdentifier original(&store, "X", 3, sIntegerScope(2, 3));
    int last = store.get_Last_CNFVariable();
    sIndexableStateIdentifier copy(original);
    sIndexableStateIdentifier assigned;
    assigned = original;
    const sIndexableStateIdentifier& self = assigned;
    // Assignment to itself through a reference must keep the scopes intact; the calc_CNF
    // comparison below would show their loss.
    assigned = self;
    EXPECT_EQ(last, store.get_Last_CNFVariable());
    EXPECT_EQ(original.calc_CNF(sIntegerIndex(3), 1), copy.calc_CNF(sIntegerIndex(3), 1));
    EXPECT_EQ(original.calc_CNF(sIntegerIndex(3), 1), assigned.calc_CNF(sIntegerIndex(3), 1));

    // The index and the bound object end with the inner block, so the assigned object must hold
    // its own copy of the index. The identifier it refers to lives on outside the block.
    sSpecifiedStateIdentifier specified;
    {
        sIntegerIndex index(3);
        sSpecifiedStateIdentifier bound(&original, index);
        specified = bound;
    }
    EXPECT_EQ("X_3^1", specified.calc_String(1));
    sSpecifiedStateIdentifier empty;
    EXPECT_TRUE(empty.is_Null());
}

TEST(Identifiers, Printing)
{
    sVariableStore_CNF store;
    // The declarations fix the numbers in the expected texts: 1 for none, 2 to 3 for one, 4 to 7
    // for two, 8 to 11 for three, 12 to 19 for four and 20 to 23 for the state's bits.
    sIndexableIdentifier none(&store, "n");
    sIndexableIdentifier one(&store, "u", sIntegerScope(0, 1));
    sIndexableIdentifier two(&store, "b", sIntegerScope(0, 1), sIntegerScope(0, 1));
    sIndexableIdentifier three(&store, "t", sIntegerScope(0, 1), sIntegerScope(0, 0), sIntegerScope(0, 1));
    sIntegerScope pair(0, 1), unit(0, 0);
    sIndexableIdentifier four(&store, "q", {&pair, &unit, &pair, &pair});
    sIndexableStateIdentifier state(&store, "S", 3, sIntegerScope(0, 1));

    // Generic, so that plain and state identifiers share it. The prefix ">" makes the indentation
    // handed to to_Stream visible in the result.
    auto print = [](const auto& identifier)
    { return sCapture_Stream([&](FILE* fw) { identifier.to_Stream(fw, ">"); }); };
    EXPECT_EQ(">Indexable identifier (type = 0-ary) [\n    >n->1\n>]\n", print(none));
    EXPECT_EQ(">Indexable identifier (type = unary) [\n>    u_0 -> 2\tu_1 -> 3\t\n>]\n", print(one));
    EXPECT_EQ(">Indexable identifier (type = binary) [\n"
              ">    b_0^0 -> 4\tb_0^1 -> 5\t\n"
              ">    b_1^0 -> 6\tb_1^1 -> 7\t\n"
              ">]\n",
              print(two));
    // The blank line between the groups of the first index carries no prefix, and none follows the
    // last group.
    EXPECT_EQ(">Indexable identifier (type = ternary) [\n"
              ">    t_0^0/0 -> 8\tt_0^0/1 -> 9\t\n"
              "\n"
              ">    t_1^0/0 -> 10\tt_1^0/1 -> 11\t\n"
              ">]\n",
              print(three));
    EXPECT_EQ(">Indexable identifier (type = 4-ary) [\n"
              ">    q.0.0.0.0 -> 12\tq.0.0.0.1 -> 13\t\n"
              ">    q.0.0.1.0 -> 14\tq.0.0.1.1 -> 15\t\n"
              ">    q.1.0.0.0 -> 16\tq.1.0.0.1 -> 17\t\n"
              ">    q.1.0.1.0 -> 18\tq.1.0.1.1 -> 19\t\n"
              "\n"
              ">]\n",
              print(four));
    // The inner identifier is printed with the outer prefix plus four spaces, so its whole text
    // moves one level in.
    EXPECT_EQ(">Indexable identifier (|States| = 3, log_2|States| = 2) [\n"
              ">    Indexable identifier (type = binary) [\n"
              ">        S_0^0 -> 20\tS_0^1 -> 21\t\n"
              ">        S_1^0 -> 22\tS_1^1 -> 23\t\n"
              ">    ]\n"
              ">]\n",
              print(state));

    // The capture must start before to_Screen writes; reading the captured text also ends it.
    testing::internal::CaptureStdout();
    one.to_Screen();
    EXPECT_EQ("Indexable identifier (type = unary) [\n    u_0 -> 2\tu_1 -> 3\t\n]\n",
              testing::internal::GetCapturedStdout());
}
