#ifndef MOVRA_FOUNDATION_SPLIT_MIX64_H
#define MOVRA_FOUNDATION_SPLIT_MIX64_H

// A small seeded pseudo-random generator (SplitMix64) that yields the same
// sequence on every machine and library version, unlike the distributions of
// the standard library. For reproducible test data, not for cryptography.

#include "foundation/definitions.h"

namespace sMovra
{

class sSplitMix64
{
public:
    explicit sSplitMix64(sUInt_64 seed) : m_state(seed) {}

    // Next value of the sequence, uniform over all 64-bit values.
    sUInt_64 next_Value()
    {
        sUInt_64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A value in 0 ... bound - 1. Pre: bound > 0.
    sUInt_64 next_Below(sUInt_64 bound) { return next_Value() % bound; }

private:
    sUInt_64 m_state;
};

} // namespace sMovra

#endif
