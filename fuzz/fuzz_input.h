#ifndef MOVRA_FUZZ_FUZZ_INPUT_H
#define MOVRA_FUZZ_FUZZ_INPUT_H

// Hands a fuzzer's bytes to a reader as a seekable standard I/O stream.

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

} // namespace sMovra

#endif
