#ifndef MOVRA_SEARCH_RESERVATION_TABLE_H
#define MOVRA_SEARCH_RESERVATION_TABLE_H

#include "search/key_hash_set.h"

#include <cstdio>
#include <string>

namespace sMovra
{

// (vertex, step) pairs occupied by robots already planned, for the
// robot-by-robot planners. Vertices and steps are 0 or more.
class sReservationTable
{
public:
    void clear_Reservations() { m_Records.clear_Keys(); }
    // Adding a pair that is already reserved changes nothing.
    void add_Reservation(sInt_32 vertex_id, sInt_32 step) { m_Records.insert_Key(make_Key(vertex_id, step)); }
    bool is_Reserved(sInt_32 vertex_id, sInt_32 step) const
    {
        return m_Records.contains_Key(make_Key(vertex_id, step));
    }
    // Number of distinct reserved pairs.
    sUInt_64 get_RecordCount() const { return m_Records.get_KeyCount(); }

    // The records by step, then vertex, one line per step:
    // "Reservation table [" and "(step,vertex) " per record, then "]".
    void to_Screen(const std::string& indent = "") const;
    void to_Stream(FILE* output, const std::string& indent = "") const;

private:
    // Step in the high half, so that key order is (step, vertex) order.
    static sUInt_64 make_Key(sInt_32 vertex_id, sInt_32 step)
    {
        return (static_cast<sUInt_64>(static_cast<sUInt_32>(step)) << 32) | static_cast<sUInt_32>(vertex_id);
    }

    sKeyHashSet m_Records;
};

} // namespace sMovra

#endif
