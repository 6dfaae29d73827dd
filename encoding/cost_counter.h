#ifndef MOVRA_ENCODING_COST_COUNTER_H
#define MOVRA_ENCODING_COST_COUNTER_H

// A cardinality counter over a list of literals (a totalizer): "at most k of
// them are true" becomes one literal to assume, so that one formula answers
// for every bound k up to a cap, and a solver keeps what it learnt from one
// bound to the next.
//
// The counter's outputs u_1 ... u_{cap+1} are hidden variables with
// "j inputs true implies u_j" (only that direction: it is all an upper bound
// needs); the clauses also say u_{j+1} implies u_j, which spares the solver
// from deriving it. Its size is about n * (cap + 1) clauses for n inputs.

#include <vector>

#include "cnf/clause_sink.h"
#include "cnf/variable_store.h"
#include "foundation/definitions.h"

namespace sMovra
{

class sCostCounter
{
public:
    // Numbers the counter's variables from the store and hands its clauses
    // to the sink. Pre: cap >= 0; no input is 0.
    sCostCounter(const std::vector<sInt_32>& inputs, sInt_32 cap, sVariableStore_CNF& store, sClauseSink& sink);

    sInt_32 get_InputCount() const { return m_input_Count; }
    sInt_32 get_Cap() const { return m_cap; }

    // The literal that, taken as true, allows at most bound true inputs; 0
    // when bound >= the number of inputs (nothing to forbid).
    // Pre: 0 <= bound <= cap, or bound >= the number of inputs.
    sInt_32 calc_AtMost(sInt_32 bound) const;

private:
    // The outputs of the inputs [begin, end): u_1 ... u_min(end - begin, cap + 1).
    std::vector<sInt_32> build(const std::vector<sInt_32>& inputs, size_t begin, size_t end, sVariableStore_CNF& store,
                               sClauseSink& sink);

    sInt_32 m_input_Count;
    sInt_32 m_cap;
    std::vector<sInt_32> m_outputs;
};

} // namespace sMovra

#endif
