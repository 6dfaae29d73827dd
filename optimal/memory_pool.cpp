/*
 * Shares a byte budget between threads: reserve blocks until its bytes fit and no lower makespan
 * waits; release and wake_All make the waiters check again.
 */
#include "optimal/memory_pool.h"

#include <algorithm>

namespace sMovra
{

bool sMemoryPool::is_FirstWaiting(sInt_32 makespan) const
{
    // Strictly lower, because the caller's own entry is in the line too.
    return std::none_of(m_waiting.begin(), m_waiting.end(), [&](sInt_32 other) { return other < makespan; });
}

sMemoryPool::Grant sMemoryPool::reserve(sUInt_64 bytes, sInt_32 makespan, const std::atomic<bool>* cancel)
{
    if (m_total == 0)
    {
        return GRANTED;
    }
    if (bytes > m_total)
    {
        return NEVER;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.push_back(makespan);
    auto cancelled = [&] { return cancel != nullptr && cancel->load(); };
    // With 100 in total and 60 held, 50 at makespan 7 waits, and so does 30 at makespan 8, though
    // it would fit.
    m_changed.wait(lock, [&] { return cancelled() || (m_held + bytes <= m_total && is_FirstWaiting(makespan)); });
    m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), makespan));
    // The next waiter in line may fit now that this one left the line.
    m_changed.notify_all();
    if (cancelled())
    {
        return CANCELLED;
    }
    m_held += bytes;
    return GRANTED;
}

void sMemoryPool::release(sUInt_64 bytes)
{
    if (m_total == 0)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held -= std::min(bytes, m_held);
    m_changed.notify_all();
}

void sMemoryPool::wake_All()
{
    // The lock keeps a flag raised before this call from slipping between a waiter's check and its
    // sleep.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

} // namespace sMovra
