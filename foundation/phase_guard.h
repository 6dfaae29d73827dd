#ifndef MOVRA_FOUNDATION_PHASE_GUARD_H
#define MOVRA_FOUNDATION_PHASE_GUARD_H

#include <string>

namespace sMovra
{

// Enters the named phase of s_GlobalPhaseStatistics on construction when
// active, and leaves it on destruction. Calling thread only.
class sPhaseGuard
{
public:
    sPhaseGuard(const std::string& phase_name, bool active);
    ~sPhaseGuard();

    sPhaseGuard(const sPhaseGuard&) = delete;
    sPhaseGuard& operator=(const sPhaseGuard&) = delete;

private:
    bool m_active;
};

} // namespace sMovra

#endif
