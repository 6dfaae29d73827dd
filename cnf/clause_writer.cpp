#include "cnf/clause_writer.h"

#include "cnf/state_clause_generator.h"

namespace sMovra
{

namespace
{

// Text is handed to the stream once it reaches this size.
const size_t FLUSH_SIZE = 1 << 16;

} // namespace

sClauseWriter::sClauseWriter(FILE* fw, bool names) : m_output(fw), m_names(names), m_clause_Count(0)
{
    m_text.reserve(FLUSH_SIZE + 256);
}

sClauseWriter::~sClauseWriter()
{
    fwrite(m_text.data(), 1, m_text.size(), m_output);
}

void sClauseWriter::add_Number(sInt_32 variable, bool positive)
{
    // Filled from the end: the digits, then the signs in front.
    char text[16];
    char* start = text + sizeof(text);
    *--start = ' ';
    sUInt_32 rest = variable < 0 ? 0u - static_cast<sUInt_32>(variable) : static_cast<sUInt_32>(variable);
    do
    {
        *--start = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (variable < 0)
    {
        *--start = '-';
    }
    if (!positive)
    {
        *--start = '-';
    }
    m_text.append(start, text + sizeof(text) - start);
}

void sClauseWriter::add_Name(const std::string& name, bool positive)
{
    if (!positive)
    {
        m_text += '-';
    }
    m_text += name;
    m_text += ' ';
}

void sClauseWriter::add_Literal(const sSpecifiedStateIdentifier& identifier, int bit, bool positive)
{
    if (m_names)
    {
        add_Name(identifier.calc_String(bit), positive);
    }
    else
    {
        add_Number(identifier.calc_CNF(bit), positive);
    }
}

void sClauseWriter::add_ValueLiteral(const sSpecifiedStateIdentifier& identifier, int bit, sInt_32 value)
{
    add_Literal(identifier, bit, sStateClauseGenerator::calc_Bit(bit, value) == 1);
}

void sClauseWriter::add_ExcludingLiterals(const sSpecifiedStateIdentifier& identifier, sInt_32 value)
{
    for (int bit = 0; bit < identifier.get_BitCount(); ++bit)
    {
        add_Literal(identifier, bit, sStateClauseGenerator::calc_Bit(bit, value) != 1);
    }
}

// The member's number and name follow from the one-scope layout directly,
// which spares a scope walk per literal.
void sClauseWriter::add_Literal(const sIndexableIdentifier& auxiliary, int member, bool positive)
{
    if (m_names)
    {
        add_Name(auxiliary.get_Name() + "_" + sInt_32_to_String(member), positive);
    }
    else
    {
        add_Number(auxiliary.get_First_CNFVariable() + member, positive);
    }
}

void sClauseWriter::add_Literal(sInt_32 variable, const char* name, bool positive)
{
    if (m_names)
    {
        add_Name(name, positive);
    }
    else
    {
        add_Number(variable, positive);
    }
}

void sClauseWriter::finish_Clause(const char* ending)
{
    m_text += ending;
    ++m_clause_Count;
    if (m_text.size() >= FLUSH_SIZE)
    {
        fwrite(m_text.data(), 1, m_text.size(), m_output);
        m_text.clear();
    }
}

void sClauseWriter::end_Clause()
{
    finish_Clause("0\n");
}

void sClauseWriter::end_SpacedClause()
{
    finish_Clause(" 0\n");
}

} // namespace sMovra
