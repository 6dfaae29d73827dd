/*
 * Ties entering and leaving a phase to a scope; m_active is fixed at construction, so both calls
 * happen or neither does.
 */
#include "foundation/phase_guard.h"

#include "foundation/phase_statistics.h"

namespace sMovra
{

sPhaseGuard::sPhaseGuard(const std::string& phase_name, bool active) : m_active(active)
{
    if (m_active)
    {
        s_GlobalPhaseStatistics.enter_Phase(phase_name);
    }
}

sPhaseGuard::~sPhaseGuard()
{
    if (m_active)
    {
        s_GlobalPhaseStatistics.leave_Phase();
    }
}

} // namespace sMovra
