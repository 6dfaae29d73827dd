#ifndef MOVRA_CNF_CLAUSE_WRITER_H
#define MOVRA_CNF_CLAUSE_WRITER_H

// Writes clause lines for the clause generators, literal by literal, either
// as DIMACS numbers or as readable names, and counts the clauses it ends.
// Text is collected in the writer and handed to the stream in pieces; it
// reaches the stream at the latest when the writer is destroyed, so one
// generating operation uses one writer and calls no other generating
// operation while that writer holds text.
//
// A writer on the stream of an sDimacsClauseStream hands its clauses to that
// stream's sink as numbers instead, with no text to write and read back; in
// the names form as well, whose text the stream could not read anyway.

#include "cnf/clause_sink.h"
#include "cnf/identifiers.h"
#include "cnf/state_clause_generator.h"
#include "foundation/definitions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sMovra
{

class sClauseWriter
{
public:
    // names: write the names of the variables instead of their numbers.
    sClauseWriter(FILE* fw, bool names);
    ~sClauseWriter();

    sClauseWriter(const sClauseWriter&) = delete;
    sClauseWriter& operator=(const sClauseWriter&) = delete;

    // Bit of a state variable.
    void add_Literal(const sSpecifiedStateIdentifier& identifier, int bit, bool positive)
    {
        if (m_names && m_sink == nullptr)
        {
            add_Name(identifier.calc_String(bit), positive);
        }
        else
        {
            add_Number(identifier.calc_CNF(bit), positive);
        }
    }
    // Xj when bit j of the value is 1, otherwise not Xj: the unit forcing that bit.
    void add_ValueLiteral(const sSpecifiedStateIdentifier& identifier, int bit, sInt_32 value)
    {
        add_Literal(identifier, bit, sStateClauseGenerator::calc_Bit(bit, value) == 1);
    }
    // The literals of all bits that are false exactly when the variable has the value.
    // Conditions repeat them in clause after clause, so the text of the last
    // ones is kept and copied while the operand (the same object, whose
    // identifier must not change meanwhile) and the value stay the same.
    void add_ExcludingLiterals(const sSpecifiedStateIdentifier& identifier, sInt_32 value);
    // Member of an auxiliary identifier laid out over the single scope [0, k - 1]; its
    // number and name follow from that layout directly, without a scope walk.
    void add_Literal(const sIndexableIdentifier& auxiliary, int member, bool positive)
    {
        if (m_names && m_sink == nullptr)
        {
            add_Name(auxiliary.get_Name() + "_" + std::to_string(member), positive);
        }
        else
        {
            add_Number(auxiliary.get_First_CNFVariable() + member, positive);
        }
    }
    // A variable without identifier, written as the given name in the names form.
    void add_Literal(sInt_32 variable, const char* name, bool positive);

    // Ends the clause with "0\n".
    void end_Clause();
    // Ends the clause with " 0\n" (a second blank after the last literal).
    void end_SpacedClause();

    sInt_32 get_ClauseCount() const { return m_clause_Count; }

private:
    // Room for the longest number literal: two signs, ten digits and a blank.
    static const int MAX_NUMBER_LENGTH = 16;
    static const int BUFFER_SIZE = 1 << 14;

    void add_Number(sInt_32 variable, bool positive);
    void add_Name(const std::string& name, bool positive);
    void add_Text(const char* text, size_t length);
    void finish_Clause(const char* ending, size_t length);
    void flush();

    static const int MAX_EXCLUDING_LENGTH = 512;

    FILE* m_output;
    bool m_names;
    // The stream's sink, null for text; the literals of the clause being written.
    sClauseSink* m_sink;
    std::vector<sInt_32> m_literals;
    sInt_32 m_clause_Count;
    size_t m_length;
    sInt_32 m_flush_Count;
    char m_text[BUFFER_SIZE];

    // The excluding literals written last, or none (null operand).
    const sSpecifiedStateIdentifier* m_excluded_Operand;
    sInt_32 m_excluded_Value;
    sInt_32 m_excluded_First;
    size_t m_excluding_Length;
    char m_excluding_Text[MAX_EXCLUDING_LENGTH];
};

} // namespace sMovra

#endif
