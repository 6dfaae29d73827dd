#ifndef MOVRA_PYTHON_OPTIMIZATION_TABLE_H
#define MOVRA_PYTHON_OPTIMIZATION_TABLE_H

// The compressor's procedures and encodings that optimize() offers, one row
// each; the first of each is the default (as in mrp optimize).

#include "compressor/solution_compressor.h"

#include <string>
#include <vector>

namespace sMovra
{
namespace python
{

typedef sInt_32 (*sCompressorProcedure)(sMultirobotSolutionCompressor& compressor,
                                        const sMultirobotInstance& instance, const sMultirobotSolution& input,
                                        sMultirobotSolution& output);

struct sOptimizationMethod
{
    const char* m_name;
    const char* m_summary;
    sCompressorProcedure m_single;
    // The multithreaded variant, run for threads > 1; nullptr when there is none.
    sCompressorProcedure m_threaded;
};

struct sNamedEncoding
{
    const char* m_name;
    sMultirobotSolutionCompressor::Encoding m_encoding;
};

const std::vector<sOptimizationMethod>& sOptimizationMethods();
const std::vector<sNamedEncoding>& sNamedEncodings();

// The row of that name; nullptr when there is none.
const sOptimizationMethod* sFind_OptimizationMethod(const std::string& name);
const sNamedEncoding* sFind_Encoding(const std::string& name);

} // namespace python
} // namespace sMovra

#endif
