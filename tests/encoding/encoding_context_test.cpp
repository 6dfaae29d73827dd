/*
 * Tests the context that a formula writer fills: its variable store, its two clause generators and
 * the map from variable numbers back to readable identifiers. Writing a formula reserves numbers
 * from the store and registers identifiers, after which a number can be translated; the tests
 * compare those translations as text. The map and the current generator point at objects inside
 * the context, so copying, reusing and switching modes are checked for pointers that would lead to
 * another context or to identifiers that are gone.
 */
#include "encoding/encoding_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "cnf/index.h"
#include "encoding/cnf_writer.h"
#include "support/encoding_cases.h"

namespace sMovra
{
namespace test
{
namespace
{

typedef sMultirobotEncodingContext_CNFsat sContext;

// A null translation becomes a fixed text, so mapped and unmapped numbers can be compared in the
// same way. Otherwise the text comes from the identifier that the translation points at, which
// must still be alive.
std::string sTranslation_Text(const sSpecifiedIdentifier& translation)
{
    return translation.is_Null() ? std::string("(none)") : translation.calc_String();
}

TEST(EncodingContext, FreshContextTranslatesNothing)
{
    sContext context(3);
    EXPECT_EQ(context.m_N_Layers, 3);
    EXPECT_EQ(context.m_variable_Store.get_Last_CNFVariable(), 1);
    EXPECT_EQ(context.get_GeneratingMode(), sContext::GENERATING_MODE_STANDARD);
    EXPECT_EQ(context.m_clause_Generator, &context.m_standard_Generator);
    // Numbers below the range, the first free number and one far beyond must give a null
    // translation, not an access outside the map.
    for (int variable : {-1, 0, 1, 2, 1000})
    {
        EXPECT_TRUE(context.translate_CNF_Variable(variable).is_Null()) << variable;
    }
    EXPECT_EQ(sContext().m_N_Layers, sContext::UNDEFINED_LAYER_COUNT);
}

// Meant only as a target for assignment, a default context still writes a
// sound formula: without layers it has no plan, and its generators reserve
// from its own store.
TEST(EncodingContext, DefaultContextWritesSoundFormulas)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0, 1}, {1, 2});
    sContext no_layers;
    ASSERT_EQ(instance.to_File_DifferentialCNFsat("default.cnf", no_layers, "", false), 0);
    EXPECT_EQ(sSolve_Minisat("default.cnf", "default.txt").m_answer, sSatAnswer::UNSATISFIABLE);

    sContext layered;
    // Two robots in a row need three layers, since the one behind may not enter a vertex in the
    // step that vacates it.
    layered.m_N_Layers = 3;
    ASSERT_EQ(instance.to_File_DifferentialCNFsat("default.cnf", layered, "", false), 0);
    sDimacsFile file = sRead_DimacsFile("default.cnf");
    // The getter gives the next free number, so equality shows that the auxiliary variables were
    // reserved from this context's store too.
    EXPECT_EQ(layered.m_variable_Store.get_Last_CNFVariable(), file.m_declared_Variables + 1);
    EXPECT_EQ(sSolve_Minisat("default.cnf", "default.txt").m_answer, sSatAnswer::SATISFIABLE);
}

// Nothing reuses a context, but doing so must not leave the map pointing at
// transition identifiers that the second formula's layout moved or dropped.
TEST(EncodingContext, ReusedContextMapsOnlyLiveIdentifiers)
{
    sMultirobotInstance small = sMake_Instance(sMake_Graph(2, {{0, 1}}), {0}, {1});
    sMultirobotInstance large = sMake_Instance(sMake_Graph(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}), {0}, {5});
    // Growing from two vertices to six can move the transition identifiers to new memory, and
    // shrinking drops four of them. Map entries left from the first formula must not be followed
    // in either case.
    for (bool growing : {true, false})
    {
        sContext context(3);
        ASSERT_EQ((growing ? small : large).to_File_InverseCNFsat("reused.cnf", context, "", false), 0);
        // The store is not reset between formulas, so the next free number after the first formula
        // is the first number of the second.
        int second_First = context.m_variable_Store.get_Last_CNFVariable();
        ASSERT_EQ((growing ? large : small).to_File_InverseCNFsat("reused.cnf", context, "", false), 0);
        for (int variable = 1; variable < context.m_variable_Store.get_Last_CNFVariable(); ++variable)
        {
            // The text is thrown away: building it visits the identifier behind the number, and
            // the loop includes the numbers of the first formula.
            sTranslation_Text(context.translate_CNF_Variable(variable));
        }
        EXPECT_EQ(sTranslation_Text(context.translate_CNF_Variable(second_First)), "vertex_occupancy_0^0/0");
    }
}

TEST(EncodingContext, ModesSelectTheGenerator)
{
    sContext context(2);
    context.switchTo_AdvancedGeneratingMode();
    EXPECT_EQ(context.get_GeneratingMode(), 1);
    EXPECT_EQ(context.m_clause_Generator, &context.m_advanced_Generator);

    // Mode 7 names no generator. It is recorded, but the generator chosen before stays; the
    // advanced one is chosen first so that a fall back to the standard one would show.
    context.switch_GeneratingMode(static_cast<sContext::GeneratingMode>(7));
    EXPECT_EQ(context.get_GeneratingMode(), 7);
    EXPECT_EQ(context.m_clause_Generator, &context.m_advanced_Generator);

    context.switchTo_StandardGeneratingMode();
    EXPECT_EQ(context.get_GeneratingMode(), 0);
    EXPECT_EQ(context.m_clause_Generator, &context.m_standard_Generator);
}

TEST(EncodingContext, RegistrationIgnoresIdentifiersNotLaidOut)
{
    sContext context(2);
    sIndexableStateIdentifier not_laid_out;
    context.register_TranslateIdentifier(not_laid_out);
    EXPECT_EQ(context.m_translate_Identifiers.size(), 1u);

    // Four states need two bits and the scope 0 to 2 has three values, so x takes the numbers 1 to
    // 6. Number 6 is 1 + 2 * 2 + 1, that is index 2 and bit 1; number 7 is past the end.
    context.m_location_Identifier =
        sIndexableStateIdentifier(&context.m_variable_Store, "x", 4, sIntegerScope(0, 2));
    context.register_TranslateIdentifier(context.m_location_Identifier);
    EXPECT_EQ(context.m_translate_Identifiers.size(), 2u);
    EXPECT_EQ(sTranslation_Text(context.translate_CNF_Variable(1)), "x_0^0");
    EXPECT_EQ(sTranslation_Text(context.translate_CNF_Variable(6)), "x_2^1");
    EXPECT_TRUE(context.translate_CNF_Variable(7).is_Null());
}

TEST(EncodingContext, PreambleCountsVisibleAndHiddenVariables)
{
    sContext context(4);
    context.m_variable_Store.alloc_CNFVariables(40);
    std::unique_ptr<FILE, int (*)(FILE*)> file(tmpfile(), fclose);
    ASSERT_NE(file, nullptr);
    // The 40 reserved variables are the visible ones and 12 hidden ones are added, 52 in all, so
    // the ratio is 300 / 52 = 5.769.
    sWrite_CNFsatPreamble(file.get(), sMultirobotInstance(), context, sCNF_DIFFERENTIAL_TITLE, 300, 12);

    rewind(file.get());
    std::vector<std::string> lines;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), file.get()) != nullptr)
    {
        lines.push_back(buffer);
    }
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "c moVRA 0.06-tarvel : multirobot differential SAT encoding\n");
    EXPECT_EQ(lines[1].compare(0, 2, "c "), 0);
    EXPECT_EQ(lines[2], "c number of layers = 4\n");
    EXPECT_EQ(lines[3], "c number of clauses / number of variables = 5.769\n");
    EXPECT_EQ(lines[4], "c number of visible variables = 40\n");
    EXPECT_EQ(lines[5], "c number of hidden variables = 12\n");
    EXPECT_EQ(lines[6], "c Multirobot instance: [\n");
    for (size_t k = 0; k + 1 < lines.size(); ++k)
    {
        EXPECT_EQ(lines[k].compare(0, 2, "c "), 0) << lines[k];
    }
    EXPECT_EQ(lines.back(), "p cnf 52 300\n");
}

// Copies must translate every number of the formula, auxiliary ones included,
// exactly as the source did, after the source is gone.
TEST(EncodingContext, CopiesTranslateLikeTheirSource)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0, 1}, {1, 2});
    for (bool by_Assignment : {true, false})
    {
        for (const sEncodingForm& form : {sPARALLEL_ENCODINGS[0], sPARALLEL_ENCODINGS[2], sPARALLEL_ENCODINGS[3]})
        {
            SCOPED_TRACE(form.m_name);
            // The source lives on the heap so that it can be destroyed before the copy is
            // examined; the expected texts are taken first.
            auto source = std::make_unique<sContext>(3);
            ASSERT_EQ((instance.*form.m_form)("copied.cnf", *source, "", false), 0);
            int last = source->m_variable_Store.get_Last_CNFVariable();
            std::vector<std::string> expected;
            for (int variable = 0; variable <= last; ++variable)
            {
                expected.push_back(sTranslation_Text(source->translate_CNF_Variable(variable)));
            }
            sContext copy;
            std::unique_ptr<sContext> constructed;
            if (by_Assignment)
            {
                copy = *source;
            }
            else
            {
                constructed = std::make_unique<sContext>(*source);
            }
            source.reset();
            // Both arms are objects of one type, so the reference binds to the chosen one without
            // making a further copy.
            const sContext& target = by_Assignment ? copy : *constructed;

            EXPECT_EQ(target.m_variable_Store.get_Last_CNFVariable(), last);
            // The pointer must lead to the copy's own generators; one taken over unchanged would
            // point into the destroyed source.
            EXPECT_TRUE(target.m_clause_Generator == &target.m_standard_Generator ||
                        target.m_clause_Generator == &target.m_advanced_Generator);
            EXPECT_EQ(target.get_GeneratingMode(), std::string(form.m_name) == "bijection" ? 1 : 0);
            for (int variable = 0; variable <= last; ++variable)
            {
                EXPECT_EQ(sTranslation_Text(target.translate_CNF_Variable(variable)), expected[variable]) << variable;
            }
        }
    }
}

// A mode that names no generator keeps the one in use, and so must a copy:
// the auxiliary identifiers of a bijection formula live in the advanced one.
TEST(EncodingContext, CopiesKeepTheGeneratorOfAnUnknownMode)
{
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(3, {{0, 1}, {1, 2}}), {0, 1}, {1, 2});
    sContext source(3);
    ASSERT_EQ(instance.to_File_BijectionCNFsat("unknown_mode.cnf", source, "", false), 0);
    source.switch_GeneratingMode(static_cast<sContext::GeneratingMode>(7));
    ASSERT_EQ(source.m_clause_Generator, &source.m_advanced_Generator);

    sContext copy;
    copy = source;
    EXPECT_EQ(copy.get_GeneratingMode(), 7);
    EXPECT_EQ(copy.m_clause_Generator, &copy.m_advanced_Generator);
    int split_Auxiliaries = 0;
    for (int variable = 1; variable < source.m_variable_Store.get_Last_CNFVariable(); ++variable)
    {
        std::string expected = sTranslation_Text(source.translate_CNF_Variable(variable));
        split_Auxiliaries += expected.compare(0, 10, "split_aux_") == 0 ? 1 : 0;
        EXPECT_EQ(sTranslation_Text(copy.translate_CNF_Variable(variable)), expected) << variable;
    }
    // Without this the comparison could pass on a formula that has no auxiliary identifiers of the
    // advanced generator.
    EXPECT_GT(split_Auxiliaries, 0);
}

} // namespace
} // namespace test
} // namespace sMovra
