/*
 * Adapts one template visitor of constraints to two jobs: adding up how many clauses and auxiliary
 * variables a formula takes, and having its clauses written to a stream. The classes share no
 * base; the visitor relies on matching names and signatures, so an operation changed in one must
 * be changed in the other. sWrite_CNFsat runs the counting object first, puts its totals into the
 * problem line, and then runs the generating object over the same encoding. Neither class holds
 * clause logic: both forward their operands unchanged to one shared generator.
 */
#ifndef MOVRA_ENCODING_CLAUSE_PASSES_H
#define MOVRA_ENCODING_CLAUSE_PASSES_H

// The two passes over the constraints of an encoding. An encoder visits its
// constraints once with each pass, in the same order, so the counting pass
// predicts exactly what the generating pass writes: both expose the same
// operations and differ only in calling the counting or the generating form
// of the clause generator.

#include <cstdio>
#include <vector>

#include "cnf/state_clause_generator.h"
#include "foundation/definitions.h"

namespace sMovra
{

typedef std::vector<sSpecifiedStateIdentifier> sStateOperands;

// One object serves one formula: the totals start at 0 and are only added to, so a second visit
// with the same object would pile onto the first visit's totals.
class sClauseCountingPass
{
public:
    explicit sClauseCountingPass(sStateClauseGenerator& generator) : m_generator(generator) {}

    void add_Alignment(const sSpecifiedStateIdentifier& X)
    {
        // The returned value is the number of clauses of this one constraint, while
        // m_auxiliary_Count goes in as an argument for the generator to update; the pass itself
        // never changes it.
        m_clause_Count += m_generator.count_Alignment(m_auxiliary_Count, X);
    }
    void add_Equality(const sSpecifiedStateIdentifier& X, sInt_32 value)
    {
        m_clause_Count += m_generator.count_Equality(m_auxiliary_Count, X, value);
    }
    void add_Disequality(const sSpecifiedStateIdentifier& X, sInt_32 value)
    {
        m_clause_Count += m_generator.count_Disequality(m_auxiliary_Count, X, value);
    }
    // The type of the fourth argument selects the overload: an integer b here, an identifier C in
    // the next one.
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 sInt_32 b)
    {
        m_clause_Count += m_generator.count_ConditionalEquality(m_auxiliary_Count, A, a, B, b);
    }
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 const sSpecifiedStateIdentifier& C)
    {
        m_clause_Count += m_generator.count_ConditionalEquality(m_auxiliary_Count, A, a, B, C);
    }
    // Four pairs of identifier and value come before the two bare identifiers E and F. Swapped
    // operands of the same type would still compile, so the order must be kept equal to that of
    // the generating twin.
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 sInt_32 b, const sSpecifiedStateIdentifier& C, sInt_32 c,
                                 const sSpecifiedStateIdentifier& D, sInt_32 d, const sSpecifiedStateIdentifier& E,
                                 const sSpecifiedStateIdentifier& F)
    {
        m_clause_Count += m_generator.count_ConditionalEquality(m_auxiliary_Count, A, a, B, b, C, c, D, d, E, F);
    }
    // The differential encoding passes a robot's location at the next layer as X and the other
    // robots' locations at the current layer as Ys; with 4 robots, Ys has 3 entries.
    void add_DifferenceConstraint(const sSpecifiedStateIdentifier& X, const sStateOperands& Ys)
    {
        m_clause_Count += m_generator.count_DifferenceConstraint(m_auxiliary_Count, X, Ys);
    }
    void add_AllDifferenceConstraint(const sStateOperands& Xs)
    {
        m_clause_Count += m_generator.count_AllDifferenceConstraint(m_auxiliary_Count, Xs);
    }
    // The differential encoding builds both lists with equal length: vertex 3 with neighbours 4
    // and 7 gives four operands and the values 3, 3, 4, 7.
    void add_CaseSplitting(const sStateOperands& Xs, const std::vector<sInt_32>& values)
    {
        m_clause_Count += m_generator.count_CaseSplitting(m_auxiliary_Count, Xs, values);
    }
    void add_LargeConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sStateOperands& Xs,
                                      const sStateOperands& Ys)
    {
        m_clause_Count += m_generator.count_LargeConditionalEquality(m_auxiliary_Count, A, a, Xs, Ys);
    }
    void add_LargeConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a,
                                      const sSpecifiedStateIdentifier& B, sInt_32 b,
                                      const sSpecifiedStateIdentifier& C, sInt_32 c, const sStateOperands& Xs,
                                      const sStateOperands& Ys)
    {
        m_clause_Count += m_generator.count_LargeConditionalEquality(m_auxiliary_Count, A, a, B, b, C, c, Xs, Ys);
    }

public:
    // Held by reference, so the generator must outlive the pass.
    sStateClauseGenerator& m_generator;
    // Public because sWrite_CNFsat reads both totals after the visit; before its end they cover
    // just the constraints seen so far.
    sInt_32 m_clause_Count = 0;
    sInt_32 m_auxiliary_Count = 0;
};

// Keeps no totals, so a visit that differs from the counting one goes unnoticed here and leaves a
// problem line that disagrees with the clauses.
class sClauseGeneratingPass
{
public:
    // The stream is borrowed: the pass neither opens nor closes it, and it must stay open until
    // the visit ends.
    sClauseGeneratingPass(sStateClauseGenerator& generator, FILE* fw, bool names)
        : m_generator(generator), m_fw(fw), m_names(names)
    {
    }

    void add_Alignment(const sSpecifiedStateIdentifier& X) { m_generator.generate_Alignment(m_fw, X, m_names); }
    void add_Equality(const sSpecifiedStateIdentifier& X, sInt_32 value)
    {
        m_generator.generate_Equality(m_fw, X, value, m_names);
    }
    void add_Disequality(const sSpecifiedStateIdentifier& X, sInt_32 value)
    {
        m_generator.generate_Disequality(m_fw, X, value, m_names);
    }
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 sInt_32 b)
    {
        m_generator.generate_ConditionalEquality(m_fw, A, a, B, b, m_names);
    }
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 const sSpecifiedStateIdentifier& C)
    {
        m_generator.generate_ConditionalEquality(m_fw, A, a, B, C, m_names);
    }
    void add_ConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sSpecifiedStateIdentifier& B,
                                 sInt_32 b, const sSpecifiedStateIdentifier& C, sInt_32 c,
                                 const sSpecifiedStateIdentifier& D, sInt_32 d, const sSpecifiedStateIdentifier& E,
                                 const sSpecifiedStateIdentifier& F)
    {
        m_generator.generate_ConditionalEquality(m_fw, A, a, B, b, C, c, D, d, E, F, m_names);
    }
    void add_DifferenceConstraint(const sSpecifiedStateIdentifier& X, const sStateOperands& Ys)
    {
        m_generator.generate_DifferenceConstraint(m_fw, X, Ys, m_names);
    }
    void add_AllDifferenceConstraint(const sStateOperands& Xs)
    {
        m_generator.generate_AllDifferenceConstraint(m_fw, Xs, m_names);
    }
    // The operands must stay unmodified, since the visitor hands the same cached list to several
    // vertices of one degree.
    void add_CaseSplitting(const sStateOperands& Xs, const std::vector<sInt_32>& values)
    {
        m_generator.generate_CaseSplitting(m_fw, Xs, values, m_names);
    }
    void add_LargeConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a, const sStateOperands& Xs,
                                      const sStateOperands& Ys)
    {
        m_generator.generate_LargeConditionalEquality(m_fw, A, a, Xs, Ys, m_names);
    }
    void add_LargeConditionalEquality(const sSpecifiedStateIdentifier& A, sInt_32 a,
                                      const sSpecifiedStateIdentifier& B, sInt_32 b,
                                      const sSpecifiedStateIdentifier& C, sInt_32 c, const sStateOperands& Xs,
                                      const sStateOperands& Ys)
    {
        m_generator.generate_LargeConditionalEquality(m_fw, A, a, B, b, C, c, Xs, Ys, m_names);
    }

public:
    sStateClauseGenerator& m_generator;
    FILE* m_fw;
    // Forwarded as the last argument of each generating call. The counting calls take no such
    // flag, so it has to leave the number of clauses unchanged.
    bool m_names;
};

} // namespace sMovra

#endif
