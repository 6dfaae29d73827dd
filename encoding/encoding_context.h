#ifndef MOVRA_ENCODING_ENCODING_CONTEXT_H
#define MOVRA_ENCODING_ENCODING_CONTEXT_H

// The context of one DIMACS formula of a multirobot instance: its layer count,
// the variable store every number of the formula comes from, the two clause
// generators, the state identifiers the encoders lay out, and the map that
// translates a variable number of a model back to its identifier.

#include <map>
#include <memory>
#include <vector>

#include "cnf/advanced_clause_generator.h"
#include "cnf/identifiers.h"
#include "cnf/state_clause_generator.h"
#include "cnf/variable_store.h"
#include "foundation/definitions.h"

namespace sMovra
{

class sDirectLayout;

class sMultirobotEncodingContext_CNFsat
{
public:
    // The underlying type is fixed so that any stored value, even one that
    // names no mode, is a valid value of the type.
    enum GeneratingMode : sInt_32
    {
        GENERATING_MODE_STANDARD = 0,
        GENERATING_MODE_ADVANCED = 1
    };

    static const sInt_32 UNDEFINED_LAYER_COUNT = -1;

public:
    // Undefined layer count, standard mode, nothing laid out: a target for
    // assignment. Its generators are bound to its own store all the same, so
    // that writing into it by mistake cannot follow a null store.
    sMultirobotEncodingContext_CNFsat();
    // The form a formula of N_Layers layers (time points 0 ... N_Layers - 1)
    // is written into.
    explicit sMultirobotEncodingContext_CNFsat(sInt_32 N_Layers);
    // Copies translate exactly the numbers of their source, independently of
    // the source's lifetime: generators and the translation map are rebound
    // to the copy's own members.
    sMultirobotEncodingContext_CNFsat(const sMultirobotEncodingContext_CNFsat& context);
    sMultirobotEncodingContext_CNFsat& operator=(const sMultirobotEncodingContext_CNFsat& context);

    GeneratingMode get_GeneratingMode() const;
    // Stores the mode; only the two known modes repoint m_clause_Generator.
    void switch_GeneratingMode(GeneratingMode generating_Mode);
    void switchTo_StandardGeneratingMode();
    void switchTo_AdvancedGeneratingMode();

    // Maps the first number of a laid-out identifier to it; an identifier
    // that reserved nothing (first number 0 or less) is ignored.
    void register_TranslateIdentifier(sIndexableStateIdentifier& identifier);
    // Rebuilds the map from the identifier members of this context.
    void register_InternalIdentifiers();

    // The identifier, indices and bit (last index) of variable v; failing
    // that, the auxiliary identifier of the active generator; empty when no
    // identifier covers v.
    sSpecifiedIdentifier translate_CNF_Variable(sInt_32 cnf_Variable) const;

public:
    sInt_32 m_N_Layers;
    sVariableStore_CNF m_variable_Store;
    GeneratingMode m_generating_Mode;
    sStateClauseGenerator* m_clause_Generator;
    sStateClauseGenerator m_standard_Generator;
    sAdvancedClauseGenerator m_advanced_Generator;

    sIndexableStateIdentifier m_occupancy_Identifier;
    sIndexableStateIdentifier m_location_Identifier;
    sIndexableStateIdentifier m_transition_Identifier;
    std::vector<sIndexableStateIdentifier> m_transition_Identifiers;

    // First variable number -> identifier member; the sentinel at the largest
    // key holds a null pointer.
    std::map<sInt_32, sIndexableStateIdentifier*> m_translate_Identifiers;

    // The variables of a formula in the direct encoding, which decodes its
    // models; null for the other encodings. Shared by copies: never changed.
    std::shared_ptr<const sDirectLayout> m_direct_Layout;
    // The model an in-process solver found for this formula: one literal per
    // variable in increasing order, as a result file lists them. Null when
    // the model, if any, is in a result file. Shared by copies.
    std::shared_ptr<const std::vector<sInt_32>> m_solver_Model;
};

} // namespace sMovra

#endif
