#ifndef MOVRA_CNF_VARIABLE_STORE_H
#define MOVRA_CNF_VARIABLE_STORE_H

// Hands out the DIMACS variable numbers of one formula, 1, 2, 3, ... .

#include "foundation/definitions.h"

namespace sMovra
{

class sVariableStore_CNF
{
public:
    // The first number handed out is 1.
    sVariableStore_CNF();

    // One more than the highest number handed out so far (1 when none was).
    sInt_32 get_Last_CNFVariable() const { return m_next_CNF_Variable; }

    // Reserves count consecutive numbers (none for count <= 0) and adds them
    // to the produced CNF variables of the current phase; returns the first.
    sInt_32 alloc_CNFVariables(sInt_32 count);

private:
    sInt_32 m_next_CNF_Variable;
};

} // namespace sMovra

#endif
