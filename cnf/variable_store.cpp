/*
 * Reserves variable numbers by advancing one counter, so the blocks of a store follow each other
 * without gaps and the phase statistics grow alongside.
 */
#include "cnf/variable_store.h"

#include "foundation/phase_statistics.h"

namespace sMovra
{

sVariableStore_CNF::sVariableStore_CNF() : m_next_CNF_Variable(1) {}

sInt_32 sVariableStore_CNF::alloc_CNFVariables(sInt_32 count)
{
    sInt_32 first = m_next_CNF_Variable;
    if (count > 0)
    {
        m_next_CNF_Variable += count;
        s_GlobalPhaseStatistics.get_CurrentPhase()->m_produced_CNF_Variables += count;
    }
    return first;
}

} // namespace sMovra
