/*
 * Writes constraints over bit-encoded state identifiers as CNF clauses, from fixed values and
 * conditional equalities to case splits and lexicographic order. Constraints come as a count
 * function, which predicts the clauses and adds the auxiliary variables to the caller's counter,
 * and a generate function, which creates those auxiliaries, writes the clauses through an
 * sClauseWriter and returns their number. Both hold the same arithmetic, so a change to one needs
 * the matching change in the other. Auxiliaries are kept in a map keyed by their first CNF
 * variable, which lets a variable be translated back to its identifier.
 */
#include "cnf/state_clause_generator.h"

#include "cnf/clause_writer.h"
#include "foundation/phase_statistics.h"

#include <climits>
#include <string>

namespace sMovra
{

namespace
{

typedef sStateClauseGenerator::ValueConsequences_vector ValueConsequences_vector;

// Adds up bits because write_ValueConsequences() writes one clause per bit of each consequence;
// the values play no part. Consequences on 5 and 3 bits give 8, an empty list gives 0.
sInt_32 count_ValueBits(const ValueConsequences_vector& consequences)
{
    sInt_32 bits = 0;
    for (const auto& consequence : consequences)
    {
        bits += consequence.first->get_BitCount();
    }
    return bits;
}

// For each consequence Z = z and each bit j of Z: (A != a) or the literal of Zj for z.
void write_ValueConsequences(sClauseWriter& writer, const sSpecifiedStateIdentifier& A, sInt_32 a,
                             const ValueConsequences_vector& consequences)
{
    // The condition is repeated in each clause because a clause can conclude only one bit. When A
    // equals a, the excluding literals are all false and the value literal has to hold; otherwise
    // the clause is already satisfied. An empty list writes nothing.
    for (const auto& consequence : consequences)
    {
        for (int bit = 0; bit < consequence.first->get_BitCount(); ++bit)
        {
            writer.add_ExcludingLiterals(A, a);
            writer.add_ValueLiteral(*consequence.first, bit, consequence.second);
            writer.end_Clause();
        }
    }
}

// For each bit j of X: (A != a) or Ej.
void write_ValueCondition(sClauseWriter& writer, const sSpecifiedStateIdentifier& A, sInt_32 a,
                          const sSpecifiedStateIdentifier& X, const sIndexableIdentifier& E)
{
    // Only the step from A = a to Ej is written here. Ej gets its meaning from
    // write_EqualityGroup(), which the caller has to write for the same X and E; without it the Ej
    // would be free and no equality would follow.
    for (int bit = 0; bit < X.get_BitCount(); ++bit)
    {
        writer.add_ExcludingLiterals(A, a);
        writer.add_Literal(E, bit, true);
        writer.end_Clause();
    }
}

// For each bit j of X: N0 or ... or Nn-1 or Ej, so that A = B (no Nm) forces every Ej.
void write_DifferenceCondition(sClauseWriter& writer, const sIndexableIdentifier& N, sInt_32 N_size,
                               const sSpecifiedStateIdentifier& X, const sIndexableIdentifier& E)
{
    // With N_size 2, the clause for bit 0 is N0 or N1 or E0. N_size is the bit count of the
    // compared pair A and B, which may differ from that of X.
    for (int bit = 0; bit < X.get_BitCount(); ++bit)
    {
        for (int member = 0; member < N_size; ++member)
        {
            writer.add_Literal(N, member, true);
        }
        writer.add_Literal(E, bit, true);
        writer.end_Clause();
    }
}

// For every bit j of X: Auxj <-> (Xj = Yj) in the equality group, and
// Auxj <-> (Xj != Yj) in the difference group, which negates the auxiliary.
void write_BitGroup(sClauseWriter& writer, const sSpecifiedStateIdentifier& X,
                    const sSpecifiedStateIdentifier& Y, const sIndexableIdentifier& auxiliary, bool equality)
{
    // Each row holds the signs of Xj, Yj and the auxiliary for the equality case and rules out one
    // wrong combination. Row 0 (Xj or Yj or Ej) makes Ej true when both bits are 0, and row 1 does
    // so when both are 1. Rows 2 and 3 make Ej false when the bits differ. These four rows are the
    // four clauses per bit in the counts.
    static const bool SIGNS[4][3] = {
        {true, true, true}, {false, false, true}, {false, true, false}, {true, false, false}};
    // Y and the auxiliary are read at the bit positions of X, so both need at least as many bits
    // as X.
    for (int bit = 0; bit < X.get_BitCount(); ++bit)
    {
        for (const bool* signs : SIGNS)
        {
            writer.add_Literal(X, bit, signs[0]);
            writer.add_Literal(Y, bit, signs[1]);
            // The comparison keeps the third sign for an equality group and flips it for a
            // difference group. Row 0 then reads Xj or Yj or not Nj, so two zero bits force Nj to
            // be false.
            writer.add_Literal(auxiliary, bit, signs[2] == equality);
            writer.end_Clause();
        }
    }
}

// Ej records whether bit j agrees but does not demand it; X = Y follows only once other clauses
// force every Ej to be true.
void write_EqualityGroup(sClauseWriter& writer, const sSpecifiedStateIdentifier& X,
                         const sSpecifiedStateIdentifier& Y, const sIndexableIdentifier& E)
{
    write_BitGroup(writer, X, Y, E, true);
}

// N needs one variable per bit of A. A and B differ exactly when at least one of them is true,
// which is what write_DifferenceCondition() builds on.
void write_DifferenceGroup(sClauseWriter& writer, const sSpecifiedStateIdentifier& A,
                           const sSpecifiedStateIdentifier& B, const sIndexableIdentifier& N)
{
    write_BitGroup(writer, A, B, N, false);
}

} // namespace

sStateClauseGenerator::sStateClauseGenerator(sVariableStore_CNF* variable_Store)
    : m_variable_Store(variable_Store), m_auxiliary_Counter(0)
{
    // An empty identifier under the largest key closes the map, so upper_bound() finds an entry
    // for every variable below INT_MAX, even before the first auxiliary exists.
    // translate_AuxiliaryCNFVariable() checks for this key and does not translate through it.
    m_auxiliary_Identifiers[INT_MAX] = sIndexableIdentifier();
}

const sIndexableIdentifier& sStateClauseGenerator::create_Auxiliary(const std::string& prefix, sInt_32 size)
{
    return create_Auxiliary(prefix, "", size);
}

// Registers a block of variables with the indices 0 to size - 1 and returns a reference into the
// map. A std::map keeps its references valid when other entries are inserted, so a generator can
// hold one auxiliary while it creates the next.
const sIndexableIdentifier& sStateClauseGenerator::create_Auxiliary(const std::string& prefix,
                                                                    const std::string& infix, sInt_32 size)
{
    // One counter serves all prefixes, which keeps names apart when a prefix is used again.
    // Starting from 0, two identifier-conditioned equalities in a row use neq_aux-0 and eql_aux-1,
    // then neq_aux-2 and eql_aux-3.
    std::string name = prefix;
    name += infix;
    // The decimal text of the counter, without a trip through printf.
    name += std::to_string(m_auxiliary_Counter++);
    sIndexableIdentifier auxiliary(m_variable_Store, std::move(name), sIntegerScope(0, size - 1));
    // The first variable has to be read before the move below, after which the local object can no
    // longer be relied on for it.
    sIndexableIdentifier& entry = m_auxiliary_Identifiers[auxiliary.get_First_CNFVariable()];
    entry = std::move(auxiliary);
    return entry;
}

void sStateClauseGenerator::count_ProducedClauses(sInt_32 clause_count)
{
    // The clauses are charged to the phase that is current at the time of the call, so a generator
    // has to run within the phase it belongs to.
    s_GlobalPhaseStatistics.get_CurrentPhase()->m_produced_CNF_Clauses += clause_count;
}

sSpecifiedIdentifier sStateClauseGenerator::translate_AuxiliaryCNFVariable(sInt_32 cnf_variable) const
{
    // upper_bound() finds the first block that starts after the variable, so the block before it
    // is the only candidate. With blocks starting at 101 and 111, variable 105 finds 111 and steps
    // back to 101.
    std::map<sInt_32, sIndexableIdentifier>::const_iterator entry =
        m_auxiliary_Identifiers.upper_bound(cnf_variable);
    // No block starts at or below the variable, so it belongs to no auxiliary. The test has to
    // come before the decrement, since begin() cannot be stepped back.
    if (entry == m_auxiliary_Identifiers.begin())
    {
        return sSpecifiedIdentifier();
    }
    --entry;
    // Reached only for the variable INT_MAX itself: upper_bound() then returns end(), and the step
    // back lands on the sentinel.
    if (entry->first == INT_MAX)
    {
        return sSpecifiedIdentifier();
    }
    return entry->second.translate_CNFVariable(cnf_variable);
}

/*----------------------------------------------------------------------------*/
// Alignment, equalities and disequality

sInt_32 sStateClauseGenerator::count_Alignment(sInt_32&, const sSpecifiedStateIdentifier& X) const
{
    // One clause is needed for each bit pattern that stands for no state: 5 bits and 20 states
    // give 32 - 20 = 12. The counter stays untouched because no auxiliaries are used.
    return sIndexableStateIdentifier::calc_Exp2(X.get_BitCount()) - X.get_Identifier()->get_StateCount();
}

sInt_32 sStateClauseGenerator::generate_Alignment(FILE* fw, const sSpecifiedStateIdentifier& X, bool names)
{
    sClauseWriter writer(fw, names);
    sInt_32 pattern_count = sIndexableStateIdentifier::calc_Exp2(X.get_BitCount());
    // States are numbered from 0, so the patterns from the state count upwards are the ones to
    // forbid. If the states fill all patterns, the loop writes nothing.
    for (sInt_32 value = X.get_Identifier()->get_StateCount(); value < pattern_count; ++value)
    {
        writer.add_ExcludingLiterals(X, value);
        writer.end_SpacedClause();
    }
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

sInt_32 sStateClauseGenerator::count_Equality(sInt_32&, const sSpecifiedStateIdentifier& X, sInt_32) const
{
    return X.get_BitCount();
}

sInt_32 sStateClauseGenerator::generate_Equality(FILE* fw, const sSpecifiedStateIdentifier& X, sInt_32 value,
                                                 bool names)
{
    sClauseWriter writer(fw, names);
    // Each clause holds a single literal that fixes one bit. There is no condition to repeat,
    // unlike in write_ValueConsequences().
    for (int bit = 0; bit < X.get_BitCount(); ++bit)
    {
        writer.add_ValueLiteral(X, bit, value);
        writer.end_Clause();
    }
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

sInt_32 sStateClauseGenerator::count_Disequality(sInt_32&, const sSpecifiedStateIdentifier&, sInt_32) const
{
    // One clause is enough whatever the bit count, because a single differing bit already keeps X
    // away from the value.
    return 1;
}

sInt_32 sStateClauseGenerator::generate_Disequality(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                    sInt_32 value, bool names)
{
    sClauseWriter writer(fw, names);
    writer.add_ExcludingLiterals(X, value);
    writer.end_Clause();
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

sInt_32 sStateClauseGenerator::count_Equality(sInt_32&, const sSpecifiedStateIdentifier& X,
                                              const sSpecifiedStateIdentifier&) const
{
    return 2 * X.get_BitCount();
}

sInt_32 sStateClauseGenerator::generate_Equality(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                 const sSpecifiedStateIdentifier& Y, bool names)
{
    sClauseWriter writer(fw, names);
    // The two clauses are the implications from Xj to Yj and back. The equality is demanded
    // outright, so no auxiliary has to record it and two clauses per bit do instead of the four in
    // write_BitGroup().
    for (int bit = 0; bit < X.get_BitCount(); ++bit)
    {
        writer.add_Literal(X, bit, false);
        writer.add_Literal(Y, bit, true);
        writer.end_Clause();
        writer.add_Literal(X, bit, true);
        writer.add_Literal(Y, bit, false);
        writer.end_Clause();
    }
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

/*----------------------------------------------------------------------------*/
// Conditional equalities: identifier conditions

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier& A,
                                                         const sSpecifiedStateIdentifier&,
                                                         const sSpecifiedStateIdentifier& C,
                                                         const sSpecifiedStateIdentifier&) const
{
    // The counter is added to and not reset, so a caller can sum the auxiliaries of several
    // constraints in it.
    aux_Variable_cnt += A.get_BitCount() + C.get_BitCount();
    // The 4 is the difference group; the 5 is one clause from write_DifferenceCondition() and four
    // from the equality group. With A and C on 5 bits each, this gives 20 + 25 = 45 clauses and 10
    // auxiliaries.
    return 4 * A.get_BitCount() + 5 * C.get_BitCount();
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            const sSpecifiedStateIdentifier& B,
                                                            const sSpecifiedStateIdentifier& C,
                                                            const sSpecifiedStateIdentifier& D, bool names)
{
    // Encodes that A = B implies C = D. If A and B agree, every Nj is false and each condition
    // clause is left with its Ej, which forces bit j of C and D to agree. If they differ, some Nj
    // is true and satisfies all condition clauses, so C and D stay free.
    const sIndexableIdentifier& N = create_Auxiliary("neq_aux-", A.get_BitCount());
    const sIndexableIdentifier& E = create_Auxiliary("eql_aux-", C.get_BitCount());

    sClauseWriter writer(fw, names);
    write_DifferenceCondition(writer, N, A.get_BitCount(), C, E);
    write_DifferenceGroup(writer, A, B, N);
    write_EqualityGroup(writer, C, D, E);
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(
    sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A, const sSpecifiedStateIdentifier&,
    const sSpecifiedStateIdentifier& C, const sSpecifiedStateIdentifier&, const sSpecifiedStateIdentifier& E,
    const sSpecifiedStateIdentifier&) const
{
    aux_Variable_cnt += A.get_BitCount() + C.get_BitCount() + E.get_BitCount();
    // A and B are compared only once, so the second consequence adds 5 clauses per bit of E but no
    // second difference group.
    return 4 * A.get_BitCount() + 5 * C.get_BitCount() + 5 * E.get_BitCount();
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            const sSpecifiedStateIdentifier& B,
                                                            const sSpecifiedStateIdentifier& C,
                                                            const sSpecifiedStateIdentifier& D,
                                                            const sSpecifiedStateIdentifier& E,
                                                            const sSpecifiedStateIdentifier& F, bool names)
{
    const sIndexableIdentifier& N = create_Auxiliary("neq_aux-", A.get_BitCount());
    // Each consequence gets its own block, because bit j of C and D may differ while bit j of E
    // and F agrees whenever the condition does not hold. N is shared by both.
    const sIndexableIdentifier& E_1 = create_Auxiliary("eql_1_aux-", C.get_BitCount());
    const sIndexableIdentifier& E_2 = create_Auxiliary("eql_2_aux-", E.get_BitCount());

    sClauseWriter writer(fw, names);
    write_DifferenceCondition(writer, N, A.get_BitCount(), C, E_1);
    write_DifferenceCondition(writer, N, A.get_BitCount(), E, E_2);
    write_DifferenceGroup(writer, A, B, N);
    write_EqualityGroup(writer, C, D, E_1);
    write_EqualityGroup(writer, E, F, E_2);
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

/*----------------------------------------------------------------------------*/
// Conditional equalities: value conditions

sInt_32 sStateClauseGenerator::generate_ValueConditioned(FILE* fw, bool names,
                                                         const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                         const ValueConsequences_vector& consequences,
                                                         const sSpecifiedStateIdentifier* X,
                                                         const sSpecifiedStateIdentifier* Y,
                                                         const char* prefix)
{
    // X decides whether there is an equality part. With null, no auxiliaries are created and Y and
    // prefix are not used; otherwise both have to be given as well.
    const sIndexableIdentifier* E = (X != nullptr) ? &create_Auxiliary(prefix, X->get_BitCount()) : nullptr;
    sClauseWriter writer(fw, names);
    // Constant values need no auxiliaries, because the sign of each bit literal is known when the
    // clause is written.
    write_ValueConsequences(writer, A, a, consequences);
    if (X != nullptr)
    {
        // The condition forces the Ej under A = a, and the group after it ties each Ej to the bits
        // of X and Y. Together they make 5 clauses per bit.
        write_ValueCondition(writer, A, a, *X, *E);
        write_EqualityGroup(writer, *X, *Y, *E);
    }
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

namespace
{

// Has to mirror generate_ValueConditioned(), including null for no equality part. One value on 5
// bits and an equality on 5 bits give 5 + 25 = 30 clauses and 5 auxiliaries.
sInt_32 count_ValueConditioned(sInt_32& aux_Variable_cnt, const ValueConsequences_vector& consequences,
                               const sSpecifiedStateIdentifier* X)
{
    sInt_32 equality_bits = X != nullptr ? X->get_BitCount() : 0;
    aux_Variable_cnt += equality_bits;
    return count_ValueBits(consequences) + 5 * equality_bits;
}

} // namespace

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier&, sInt_32,
                                                         const sSpecifiedStateIdentifier& B,
                                                         const sSpecifiedStateIdentifier&) const
{
    // The condition A = a does not enter the count: it lengthens each clause by its excluding
    // literals but adds no clause of its own.
    return count_ValueConditioned(aux_Variable_cnt, {}, &B);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            const sSpecifiedStateIdentifier& C, bool names)
{
    return generate_ValueConditioned(fw, names, A, a, {}, &B, &C, "eql_aux-");
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier&, sInt_32,
                                                         const sSpecifiedStateIdentifier& B, sInt_32 b) const
{
    return count_ValueConditioned(aux_Variable_cnt, {{&B, b}}, nullptr);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b, bool names)
{
    // Null for X leaves out the equality part, so A = a implies B = b without auxiliaries. The
    // list holds only the address of the caller's B, which has to live until the call returns.
    return generate_ValueConditioned(fw, names, A, a, {{&B, b}}, nullptr, nullptr, nullptr);
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier&, sInt_32,
                                                         const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                         const sSpecifiedStateIdentifier& C, sInt_32 c) const
{
    // A conclusion of two parts splits into independent clauses, so the cost is simply the sum of
    // the bits of B and C.
    return count_ValueConditioned(aux_Variable_cnt, {{&B, b}, {&C, c}}, nullptr);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                            sInt_32 c, bool names)
{
    return generate_ValueConditioned(fw, names, A, a, {{&B, b}, {&C, c}}, nullptr, nullptr, nullptr);
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier&, sInt_32,
                                                         const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                         const sSpecifiedStateIdentifier& C,
                                                         const sSpecifiedStateIdentifier&) const
{
    // B counts once per bit as a constant consequence, while C stands for the pair in the equality
    // and counts five times per bit.
    return count_ValueConditioned(aux_Variable_cnt, {{&B, b}}, &C);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                            const sSpecifiedStateIdentifier& D, bool names)
{
    // The number in the prefix is the count of consequences, here one value and one equality.
    // Another overload uses the same prefix, and the running counter keeps the names distinct.
    return generate_ValueConditioned(fw, names, A, a, {{&B, b}}, &C, &D, "eql_2_aux-");
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                         const sSpecifiedStateIdentifier&, sInt_32,
                                                         const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                         const sSpecifiedStateIdentifier& C, sInt_32 c,
                                                         const sSpecifiedStateIdentifier& D,
                                                         const sSpecifiedStateIdentifier&) const
{
    // With B on 5 bits, C on 3 and D on 5, this gives 5 + 3 + 25 = 33 clauses and 5 auxiliaries.
    return count_ValueConditioned(aux_Variable_cnt, {{&B, b}, {&C, c}}, &D);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                            sInt_32 c, const sSpecifiedStateIdentifier& D,
                                                            const sSpecifiedStateIdentifier& E, bool names)
{
    return generate_ValueConditioned(fw, names, A, a, {{&B, b}, {&C, c}}, &D, &E, "eql_3_aux-");
}

sInt_32 sStateClauseGenerator::count_ConditionalEquality(
    sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier&, sInt_32, const sSpecifiedStateIdentifier& B,
    sInt_32 b, const sSpecifiedStateIdentifier& C, sInt_32 c, const sSpecifiedStateIdentifier& D, sInt_32 d,
    const sSpecifiedStateIdentifier& E, const sSpecifiedStateIdentifier&) const
{
    return count_ValueConditioned(aux_Variable_cnt, {{&B, b}, {&C, c}, {&D, d}}, &E);
}

sInt_32 sStateClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                            sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                            sInt_32 c, const sSpecifiedStateIdentifier& D,
                                                            sInt_32 d, const sSpecifiedStateIdentifier& E,
                                                            const sSpecifiedStateIdentifier& F, bool names)
{
    // Each value has to stay paired with its own identifier in the list. E and F are the compared
    // pair, and only they need auxiliaries, one per bit of E.
    return generate_ValueConditioned(fw, names, A, a, {{&B, b}, {&C, c}, {&D, d}}, &E, &F, "eql_4_aux-");
}

/*----------------------------------------------------------------------------*/
// Differences and case splitting

sInt_32 sStateClauseGenerator::count_DifferenceConstraint(sInt_32& aux_Variable_cnt,
                                                          const sSpecifiedStateIdentifier& X,
                                                          const SpecifiedStateIdentifiers_vector& Ys) const
{
    sInt_32 other_count = static_cast<sInt_32>(Ys.size());
    aux_Variable_cnt += X.get_BitCount() * other_count;
    // Each other identifier costs one clause that demands a differing bit and two clauses per bit
    // that define it. X on 5 bits against 3 others gives 11 * 3 = 33 clauses and 15 auxiliaries.
    return (2 * X.get_BitCount() + 1) * other_count;
}

sInt_32 sStateClauseGenerator::generate_DifferenceConstraint(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                             const SpecifiedStateIdentifiers_vector& Ys,
                                                             bool names)
{
    sClauseWriter writer(fw, names);
    // Each of the others gets its own block D, since X may differ from each at another bit. The
    // position k goes into the name before the counter, as in diff_aux_2-7. An empty list writes
    // nothing.
    for (size_t k = 0; k < Ys.size(); ++k)
    {
        const sIndexableIdentifier& D =
            create_Auxiliary("diff_aux_", sInt_32_to_String(static_cast<sInt_32>(k)) + "-", X.get_BitCount());
        // At least one Dj has to be true, which demands a bit where X and Ys[k] differ.
        for (int bit = 0; bit < X.get_BitCount(); ++bit)
        {
            writer.add_Literal(D, bit, true);
        }
        writer.end_Clause();
        // Dj implies that bit j differs: the first clause rules out a true Dj with both bits 1,
        // the second with both bits 0. The other direction is not needed, because a false Dj on a
        // differing bit cannot make equal identifiers pass. That is why two clauses per bit do
        // here and not four.
        for (int bit = 0; bit < X.get_BitCount(); ++bit)
        {
            writer.add_Literal(X, bit, false);
            writer.add_Literal(Ys[k], bit, false);
            writer.add_Literal(D, bit, false);
            writer.end_Clause();
            writer.add_Literal(X, bit, true);
            writer.add_Literal(Ys[k], bit, true);
            writer.add_Literal(D, bit, false);
            writer.end_Clause();
        }
    }
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

namespace
{

// All elements but the one at the position, in their order.
sStateClauseGenerator::SpecifiedStateIdentifiers_vector
others_Of(const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Xs, size_t position)
{
    sStateClauseGenerator::SpecifiedStateIdentifiers_vector others;
    others.reserve(Xs.size());
    for (size_t k = 0; k < Xs.size(); ++k)
    {
        // Elements are left out by position and not by content. An identifier listed twice is
        // therefore compared with itself, which makes the constraint unsatisfiable.
        if (k != position)
        {
            others.push_back(Xs[k]);
        }
    }
    return others;
}

} // namespace

sInt_32 sStateClauseGenerator::count_AllDifferenceConstraint(sInt_32& aux_Variable_cnt,
                                                             const SpecifiedStateIdentifiers_vector& Xs) const
{
    // Each pair is counted twice, once from either side, just as the generator writes it. Three
    // identifiers on 2 bits give 3 * 2 * 5 = 30 clauses and 12 auxiliaries.
    sInt_32 clause_count = 0;
    for (size_t k = 0; k < Xs.size(); ++k)
    {
        clause_count += count_DifferenceConstraint(aux_Variable_cnt, Xs[k], others_Of(Xs, k));
    }
    return clause_count;
}

sInt_32 sStateClauseGenerator::generate_AllDifferenceConstraint(FILE* fw,
                                                                const SpecifiedStateIdentifiers_vector& Xs,
                                                                bool names)
{
    // The sum is only returned. generate_DifferenceConstraint() already adds its clauses to the
    // phase statistics, and reporting them here again would count them twice.
    sInt_32 clause_count = 0;
    for (size_t k = 0; k < Xs.size(); ++k)
    {
        clause_count += generate_DifferenceConstraint(fw, Xs[k], others_Of(Xs, k), names);
    }
    return clause_count;
}

sInt_32 sStateClauseGenerator::count_CaseSplitting(sInt_32& aux_Variable_cnt,
                                                   const SpecifiedStateIdentifiers_vector& Xs,
                                                   const States_vector&) const
{
    // The sum starts at 1 because the first case is a disequality, which takes one clause whatever
    // its bits. That clause and the closing one are the 2 below: three identifiers on 5 bits give
    // 10 + 2 = 12 clauses and 3 auxiliaries.
    sInt_32 case_bits = 0;
    for (size_t k = 1; k < Xs.size(); ++k)
    {
        case_bits += Xs[k].get_BitCount();
    }
    aux_Variable_cnt += static_cast<sInt_32>(Xs.size());
    return case_bits + 2;
}

sInt_32 sStateClauseGenerator::generate_CaseSplitting(FILE* fw, const SpecifiedStateIdentifiers_vector& Xs,
                                                      const States_vector& values, bool names)
{
    // Encodes that Xs[0] = values[0] implies Xs[k] = values[k] for at least one k from 1 on. Xs
    // must not be empty, and values needs an entry for each element of Xs.
    sInt_32 case_count = static_cast<sInt_32>(Xs.size());
    const sIndexableIdentifier& S = create_Auxiliary("split_aux_", case_count);

    sClauseWriter writer(fw, names);
    // S0 selects the case in which the premise fails, so it implies Xs[0] != values[0] and not an
    // equality like the other selectors.
    writer.add_Literal(S, 0, false);
    writer.add_ExcludingLiterals(Xs[0], values[0]);
    writer.end_Clause();
    // Sk implies Xs[k] = values[k], one clause per bit. With a single case the loop is skipped,
    // and the clauses then leave only Xs[0] != values[0].
    for (sInt_32 k = 1; k < case_count; ++k)
    {
        for (int bit = 0; bit < Xs[k].get_BitCount(); ++bit)
        {
            writer.add_Literal(S, k, false);
            writer.add_ValueLiteral(Xs[k], bit, values[k]);
            writer.end_Clause();
        }
    }
    // At least one selector has to be true. Several may be true together, so the cases need not
    // exclude each other.
    for (sInt_32 k = 0; k < case_count; ++k)
    {
        writer.add_Literal(S, k, true);
    }
    writer.end_Clause();
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

/*----------------------------------------------------------------------------*/
// Large conditional equalities: left to the advanced generator

sInt_32 sStateClauseGenerator::count_LargeConditionalEquality(sInt_32&, const sSpecifiedStateIdentifier&,
                                                              sInt_32,
                                                              const SpecifiedStateIdentifiers_vector&,
                                                              const SpecifiedStateIdentifiers_vector&)
{
    // Returns 0 and leaves the counter alone, in step with the generate function below, which
    // writes no clauses and creates no auxiliaries.
    return 0;
}

sInt_32 sStateClauseGenerator::generate_LargeConditionalEquality(FILE*, const sSpecifiedStateIdentifier&,
                                                                 sInt_32,
                                                                 const SpecifiedStateIdentifiers_vector&,
                                                                 const SpecifiedStateIdentifiers_vector&,
                                                                 bool)
{
    // A result of 0 means that the constraint has not been imposed: nothing goes to the file or
    // the phase statistics.
    return 0;
}

sInt_32 sStateClauseGenerator::count_LargeConditionalEquality(sInt_32&, const sSpecifiedStateIdentifier&,
                                                              sInt_32, const sSpecifiedStateIdentifier&,
                                                              sInt_32, const sSpecifiedStateIdentifier&,
                                                              sInt_32,
                                                              const SpecifiedStateIdentifiers_vector&,
                                                              const SpecifiedStateIdentifiers_vector&)
{
    // As in the overload without the two value consequences, neither clauses nor auxiliaries are
    // announced.
    return 0;
}

sInt_32 sStateClauseGenerator::generate_LargeConditionalEquality(
    FILE*, const sSpecifiedStateIdentifier&, sInt_32, const sSpecifiedStateIdentifier&, sInt_32,
    const sSpecifiedStateIdentifier&, sInt_32, const SpecifiedStateIdentifiers_vector&,
    const SpecifiedStateIdentifiers_vector&, bool)
{
    // Writes nothing, so the 0 agrees with the count above.
    return 0;
}

/*----------------------------------------------------------------------------*/
// Lexicographic order

sInt_32 sStateClauseGenerator::count_LEXLess_Constraint(sInt_32& aux_Variable_cnt,
                                                        const sSpecifiedStateIdentifier& X,
                                                        const sSpecifiedStateIdentifier&) const
{
    sInt_32 bit_count = X.get_BitCount();
    aux_Variable_cnt += bit_count;
    // Bit i takes 2 clauses for each bit above it and 2 for itself, which over n bits adds up to n
    // * (n + 1); the last clause demands some Li. For n = 3 that is 2 + 4 + 6 + 1 = 13.
    return bit_count * (bit_count + 1) + 1;
}

// Li: the bits above i agree, and bit i is 0 in X and 1 in Y.
sInt_32 sStateClauseGenerator::generate_LEXLess_Constraint(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                           const sSpecifiedStateIdentifier& Y, bool names)
{
    // Demands X < Y strictly, with the highest bit index as the most significant. For X = 010 and
    // Y = 011, L0 can be true: bits 2 and 1 agree, and bit 0 is 0 in X and 1 in Y. X and Y need
    // the same bit count, as Y is read at the positions of X.
    sInt_32 bit_count = X.get_BitCount();
    const sIndexableIdentifier& L = create_Auxiliary("lex_less-", bit_count);

    sClauseWriter writer(fw, names);
    for (int i = bit_count - 1; i >= 0; --i)
    {
        // Under Li, the two clauses force Xj and Yj to agree for each higher bit j. For the top
        // bit there is nothing above, so the loop writes nothing.
        for (int j = bit_count - 1; j > i; --j)
        {
            writer.add_Literal(L, i, false);
            writer.add_Literal(X, j, false);
            writer.add_Literal(Y, j, true);
            writer.end_Clause();
            writer.add_Literal(L, i, false);
            writer.add_Literal(X, j, true);
            writer.add_Literal(Y, j, false);
            writer.end_Clause();
        }
        // Li also requires Xi = 0 and Yi = 1, which makes bit i the deciding one. These clauses
        // only say what follows from a true Li; a false Li restricts nothing.
        writer.add_Literal(L, i, false);
        writer.add_Literal(X, i, false);
        writer.end_Clause();
        writer.add_Literal(L, i, false);
        writer.add_Literal(Y, i, true);
        writer.end_Clause();
    }
    // Some bit has to decide the order. If X equals Y, each Li is refuted by its own bit i, so
    // this clause fails and equal identifiers are excluded.
    for (int i = bit_count - 1; i >= 0; --i)
    {
        writer.add_Literal(L, i, true);
    }
    writer.end_Clause();
    count_ProducedClauses(writer.get_ClauseCount());
    return writer.get_ClauseCount();
}

} // namespace sMovra
