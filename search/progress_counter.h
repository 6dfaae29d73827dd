#ifndef MOVRA_SEARCH_PROGRESS_COUNTER_H
#define MOVRA_SEARCH_PROGRESS_COUNTER_H

#include "foundation/definitions.h"

namespace sMovra
{

// Paces the progress lines of a search: a line is due once every period
// steps, and the period grows by the factor 1.8 (truncated) plus 1 each time,
// so long searches print rarely. Each solver class keeps one for the process.
struct sProgressCounter
{
    // Counts one step; true when a progress line is due at this step.
    bool count_Step()
    {
        bool due = m_verbose_Count >= m_verbose_Period;
        ++m_verbose_Count;
        ++m_step_Count;
        if (due)
        {
            m_verbose_Count = 0;
            m_verbose_Period = static_cast<sUInt_64>(m_verbose_Period * 1.8) + 1;
        }
        return due;
    }

    sUInt_64 m_verbose_Period = 65536;
    sUInt_64 m_verbose_Count = 0;
    sUInt_64 m_step_Count = 0;
};

} // namespace sMovra

#endif
