#ifndef MOVRA_ENCODING_COST_COUNTER_H
#define MOVRA_ENCODING_COST_COUNTER_H

// A cardinality counter (a totalizer) over numbers in unary: "the sum is at
// most k" becomes one literal to assume, so that one formula answers for
// every bound k up to a cap, and a solver keeps what it learnt from one
// bound to the next.
//
// A number in unary is a list of literals whose j-th (from 0) says "at least
// j + 1", each implying the one before: one robot's steps late, say. A
// plain literal is a number of one literal. The counter's outputs u_1 ...
// u_{cap+1} are hidden variables with "the numbers sum to j implies u_j"
// (only that direction: it is all an upper bound needs); the clauses also
// say u_{j+1} implies u_j, which spares the solver from deriving it. Its
// size is about n * (cap + 1) clauses for numbers of n literals in all.

#include <vector>

#include "cnf/clause_sink.h"
#include "cnf/variable_store.h"
#include "foundation/definitions.h"

namespace sMovra
{

class sCostCounter
{
public:
    typedef std::vector<sInt_32> Unary;

    // Numbers the counter's variables from the store and hands its clauses
    // to the sink. Pre: cap >= 0; no literal is 0; each number's literals
    // are ordered as above (the counter does not say so itself).
    sCostCounter(const std::vector<Unary>& numbers, sInt_32 cap, sVariableStore_CNF& store, sClauseSink& sink);

    // The largest sum the numbers can have.
    sInt_32 get_InputCount() const { return m_input_Count; }
    sInt_32 get_Cap() const { return m_cap; }

    // The literal that, taken as true, allows a sum of at most bound; 0 when
    // bound >= the largest sum (nothing to forbid).
    // Pre: 0 <= bound <= cap, or bound >= the largest sum.
    sInt_32 calc_AtMost(sInt_32 bound) const;

private:
    // The outputs of the numbers [begin, end): u_1 ... u_min(their length, cap + 1).
    Unary build(const std::vector<Unary>& numbers, size_t begin, size_t end, sVariableStore_CNF& store,
                sClauseSink& sink);

    sInt_32 m_input_Count;
    sInt_32 m_cap;
    Unary m_outputs;
};

} // namespace sMovra

#endif
