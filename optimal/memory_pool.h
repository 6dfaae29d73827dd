#ifndef MOVRA_OPTIMAL_MEMORY_POOL_H
#define MOVRA_OPTIMAL_MEMORY_POOL_H

// One memory budget shared by probes that run at once: a probe holds the
// bytes of the formula it builds until its solver is gone, and one that
// finds too little room waits for the others rather than giving up, so that
// running more probes never makes a formula undecidable that one probe
// alone could build. Lower makespans are served first.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "foundation/definitions.h"

namespace sMovra
{

class sMemoryPool
{
public:
    enum Grant
    {
        GRANTED,
        // More than the whole budget: it never fits.
        NEVER,
        // The caller's cancel flag was raised while it waited.
        CANCELLED
    };

    // total 0: no budget, everything fits.
    explicit sMemoryPool(sUInt_64 total) : m_total(total) {}

    sUInt_64 get_Total() const { return m_total; }

    // Waits until bytes fit beside what is held and no lower makespan
    // waits. Pre: the caller holds nothing (so waiting cannot deadlock).
    Grant reserve(sUInt_64 bytes, sInt_32 makespan, const std::atomic<bool>* cancel);
    void release(sUInt_64 bytes);
    // Wakes the waiters to look at their cancel flags again.
    void wake_All();

private:
    bool is_FirstWaiting(sInt_32 makespan) const;

    sUInt_64 m_total;
    sUInt_64 m_held = 0;
    std::vector<sInt_32> m_waiting;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace sMovra

#endif
