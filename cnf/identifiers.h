#ifndef MOVRA_CNF_IDENTIFIERS_H
#define MOVRA_CNF_IDENTIFIERS_H

// Indexable CNF identifiers: named families of boolean variables indexed by a
// tuple of indices, one from each scope, laid out as one consecutive block of
// variable numbers; multi-valued state identifiers written in base 2 over bit
// variables; and specified identifiers that bind one index tuple.
//
// Numbering is row-major: the first index varies slowest. Member (i0 ... in-1)
// of an identifier with scopes of sizes z0 ... zn-1 has the number
//   first + p0*(z1*...*zn-1) + p1*(z2*...*zn-1) + ... + pn-1,
// where pk is ik minus the first value of scope k. Indices are preconditions:
// one outside its scope gives a number outside the block.
//
// Names by the number of indices: x, x_i0, x_i0^i1, x_i0^i1/i2, and
// x.i0.i1.i2.i3... for four or more.
//
// Copies are deep (scopes and indices cloned) and never reserve again;
// store and identifier pointers are shared, never owned.

#include "cnf/clone_sequence.h"
#include "cnf/index.h"
#include "cnf/variable_store.h"
#include "foundation/definitions.h"

#include <cstdio>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sMovra
{

class sSpecifiedIdentifier;
class sSpecifiedStateIdentifier;

class sIndexableIdentifier
{
public:
    // Not laid out: no store, empty name, no scopes, first number 0, count 0.
    sIndexableIdentifier();

    // Each constructor clones the scopes and reserves from the store a block
    // of the product of their sizes (one number without scopes, none when a
    // scope is empty). A null store reserves nothing: first number and count
    // stay 0.
    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name);
    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name, const sIndexScope& scope_0);
    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name, const sIndexScope& scope_0,
                         const sIndexScope& scope_1);
    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name, const sIndexScope& scope_0,
                         const sIndexScope& scope_1, const sIndexScope& scope_2);
    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                         const std::vector<const sIndexScope*>& index_Scopes);

    sIndexableIdentifier(const sIndexableIdentifier& identifier) = default;
    sIndexableIdentifier(sIndexableIdentifier&& identifier) = default;
    sIndexableIdentifier& operator=(const sIndexableIdentifier& identifier) = default;
    sIndexableIdentifier& operator=(sIndexableIdentifier&& identifier) = default;

    const std::string& get_Name() const { return m_identifier_Name; }
    sInt_32 get_First_CNFVariable() const { return m_first_CNF_Variable; }
    sInt_32 get_CNFVariable_Count() const { return m_CNF_Variable_Count; }
    int get_ScopeCount() const { return m_index_Scopes.get_Size(); }
    const sIndexScope& get_Scope(int scope) const { return m_index_Scopes[scope]; }

    // Variable number of a member; the number of indices equals the number of scopes.
    sInt_32 calc_CNF() const;
    sInt_32 calc_CNF(const sIndex& index_0) const;
    sInt_32 calc_CNF(const sIndex& index_0, const sIndex& index_1) const;
    sInt_32 calc_CNF(const sIndex& index_0, const sIndex& index_1, const sIndex& index_2) const;
    sInt_32 calc_CNF(const std::vector<const sIndex*>& indices) const;

    // Readable name of a member.
    std::string calc_String() const;
    std::string calc_String(const sIndex& index_0) const;
    std::string calc_String(const sIndex& index_0, const sIndex& index_1) const;
    std::string calc_String(const sIndex& index_0, const sIndex& index_1, const sIndex& index_2) const;
    std::string calc_String(const std::vector<const sIndex*>& indices) const;

    // The member with this number, or the empty specified identifier when the
    // number lies outside the block.
    sSpecifiedIdentifier translate_CNFVariable(sInt_32 cnf_variable) const;

    virtual void to_Screen(const std::string& indent = "") const;
    // Prints the members whose leading indices are the prefix, in the dotted form.
    virtual void to_Screen_identifiers(const std::vector<const sIndex*>& prefix_indices,
                                       const std::string& indent = "") const;
    virtual void to_Stream(FILE* fw, const std::string& indent = "") const;
    virtual void to_Stream_identifiers(FILE* fw, const std::vector<const sIndex*>& prefix_indices,
                                       const std::string& indent = "") const;

    virtual ~sIndexableIdentifier() {}

private:
    friend class sIndexableStateIdentifier;
    friend class sSpecifiedIdentifier;

    sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                         const sIndexScope* const* index_Scopes, int scope_count);
    sInt_32 calc_CNF(const sIndex* const* indices, int index_count) const;
    // The same number from the values of integer indices.
    sInt_32 calc_ValueCNF(const sInt_32* index_values, int index_count) const;
    std::string calc_String(const sIndex* const* indices, int index_count) const;
    void to_Stream_line(FILE* fw, const std::vector<const sIndex*>& indices, const std::string& indent) const;

    sVariableStore_CNF* m_variable_Store;
    std::string m_identifier_Name;
    sInt_32 m_first_CNF_Variable;
    sInt_32 m_CNF_Variable_Count;
    sCloneSequence<sIndexScope> m_index_Scopes;
    // Size and first value of every scope, so that numbering needs neither a
    // scope walk nor a virtual call; the first values are meaningful only
    // when every scope begins with an integer index.
    std::vector<std::pair<sInt_32, sInt_32>> m_scope_Layouts;
    bool m_integer_Scopes;
};

// A family of multi-valued variables with values 0 ... |States| - 1, each
// written over calc_Log2(|States|) bit variables. The bit position is an
// extra innermost index, so the bits of one variable are consecutive
// numbers, bit 0 (least significant) first.
class sIndexableStateIdentifier
{
public:
    // Not laid out: as the empty indexable identifier, state and bit counts 0.
    sIndexableStateIdentifier();

    // Reserve (product of scope sizes) * calc_Log2(state_count) numbers.
    sIndexableStateIdentifier(sVariableStore_CNF* variable_Store, const std::string& name, int state_count);
    sIndexableStateIdentifier(sVariableStore_CNF* variable_Store, const std::string& name, int state_count,
                              const sIndexScope& scope_0);
    sIndexableStateIdentifier(sVariableStore_CNF* variable_Store, const std::string& name, int state_count,
                              const sIndexScope& scope_0, const sIndexScope& scope_1);
    sIndexableStateIdentifier(sVariableStore_CNF* variable_Store, const std::string& name, int state_count,
                              const sIndexScope& scope_0, const sIndexScope& scope_1,
                              const sIndexScope& scope_2);
    sIndexableStateIdentifier(sVariableStore_CNF* variable_Store, const std::string& name, int state_count,
                              const std::vector<const sIndexScope*>& index_Scopes);

    sIndexableStateIdentifier(const sIndexableStateIdentifier& identifier) = default;
    sIndexableStateIdentifier(sIndexableStateIdentifier&& identifier) = default;
    sIndexableStateIdentifier& operator=(const sIndexableStateIdentifier& identifier) = default;
    sIndexableStateIdentifier& operator=(sIndexableStateIdentifier&& identifier) = default;

    sInt_32 get_StateCount() const { return m_state_Count; }
    sInt_32 get_BitCount() const { return m_bit_Count; }
    // The bit variables: the state scopes followed by the bit scope [0, bits - 1].
    const sIndexableIdentifier& get_BitIdentifier() const { return m_bit_Identifier; }

    // Variable number of one bit of a state variable.
    sInt_32 calc_CNF(int bit) const;
    sInt_32 calc_CNF(const sIndex& index_0, int bit) const;
    sInt_32 calc_CNF(const sIndex& index_0, const sIndex& index_1, int bit) const;
    sInt_32 calc_CNF(const sIndex& index_0, const sIndex& index_1, const sIndex& index_2, int bit) const;
    sInt_32 calc_CNF(const std::vector<const sIndex*>& indices, int bit) const;

    // Readable name of one bit of a state variable.
    std::string calc_String(int bit) const;
    std::string calc_String(const sIndex& index_0, int bit) const;
    std::string calc_String(const sIndex& index_0, const sIndex& index_1, int bit) const;
    std::string calc_String(const sIndex& index_0, const sIndex& index_1, const sIndex& index_2,
                            int bit) const;
    std::string calc_String(const std::vector<const sIndex*>& indices, int bit) const;

    // Translation by the bit identifier: the last index is the bit position.
    sSpecifiedIdentifier translate_CNFVariable(sInt_32 cnf_variable) const;

    // Smallest k >= 0 with 2^k >= n; 0 for n <= 1.
    static int calc_Log2(int n);
    // 2^k for k > 0, 1 otherwise.
    static int calc_Exp2(int k);

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* fw, const std::string& indent = "") const;

    virtual ~sIndexableStateIdentifier() {}

private:
    friend class sSpecifiedStateIdentifier;

    sInt_32 calc_CNF(const sIndex* const* indices, int index_count, int bit) const;
    // The number from the values of integer indices, one per state scope.
    sInt_32 calc_ValueCNF(const sInt_32* index_values, int index_count, int bit) const;
    sInt_32 calc_MemberValueCNF(const sInt_32* index_values, int index_count, int bit) const;
    std::string calc_String(const sIndex* const* indices, int index_count, int bit) const;

    sInt_32 m_state_Count;
    sInt_32 m_bit_Count;
    sIndexableIdentifier m_bit_Identifier;
};

// An identifier pointer (not owned, null for the empty one) bound to one
// owned index per scope; the common part of both specified identifiers.
template <typename Identifier> class sBoundIdentifier
{
public:
    sBoundIdentifier() : m_identifier(nullptr) {}
    explicit sBoundIdentifier(const Identifier* identifier) : m_identifier(identifier) {}
    sBoundIdentifier(const Identifier* identifier, const sIndex& index_0) : m_identifier(identifier)
    {
        push_Index(index_0);
    }
    sBoundIdentifier(const Identifier* identifier, const sIndex& index_0, const sIndex& index_1)
        : sBoundIdentifier(identifier, index_0)
    {
        push_Index(index_1);
    }
    sBoundIdentifier(const Identifier* identifier, const sIndex& index_0, const sIndex& index_1,
                     const sIndex& index_2)
        : sBoundIdentifier(identifier, index_0, index_1)
    {
        push_Index(index_2);
    }
    sBoundIdentifier(const Identifier* identifier, const std::vector<const sIndex*>& indices)
        : m_identifier(identifier)
    {
        for (const sIndex* index : indices)
        {
            push_Index(*index);
        }
    }

    bool is_Null() const { return m_identifier == nullptr; }
    const Identifier* get_Identifier() const { return m_identifier; }
    int get_IndexCount() const { return m_indices.get_Size(); }
    const sIndex& get_Index(int position) const { return m_indices[position]; }

protected:
    // Numbers are computed from these values when every index is an integer
    // index and there are few enough of them (clause generation asks for
    // numbers of the same operands over and over).
    static const int MAX_VALUE_INDICES = 7;

    bool has_IndexValues() const { return m_value_Count >= 0; }

    const Identifier* m_identifier;
    sCloneSequence<sIndex> m_indices;
    sInt_32 m_index_Values[MAX_VALUE_INDICES] = {};
    // The number of index values, or -1 when the indices are read through sIndex.
    int m_value_Count = 0;

private:
    void push_Index(const sIndex& index)
    {
        m_indices.push_Clone(index);
        // Exactly an integer index: a derived kind could subtract differently.
        if (typeid(index) == typeid(sIntegerIndex) && m_value_Count >= 0 && m_value_Count < MAX_VALUE_INDICES)
        {
            m_index_Values[m_value_Count++] = static_cast<const sIntegerIndex&>(index).get_Value();
        }
        else
        {
            m_value_Count = -1;
        }
    }
};

// One member of an indexable identifier; empty (null identifier) for a
// variable that belongs to no identifier. Constructed from (identifier) and
// (identifier, indices...) with zero to three indices or a sequence; the
// indices are cloned.
class sSpecifiedIdentifier : public sBoundIdentifier<sIndexableIdentifier>
{
public:
    using sBoundIdentifier<sIndexableIdentifier>::sBoundIdentifier;

    // Number and name of the bound member. Precondition: not empty.
    sInt_32 calc_CNF() const;
    std::string calc_String() const;
};

// One multi-valued variable of a state identifier (the bit position not
// included): the operand type of the clause generators, which reach variable
// numbers and names only through calc_CNF(bit) and calc_String(bit).
class sSpecifiedStateIdentifier : public sBoundIdentifier<sIndexableStateIdentifier>
{
public:
    using sBoundIdentifier<sIndexableStateIdentifier>::sBoundIdentifier;

    // Bits of the bound variable. Precondition: not empty.
    sInt_32 get_BitCount() const { return m_identifier->get_BitCount(); }

    // Number and name of one bit of the bound variable. Precondition: not empty.
    sInt_32 calc_CNF(int bit) const
    {
        return has_IndexValues() ? m_identifier->calc_ValueCNF(m_index_Values, m_value_Count, bit)
                                 : calc_IndexCNF(bit);
    }
    std::string calc_String(int bit) const;

private:
    sInt_32 calc_IndexCNF(int bit) const;
};

// Clause generation asks for bit numbers all the time; the usual case, integer
// scopes and one value per state scope, is the Horner rule inline.
inline sInt_32 sIndexableStateIdentifier::calc_ValueCNF(const sInt_32* index_values, int index_count,
                                                        int bit) const
{
    const std::vector<std::pair<sInt_32, sInt_32>>& layouts = m_bit_Identifier.m_scope_Layouts;
    if (!m_bit_Identifier.m_integer_Scopes || static_cast<size_t>(index_count) + 1 != layouts.size())
    {
        return calc_MemberValueCNF(index_values, index_count, bit);
    }
    sInt_32 offset = 0;
    for (int k = 0; k < index_count; ++k)
    {
        offset = offset * layouts[k].first + (index_values[k] - layouts[k].second);
    }
    offset = offset * layouts[index_count].first + (bit - layouts[index_count].second);
    return m_bit_Identifier.m_first_CNF_Variable + offset;
}

} // namespace sMovra

#endif
