#ifndef MOVRA_FOUNDATION_NAMED_ROWS_H
#define MOVRA_FOUNDATION_NAMED_ROWS_H

// Tables of named rows (algorithms, heuristics, methods, encodings): any
// struct with a `const char* m_name`. Finding a row and listing the names.

#include <string>
#include <vector>

namespace sMovra
{

// The row whose m_name is name; nullptr when there is none.
template <typename Row> const Row* sFind_NamedRow(const std::vector<Row>& rows, const std::string& name)
{
    for (const Row& row : rows)
    {
        if (name == row.m_name)
        {
            return &row;
        }
    }
    return nullptr;
}

// The names joined by separator ("a|b|c", "a, b, c").
template <typename Row> std::string sJoin_RowNames(const std::vector<Row>& rows, const char* separator)
{
    std::string names;
    for (const Row& row : rows)
    {
        names += (names.empty() ? "" : separator) + std::string(row.m_name);
    }
    return names;
}

} // namespace sMovra

#endif
