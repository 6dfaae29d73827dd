#ifndef MOVRA_CNF_ADVANCED_CLAUSE_GENERATOR_H
#define MOVRA_CNF_ADVANCED_CLAUSE_GENERATOR_H

// A clause generator with more compact forms of some constraints.
//
// Implication form (the value-conditioned conditional equalities and both
// large conditional equalities): one fresh variable y per constraint, reserved
// from the store but belonging to no identifier (it translates to nothing and
// reads "auxiliary" in the names form); the clause (A != a or y), then
// (not y or Zj for z) per bit of each value consequence, then
// (not y or not Xj or Wj) and (not y or Xj or not Wj) per bit of each
// equality X = W. Every such constraint counts one auxiliary variable.
//
// All-different as a bijection: for n operands of S states and b bits, a
// permutation P with inverse Q over [0, n - 1] maps the operands onto a copy O
// of their values that must be strictly increasing; O is aligned to S
// states, so the operands must also lie below S. The identifiers P
// ("bijection_A-"), Q ("bijection_B-") and O ("ordered-") are reserved from
// the store during generation and are not remembered for translation.
// Precondition: every operand has the state count of the first.

#include "cnf/state_clause_generator.h"

namespace sMovra
{

class sAdvancedClauseGenerator : public sStateClauseGenerator
{
public:
    explicit sAdvancedClauseGenerator(sVariableStore_CNF* variable_Store);
    sAdvancedClauseGenerator(const sAdvancedClauseGenerator& generator) = default;
    sAdvancedClauseGenerator& operator=(const sAdvancedClauseGenerator& generator) = default;

    using sStateClauseGenerator::count_ConditionalEquality;
    using sStateClauseGenerator::generate_ConditionalEquality;

    // A = a implies B = C: 1 + 2b(B) clauses.
    sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                      sInt_32 a, const sSpecifiedStateIdentifier& B,
                                      const sSpecifiedStateIdentifier& C) const override;
    sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                         const sSpecifiedStateIdentifier& B,
                                         const sSpecifiedStateIdentifier& C, bool names) override;

    // A = a implies B = b: 1 + b(B) clauses.
    sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                      sInt_32 a, const sSpecifiedStateIdentifier& B,
                                      sInt_32 b) const override;
    sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                         const sSpecifiedStateIdentifier& B, sInt_32 b, bool names) override;

    // A = a implies B = b and C = D: 1 + b(B) + 2b(C) clauses.
    sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                      sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                      const sSpecifiedStateIdentifier& C,
                                      const sSpecifiedStateIdentifier& D) const override;
    sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                         const sSpecifiedStateIdentifier& B, sInt_32 b,
                                         const sSpecifiedStateIdentifier& C,
                                         const sSpecifiedStateIdentifier& D, bool names) override;

    // A = a implies B = b, C = c, D = d and E = F: 1 + b(B) + b(C) + b(D) + 2b(E) clauses.
    sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                      sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                      const sSpecifiedStateIdentifier& C, sInt_32 c,
                                      const sSpecifiedStateIdentifier& D, sInt_32 d,
                                      const sSpecifiedStateIdentifier& E,
                                      const sSpecifiedStateIdentifier& F) const override;
    sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                         const sSpecifiedStateIdentifier& B, sInt_32 b,
                                         const sSpecifiedStateIdentifier& C, sInt_32 c,
                                         const sSpecifiedStateIdentifier& D, sInt_32 d,
                                         const sSpecifiedStateIdentifier& E,
                                         const sSpecifiedStateIdentifier& F, bool names) override;

    // Bijection form: n(2^b - S) + 2n(2^L - n) + n^2(2L + 2b + 2) + (n - 1)(b(b + 1) + 1)
    // clauses and 2nL + nb + 2n^2 + (n - 1)b auxiliaries, L = calc_Log2(n).
    sInt_32 count_AllDifferenceConstraint(sInt_32& aux_Variable_cnt,
                                          const SpecifiedStateIdentifiers_vector& Xs) const override;
    sInt_32 generate_AllDifferenceConstraint(FILE* fw, const SpecifiedStateIdentifiers_vector& Xs,
                                             bool names) override;

    // A = a implies Xs[k] = Ys[k] for every k: 1 + 2 * sum of b(Xs[k]) clauses.
    // Precondition: |Xs| = |Ys|.
    sInt_32 count_LargeConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                           sInt_32 a, const SpecifiedStateIdentifiers_vector& Xs,
                                           const SpecifiedStateIdentifiers_vector& Ys) override;
    sInt_32 generate_LargeConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                              const SpecifiedStateIdentifiers_vector& Xs,
                                              const SpecifiedStateIdentifiers_vector& Ys,
                                              bool names) override;

    // A = a implies B = b, C = c and Xs[k] = Ys[k]: 1 + b(B) + b(C) + 2 * sum of b(Xs[k]) clauses.
    sInt_32 count_LargeConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                           sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                           const sSpecifiedStateIdentifier& C, sInt_32 c,
                                           const SpecifiedStateIdentifiers_vector& Xs,
                                           const SpecifiedStateIdentifiers_vector& Ys) override;
    sInt_32 generate_LargeConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                              const sSpecifiedStateIdentifier& B, sInt_32 b,
                                              const sSpecifiedStateIdentifier& C, sInt_32 c,
                                              const SpecifiedStateIdentifiers_vector& Xs,
                                              const SpecifiedStateIdentifiers_vector& Ys,
                                              bool names) override;
};

} // namespace sMovra

#endif
