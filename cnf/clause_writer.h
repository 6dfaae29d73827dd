#ifndef MOVRA_CNF_CLAUSE_WRITER_H
#define MOVRA_CNF_CLAUSE_WRITER_H

// Writes clause lines for the clause generators, literal by literal, either
// as DIMACS numbers or as readable names, and counts the clauses it ends.
// Text is collected and handed to the stream in large pieces; it reaches the
// stream at the latest when the writer is destroyed, so one generating
// operation uses one writer and calls no other generating operation while
// that writer holds text.

#include "cnf/identifiers.h"
#include "foundation/definitions.h"

#include <cstdio>
#include <string>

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
    void add_Literal(const sSpecifiedStateIdentifier& identifier, int bit, bool positive);
    // Xj when bit j of the value is 1, otherwise not Xj: the unit forcing that bit.
    void add_ValueLiteral(const sSpecifiedStateIdentifier& identifier, int bit, sInt_32 value);
    // The literals of all bits that are false exactly when the variable has the value.
    void add_ExcludingLiterals(const sSpecifiedStateIdentifier& identifier, sInt_32 value);
    // Member of an auxiliary identifier laid out over the single scope [0, k - 1].
    void add_Literal(const sIndexableIdentifier& auxiliary, int member, bool positive);
    // A variable without identifier, written as the given name in the names form.
    void add_Literal(sInt_32 variable, const char* name, bool positive);

    // Ends the clause with "0\n".
    void end_Clause();
    // Ends the clause with " 0\n" (a second blank after the last literal).
    void end_SpacedClause();

    sInt_32 get_ClauseCount() const { return m_clause_Count; }

private:
    void add_Number(sInt_32 variable, bool positive);
    void add_Name(const std::string& name, bool positive);
    void finish_Clause(const char* ending);

    FILE* m_output;
    bool m_names;
    sInt_32 m_clause_Count;
    std::string m_text;
};

} // namespace sMovra

#endif
