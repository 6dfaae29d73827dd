/*
 * Builds, copies and queries the state behind one formula, and turns a variable number of a model
 * back into the identifier it belongs to. Encoders lay out identifier members numbered from the
 * shared store and register them; a lookup then finds the identifier by its first number and falls
 * back to the active clause generator. The map and the generator pointer refer to members of the
 * same object, so a copy rebuilds them instead of taking over the source's pointers.
 */
#include "encoding/encoding_context.h"

#include <climits>

namespace sMovra
{

// The value stands in the class; this definition gives the constant storage, which it needs once
// something binds a reference to it or takes its address.
const sInt_32 sMultirobotEncodingContext_CNFsat::UNDEFINED_LAYER_COUNT;

sMultirobotEncodingContext_CNFsat::sMultirobotEncodingContext_CNFsat()
    : sMultirobotEncodingContext_CNFsat(UNDEFINED_LAYER_COUNT)
{
}

// The address of m_standard_Generator is taken before that member is constructed, which works
// because the pointer is merely stored here. The store is declared ahead of both generators and so
// exists when they receive its address.
sMultirobotEncodingContext_CNFsat::sMultirobotEncodingContext_CNFsat(sInt_32 N_Layers)
    : m_N_Layers(N_Layers), m_generating_Mode(GENERATING_MODE_STANDARD), m_clause_Generator(&m_standard_Generator),
      m_standard_Generator(&m_variable_Store), m_advanced_Generator(&m_variable_Store)
{
    m_translate_Identifiers[INT_MAX] = nullptr;
}

sMultirobotEncodingContext_CNFsat::sMultirobotEncodingContext_CNFsat(const sMultirobotEncodingContext_CNFsat& context)
    : sMultirobotEncodingContext_CNFsat()
{
    *this = context;
}

sMultirobotEncodingContext_CNFsat& sMultirobotEncodingContext_CNFsat::operator=(
    const sMultirobotEncodingContext_CNFsat& context)
{
    if (this == &context)
    {
        return *this;
    }
    m_N_Layers = context.m_N_Layers;
    m_variable_Store = context.m_variable_Store;
    m_standard_Generator = context.m_standard_Generator;
    m_advanced_Generator = context.m_advanced_Generator;
    // The assignments above may have brought along the source's store address, so both generators
    // are pointed at this object's store.
    m_standard_Generator.set_VariableStore(&m_variable_Store);
    m_advanced_Generator.set_VariableStore(&m_variable_Store);

    m_occupancy_Identifier = context.m_occupancy_Identifier;
    m_location_Identifier = context.m_location_Identifier;
    m_transition_Identifier = context.m_transition_Identifier;
    m_transition_Identifiers = context.m_transition_Identifiers;
    // Has to follow the four identifier assignments: the map keeps addresses of members, and
    // assigning the vector can move its elements.
    register_InternalIdentifiers();
    m_direct_Layout = context.m_direct_Layout;
    m_solver_Model = context.m_solver_Model;

    // Follows the generator the source uses rather than its mode: a stored
    // mode that names no generator leaves the previous one active, and the
    // copy must translate auxiliary numbers with that same one.
    m_generating_Mode = context.m_generating_Mode;
    m_clause_Generator = (context.m_clause_Generator == &context.m_advanced_Generator)
                             ? static_cast<sStateClauseGenerator*>(&m_advanced_Generator)
                             : &m_standard_Generator;
    return *this;
}

sMultirobotEncodingContext_CNFsat::GeneratingMode sMultirobotEncodingContext_CNFsat::get_GeneratingMode() const
{
    return m_generating_Mode;
}

void sMultirobotEncodingContext_CNFsat::switch_GeneratingMode(GeneratingMode generating_Mode)
{
    m_generating_Mode = generating_Mode;
    switch (generating_Mode)
    {
    case GENERATING_MODE_STANDARD:
        m_clause_Generator = &m_standard_Generator;
        break;
    case GENERATING_MODE_ADVANCED:
        m_clause_Generator = &m_advanced_Generator;
        break;
    default:
        break;
    }
}

void sMultirobotEncodingContext_CNFsat::switchTo_StandardGeneratingMode()
{
    switch_GeneratingMode(GENERATING_MODE_STANDARD);
}

void sMultirobotEncodingContext_CNFsat::switchTo_AdvancedGeneratingMode()
{
    switch_GeneratingMode(GENERATING_MODE_ADVANCED);
}

// Keeps the address, not a copy, so the identifier must stay in place while it is mapped. A second
// identifier with the same first number replaces the earlier entry.
void sMultirobotEncodingContext_CNFsat::register_TranslateIdentifier(sIndexableStateIdentifier& identifier)
{
    sInt_32 first_CNF_Variable = identifier.get_BitIdentifier().get_First_CNFVariable();
    if (first_CNF_Variable > 0)
    {
        m_translate_Identifiers[first_CNF_Variable] = &identifier;
    }
}

void sMultirobotEncodingContext_CNFsat::register_InternalIdentifiers()
{
    m_translate_Identifiers.clear();
    m_translate_Identifiers[INT_MAX] = nullptr;

    register_TranslateIdentifier(m_occupancy_Identifier);
    register_TranslateIdentifier(m_location_Identifier);
    register_TranslateIdentifier(m_transition_Identifier);
    // Iterates by reference because the element's own address goes into the map; a loop copy would
    // leave a dangling pointer.
    for (sIndexableStateIdentifier& transition_Identifier : m_transition_Identifiers)
    {
        register_TranslateIdentifier(transition_Identifier);
    }
}

sSpecifiedIdentifier sMultirobotEncodingContext_CNFsat::translate_CNF_Variable(sInt_32 cnf_Variable) const
{
    // The candidate is the entry with the greatest key not above the number. With keys 1, 41 and
    // INT_MAX, number 40 finds 41 as following and steps back to 1, while 41 steps back to 41
    // itself. Number 0 finds the first entry and has no candidate.
    auto following = m_translate_Identifiers.upper_bound(cnf_Variable);
    if (following != m_translate_Identifiers.begin())
    {
        const sIndexableStateIdentifier* identifier = std::prev(following)->second;
        if (identifier != nullptr)
        {
            // The number may lie past the candidate's last variable, for instance on an auxiliary
            // variable numbered after it; the null translation then leads to the generator.
            sSpecifiedIdentifier translation = identifier->translate_CNFVariable(cnf_Variable);
            if (!translation.is_Null())
            {
                return translation;
            }
        }
    }
    return m_clause_Generator->translate_AuxiliaryCNFVariable(cnf_Variable);
}

} // namespace sMovra
