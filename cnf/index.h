#ifndef MOVRA_CNF_INDEX_H
#define MOVRA_CNF_INDEX_H

// Index values and ranges (scopes) that name the members of a CNF identifier,
// and an iterator that walks a scope.
//
// Ownership: everything clone() returns, and the index held by every iterator
// that get_Begin()/get_End() return, is a fresh heap object owned by the
// receiver and deleted through its base pointer. Only integer indices exist;
// mixing index kinds in one comparison is not supported.

#include "foundation/definitions.h"

#include <string>

namespace sMovra
{

class sIndex
{
public:
    // Heap copy of the same dynamic type, owned by the caller.
    virtual sIndex* clone() const = 0;

    virtual void increment() = 0;
    virtual void decrement() = 0;
    virtual void increment(int n) = 0;
    virtual void decrement(int n) = 0;

    virtual bool operator==(const sIndex& index) const = 0;
    virtual bool operator!=(const sIndex& index) const = 0;
    virtual bool operator<=(const sIndex& index) const = 0;
    virtual bool operator<(const sIndex& index) const = 0;
    // Distance this - index; may be negative.
    virtual int operator-(const sIndex& index) const = 0;

    // Evaluated by the right operand (index <= this), so its kind decides.
    virtual bool operator>=(const sIndex& index) const;
    // Evaluated by the right operand (index < this).
    virtual bool operator>(const sIndex& index) const;

    // The value as text, used in readable variable names.
    virtual std::string to_String() const = 0;
    // One-line description on standard output.
    virtual void to_Screen() const = 0;

    virtual ~sIndex() {}
};

class sIntegerIndex : public sIndex
{
public:
    explicit sIntegerIndex(sInt_32 value);
    sIntegerIndex(const sIntegerIndex& integer_index) = default;
    sIntegerIndex& operator=(const sIntegerIndex& integer_index) = default;

    sInt_32 get_Value() const { return m_value; }
    void set_Value(sInt_32 value) { m_value = value; }

    sIndex* clone() const override;

    void increment() override;
    void decrement() override;
    void increment(int n) override;
    void decrement(int n) override;

    // The other operand must be an sIntegerIndex as well.
    bool operator==(const sIndex& index) const override;
    bool operator!=(const sIndex& index) const override;
    bool operator<=(const sIndex& index) const override;
    bool operator<(const sIndex& index) const override;
    int operator-(const sIndex& index) const override;

    // The value read as an unsigned 32-bit number ("%u").
    std::string to_String() const override;
    // "Integer index (value = %d)\n".
    void to_Screen() const override;

private:
    sInt_32 m_value;
};

// Walks a scope; owns a clone of the index it stands on.
class sIndex_iterator
{
public:
    explicit sIndex_iterator(const sIndex& index);
    sIndex_iterator(const sIndex_iterator& index_iterator);
    sIndex_iterator& operator=(const sIndex_iterator& index_iterator);
    ~sIndex_iterator();

    sIndex_iterator& operator++();
    sIndex_iterator& operator--();
    sIndex_iterator& operator+=(int n);
    sIndex_iterator& operator-=(int n);

    // The left iterator's index decides.
    bool operator==(const sIndex_iterator& index_iterator) const;
    bool operator!=(const sIndex_iterator& index_iterator) const;

    const sIndex& operator*() const;

private:
    sIndex* m_index;
};

class sIndexScope
{
public:
    sIndexScope() {}
    sIndexScope(const sIndexScope&) {}
    sIndexScope& operator=(const sIndexScope&) { return *this; }

    // Heap copy owned by the caller.
    virtual sIndexScope* clone() const = 0;
    // Number of values in the range.
    virtual int get_Size() const = 0;
    // Iterator on the first value.
    virtual sIndex_iterator get_Begin() const = 0;
    // Iterator one past the last value.
    virtual sIndex_iterator get_End() const = 0;

    virtual ~sIndexScope() {}
};

// The integers lower ... upper, both inclusive; [0, -1] is the empty scope.
// A range with upper below lower - 1 is empty as well: size 0, and its end
// iterator equals its begin iterator, so a walk stops at once.
class sIntegerScope : public sIndexScope
{
public:
    // The single value 0.
    sIntegerScope();
    sIntegerScope(sInt_32 lower, sInt_32 upper);
    sIntegerScope(const sIntegerScope& integer_scope) = default;
    sIntegerScope& operator=(const sIntegerScope& integer_scope) = default;

    sInt_32 get_Lower() const { return m_lower; }
    sInt_32 get_Upper() const { return m_upper; }

    sIndexScope* clone() const override;
    int get_Size() const override;
    sIndex_iterator get_Begin() const override;
    sIndex_iterator get_End() const override;

private:
    sInt_32 m_lower;
    sInt_32 m_upper;
};

} // namespace sMovra

#endif
