/*
 * Parses one line piece by piece: the calls share the position m_at, which only ever moves
 * forward, so each one goes on where the last success left off.
 */
#include "multirobot/line_cursor.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace sMovra
{

sLineCursor::sLineCursor(const std::string& text, size_t at) : m_text(text), m_at(at) {}

bool sLineCursor::take(char c)
{
    if (m_at < m_text.size() && m_text[m_at] == c)
    {
        ++m_at;
        return true;
    }
    return false;
}

bool sLineCursor::take(const char* word)
{
    const size_t length = std::strlen(word);
    // compare clips the range to the text that is left, so a word longer than the rest is a
    // mismatch. It throws std::out_of_range if m_at lies beyond the end.
    if (m_text.compare(m_at, length, word) != 0)
    {
        return false;
    }
    m_at += length;
    return true;
}

void sLineCursor::skip_Blanks()
{
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
    {
        ++m_at;
    }
}

bool sLineCursor::at_End()
{
    skip_Blanks();
    return m_at == m_text.size();
}

// On failure value is untouched, but blanks, a sign and digits may already be consumed.
bool sLineCursor::take_Integer(sInt_32& value)
{
    skip_Blanks();
    const bool negative = take('-');
    if (!negative)
    {
        take('+');
    }
    // The magnitude stays within 64 bits: reading stops once it leaves 32.
    const sInt_64 limit = negative ? -static_cast<sInt_64>(INT32_MIN) : INT32_MAX;
    const size_t first = m_at;
    sInt_64 magnitude = 0;
    while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
    {
        magnitude = magnitude * 10 + (m_text[m_at++] - '0');
        // "-2147483648" passes because its magnitude equals the limit; "2147483648" is refused at
        // its last digit.
        if (magnitude > limit)
        {
            return false;
        }
    }
    // No digit right after the sign, as in "- 5" or "-+5".
    if (m_at == first)
    {
        return false;
    }
    value = static_cast<sInt_32>(negative ? -magnitude : magnitude);
    return true;
}

bool sLineCursor::skip_Past(char c)
{
    const size_t found = m_text.find(c, m_at);
    if (found == std::string::npos)
    {
        return false;
    }
    m_at = found + 1;
    return true;
}

} // namespace sMovra
