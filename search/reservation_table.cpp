/*
 * Writes the reserved pairs as text, one line per step. Sorting comes first because the line
 * breaks rely on equal steps being neighbors.
 */
#include "search/reservation_table.h"

#include <algorithm>
#include <vector>

namespace sMovra
{

void sReservationTable::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sReservationTable::to_Stream(FILE* output, const std::string& indent) const
{
    std::vector<sUInt_64> keys;
    m_Records.collect_Keys(keys);
    std::sort(keys.begin(), keys.end());

    fprintf(output, "%sReservation table [", indent.c_str());
    // No step is negative, so the first record opens a line too.
    sInt_32 previous_step = -1;
    for (sUInt_64 key : keys)
    {
        // Undoes make_Key: 0x0000000300000007 gives step 3, vertex 7.
        sInt_32 step = static_cast<sInt_32>(key >> 32);
        sInt_32 vertex_id = static_cast<sInt_32>(key & 0xFFFFFFFFULL);
        if (step != previous_step)
        {
            fprintf(output, "\n%s%s", indent.c_str(), sMOVRA_INDENT.c_str());
            previous_step = step;
        }
        fprintf(output, "(%d,%d) ", step, vertex_id);
    }
    fprintf(output, "\n%s]\n", indent.c_str());
}

} // namespace sMovra
