#ifndef MOVRA_FUZZ_FUZZ_INPUT_H
#define MOVRA_FUZZ_FUZZ_INPUT_H

// Hands a fuzzer's bytes to a reader as a seekable standard I/O stream, and
// a check that stops the run when a reader broke its promise.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sMovra
{

template <typename Read> void sRead_FuzzInput(const uint8_t* data, size_t size, Read read)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0); // a valid buffer even for empty input
    FILE* stream = fmemopen(bytes.data(), size, "r");
    if (stream == nullptr)
    {
        std::abort();
    }
    read(stream);
    std::fclose(stream);
}

// Aborts, which the fuzzer reports with the input, unless the condition holds.
inline void sFuzz_Require(bool condition)
{
    if (!condition)
    {
        std::abort();
    }
}

} // namespace sMovra

#endif
