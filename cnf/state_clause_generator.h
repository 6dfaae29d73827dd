#ifndef MOVRA_CNF_STATE_CLAUSE_GENERATOR_H
#define MOVRA_CNF_STATE_CLAUSE_GENERATOR_H

// Clauses over multi-valued state variables (bound state identifiers), in two
// passes: every count_ operation returns the number of clauses that the
// matching generate_ operation writes for the same operands and adds the
// auxiliary variables it will create to the accumulator; generate_ writes
// the clauses, reserving those auxiliary variables from the store, and
// returns the number written.
//
// Operands compared bit by bit are read over the first operand's width;
// values are taken to lie in 0 ... |States| - 1. With names set, literals are
// variable names instead of numbers. Every clause written is added once to
// the produced CNF clauses of the current phase: a constraint built from
// others (the all-different ones) leaves the counting to its parts.
//
// Auxiliary identifiers are one-scope identifiers [0, k - 1] named by a prefix
// and the auxiliary counter; they are remembered under their first number so
// that translate_AuxiliaryCNFVariable can name them. The map and the counter
// only grow.

#include "cnf/identifiers.h"
#include "cnf/variable_store.h"
#include "foundation/definitions.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{

class sStateClauseGenerator
{
public:
    typedef std::vector<sSpecifiedStateIdentifier> SpecifiedStateIdentifiers_vector;
    typedef std::vector<sInt_32> States_vector;
    // Value consequences Z = z of a conditional equality, in argument order.
    typedef std::vector<std::pair<const sSpecifiedStateIdentifier*, sInt_32>> ValueConsequences_vector;

    // The store may be null in a generator that never generates.
    explicit sStateClauseGenerator(sVariableStore_CNF* variable_Store);
    sStateClauseGenerator(const sStateClauseGenerator& generator) = default;
    sStateClauseGenerator& operator=(const sStateClauseGenerator& generator) = default;

    // Excludes the bit patterns |States| ... 2^b - 1: 2^b - |States| clauses.
    virtual sInt_32 count_Alignment(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X) const;
    virtual sInt_32 generate_Alignment(FILE* fw, const sSpecifiedStateIdentifier& X, bool names);

    // X = value: b unit clauses.
    virtual sInt_32 count_Equality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X,
                                   sInt_32 value) const;
    virtual sInt_32 generate_Equality(FILE* fw, const sSpecifiedStateIdentifier& X, sInt_32 value,
                                      bool names);

    // X != value: one clause (the empty clause when X has no bits).
    virtual sInt_32 count_Disequality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X,
                                      sInt_32 value) const;
    virtual sInt_32 generate_Disequality(FILE* fw, const sSpecifiedStateIdentifier& X, sInt_32 value,
                                         bool names);

    // X = Y: 2b clauses.
    virtual sInt_32 count_Equality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X,
                                   const sSpecifiedStateIdentifier& Y) const;
    virtual sInt_32 generate_Equality(FILE* fw, const sSpecifiedStateIdentifier& X,
                                      const sSpecifiedStateIdentifier& Y, bool names);

    // A = B implies C = D.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              const sSpecifiedStateIdentifier& B,
                                              const sSpecifiedStateIdentifier& C,
                                              const sSpecifiedStateIdentifier& D) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                 const sSpecifiedStateIdentifier& B,
                                                 const sSpecifiedStateIdentifier& C,
                                                 const sSpecifiedStateIdentifier& D, bool names);

    // A = a implies B = C.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B,
                                              const sSpecifiedStateIdentifier& C) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B,
                                                 const sSpecifiedStateIdentifier& C, bool names);

    // A = a implies B = b.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B, sInt_32 b, bool names);

    // A = B implies C = D and E = F.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              const sSpecifiedStateIdentifier& B,
                                              const sSpecifiedStateIdentifier& C,
                                              const sSpecifiedStateIdentifier& D,
                                              const sSpecifiedStateIdentifier& E,
                                              const sSpecifiedStateIdentifier& F) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A,
                                                 const sSpecifiedStateIdentifier& B,
                                                 const sSpecifiedStateIdentifier& C,
                                                 const sSpecifiedStateIdentifier& D,
                                                 const sSpecifiedStateIdentifier& E,
                                                 const sSpecifiedStateIdentifier& F, bool names);

    // A = a implies B = b and C = c.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                              const sSpecifiedStateIdentifier& C, sInt_32 c) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                 const sSpecifiedStateIdentifier& C, sInt_32 c, bool names);

    // A = a implies B = b and C = D.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                              const sSpecifiedStateIdentifier& C,
                                              const sSpecifiedStateIdentifier& D) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                 const sSpecifiedStateIdentifier& C,
                                                 const sSpecifiedStateIdentifier& D, bool names);

    // A = a implies B = b, C = c and D = E.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                              const sSpecifiedStateIdentifier& C, sInt_32 c,
                                              const sSpecifiedStateIdentifier& D,
                                              const sSpecifiedStateIdentifier& E) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                 const sSpecifiedStateIdentifier& C, sInt_32 c,
                                                 const sSpecifiedStateIdentifier& D,
                                                 const sSpecifiedStateIdentifier& E, bool names);

    // A = a implies B = b, C = c, D = d and E = F.
    virtual sInt_32 count_ConditionalEquality(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& A,
                                              sInt_32 a, const sSpecifiedStateIdentifier& B, sInt_32 b,
                                              const sSpecifiedStateIdentifier& C, sInt_32 c,
                                              const sSpecifiedStateIdentifier& D, sInt_32 d,
                                              const sSpecifiedStateIdentifier& E,
                                              const sSpecifiedStateIdentifier& F) const;
    virtual sInt_32 generate_ConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                 const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                 const sSpecifiedStateIdentifier& C, sInt_32 c,
                                                 const sSpecifiedStateIdentifier& D, sInt_32 d,
                                                 const sSpecifiedStateIdentifier& E,
                                                 const sSpecifiedStateIdentifier& F, bool names);

    // X differs from every element of Ys: (2b + 1) * |Ys| clauses, b * |Ys| auxiliaries.
    virtual sInt_32 count_DifferenceConstraint(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X,
                                               const SpecifiedStateIdentifiers_vector& Ys) const;
    virtual sInt_32 generate_DifferenceConstraint(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                  const SpecifiedStateIdentifiers_vector& Ys, bool names);

    // Pairwise different: DifferenceConstraint of each element against all
    // others, so every pair is constrained twice. An empty sequence writes nothing.
    virtual sInt_32 count_AllDifferenceConstraint(sInt_32& aux_Variable_cnt,
                                                  const SpecifiedStateIdentifiers_vector& Xs) const;
    virtual sInt_32 generate_AllDifferenceConstraint(FILE* fw, const SpecifiedStateIdentifiers_vector& Xs,
                                                     bool names);

    // Xs[0] = values[0] implies Xs[k] = values[k] for some k >= 1.
    // Precondition: 1 <= |Xs| = |values|.
    virtual sInt_32 count_CaseSplitting(sInt_32& aux_Variable_cnt, const SpecifiedStateIdentifiers_vector& Xs,
                                        const States_vector& values) const;
    virtual sInt_32 generate_CaseSplitting(FILE* fw, const SpecifiedStateIdentifiers_vector& Xs,
                                           const States_vector& values, bool names);

    // A = a implies Xs[k] = Ys[k] for every k. Written only by the advanced
    // generator; here it writes nothing and counts 0.
    virtual sInt_32 count_LargeConditionalEquality(sInt_32& aux_Variable_cnt,
                                                   const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                   const SpecifiedStateIdentifiers_vector& Xs,
                                                   const SpecifiedStateIdentifiers_vector& Ys);
    virtual sInt_32 generate_LargeConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                      const SpecifiedStateIdentifiers_vector& Xs,
                                                      const SpecifiedStateIdentifiers_vector& Ys, bool names);

    // A = a implies B = b, C = c and Xs[k] = Ys[k] for every k; as above.
    virtual sInt_32 count_LargeConditionalEquality(sInt_32& aux_Variable_cnt,
                                                   const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                   const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                   const sSpecifiedStateIdentifier& C, sInt_32 c,
                                                   const SpecifiedStateIdentifiers_vector& Xs,
                                                   const SpecifiedStateIdentifiers_vector& Ys);
    virtual sInt_32 generate_LargeConditionalEquality(FILE* fw, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                                      const sSpecifiedStateIdentifier& B, sInt_32 b,
                                                      const sSpecifiedStateIdentifier& C, sInt_32 c,
                                                      const SpecifiedStateIdentifiers_vector& Xs,
                                                      const SpecifiedStateIdentifiers_vector& Ys, bool names);

    // X < Y as base-2 numbers: b(b + 1) + 1 clauses, b auxiliaries; with no
    // bits only the empty clause.
    virtual sInt_32 count_LEXLess_Constraint(sInt_32& aux_Variable_cnt, const sSpecifiedStateIdentifier& X,
                                             const sSpecifiedStateIdentifier& Y) const;
    virtual sInt_32 generate_LEXLess_Constraint(FILE* fw, const sSpecifiedStateIdentifier& X,
                                                const sSpecifiedStateIdentifier& Y, bool names);

    virtual ~sStateClauseGenerator() {}

    // The auxiliary identifier and member of a number, or the empty result for
    // a number that no auxiliary identifier of this generator covers.
    sSpecifiedIdentifier translate_AuxiliaryCNFVariable(sInt_32 cnf_variable) const;

    // Makes later auxiliary variables come from another store; a copied
    // encoding context rebinds its generators to its own store this way.
    void set_VariableStore(sVariableStore_CNF* variable_Store) { m_variable_Store = variable_Store; }

    // The value halved position times (rounding toward zero), modulo 2.
    static sInt_32 calc_Bit(sInt_32 position, sInt_32 value)
    {
        // Halving a non-negative value is shifting it.
        if (value >= 0)
        {
            return (position >= 0 && position < 31) ? (value >> position) & 1
                                                    : (position < 0 ? value & 1 : 0);
        }
        for (sInt_32 p = 0; p < position && value != 0; ++p)
        {
            value /= 2;
        }
        return value % 2;
    }

protected:
    // Names the identifier prefix + counter, advances the counter, reserves
    // size numbers and remembers the identifier under its first number; the
    // result is that map entry. An auxiliary of size 0 shares its key with the
    // next one, which then replaces it in the entry, so its members (there are
    // none) must not be looked up after the next auxiliary is created.
    const sIndexableIdentifier& create_Auxiliary(const std::string& prefix, sInt_32 size);
    // As above, with the text between prefix and counter (the DifferenceConstraint names).
    const sIndexableIdentifier& create_Auxiliary(const std::string& prefix, const std::string& infix,
                                                 sInt_32 size);

    // Adds clauses to the produced CNF clauses of the current phase.
    static void count_ProducedClauses(sInt_32 clause_count);

    sVariableStore_CNF* m_variable_Store;
    sInt_32 m_auxiliary_Counter;
    std::map<sInt_32, sIndexableIdentifier> m_auxiliary_Identifiers;

private:
    // A = a implies the value consequences and, when X is given, X = Y through
    // an auxiliary identifier named by the prefix.
    sInt_32 generate_ValueConditioned(FILE* fw, bool names, const sSpecifiedStateIdentifier& A, sInt_32 a,
                                      const ValueConsequences_vector& consequences,
                                      const sSpecifiedStateIdentifier* X, const sSpecifiedStateIdentifier* Y,
                                      const char* prefix);
};

} // namespace sMovra

#endif
