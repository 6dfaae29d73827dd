/*
 * Writes CNF clauses for conditional equalities between bit-encoded states and for an
 * all-different constraint. Every conditional equality introduces one auxiliary variable y: A = a
 * forces y, and y forces each consequence, so A's literals are written once instead of in every
 * clause. The count methods add up variables and clauses without writing and have to agree with
 * what the generate methods emit, so both sides must change together. All-different is built on
 * these implications, with alignment and ordering clauses added.
 */
#include "cnf/advanced_clause_generator.h"

#include "cnf/clause_writer.h"

#include <utility>

namespace sMovra
{

namespace
{

// Each pair is an identifier, held by pointer, and the value it must take.
typedef sStateClauseGenerator::ValueConsequences_vector ValueConsequences_vector;
typedef std::vector<std::pair<const sSpecifiedStateIdentifier*, const sSpecifiedStateIdentifier*>>
    EqualityConsequences_vector;

// Name of every implication variable in the names form.
const char IMPLICATION_NAME[] = "auxiliary";

// Adds one to the caller's running variable count for y and returns the clauses: one for A = a,
// one per bit of each value, two per bit of each equality. A 3-bit value and a 4-bit equality give
// 1 + 3 + 8 = 12.
sInt_32 count_Implication(sInt_32& aux_Variable_cnt, const ValueConsequences_vector& values,
                          const EqualityConsequences_vector& equalities)
{
    sInt_32 clause_count = 1;
    for (const auto& value : values)
    {
        clause_count += value.first->get_BitCount();
    }
    for (const auto& equality : equalities)
    {
        clause_count += 2 * equality.first->get_BitCount();
    }
    ++aux_Variable_cnt;
    return clause_count;
}

// The equalities Xs[k] = Ys[k] in sequence order.
EqualityConsequences_vector paired(const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Xs,
                                   const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Ys)
{
    // The pointers aim into Xs and Ys themselves, so neither may be resized or destroyed while the
    // pairs are in use. Ys needs at least as many entries as Xs; further ones are ignored.
    EqualityConsequences_vector pairs;
    pairs.reserve(Xs.size());
    for (size_t k = 0; k < Xs.size(); ++k)
    {
        pairs.emplace_back(&Xs[k], &Ys[k]);
    }
    return pairs;
}

// A = a implies y; y implies every consequence.
sInt_32 generate_Implication(FILE* fw, bool names, sVariableStore_CNF* variable_Store,
                             const sSpecifiedStateIdentifier& A, sInt_32 a,
                             const ValueConsequences_vector& values,
                             const EqualityConsequences_vector& equalities)
{
    // A fresh y per call keeps implications independent of each other; without a store it stays 0.
    // This is the one variable that count_Implication adds.
    sInt_32 y = variable_Store != nullptr ? variable_Store->alloc_CNFVariables(1) : 0;

    sClauseWriter writer(fw, names);
    // The excluding literals are all false only when A is a, so the clause forces y in that case.
    // For other values of A, y may be false, which satisfies every clause below.
    writer.add_ExcludingLiterals(A, a);
    writer.add_Literal(y, IMPLICATION_NAME, true);
    writer.end_Clause();
    for (const auto& value : values)
    {
        // One clause per bit: with y true, a value of 5 on three bits fixes them to 1, 0 and 1.
        for (int bit = 0; bit < value.first->get_BitCount(); ++bit)
        {
            writer.add_Literal(y, IMPLICATION_NAME, false);
            writer.add_ValueLiteral(*value.first, bit, value.second);
            writer.end_Clause();
        }
    }
    for (const auto& equality : equalities)
    {
        const sSpecifiedStateIdentifier& X = *equality.first;
        const sSpecifiedStateIdentifier& W = *equality.second;
        // Two clauses make the bits equal while y holds: the first rules out X = 1 with W = 0, the
        // second X = 0 with W = 1. The bound is X's width, so W must have at least as many bits.
        for (int bit = 0; bit < X.get_BitCount(); ++bit)
        {
            writer.add_Literal(y, IMPLICATION_NAME, false);
            writer.add_Literal(X, bit, false);
            writer.add_Literal(W, bit, true);
            writer.end_Clause();
            writer.add_Literal(y, IMPLICATION_NAME, false);
            writer.add_Literal(X, bit, true);
            writer.add_Literal(W, bit, false);
            writer.end_Clause();
        }
    }
    return writer.get_ClauseCount();
}

} // namespace

sAdvancedClauseGenerator::sAdvancedClauseGenerator(sVariableStore_CNF* variable_Store)
    : sStateClauseGenerator(variable_Store)
{
}

// A and a stay unnamed in the count methods because the condition costs one clause whatever A's
// width.
sInt_32 sAdvancedClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                            const sSpecifiedStateIdentifier&, sInt_32,
                                                            const sSpecifiedStateIdentifier& B,
                                                            const sSpecifiedStateIdentifier& C) const
{
    return count_Implication(aux_Variable_cnt, {}, {{&B, &C}});
}

sInt_32 sAdvancedClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                               sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                               const sSpecifiedStateIdentifier& C, bool names)
{
    // generate_Implication only returns its count; the public methods pass it to
    // count_ProducedClauses, once per call, so their callers mustn't report it again.
    sInt_32 clause_count = generate_Implication(fw, names, m_variable_Store, A, a, {}, {{&B, &C}});
    count_ProducedClauses(clause_count);
    return clause_count;
}

sInt_32 sAdvancedClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                            const sSpecifiedStateIdentifier&, sInt_32,
                                                            const sSpecifiedStateIdentifier& B,
                                                            sInt_32 b) const
{
    return count_Implication(aux_Variable_cnt, {{&B, b}}, {});
}

sInt_32 sAdvancedClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                               sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                               sInt_32 b, bool names)
{
    sInt_32 clause_count = generate_Implication(fw, names, m_variable_Store, A, a, {{&B, b}}, {});
    count_ProducedClauses(clause_count);
    return clause_count;
}

// Value and equality hang on the same y, so this costs one variable and one condition clause; two
// separate calls would cost two of each.
sInt_32 sAdvancedClauseGenerator::count_ConditionalEquality(sInt_32& aux_Variable_cnt,
                                                            const sSpecifiedStateIdentifier&, sInt_32,
                                                            const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                            const sSpecifiedStateIdentifier& C,
                                                            const sSpecifiedStateIdentifier& D) const
{
    return count_Implication(aux_Variable_cnt, {{&B, b}}, {{&C, &D}});
}

sInt_32 sAdvancedClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                               sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                               sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                               const sSpecifiedStateIdentifier& D, bool names)
{
    sInt_32 clause_count = generate_Implication(fw, names, m_variable_Store, A, a, {{&B, b}}, {{&C, &D}});
    count_ProducedClauses(clause_count);
    return clause_count;
}

sInt_32 sAdvancedClauseGenerator::count_ConditionalEquality(
    sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier&, sInt_32, const sSpecifiedStateIdentifier& B,
    sInt_32 b, const sSpecifiedStateIdentifier& C, sInt_32 c, const sSpecifiedStateIdentifier& D, sInt_32 d,
    const sSpecifiedStateIdentifier& E, const sSpecifiedStateIdentifier& F) const
{
    return count_Implication(aux_Variable_cnt, {{&B, b}, {&C, c}, {&D, d}}, {{&E, &F}});
}

sInt_32 sAdvancedClauseGenerator::generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                               sInt_32 a, const sSpecifiedStateIdentifier& B,
                                                               sInt_32 b, const sSpecifiedStateIdentifier& C,
                                                               sInt_32 c, const sSpecifiedStateIdentifier& D,
                                                               sInt_32 d, const sSpecifiedStateIdentifier& E,
                                                               const sSpecifiedStateIdentifier& F, bool names)
{
    sInt_32 clause_count =
        generate_Implication(fw, names, m_variable_Store, A, a, {{&B, b}, {&C, c}, {&D, d}}, {{&E, &F}});
    count_ProducedClauses(clause_count);
    return clause_count;
}

// Two sequences of three 4-bit identifiers give 1 + 3 * 2 * 4 = 25 clauses; empty ones still cost
// the variable and one clause.
sInt_32 sAdvancedClauseGenerator::count_LargeConditionalEquality(sInt_32& aux_Variable_cnt,
                                                                 const sSpecifiedStateIdentifier&, sInt_32,
                                                                 const SpecifiedStateIdentifiers_vector& Xs,
                                                                 const SpecifiedStateIdentifiers_vector& Ys)
{
    return count_Implication(aux_Variable_cnt, {}, paired(Xs, Ys));
}

sInt_32 sAdvancedClauseGenerator::generate_LargeConditionalEquality(
    FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a, const SpecifiedStateIdentifiers_vector& Xs,
    const SpecifiedStateIdentifiers_vector& Ys, bool names)
{
    sInt_32 clause_count = generate_Implication(fw, names, m_variable_Store, A, a, {}, paired(Xs, Ys));
    count_ProducedClauses(clause_count);
    return clause_count;
}

sInt_32 sAdvancedClauseGenerator::count_LargeConditionalEquality(
    sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier&, sInt_32, const sSpecifiedStateIdentifier& B,
    sInt_32 b, const sSpecifiedStateIdentifier& C, sInt_32 c, const SpecifiedStateIdentifiers_vector& Xs,
    const SpecifiedStateIdentifiers_vector& Ys)
{
    return count_Implication(aux_Variable_cnt, {{&B, b}, {&C, c}}, paired(Xs, Ys));
}

sInt_32 sAdvancedClauseGenerator::generate_LargeConditionalEquality(
    FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
    const sSpecifiedStateIdentifier& C, sInt_32 c, const SpecifiedStateIdentifiers_vector& Xs,
    const SpecifiedStateIdentifiers_vector& Ys, bool names)
{
    sInt_32 clause_count =
        generate_Implication(fw, names, m_variable_Store, A, a, {{&B, b}, {&C, c}}, paired(Xs, Ys));
    count_ProducedClauses(clause_count);
    return clause_count;
}

/*----------------------------------------------------------------------------*/
// All-different as a bijection onto a sorted copy

sInt_32
sAdvancedClauseGenerator::count_AllDifferenceConstraint(sInt_32& aux_Variable_cnt,
                                                        const SpecifiedStateIdentifiers_vector& Xs) const
{
    if (Xs.empty())
    {
        return 0;
    }
    sInt_32 n = static_cast<sInt_32>(Xs.size());
    sInt_32 L = sIndexableStateIdentifier::calc_Log2(n);
    // The first identifier stands for all: every X must have the same width and state count, here
    // and in the generator.
    sInt_32 b = Xs[0].get_BitCount();
    sInt_32 S = Xs[0].get_Identifier()->get_StateCount();

    // P and Q take n * L bits each, the sorted copy n * b, the 2 * n * n implications one variable
    // each, and the n - 1 order constraints b each. With n = 3, L = 2 and b = 3 that is 12 + 9 +
    // 18 + 6 = 45.
    aux_Variable_cnt += 2 * n * L + n * b + 2 * n * n + (n - 1) * b;
    // Alignment costs one clause per unused bit pattern. The two implications for a pair i, j take
    // 1 + L + 2b and 1 + L clauses. With n = 3, L = 2, b = 3 and S = 5 the terms are 9 + 6 + 108 +
    // 26 = 149.
    return n * (sIndexableStateIdentifier::calc_Exp2(b) - S) +
           2 * n * (sIndexableStateIdentifier::calc_Exp2(L) - n) + n * n * (2 * L + 2 * b + 2) +
           (n - 1) * (b * (b + 1) + 1);
}

// P gives the sorted position of each X, Q the index of the X at each position, and O the values
// in rising order. For Xs = 7, 2, 5 the solution is P = 2, 0, 1, Q = 1, 2, 0 and O = 2, 5, 7.
// Equal values would need equal neighbours in O, which the strict order forbids.
sInt_32 sAdvancedClauseGenerator::generate_AllDifferenceConstraint(FILE* fw,
                                                                   const SpecifiedStateIdentifiers_vector& Xs,
                                                                   bool names)
{
    if (Xs.empty())
    {
        return 0;
    }
    sInt_32 n = static_cast<sInt_32>(Xs.size());
    sIntegerScope positions(0, n - 1);
    sIndexableStateIdentifier P(m_variable_Store, "bijection_A-" + sInt_32_to_String(m_auxiliary_Counter++),
                                n, positions);
    sIndexableStateIdentifier Q(m_variable_Store, "bijection_B-" + sInt_32_to_String(m_auxiliary_Counter++),
                                n, positions);
    sIndexableStateIdentifier O(m_variable_Store, "ordered-" + sInt_32_to_String(m_auxiliary_Counter++),
                                Xs[0].get_Identifier()->get_StateCount(), positions);

    SpecifiedStateIdentifiers_vector P_i, Q_i, O_i;
    for (sInt_32 i = 0; i < n; ++i)
    {
        sIntegerIndex index(i);
        P_i.emplace_back(&P, index);
        Q_i.emplace_back(&Q, index);
        O_i.emplace_back(&O, index);
    }

    sInt_32 clause_count = 0;
    for (sInt_32 i = 0; i < n; ++i)
    {
        // Alignment bars bit patterns beyond the last state. Without it, with n = 3, P_i could
        // hold 3, no implication on P_i would fire, and X_i would be tied to no entry of O.
        clause_count += generate_Alignment(fw, P_i[i], names);
        clause_count += generate_Alignment(fw, Q_i[i], names);
        clause_count += generate_Alignment(fw, O_i[i], names);
    }
    for (sInt_32 i = 0; i < n; ++i)
    {
        for (sInt_32 j = 0; j < n; ++j)
        {
            // P_i = j forces Q_j = i and X_i = O_j. Two X's can't share a position, since Q_j
            // would need two values at once. The converse on the next line lets a known Q_j fix
            // P_i directly.
            clause_count += generate_ConditionalEquality(fw, P_i[i], j, Q_i[j], i, Xs[i], O_i[j], names);
            clause_count += generate_ConditionalEquality(fw, Q_i[j], i, P_i[i], j, names);
        }
    }
    // Neighbours suffice because less-than is transitive; a single X gives no pair and no clause.
    for (sInt_32 k = 0; k + 1 < n; ++k)
    {
        clause_count += generate_LEXLess_Constraint(fw, O_i[k], O_i[k + 1], names);
    }
    // The conditional equalities have already reported their own clauses, so the sum is returned
    // and not reported again.
    return clause_count;
}

} // namespace sMovra
