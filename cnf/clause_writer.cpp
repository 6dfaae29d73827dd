/*
 * Turns literals into clauses for one stream, along one of two paths fixed when the writer is
 * built. With a sink, signed numbers gather in a vector that ending a clause hands over and
 * empties. Without one, digits or names go into a fixed buffer, flushed when the next piece lacks
 * room and when the writer is destroyed. Two caches spare repeated work: the digits of recent
 * numbers, shared by the writers of a thread, and the last excluding literals, kept per writer.
 */
#include "cnf/clause_writer.h"

#include "cnf/dimacs_stream.h"
#include "cnf/state_clause_generator.h"

#include <cstring>

namespace sMovra
{

namespace
{

// "00" "01" ... "99": two digits per step.
const char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324"
                           "25262728293031323334353637383940414243444546474849"
                           "50515253545556575859606162636465666768697071727374"
                           "75767778798081828384858687888990919293949596979899";
static_assert(sizeof(DIGIT_PAIRS) == 201, "two digits for each of 0 ... 99");

// The decimal digits of a number.
struct sDigitText
{
    sUInt_32 m_number;
    char m_digits[11];
    unsigned char m_length;
};

void sCalc_Digits(sUInt_32 number, sDigitText& text)
{
    int digit_count = 1;
    // The digit count is tested before the bound, so the product that wraps after 10^9 is never
    // compared.
    for (sUInt_32 bound = 10; digit_count < 10 && number >= bound; bound *= 10)
    {
        ++digit_count;
    }
    text.m_number = number;
    text.m_length = static_cast<unsigned char>(digit_count);
    // From the last digit back, two at a time.
    char* digit = text.m_digits + digit_count;
    // 12345 has five digits: 45 goes in, then 23, and the 1 left over is written singly below.
    while (number >= 100)
    {
        const char* pair = DIGIT_PAIRS + 2 * (number % 100);
        number /= 100;
        *--digit = pair[1];
        *--digit = pair[0];
    }
    if (number >= 10)
    {
        *--digit = DIGIT_PAIRS[2 * number + 1];
        *--digit = DIGIT_PAIRS[2 * number];
    }
    else
    {
        *--digit = static_cast<char>('0' + number);
    }
}

// A clause group names the same few variables again and again, within one
// constraint and across neighbouring ones, so the digits of recent numbers are
// kept, per thread, in a table indexed by the low bits of the number.
const sUInt_32 DIGIT_CACHE_SIZE = 1024;
thread_local sDigitText s_digit_Cache[DIGIT_CACHE_SIZE] = {};

// The reference holds until the same thread asks for another number of the same slot: 5 and 1029
// share slot 5.
const sDigitText& sDigits_Of(sUInt_32 number)
{
    sDigitText& entry = s_digit_Cache[number & (DIGIT_CACHE_SIZE - 1)];
    // A zeroed entry has no digits, so it never passes for the number 0.
    if (entry.m_number != number || entry.m_length == 0)
    {
        sCalc_Digits(number, entry);
    }
    return entry;
}

} // namespace

sClauseWriter::sClauseWriter(FILE* fw, bool names)
    : m_output(fw), m_names(names), m_sink(sDimacsClauseStream::find_Sink(fw)), m_clause_Count(0), m_length(0), m_flush_Count(0),
      m_excluded_Operand(nullptr), m_excluded_Value(0), m_excluded_First(0), m_excluding_Length(0)
{
}

sClauseWriter::~sClauseWriter()
{
    flush();
}

void sClauseWriter::flush()
{
    if (m_length > 0)
    {
        fwrite(m_text, 1, m_length, m_output);
        m_length = 0;
        ++m_flush_Count;
    }
}

void sClauseWriter::add_Text(const char* text, size_t length)
{
    if (m_length + length > sizeof(m_text))
    {
        // Flushing first keeps the text in order when a piece longer than the whole buffer goes
        // straight to the stream.
        flush();
        if (length > sizeof(m_text))
        {
            fwrite(text, 1, length, m_output);
            return;
        }
    }
    std::memcpy(m_text + m_length, text, length);
    m_length += length;
}

void sClauseWriter::add_Number(sInt_32 variable, bool positive)
{
    if (m_sink != nullptr)
    {
        m_literals.push_back(positive ? variable : -variable);
        return;
    }
    if (m_length + MAX_NUMBER_LENGTH > sizeof(m_text))
    {
        flush();
    }
    char* text = m_text + m_length;
    if (!positive)
    {
        *text++ = '-';
    }
    sUInt_32 rest;
    if (variable < 0)
    {
        *text++ = '-';
        // Unsigned subtraction also gives the magnitude of the smallest sInt_32, whose signed
        // negation would overflow.
        rest = 0u - static_cast<sUInt_32>(variable);
    }
    else
    {
        rest = static_cast<sUInt_32>(variable);
    }
    const sDigitText& digits = sDigits_Of(rest);
    // Copies all 11 bytes whatever the length; those past the digits fall under the blank or
    // beyond the new m_length. Two signs and 11 bytes stay within MAX_NUMBER_LENGTH.
    std::memcpy(text, digits.m_digits, sizeof(digits.m_digits));
    text[digits.m_length] = ' ';
    m_length = static_cast<size_t>(text + digits.m_length + 1 - m_text);
}

void sClauseWriter::add_Name(const std::string& name, bool positive)
{
    if (!positive)
    {
        add_Text("-", 1);
    }
    add_Text(name.data(), name.size());
    add_Text(" ", 1);
}

// For value 5 over three bits the literals are not X0, X1 and not X2: a bit that is 1 in the value
// gives a negative literal.
void sClauseWriter::add_ExcludingLiterals(const sSpecifiedStateIdentifier& identifier, sInt_32 value)
{
    int bit_count = identifier.get_BitCount();
    if (bit_count == 0)
    {
        return;
    }
    if (m_sink != nullptr)
    {
        for (int bit = 0; bit < bit_count; ++bit)
        {
            add_Literal(identifier, bit, sStateClauseGenerator::calc_Bit(bit, value) != 1);
        }
        return;
    }
    sInt_32 first = identifier.calc_CNF(0);
    // The first variable number is compared too, since another operand may have come to stand at
    // the same address.
    if (&identifier == m_excluded_Operand && value == m_excluded_Value && first == m_excluded_First)
    {
        add_Text(m_excluding_Text, m_excluding_Length);
        return;
    }
    // Room for all of them, so that the text can be kept from the buffer.
    if (m_length + MAX_EXCLUDING_LENGTH > sizeof(m_text))
    {
        flush();
    }
    size_t start = m_length;
    sInt_32 flush_Count = m_flush_Count;
    for (int bit = 0; bit < bit_count; ++bit)
    {
        add_Literal(identifier, bit, sStateClauseGenerator::calc_Bit(bit, value) != 1);
    }
    size_t length = m_length - start;
    // Long names can outgrow the reserved room and cause a flush midway. Then start no longer
    // marks this text and length may have wrapped, so nothing is kept unless the flush count is
    // unchanged.
    if (flush_Count == m_flush_Count && length <= sizeof(m_excluding_Text))
    {
        std::memcpy(m_excluding_Text, m_text + start, length);
        m_excluding_Length = length;
        m_excluded_Operand = &identifier;
        m_excluded_Value = value;
        m_excluded_First = first;
    }
    else
    {
        m_excluded_Operand = nullptr;
    }
}

void sClauseWriter::add_Literal(sInt_32 variable, const char* name, bool positive)
{
    if (m_names && m_sink == nullptr)
    {
        add_Name(name, positive);
    }
    else
    {
        add_Number(variable, positive);
    }
}

// The ending matters only for text; a sink gets the same clause from either. The count rises on
// both paths.
void sClauseWriter::finish_Clause(const char* ending, size_t length)
{
    if (m_sink != nullptr)
    {
        m_sink->add_Clause(m_literals.data(), sInt_32(m_literals.size()));
        m_literals.clear();
    }
    else
    {
        add_Text(ending, length);
    }
    ++m_clause_Count;
}

void sClauseWriter::end_Clause()
{
    finish_Clause("0\n", 2);
}

void sClauseWriter::end_SpacedClause()
{
    finish_Clause(" 0\n", 3);
}

} // namespace sMovra
