#ifndef MOVRA_PYTHON_TABLE_LOOKUP_H
#define MOVRA_PYTHON_TABLE_LOOKUP_H

// What every table of named rows (algorithms, heuristics, methods,
// encodings) needs: finding a row and listing the names.

#include "foundation/named_rows.h"

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace sMovra
{
namespace python
{

// The row whose m_name is name; nullptr when there is none.
template <typename Row> const Row* sFind_Row(const std::vector<Row>& rows, const std::string& name)
{
    return sFind_NamedRow(rows, name);
}

// "a, b, c", for error messages.
template <typename Row> std::string sList_Names(const std::vector<Row>& rows)
{
    return sJoin_RowNames(rows, ", ");
}

// The names as a Python tuple, for the module's constants.
template <typename Row> pybind11::tuple sNames_Of(const std::vector<Row>& rows)
{
    pybind11::list names;
    for (const Row& row : rows)
    {
        names.append(row.m_name);
    }
    return pybind11::tuple(names);
}

// One indented line "name: summary" per row, for docstrings.
template <typename Row> std::string sDescribe_Rows(const std::vector<Row>& rows)
{
    std::string text;
    for (const Row& row : rows)
    {
        text += "\n    " + std::string(row.m_name) + ": " + row.m_summary;
    }
    return text;
}

} // namespace python
} // namespace sMovra

#endif
