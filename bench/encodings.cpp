// Writing the formulas the compressor writes on its inner loop: a 32x32 grid
// with 10% of its cells blocked, 50 robots, 40 layers, to a file. Each run
// also writes a buffer of the same size from memory to the same file, the
// rate the encoders could reach at best ("memory_MB/s").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "encoding/encoding_context.h"
#include "multirobot/grid_instance_generator.h"

namespace
{

using sMovra::sGridInstance;
using sMovra::sInt_32;
using sMovra::sMultirobotEncodingContext_CNFsat;
using sMovra::sMultirobotInstance;

typedef sInt_32 (sMultirobotInstance::*sFileForm)(const std::string&, sMultirobotEncodingContext_CNFsat&,
                                                  const std::string&, bool) const;

const char* const FORMULA_FILE = "bench_encodings.cnf";
const sInt_32 N_LAYERS = 40;

const sMultirobotInstance& sGrid_Instance()
{
    static sGridInstance grid;
    static const bool generated = (sMovra::sGenerate_GridInstance(32, 32, 0.1, 50, 1, grid) == 0);
    (void)generated;
    return grid.m_instance;
}

double sFile_MB(const char* path)
{
    struct stat status;
    return (stat(path, &status) == 0) ? static_cast<double>(status.st_size) / 1e6 : 0.0;
}

// Seconds to write size_MB from memory, in 1 MB chunks, through the same stdio path.
double sWrite_FromMemory(const char* path, double size_MB)
{
    const size_t chunk = 1 << 20;
    std::vector<char> buffer(chunk, '1');
    size_t remaining = static_cast<size_t>(size_MB * 1e6);
    auto start = std::chrono::steady_clock::now();
    FILE* file = fopen(path, "w");
    if (file == nullptr)
    {
        return 0.0;
    }
    while (remaining > 0)
    {
        size_t piece = remaining < chunk ? remaining : chunk;
        fwrite(buffer.data(), 1, piece, file);
        remaining -= piece;
    }
    fclose(file);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_Encoding(benchmark::State& state, sFileForm form)
{
    const sMultirobotInstance& instance = sGrid_Instance();
    if (instance.m_environment.get_VertexCount() == 0)
    {
        state.SkipWithError("grid instance not generated");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state)
    {
        sMultirobotEncodingContext_CNFsat context(N_LAYERS);
        auto start = std::chrono::steady_clock::now();
        if ((instance.*form)(FORMULA_FILE, context, "", false) != 0)
        {
            state.SkipWithError("cannot write the formula");
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double size_MB = sFile_MB(FORMULA_FILE);
    double memory_Seconds = sWrite_FromMemory(FORMULA_FILE, size_MB);
    std::remove(FORMULA_FILE);

    state.counters["file_MB"] = size_MB;
    state.counters["MB/s"] = size_MB * state.iterations() / seconds;
    state.counters["memory_MB/s"] = (memory_Seconds > 0.0) ? size_MB / memory_Seconds : 0.0;
}

void BM_InverseEncoding(benchmark::State& state)
{
    write_Encoding(state, &sMultirobotInstance::to_File_InverseCNFsat);
}

void BM_DifferentialEncoding(benchmark::State& state)
{
    write_Encoding(state, &sMultirobotInstance::to_File_DifferentialCNFsat);
}

void BM_HeuristicDifferentialEncoding(benchmark::State& state)
{
    write_Encoding(state, &sMultirobotInstance::to_File_HeuristicDifferentialCNFsat);
}

} // namespace

// Each formula takes seconds and up to gigabytes: one write per run is a measurement.
BENCHMARK(BM_InverseEncoding)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_DifferentialEncoding)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_HeuristicDifferentialEncoding)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
