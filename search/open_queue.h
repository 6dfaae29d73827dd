#ifndef MOVRA_SEARCH_OPEN_QUEUE_H
#define MOVRA_SEARCH_OPEN_QUEUE_H

#include "foundation/definitions.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace sMovra
{

// Expansion order of the A* family: the entry with the smallest key first and,
// among equal keys, the one pushed first. Entries are state numbers given in
// increasing order of pushing, so one 64-bit word per entry holds the order.
class sOpenQueue
{
public:
    void clear_Queue() { m_Entries.clear(); }
    bool is_Empty() const { return m_Entries.empty(); }
    sUInt_64 get_Size() const { return m_Entries.size(); }

    // state_number must exceed every number pushed before it.
    void push_State(sInt_32 key, sUInt_32 state_number)
    {
        // Flipping the sign bit makes unsigned order agree with signed key order.
        sUInt_64 biased_key = static_cast<sUInt_32>(key) ^ 0x80000000U;
        m_Entries.push_back((biased_key << 32) | state_number);
        std::push_heap(m_Entries.begin(), m_Entries.end(), std::greater<sUInt_64>());
    }

    // Removes the first entry and returns its state number.
    sUInt_32 pop_State()
    {
        std::pop_heap(m_Entries.begin(), m_Entries.end(), std::greater<sUInt_64>());
        sUInt_64 entry = m_Entries.back();
        m_Entries.pop_back();
        return static_cast<sUInt_32>(entry & 0xFFFFFFFFULL);
    }

private:
    std::vector<sUInt_64> m_Entries; // min-heap of (biased key << 32 | state number)
};

} // namespace sMovra

#endif
