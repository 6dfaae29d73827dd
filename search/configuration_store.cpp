/*
 * Stores equally long configurations back to back and finds them again through a linear-probing
 * index of their hashes. Lookups and insertions both go through locate_Slot, which yields either
 * the matching entry or the empty slot where a new one belongs; store_At then fills that slot and
 * extends the vertex and hash arrays together, so a number indexes both. reset_Store must come
 * before any other use, because the constructor leaves the index without slots.
 */
#include "search/configuration_store.h"

#include <algorithm>
#include <cstring>

namespace sMovra
{

namespace
{

const sInt_32 INITIAL_SLOT_BITS = 10;
// No entry can equal this mark: its low half would have to be the number -1, and numbers start at
// 0.
const sUInt_64 EMPTY_SLOT = ~static_cast<sUInt_64>(0);

// Folds high bits into low ones between multiplications, since both hash halves are used: the top
// bits choose the slot and the low half becomes the tag.
sUInt_64 sMix_Word(sUInt_64 word)
{
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9ULL;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBULL;
    return word ^ (word >> 31);
}

} // namespace

sConfigurationStore::sConfigurationStore() : m_robot_Count(0), m_slot_Shift(64 - INITIAL_SLOT_BITS) {}

void sConfigurationStore::reset_Store(sInt_32 robot_count)
{
    m_robot_Count = robot_count;
    m_Vertices.clear();
    m_Hashes.clear();
    m_Slots.assign(static_cast<size_t>(1) << INITIAL_SLOT_BITS, EMPTY_SLOT);
    m_slot_Shift = 64 - INITIAL_SLOT_BITS;
}

sUInt_64 sConfigurationStore::calc_Hash(const sInt_32* configuration) const
{
    // Two vertices per multiply-and-rotate round, mixed thoroughly at the end.
    sUInt_64 hash = static_cast<sUInt_64>(m_robot_Count);
    sInt_32 robot = 0;
    for (; robot + 1 < m_robot_Count; robot += 2)
    {
        // The casts to 32 bits unsigned keep a negative vertex from spreading its sign bits over
        // the other half of the word.
        sUInt_64 word = static_cast<sUInt_32>(configuration[robot]) |
                        (static_cast<sUInt_64>(static_cast<sUInt_32>(configuration[robot + 1])) << 32);
        hash = ((hash << 5) | (hash >> 59)) ^ word;
        hash *= 0x9E3779B97F4A7C15ULL;
    }
    // With an odd robot count, the last vertex has no partner and gets a round of its own.
    if (robot < m_robot_Count)
    {
        hash = (((hash << 5) | (hash >> 59)) ^ static_cast<sUInt_32>(configuration[robot])) *
               0x9E3779B97F4A7C15ULL;
    }
    return sMix_Word(hash);
}

sUInt_64 sConfigurationStore::locate_Slot(const sInt_32* configuration, sUInt_64 hash) const
{
    // The slot count is a power of two, so the mask wraps the probe from the last slot to the
    // first. The loop ends because at least half of the slots are empty between insertions.
    sUInt_64 mask = m_Slots.size() - 1;
    sUInt_64 tag = hash << 32;
    for (sUInt_64 slot = hash >> m_slot_Shift;; slot = (slot + 1) & mask)
    {
        sUInt_64 entry = m_Slots[slot];
        if (entry == EMPTY_SLOT)
        {
            return slot;
        }
        // Equal tags do not prove equal configurations, so the vertices decide; unequal tags spare
        // that comparison.
        if ((entry & 0xFFFFFFFF00000000ULL) == tag &&
            std::memcmp(configuration, get_Configuration(static_cast<sInt_32>(entry & 0xFFFFFFFFULL)),
                        sizeof(sInt_32) * m_robot_Count) == 0)
        {
            return slot;
        }
    }
}

sInt_32 sConfigurationStore::find_Configuration(const sInt_32* configuration, sUInt_64 hash) const
{
    sUInt_64 entry = m_Slots[locate_Slot(configuration, hash)];
    return entry == EMPTY_SLOT ? -1 : static_cast<sInt_32>(entry & 0xFFFFFFFFULL);
}

sInt_32 sConfigurationStore::add_Configuration(const sInt_32* configuration, sUInt_64 hash)
{
    return store_At(locate_Slot(configuration, hash), configuration, hash);
}

sInt_32 sConfigurationStore::insert_Configuration(const sInt_32* configuration, sUInt_64 hash, bool& added)
{
    sUInt_64 slot = locate_Slot(configuration, hash);
    added = m_Slots[slot] == EMPTY_SLOT;
    return added ? store_At(slot, configuration, hash) : static_cast<sInt_32>(m_Slots[slot] & 0xFFFFFFFFULL);
}

sInt_32 sConfigurationStore::store_At(sUInt_64 slot, const sInt_32* configuration, sUInt_64 hash)
{
    // Taken before the hash is appended, because the count is the length of the hash array.
    sInt_32 number = get_Count();
    m_Slots[slot] = (hash << 32) | static_cast<sUInt_32>(number);
    m_Vertices.insert(m_Vertices.end(), configuration, configuration + m_robot_Count);
    m_Hashes.push_back(hash);
    // Keep the load at most one half, where linear probing stays short.
    if (2 * m_Hashes.size() > m_Slots.size())
    {
        grow_Slots();
    }
    return number;
}

// Doubles the index and places every number anew from its kept hash. Stored configurations are
// distinct, so an empty slot is all that is sought and no vertices are compared. The first growth
// comes with the 513th configuration: 1026 exceeds 1024 slots, which become 2048 while the shift
// drops from 54 to 53.
void sConfigurationStore::grow_Slots()
{
    m_Slots.assign(m_Slots.size() * 2, EMPTY_SLOT);
    --m_slot_Shift;
    sUInt_64 mask = m_Slots.size() - 1;
    for (size_t number = 0; number < m_Hashes.size(); ++number)
    {
        sUInt_64 slot = m_Hashes[number] >> m_slot_Shift;
        while (m_Slots[slot] != EMPTY_SLOT)
        {
            slot = (slot + 1) & mask;
        }
        m_Slots[slot] = (m_Hashes[number] << 32) | static_cast<sUInt_32>(number);
    }
}

sUInt_64 sConfigurationStore::get_MemoryBytes() const
{
    return m_Vertices.capacity() * sizeof(sInt_32) + m_Hashes.capacity() * sizeof(sUInt_64) +
           m_Slots.capacity() * sizeof(sUInt_64);
}

} // namespace sMovra
