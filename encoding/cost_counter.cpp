#include "encoding/cost_counter.h"

#include <algorithm>

namespace sMovra
{

sCostCounter::sCostCounter(const std::vector<sInt_32>& inputs, sInt_32 cap, sVariableStore_CNF& store,
                           sClauseSink& sink)
    : m_input_Count(sInt_32(inputs.size())), m_cap(cap)
{
    if (!inputs.empty())
    {
        m_outputs = build(inputs, 0, inputs.size(), store, sink);
    }
}

sInt_32 sCostCounter::calc_AtMost(sInt_32 bound) const
{
    return bound >= m_input_Count ? 0 : -m_outputs[size_t(bound)];
}

std::vector<sInt_32> sCostCounter::build(const std::vector<sInt_32>& inputs, size_t begin, size_t end,
                                         sVariableStore_CNF& store, sClauseSink& sink)
{
    if (end - begin == 1)
    {
        return {inputs[begin]};
    }
    const size_t middle = begin + (end - begin) / 2;
    const std::vector<sInt_32> left = build(inputs, begin, middle, store, sink);
    const std::vector<sInt_32> right = build(inputs, middle, end, store, sink);
    const size_t size = std::min(left.size() + right.size(), size_t(m_cap) + 1);
    const sInt_32 first = store.alloc_CNFVariables(sInt_32(size));
    std::vector<sInt_32> outputs(size);
    for (size_t k = 0; k < size; ++k)
    {
        outputs[k] = first + sInt_32(k);
    }
    // i true on the left and j on the right make i + j; pairs beyond the
    // last output follow from smaller ones, the outputs being ordered.
    std::vector<sInt_32> clause;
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
