// Clause generation throughput into a file: the pairwise and the bijection
// all-different constraints over the robots of one layer, and a large
// conditional equality over many pairs of state variables, in the DIMACS form.

#include "cnf/advanced_clause_generator.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{

using sMovra::sAdvancedClauseGenerator;
using sMovra::sIndexableStateIdentifier;
using sMovra::sInt_32;
using sMovra::sIntegerIndex;
using sMovra::sIntegerScope;
using sMovra::sSpecifiedStateIdentifier;
using sMovra::sStateClauseGenerator;
using sMovra::sVariableStore_CNF;

const int STATES = 1000; // a graph of 1000 vertices: 10 bits per location

// Runs one generating call per iteration on a fresh store and generator, the
// file rewound, and reports the clauses written per second.
template <typename Generate>
void run(benchmark::State& state, bool advanced, int operand_count, Generate generate)
{
    FILE* output = std::tmpfile();
    if (output == nullptr)
    {
        state.SkipWithError("no temporary file");
        return;
    }
    sInt_32 clauses = 0;
    for (auto _ : state)
    {
        sVariableStore_CNF store;
        sIndexableStateIdentifier locations(&store, "robot_location", STATES,
                                            sIntegerScope(0, operand_count - 1));
        sStateClauseGenerator::SpecifiedStateIdentifiers_vector operands;
        for (int k = 0; k < operand_count; ++k)
        {
            operands.emplace_back(&locations, sIntegerIndex(k));
        }
        sStateClauseGenerator standard(&store);
        sAdvancedClauseGenerator bijection(&store);
        sStateClauseGenerator& generator = advanced ? bijection : standard;

        std::rewind(output);
        clauses = generate(generator, output, operands);
        std::fflush(output);
    }
    std::fclose(output);
    state.counters["clauses"] = clauses;
    state.counters["clauses/s"] = benchmark::Counter(clauses, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AllDifference_Pairwise(benchmark::State& state)
{
    run(state, false, state.range(0),
        [](sStateClauseGenerator& generator, FILE* output,
           const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Xs)
        { return generator.generate_AllDifferenceConstraint(output, Xs, false); });
}

void BM_AllDifference_Bijection(benchmark::State& state)
{
    run(state, true, state.range(0),
        [](sStateClauseGenerator& generator, FILE* output,
           const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Xs)
        { return generator.generate_AllDifferenceConstraint(output, Xs, false); });
}

// The first operand is the condition, the rest split into the two sequences.
void BM_LargeConditionalEquality(benchmark::State& state)
{
    run(state, true, 2 * state.range(0) + 1,
        [](sStateClauseGenerator& generator, FILE* output,
           const sStateClauseGenerator::SpecifiedStateIdentifiers_vector& Xs)
        {
            size_t half = (Xs.size() - 1) / 2;
            sStateClauseGenerator::SpecifiedStateIdentifiers_vector left(Xs.begin() + 1,
                                                                         Xs.begin() + 1 + half);
            sStateClauseGenerator::SpecifiedStateIdentifiers_vector right(Xs.begin() + 1 + half, Xs.end());
            return generator.generate_LargeConditionalEquality(output, Xs[0], 7, left, right, false);
        });
}

} // namespace

BENCHMARK(BM_AllDifference_Pairwise)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllDifference_Bijection)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeConditionalEquality)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);
