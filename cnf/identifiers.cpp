/*
 * Gives every member of an indexed family of variables its number in a consecutive block of CNF
 * variables, finds the member for a number, and prints both. An identifier clones its index
 * scopes, notes the size and first value of each, and reserves as many variables as the product of
 * the sizes. The many overloads pack their arguments into a pointer array and meet in one general
 * form each. A state identifier wraps such an identifier with one more scope, last in order, for
 * the bits of a binary coded state, and forwards to it. Specified identifiers pair an identifier
 * with stored indices and pass these on.
 */
#include "cnf/identifiers.h"

#include <array>
#include <typeinfo>

namespace sMovra
{

/*----------------------------------------------------------------------------*/
// sIndexableIdentifier

sIndexableIdentifier::sIndexableIdentifier()
    : m_variable_Store(nullptr), m_first_CNF_Variable(0), m_CNF_Variable_Count(0), m_integer_Scopes(true)
{
}

sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name)
    : sIndexableIdentifier(variable_Store, std::move(name), nullptr, 0)
{
}

// The temporary array lives until the delegated constructor returns, which is long enough because
// that constructor does not keep the pointers.
sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                                           const sIndexScope& scope_0)
    : sIndexableIdentifier(variable_Store, std::move(name),
                           std::array<const sIndexScope*, 1>{{&scope_0}}.data(), 1)
{
}

sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                                           const sIndexScope& scope_0, const sIndexScope& scope_1)
    : sIndexableIdentifier(variable_Store, std::move(name),
                           std::array<const sIndexScope*, 2>{{&scope_0, &scope_1}}.data(), 2)
{
}

sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                                           const sIndexScope& scope_0, const sIndexScope& scope_1,
                                           const sIndexScope& scope_2)
    : sIndexableIdentifier(variable_Store, std::move(name),
                           std::array<const sIndexScope*, 3>{{&scope_0, &scope_1, &scope_2}}.data(), 3)
{
}

sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                                           const std::vector<const sIndexScope*>& index_Scopes)
    : sIndexableIdentifier(variable_Store, std::move(name), index_Scopes.data(),
                           static_cast<int>(index_Scopes.size()))
{
}

// The scope pointers come as a plain array, so that the common forms build no vector.
sIndexableIdentifier::sIndexableIdentifier(sVariableStore_CNF* variable_Store, std::string name,
                                           const sIndexScope* const* index_Scopes, int scope_count)
    : m_variable_Store(variable_Store), m_identifier_Name(std::move(name)), m_first_CNF_Variable(0),
      m_CNF_Variable_Count(0), m_integer_Scopes(true)
{
    // One layout entry per scope, at the same position as its clone in m_index_Scopes: the size,
    // and the first value if that is an integer.
    m_scope_Layouts.reserve(scope_count);
    for (int k = 0; k < scope_count; ++k)
    {
        const sIndexScope* scope = index_Scopes[k];
        // The identifier keeps its own clone, so the caller's scopes may be temporaries, as the
        // bit scope of a state identifier is.
        m_index_Scopes.push_Clone(*scope);
        sIndex_iterator begin = scope->get_Begin();
        // Named first: typeid of a call result would evaluate the call inside typeid.
        const sIndex& first_index = *begin;
        // typeid compares the exact dynamic type, so an index class derived from sIntegerIndex
        // does not count as an integer here.
        bool integer_begin = typeid(first_index) == typeid(sIntegerIndex);
        // A single scope with other indices turns the integer shortcut off for the whole
        // identifier. The 0 noted as the first value of such a scope is therefore not used for
        // positions.
        m_integer_Scopes = m_integer_Scopes && integer_begin;
        m_scope_Layouts.emplace_back(
            scope->get_Size(), integer_begin ? static_cast<const sIntegerIndex&>(first_index).get_Value() : 0);
    }
    // Without a store nothing is reserved: the first variable and the count stay 0, calc_CNF
    // returns bare offsets, and translate_CNFVariable matches no number.
    if (m_variable_Store != nullptr)
    {
        // Starts at 1, so that an identifier without scopes still gets one variable. Scopes of
        // sizes 3 and 4 give 12.
        m_CNF_Variable_Count = 1;
        for (const std::pair<sInt_32, sInt_32>& layout : m_scope_Layouts)
        {
            m_CNF_Variable_Count *= layout.first;
        }
        m_first_CNF_Variable = m_variable_Store->alloc_CNFVariables(m_CNF_Variable_Count);
    }
}

// Horner form of the row-major rule; missing trailing indices count as position 0.
sInt_32 sIndexableIdentifier::calc_CNF(const sIndex* const* indices, int index_count) const
{
    // With sizes 3 and 4 and positions 2 and 1 the offset becomes 2, then 2 * 4 + 1 = 9. The last
    // scope varies fastest, so its members are neighbours. Positions are not checked against the
    // sizes: in the same layout, positions 0 and 4 would give the number that belongs to 1 and 0.
    // Indices beyond the scope count are ignored.
    sInt_32 offset = 0;
    for (int k = 0; k < m_index_Scopes.get_Size(); ++k)
    {
        sInt_32 position = 0;
        if (k < index_count)
        {
            // The difference of two indices is the position in the scope. The integer form takes
            // the first value from the layout and so needs no scope iterator.
            position = m_integer_Scopes ? *indices[k] - sIntegerIndex(m_scope_Layouts[k].second)
                                        : *indices[k] - *m_index_Scopes[k].get_Begin();
        }
        offset = offset * m_scope_Layouts[k].first + position;
    }
    return m_first_CNF_Variable + offset;
}

// An integer index minus an integer first value is the difference of the values.
sInt_32 sIndexableIdentifier::calc_ValueCNF(const sInt_32* index_values, int index_count) const
{
    // The values are wrapped as integer indices and take the general way, where each scope's own
    // first index is subtracted. The pointers are collected after the vector of indices is
    // complete, so no reallocation can leave them dangling.
    if (!m_integer_Scopes)
    {
        std::vector<sIntegerIndex> indices(index_values, index_values + index_count);
        std::vector<const sIndex*> pointers;
        for (const sIntegerIndex& index : indices)
        {
            pointers.push_back(&index);
        }
        return calc_CNF(pointers);
    }
    sInt_32 offset = 0;
    int scope_count = static_cast<int>(m_scope_Layouts.size());
    for (int k = 0; k < scope_count; ++k)
    {
        const std::pair<sInt_32, sInt_32>& layout = m_scope_Layouts[k];
        // The same Horner step as in calc_CNF, but on plain numbers: in a scope that starts at 1,
        // the value 3 stands at position 2. Values missing at the end count as position 0.
        offset = offset * layout.first + (k < index_count ? index_values[k] - layout.second : 0);
    }
    return m_first_CNF_Variable + offset;
}

// With no index given every position is 0, so this is the first variable of the block.
sInt_32 sIndexableIdentifier::calc_CNF() const
{
    return calc_CNF(nullptr, 0);
}

// The array of pointers lives on the stack for the length of the call, so the fixed forms allocate
// nothing of their own.
sInt_32 sIndexableIdentifier::calc_CNF(const sIndex& index_0) const
{
    const sIndex* indices[] = {&index_0};
    return calc_CNF(indices, 1);
}

sInt_32 sIndexableIdentifier::calc_CNF(const sIndex& index_0, const sIndex& index_1) const
{
    const sIndex* indices[] = {&index_0, &index_1};
    return calc_CNF(indices, 2);
}

sInt_32 sIndexableIdentifier::calc_CNF(const sIndex& index_0, const sIndex& index_1,
                                       const sIndex& index_2) const
{
    const sIndex* indices[] = {&index_0, &index_1, &index_2};
    return calc_CNF(indices, 3);
}

sInt_32 sIndexableIdentifier::calc_CNF(const std::vector<const sIndex*>& indices) const
{
    return calc_CNF(indices.data(), static_cast<int>(indices.size()));
}

// The separators depend on how many indices are given, not on how many scopes there are. Name x
// with indices 1, 2 and 3 reads "x_1^2/3"; with a fourth index 4 it reads "x.1.2.3.4".
std::string sIndexableIdentifier::calc_String(const sIndex* const* indices, int index_count) const
{
    static const char* const SEPARATORS[] = {"_", "^", "/"};

    std::string name = m_identifier_Name;
    for (int k = 0; k < index_count; ++k)
    {
        // The count is tested rather than k, so that a longer name uses dots throughout and
        // SEPARATORS is not read past its third entry.
        name += index_count <= 3 ? SEPARATORS[k] : ".";
        name += indices[k]->to_String();
    }
    return name;
}

std::string sIndexableIdentifier::calc_String() const
{
    return calc_String(nullptr, 0);
}

std::string sIndexableIdentifier::calc_String(const sIndex& index_0) const
{
    const sIndex* indices[] = {&index_0};
    return calc_String(indices, 1);
}

std::string sIndexableIdentifier::calc_String(const sIndex& index_0, const sIndex& index_1) const
{
    const sIndex* indices[] = {&index_0, &index_1};
    return calc_String(indices, 2);
}

std::string sIndexableIdentifier::calc_String(const sIndex& index_0, const sIndex& index_1,
                                              const sIndex& index_2) const
{
    const sIndex* indices[] = {&index_0, &index_1, &index_2};
    return calc_String(indices, 3);
}

std::string sIndexableIdentifier::calc_String(const std::vector<const sIndex*>& indices) const
{
    return calc_String(indices.data(), static_cast<int>(indices.size()));
}

// The inverse of calc_CNF: peels off one position per scope, from the slowest varying to the
// fastest. A number outside the reserved block yields a default constructed result.
sSpecifiedIdentifier sIndexableIdentifier::translate_CNFVariable(sInt_32 cnf_variable) const
{
    // An identifier with no variables has an empty range and returns here, so the divisions below
    // do not meet a scope of size 0.
    if (cnf_variable < m_first_CNF_Variable || cnf_variable >= m_first_CNF_Variable + m_CNF_Variable_Count)
    {
        return sSpecifiedIdentifier();
    }
    sInt_32 remainder = cnf_variable - m_first_CNF_Variable;
    sInt_32 block = m_CNF_Variable_Count;

    std::vector<sIndex*> indices;
    for (int k = 0; k < m_index_Scopes.get_Size(); ++k)
    {
        // After this division block is the number of variables that share one position in this
        // scope. With sizes 3 and 4 and remainder 9, block is 4, giving position 2 and remainder
        // 1; then block is 1, giving position 1.
        block /= m_index_Scopes[k].get_Size();
        // A clone of the first index, moved forward by the position, gives the index itself
        // whatever its type. The clones belong to this method and are deleted below.
        sIndex* index = (*m_index_Scopes[k].get_Begin()).clone();
        index->increment(remainder / block);
        indices.push_back(index);
        remainder %= block;
    }
    // The result is given a pointer to this identifier, not a copy of it.
    sSpecifiedIdentifier specified(this, std::vector<const sIndex*>(indices.begin(), indices.end()));
    for (sIndex* index : indices)
    {
        delete index;
    }
    return specified;
}

void sIndexableIdentifier::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sIndexableIdentifier::to_Screen_identifiers(const std::vector<const sIndex*>& prefix_indices,
                                                 const std::string& indent) const
{
    to_Stream_identifiers(stdout, prefix_indices, indent);
}

// One entry line: every member whose leading indices are given, walking the last scope.
void sIndexableIdentifier::to_Stream_line(FILE* fw, const std::vector<const sIndex*>& indices,
                                          const std::string& indent) const
{
    fprintf(fw, "%s%s", indent.c_str(), sMOVRA_INDENT.c_str());
    std::vector<const sIndex*> member = indices;
    // The open last slot is filled anew for each member of the line. The given indices must be
    // fewer than the scopes, since their count selects the scope to walk.
    member.push_back(nullptr);

    const sIndexScope& scope = m_index_Scopes[static_cast<int>(indices.size())];
    for (sIndex_iterator index = scope.get_Begin(); index != scope.get_End(); ++index)
    {
        // Points to the iterator's current index, which is used up before the iterator moves on.
        member.back() = &*index;
        fprintf(fw, "%s -> %d\t", calc_String(member).c_str(), calc_CNF(member));
    }
    fprintf(fw, "\n");
}

void sIndexableIdentifier::to_Stream(FILE* fw, const std::string& indent) const
{
    static const char* const ARITIES[] = {"0-ary", "unary", "binary", "ternary"};

    int scope_count = m_index_Scopes.get_Size();
    if (scope_count <= 3)
    {
        fprintf(fw, "%sIndexable identifier (type = %s) [\n", indent.c_str(), ARITIES[scope_count]);
    }
    else
    {
        fprintf(fw, "%sIndexable identifier (type = %d-ary) [\n", indent.c_str(), scope_count);
    }

    // Up to three scopes have their own layout: one line for each combination of all indices but
    // the last. From four scopes on the recursive form takes over.
    switch (scope_count)
    {
    case 0:
        fprintf(fw, "%s%s%s->%d\n", sMOVRA_INDENT.c_str(), indent.c_str(), m_identifier_Name.c_str(),
                m_first_CNF_Variable);
        break;
    case 1:
        to_Stream_line(fw, {}, indent);
        break;
    case 2:
        for (sIndex_iterator index_0 = m_index_Scopes[0].get_Begin(); index_0 != m_index_Scopes[0].get_End();
             ++index_0)
        {
            to_Stream_line(fw, {&*index_0}, indent);
        }
        break;
    case 3:
    {
        sIndex_iterator end_0 = m_index_Scopes[0].get_End();
        // The loop header does not advance the index; the test at the end of the body does, so
        // that a blank line separates two blocks but does not follow the last.
        for (sIndex_iterator index_0 = m_index_Scopes[0].get_Begin(); index_0 != end_0;)
        {
            for (sIndex_iterator index_1 = m_index_Scopes[1].get_Begin();
                 index_1 != m_index_Scopes[1].get_End(); ++index_1)
            {
                to_Stream_line(fw, {&*index_0, &*index_1}, indent);
            }
            if (++index_0 != end_0)
            {
                fprintf(fw, "\n");
            }
        }
        break;
    }
    default:
        to_Stream_identifiers(fw, {}, indent);
        fprintf(fw, "\n");
        break;
    }
    fprintf(fw, "%s]\n", indent.c_str());
}

// Extends the prefix by one index per level until only the last scope is open, then prints that
// scope as a line. With four scopes and an empty prefix, three levels of indices are fixed before
// each line.
void sIndexableIdentifier::to_Stream_identifiers(FILE* fw, const std::vector<const sIndex*>& prefix_indices,
                                                 const std::string& indent) const
{
    int depth = static_cast<int>(prefix_indices.size());
    int scope_count = m_index_Scopes.get_Size();
    // A complete prefix names a single member. An identifier without scopes gets here with an
    // empty prefix too.
    if (depth >= scope_count)
    {
        fprintf(fw, "%s -> %d\t", calc_String(prefix_indices).c_str(), calc_CNF(prefix_indices));
        return;
    }
    if (depth == scope_count - 1)
    {
        to_Stream_line(fw, prefix_indices, indent);
        return;
    }
    std::vector<const sIndex*> extended = prefix_indices;
    extended.push_back(nullptr);
    const sIndexScope& scope = m_index_Scopes[depth];
    for (sIndex_iterator index = scope.get_Begin(); index != scope.get_End(); ++index)
    {
        // One vector serves the whole loop; each deeper call makes its own copy to extend.
        extended.back() = &*index;
        to_Stream_identifiers(fw, extended, indent);
    }
}

/*----------------------------------------------------------------------------*/
// sIndexableStateIdentifier

namespace
{

// The state scopes followed by the bit scope.
std::vector<const sIndexScope*> with_Bit_Scope(std::vector<const sIndexScope*> index_Scopes,
                                               const sIntegerScope& bit_scope)
{
    // The bit scope comes last and so varies fastest, which makes the bits of one state variable
    // consecutive numbers. The list holds only a pointer to bit_scope and must not be used after
    // that scope is gone.
    index_Scopes.push_back(&bit_scope);
    return index_Scopes;
}

} // namespace

sIndexableStateIdentifier::sIndexableStateIdentifier() : m_state_Count(0), m_bit_Count(0) {}

// This form and the ones with one to three scopes build a vector of scope pointers and delegate to
// the general constructor.
sIndexableStateIdentifier::sIndexableStateIdentifier(sVariableStore_CNF* variable_Store,
                                                     const std::string& name, int state_count)
    : sIndexableStateIdentifier(variable_Store, name, state_count, std::vector<const sIndexScope*>())
{
}

sIndexableStateIdentifier::sIndexableStateIdentifier(sVariableStore_CNF* variable_Store,
                                                     const std::string& name, int state_count,
                                                     const sIndexScope& scope_0)
    : sIndexableStateIdentifier(variable_Store, name, state_count, std::vector<const sIndexScope*>{&scope_0})
{
}

sIndexableStateIdentifier::sIndexableStateIdentifier(sVariableStore_CNF* variable_Store,
                                                     const std::string& name, int state_count,
                                                     const sIndexScope& scope_0, const sIndexScope& scope_1)
    : sIndexableStateIdentifier(variable_Store, name, state_count,
                                std::vector<const sIndexScope*>{&scope_0, &scope_1})
{
}

sIndexableStateIdentifier::sIndexableStateIdentifier(sVariableStore_CNF* variable_Store,
                                                     const std::string& name, int state_count,
                                                     const sIndexScope& scope_0, const sIndexScope& scope_1,
                                                     const sIndexScope& scope_2)
    : sIndexableStateIdentifier(variable_Store, name, state_count,
                                std::vector<const sIndexScope*>{&scope_0, &scope_1, &scope_2})
{
}

// Five states need three bits, so the bit scope is [0, 2]. m_bit_Count is read while
// m_bit_Identifier is being built, so it must stay declared before it in the class. The temporary
// bit scope lasts until that construction ends.
sIndexableStateIdentifier::sIndexableStateIdentifier(sVariableStore_CNF* variable_Store,
                                                     const std::string& name, int state_count,
                                                     const std::vector<const sIndexScope*>& index_Scopes)
    : m_state_Count(state_count), m_bit_Count(calc_Log2(state_count)),
      m_bit_Identifier(variable_Store, name, with_Bit_Scope(index_Scopes, sIntegerScope(0, m_bit_Count - 1)))
{
}

// Appends the bit as the last index and asks the bit identifier. Precondition: one index per state
// scope. With fewer, the bit would be taken as the index of the next state scope and a different
// variable would result.
sInt_32 sIndexableStateIdentifier::calc_CNF(const sIndex* const* indices, int index_count, int bit) const
{
    static const int MAX_INLINE_INDICES = 8;

    sIntegerIndex bit_index(bit);
    // Strictly less, because the bit needs a slot too: up to seven state indices fit the array on
    // the stack, and longer lists go to the heap.
    if (index_count < MAX_INLINE_INDICES)
    {
        const sIndex* member[MAX_INLINE_INDICES];
        for (int k = 0; k < index_count; ++k)
        {
            member[k] = indices[k];
        }
        member[index_count] = &bit_index;
        return m_bit_Identifier.calc_CNF(member, index_count + 1);
    }
    std::vector<const sIndex*> member(indices, indices + index_count);
    member.push_back(&bit_index);
    return m_bit_Identifier.calc_CNF(member);
}

// Any other count of values than one per state scope takes the general form.
sInt_32 sIndexableStateIdentifier::calc_MemberValueCNF(const sInt_32* index_values, int index_count,
                                                       int bit) const
{
    // The bit scope starts at 0, so the bit number is its own index value and can simply follow
    // the others.
    std::vector<sInt_32> member(index_values, index_values + index_count);
    member.push_back(bit);
    return m_bit_Identifier.calc_ValueCNF(member.data(), index_count + 1);
}

// The bit counts as an index in the name: bit 2 of x with state index 4 reads "x_4^2", and three
// state indices with a bit already take the dotted form.
std::string sIndexableStateIdentifier::calc_String(const sIndex* const* indices, int index_count,
                                                   int bit) const
{
    sIntegerIndex bit_index(bit);
    std::vector<const sIndex*> member(indices, indices + index_count);
    member.push_back(&bit_index);
    return m_bit_Identifier.calc_String(member);
}

sInt_32 sIndexableStateIdentifier::calc_CNF(int bit) const
{
    return calc_CNF(nullptr, 0, bit);
}

sInt_32 sIndexableStateIdentifier::calc_CNF(const sIndex& index_0, int bit) const
{
    const sIndex* indices[] = {&index_0};
    return calc_CNF(indices, 1, bit);
}

sInt_32 sIndexableStateIdentifier::calc_CNF(const sIndex& index_0, const sIndex& index_1, int bit) const
{
    const sIndex* indices[] = {&index_0, &index_1};
    return calc_CNF(indices, 2, bit);
}

sInt_32 sIndexableStateIdentifier::calc_CNF(const sIndex& index_0, const sIndex& index_1,
                                            const sIndex& index_2, int bit) const
{
    const sIndex* indices[] = {&index_0, &index_1, &index_2};
    return calc_CNF(indices, 3, bit);
}

sInt_32 sIndexableStateIdentifier::calc_CNF(const std::vector<const sIndex*>& indices, int bit) const
{
    return calc_CNF(indices.data(), static_cast<int>(indices.size()), bit);
}

std::string sIndexableStateIdentifier::calc_String(int bit) const
{
    return calc_String(nullptr, 0, bit);
}

std::string sIndexableStateIdentifier::calc_String(const sIndex& index_0, int bit) const
{
    const sIndex* indices[] = {&index_0};
    return calc_String(indices, 1, bit);
}

std::string sIndexableStateIdentifier::calc_String(const sIndex& index_0, const sIndex& index_1,
                                                   int bit) const
{
    const sIndex* indices[] = {&index_0, &index_1};
    return calc_String(indices, 2, bit);
}

std::string sIndexableStateIdentifier::calc_String(const sIndex& index_0, const sIndex& index_1,
                                                   const sIndex& index_2, int bit) const
{
    const sIndex* indices[] = {&index_0, &index_1, &index_2};
    return calc_String(indices, 3, bit);
}

std::string sIndexableStateIdentifier::calc_String(const std::vector<const sIndex*>& indices, int bit) const
{
    return calc_String(indices.data(), static_cast<int>(indices.size()), bit);
}

// The result refers to the inner bit identifier, and its last index is the bit, after the indices
// of the state variable.
sSpecifiedIdentifier sIndexableStateIdentifier::translate_CNFVariable(sInt_32 cnf_variable) const
{
    return m_bit_Identifier.translate_CNFVariable(cnf_variable);
}

// Rounds up: 8 gives 3 and 9 gives 4, while 1 and anything below give 0. This is the number of
// bits that can tell n states apart.
int sIndexableStateIdentifier::calc_Log2(int n)
{
    int log = 0;
    // The limit is tested first, so 1 is not shifted into the sign bit; an n above 2^30 gives 31.
    while (log < 31 && (1 << log) < n)
    {
        ++log;
    }
    return log;
}

// Zero and negative exponents give 1. The exponent must stay below 31 for the result to fit an
// int.
int sIndexableStateIdentifier::calc_Exp2(int k)
{
    return k > 0 ? 1 << k : 1;
}

void sIndexableStateIdentifier::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sIndexableStateIdentifier::to_Stream(FILE* fw, const std::string& indent) const
{
    fprintf(fw, "%sIndexable identifier (|States| = %d, log_2|States| = %d) [\n", indent.c_str(),
            m_state_Count, m_bit_Count);
    // The bit identifier prints itself one indent deeper, with an entry for each single bit.
    m_bit_Identifier.to_Stream(fw, indent + sMOVRA_INDENT);
    fprintf(fw, "%s]\n", indent.c_str());
}

/*----------------------------------------------------------------------------*/
// Specified identifiers

sInt_32 sSpecifiedIdentifier::calc_CNF() const
{
    // Where plain index values are held, the number is worked out from them without going through
    // index objects; otherwise the stored index clones are used.
    return has_IndexValues() ? m_identifier->calc_ValueCNF(m_index_Values, m_value_Count)
                             : m_identifier->calc_CNF(m_indices.get_Data(), m_indices.get_Size());
}

// The name is built from the index objects, since their own text form is needed.
std::string sSpecifiedIdentifier::calc_String() const
{
    return m_identifier->calc_String(m_indices.get_Data(), m_indices.get_Size());
}

// Takes the general way through the index objects, with the bit added as the last index by the
// state identifier.
sInt_32 sSpecifiedStateIdentifier::calc_IndexCNF(int bit) const
{
    return m_identifier->calc_CNF(m_indices.get_Data(), m_indices.get_Size(), bit);
}

std::string sSpecifiedStateIdentifier::calc_String(int bit) const
{
    return m_identifier->calc_String(m_indices.get_Data(), m_indices.get_Size(), bit);
}

} // namespace sMovra
