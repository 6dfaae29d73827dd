/*
 * Merges unary numbers pairwise in a balanced tree, emitting clauses as it goes, and keeps the
 * root's outputs so that a bound can later be looked up without new clauses.
 */
#include "encoding/cost_counter.h"

#include <algorithm>

namespace sMovra
{

sCostCounter::sCostCounter(const std::vector<Unary>& numbers, sInt_32 cap, sVariableStore_CNF& store,
                           sClauseSink& sink)
    : m_input_Count(0), m_cap(cap)
{
    for (const Unary& number : numbers)
    {
        // Counts the literals before any cut at the cap, so calc_AtMost compares with the true
        // largest sum.
        m_input_Count += sInt_32(number.size());
    }
    if (!numbers.empty())
    {
        m_outputs = build(numbers, 0, numbers.size(), store, sink);
    }
}

sInt_32 sCostCounter::calc_AtMost(sInt_32 bound) const
{
    // Output index bound stands for "at least bound + 1": for bound 2 the result is the negation
    // of u_3. This is why cap + 1 outputs are kept.
    return bound >= m_input_Count ? 0 : -m_outputs[size_t(bound)];
}

sCostCounter::Unary sCostCounter::build(const std::vector<Unary>& numbers, size_t begin, size_t end,
                                        sVariableStore_CNF& store, sClauseSink& sink)
{
    if (end - begin == 1)
    {
        // Beyond the cap a number's literals tell nothing more.
        const Unary& number = numbers[begin];
        // A leaf reuses the input literals and allocates no variables.
        return Unary(number.begin(), number.begin() + std::min(number.size(), size_t(m_cap) + 1));
    }
    const size_t middle = begin + (end - begin) / 2;
    const Unary left = build(numbers, begin, middle, store, sink);
    const Unary right = build(numbers, middle, end, store, sink);
    const size_t size = std::min(left.size() + right.size(), size_t(m_cap) + 1);
    // Both halves are built first, so this node's variables form one consecutive run after theirs.
    const sInt_32 first = store.alloc_CNFVariables(sInt_32(size));
    Unary outputs(size);
    for (size_t k = 0; k < size; ++k)
    {
        outputs[k] = first + sInt_32(k);
    }
    // i true on the left and j on the right make i + j; pairs beyond the
    // last output follow from smaller ones, the outputs being ordered.
    std::vector<sInt_32> clause;
    // With 2 literals left, 1 right and cap 1, size is 2: the pairs (0,1), (1,0), (1,1) and (2,0)
    // give clauses, and (2,1) is left out.
    for (size_t i = 0; i <= left.size(); ++i)
    {
        for (size_t j = 0; j <= right.size() && i + j <= size; ++j)
        {
            if (i + j == 0)
            {
                continue;
            }
            clause.clear();
            if (i > 0)
            {
                clause.push_back(-left[i - 1]);
            }
            if (j > 0)
            {
                clause.push_back(-right[j - 1]);
            }
            clause.push_back(outputs[i + j - 1]);
            sink.add_Clause(clause.data(), sInt_32(clause.size()));
        }
    }
    for (size_t k = 1; k < size; ++k)
    {
        const sInt_32 order[] = {-outputs[k], outputs[k - 1]};
        sink.add_Clause(order, 2);
    }
    return outputs;
}

} // namespace sMovra
