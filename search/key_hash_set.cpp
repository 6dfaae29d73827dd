/*
 * Keeps a set of 64-bit keys in a power-of-two array that doubles when more than half full.
 * Insertion, lookup and regrowth share locate_Slot, which stops at the key itself or at the first
 * empty slot after its home position; the spare empty slots guarantee that it stops.
 */
#include "search/key_hash_set.h"

#include <algorithm>

namespace sMovra
{

namespace
{
const sInt_32 INITIAL_BITS = 6;
}

sKeyHashSet::sKeyHashSet()
    : m_Slots(static_cast<size_t>(1) << INITIAL_BITS, EMPTY_KEY), m_key_Count(0), m_shift(64 - INITIAL_BITS)
{
}

void sKeyHashSet::clear_Keys()
{
    // An empty set has only empty slots already, so the fill can be skipped.
    if (m_key_Count > 0)
    {
        std::fill(m_Slots.begin(), m_Slots.end(), EMPTY_KEY);
        m_key_Count = 0;
    }
}

sUInt_64 sKeyHashSet::locate_Slot(sUInt_64 key) const
{
    // Fibonacci hashing spreads the packed (step, vertex) keys over the high bits.
    sUInt_64 mask = m_Slots.size() - 1;
    sUInt_64 slot = (key * 0x9E3779B97F4A7C15ULL) >> m_shift;

    while (m_Slots[slot] != EMPTY_KEY && m_Slots[slot] != key)
    {
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool sKeyHashSet::insert_Key(sUInt_64 key)
{
    sUInt_64 slot = locate_Slot(key);
    if (m_Slots[slot] == key)
    {
        return false;
    }
    m_Slots[slot] = key;
    ++m_key_Count;
    // Keep the load at most one half, where linear probing stays short.
    if (2 * m_key_Count > m_Slots.size())
    {
        grow_Slots();
    }
    return true;
}

// The reserved all-ones key must not be asked for, as it would match any empty slot.
bool sKeyHashSet::contains_Key(sUInt_64 key) const
{
    return m_Slots[locate_Slot(key)] == key;
}

void sKeyHashSet::collect_Keys(std::vector<sUInt_64>& keys) const
{
    for (sUInt_64 key : m_Slots)
    {
        if (key != EMPTY_KEY)
        {
            keys.push_back(key);
        }
    }
}

void sKeyHashSet::grow_Slots()
{
    std::vector<sUInt_64> old_slots(m_Slots.size() * 2, EMPTY_KEY);
    old_slots.swap(m_Slots);
    // The shift must match the doubled array before locate_Slot is used to place the old keys.
    --m_shift;
    for (sUInt_64 key : old_slots)
    {
        if (key != EMPTY_KEY)
        {
            m_Slots[locate_Slot(key)] = key;
        }
    }
}

} // namespace sMovra
