#ifndef MOVRA_SEARCH_CONFIGURATION_STORE_H
#define MOVRA_SEARCH_CONFIGURATION_STORE_H

#include "foundation/definitions.h"

#include <vector>

namespace sMovra
{

// The configurations of one search (a vertex for each robot) in one flat
// array, numbered 0, 1, 2, ... in order of insertion, with an open-addressed
// hash index: looking one up or adding one allocates nothing per state. The
// caller may bring its own hash (one it updates move by move, say) as long
// as equal configurations get equal hashes.
class sConfigurationStore
{
public:
    sConfigurationStore();

    // Forgets every configuration; later ones hold robot_count vertices.
    void reset_Store(sInt_32 robot_count);
    // A hash of the robot_count vertices, for find and add.
    sUInt_64 calc_Hash(const sInt_32* configuration) const;
    // The number of the stored configuration equal to this one, -1 when there is none.
    sInt_32 find_Configuration(const sInt_32* configuration, sUInt_64 hash) const;
    // Stores the configuration and returns its number. Pre: it is not stored yet.
    sInt_32 add_Configuration(const sInt_32* configuration, sUInt_64 hash);
    // Stores the configuration unless it is stored already; returns its
    // number and whether it is new. One probe of the index for both.
    sInt_32 insert_Configuration(const sInt_32* configuration, sUInt_64 hash, bool& added);

    const sInt_32* get_Configuration(sInt_32 number) const
    {
        return m_Vertices.data() + static_cast<size_t>(number) * m_robot_Count;
    }
    sUInt_64 get_Hash(sInt_32 number) const { return m_Hashes[number]; }
    sInt_32 get_Count() const { return static_cast<sInt_32>(m_Hashes.size()); }
    // Bytes held, for measurements.
    sUInt_64 get_MemoryBytes() const;

private:
    sUInt_64 locate_Slot(const sInt_32* configuration, sUInt_64 hash) const;
    sInt_32 store_At(sUInt_64 slot, const sInt_32* configuration, sUInt_64 hash);
    void grow_Slots();

    sInt_32 m_robot_Count;
    std::vector<sInt_32> m_Vertices; // configuration n at [n * robot count, (n + 1) * robot count)
    std::vector<sUInt_64> m_Hashes;
    // Low hash half << 32 | number; all ones marks an empty slot. The slot is
    // chosen by the high hash bits, so the stored half tells most mismatches
    // apart without a look at the vertices.
    std::vector<sUInt_64> m_Slots;
    sInt_32 m_slot_Shift; // 64 minus log2 of the slot count
};

} // namespace sMovra

#endif
