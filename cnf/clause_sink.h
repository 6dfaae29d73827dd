#ifndef MOVRA_CNF_CLAUSE_SINK_H
#define MOVRA_CNF_CLAUSE_SINK_H

// Where the clauses of a formula go when they are not written as text: an
// in-process SAT solver, a counter, a test's list. A literal is a DIMACS
// number, negative for a negated variable; 0 never occurs inside a clause.

#include "foundation/definitions.h"

namespace sMovra
{

class sClauseSink
{
public:
    virtual ~sClauseSink() = default;

    // One clause of count literals; count 0 is the empty clause.
    virtual void add_Clause(const sInt_32* literals, sInt_32 count) = 0;

    // Told before the clauses the largest variable they name, so that a
    // solver sizes its tables once instead of growing them clause by clause.
    virtual void expect_Variables(sInt_32 /*count*/) {}

    // True once the sink takes no further clause (its solver gave up): an
    // encoder may end its formula early then.
    virtual bool is_Closed() const { return false; }
};

// Counts the clauses.
class sClauseCounter : public sClauseSink
{
public:
    void add_Clause(const sInt_32*, sInt_32) override { ++m_clause_Count; }

    sInt_64 m_clause_Count = 0;
};

} // namespace sMovra

#endif
