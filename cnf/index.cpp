/*
 * Provides integer index values, an iterator that owns and moves a heap copy of one, and the
 * integer range that hands out begin and end iterators. A walk starts at get_Begin(), steps with
 * ++ and stops once the iterator equals get_End(). Steps and comparisons go through the virtual
 * functions of sIndex, so the iterator does not depend on the kind of index it holds.
 */
#include "cnf/index.h"

#include <cstdio>

namespace sMovra
{

bool sIndex::operator>=(const sIndex& index) const
{
    return index <= *this;
}
bool sIndex::operator>(const sIndex& index) const
{
    return index < *this;
}

namespace
{

sInt_32 integer_value(const sIndex& index)
{
    // The cast is unchecked, so the comparisons and the difference below rely on the caller
    // passing an sIntegerIndex.
    return static_cast<const sIntegerIndex&>(index).get_Value();
}

} // namespace

sIntegerIndex::sIntegerIndex(sInt_32 value) : m_value(value) {}

sIndex* sIntegerIndex::clone() const
{
    return new sIntegerIndex(*this);
}

void sIntegerIndex::increment()
{
    ++m_value;
}
void sIntegerIndex::decrement()
{
    --m_value;
}
void sIntegerIndex::increment(int n)
{
    m_value += n;
}
void sIntegerIndex::decrement(int n)
{
    m_value -= n;
}

bool sIntegerIndex::operator==(const sIndex& index) const
{
    return m_value == integer_value(index);
}
bool sIntegerIndex::operator!=(const sIndex& index) const
{
    return m_value != integer_value(index);
}
bool sIntegerIndex::operator<=(const sIndex& index) const
{
    return m_value <= integer_value(index);
}
bool sIntegerIndex::operator<(const sIndex& index) const
{
    return m_value < integer_value(index);
}
int sIntegerIndex::operator-(const sIndex& index) const
{
    return m_value - integer_value(index);
}

std::string sIntegerIndex::to_String() const
{
    // The cast to unsigned wraps negative values: -1 comes out as 4294967295.
    return sUInt_32_to_String(static_cast<sUInt_32>(m_value));
}

void sIntegerIndex::to_Screen() const
{
    std::printf("Integer index (value = %d)\n", m_value);
}

sIndex_iterator::sIndex_iterator(const sIndex& index) : m_index(index.clone()) {}

// Each copy clones the index, so moving one iterator leaves the other in place and each destructor
// deletes its own object.
sIndex_iterator::sIndex_iterator(const sIndex_iterator& index_iterator)
    : m_index(index_iterator.m_index->clone())
{
}

sIndex_iterator& sIndex_iterator::operator=(const sIndex_iterator& index_iterator)
{
    // Self-assignment has to skip the body: after the delete, clone() would read the destroyed
    // index.
    if (this != &index_iterator)
    {
        delete m_index;
        m_index = index_iterator.m_index->clone();
    }
    return *this;
}

sIndex_iterator::~sIndex_iterator()
{
    delete m_index;
}

sIndex_iterator& sIndex_iterator::operator++()
{
    m_index->increment();
    return *this;
}

sIndex_iterator& sIndex_iterator::operator--()
{
    m_index->decrement();
    return *this;
}

sIndex_iterator& sIndex_iterator::operator+=(int n)
{
    m_index->increment(n);
    return *this;
}

sIndex_iterator& sIndex_iterator::operator-=(int n)
{
    m_index->decrement(n);
    return *this;
}

bool sIndex_iterator::operator==(const sIndex_iterator& index_iterator) const
{
    return *m_index == *index_iterator.m_index;
}

bool sIndex_iterator::operator!=(const sIndex_iterator& index_iterator) const
{
    return *m_index != *index_iterator.m_index;
}

const sIndex& sIndex_iterator::operator*() const
{
    return *m_index;
}

sIntegerScope::sIntegerScope() : m_lower(0), m_upper(0) {}

sIntegerScope::sIntegerScope(sInt_32 lower, sInt_32 upper) : m_lower(lower), m_upper(upper) {}

sIndexScope* sIntegerScope::clone() const
{
    return new sIntegerScope(*this);
}

int sIntegerScope::get_Size() const
{
    // Both bounds belong to the range, hence the + 1: [2, 5] gives 4 and [0, 0] gives 1, while [0,
    // -1] gives 0.
    return m_upper < m_lower ? 0 : m_upper - m_lower + 1;
}

sIndex_iterator sIntegerScope::get_Begin() const
{
    return sIndex_iterator(sIntegerIndex(m_lower));
}

// An inverted range ends where it begins, so that no walk runs away.
sIndex_iterator sIntegerScope::get_End() const
{
    // For [2, 5] the end stands on 6; for [5, 2] it stands on 5, the same value as get_Begin().
    return sIndex_iterator(sIntegerIndex(m_upper < m_lower ? m_lower : m_upper + 1));
}

} // namespace sMovra
