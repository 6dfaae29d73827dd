#ifndef MOVRA_SEARCH_KEY_HASH_SET_H
#define MOVRA_SEARCH_KEY_HASH_SET_H

#include "foundation/definitions.h"

#include <vector>

namespace sMovra
{

// Set of 64-bit keys in one open-addressed array (linear probing), so that the
// searches' membership tests cost no allocation per key. The all-ones key is
// reserved as the empty mark.
class sKeyHashSet
{
public:
    sKeyHashSet();

    // Empties the set; the capacity stays, so a reused set allocates nothing.
    void clear_Keys();
    // True when the key was not in the set before.
    bool insert_Key(sUInt_64 key);
    bool contains_Key(sUInt_64 key) const;
    sUInt_64 get_KeyCount() const { return m_key_Count; }
    // Bytes held, for measurements.
    sUInt_64 get_MemoryBytes() const { return m_Slots.capacity() * sizeof(sUInt_64); }
    // Appends every key, in no particular order.
    void collect_Keys(std::vector<sUInt_64>& keys) const;

private:
    static constexpr sUInt_64 EMPTY_KEY = ~static_cast<sUInt_64>(0);

    sUInt_64 locate_Slot(sUInt_64 key) const;
    void grow_Slots();

    std::vector<sUInt_64> m_Slots;
    sUInt_64 m_key_Count;
    sInt_32 m_shift; // 64 minus log2 of the slot count
};

} // namespace sMovra

#endif
