/*
 * Reads a stdio stream one character at a time, deciding on a single character of look-ahead that
 * ungetc puts back. find_Section moves to a line by its key letter, skip_Assignment passes the
 * optional sign, and both pattern calls run through scan, which takes its numbers from
 * scan_Integer. The stream's position is the shared state, so a call goes on where the last one
 * stopped.
 */
#include "foundation/text_scanner.h"

#include <cctype>
#include <cstdint>

namespace sMovra
{

sTextScanner::sTextScanner(FILE* file) : m_file(file) {}

int sTextScanner::get_Char()
{
    return std::getc(m_file);
}

bool sTextScanner::read_Failed() const
{
    return std::ferror(m_file) != 0;
}

// Has to start at the beginning of a line, since the first character read is compared with the
// key.
bool sTextScanner::find_Section(char key)
{
    int c = get_Char();
    while (c != EOF)
    {
        if (c == key)
        {
            return true;
        }
        // A line end here is an empty line already used up; drop_Line would lose the line after
        // it.
        if (c != '\n')
        {
            drop_Line();
        }
        c = get_Char();
    }
    return false;
}

void sTextScanner::skip_Assignment()
{
    skip_Whitespace(false);
    int c = get_Char();
    if (c != '=')
    {
        std::ungetc(c, m_file);
        return;
    }
    skip_Whitespace(false);
}

void sTextScanner::drop_Line()
{
    int c = get_Char();
    while (c != EOF && c != '\n')
    {
        c = get_Char();
    }
}

void sTextScanner::skip_Whitespace(bool within_line)
{
    int c = get_Char();
    while (c != EOF && std::isspace(c) && !(within_line && c == '\n'))
    {
        c = get_Char();
    }
    std::ungetc(c, m_file);
}

bool sTextScanner::scan_Integer(sInt_32& value, bool within_line)
{
    skip_Whitespace(within_line);
    int c = get_Char();
    bool negative = false;
    if (c == '-' || c == '+')
    {
        negative = (c == '-');
        c = get_Char();
    }
    if (c == EOF || !std::isdigit(c))
    {
        std::ungetc(c, m_file);
        return false;
    }
    // Accumulate the magnitude in 64 bits and give up as soon as it leaves the
    // 32-bit range, so that long digit strings cannot overflow anything.
    const sInt_64 limit = negative ? -static_cast<sInt_64>(INT32_MIN) : INT32_MAX;
    // With a minus the limit is 2147483648, so -2147483648 is accepted while 2147483648 without a
    // sign fails.
    sInt_64 magnitude = 0;
    bool fits = true;
    while (c != EOF && std::isdigit(c))
    {
        if (fits)
        {
            magnitude = magnitude * 10 + (c - '0');
            fits = magnitude <= limit;
        }
        // Digits past the limit are still read, so the next read does not start inside the number.
        c = get_Char();
    }
    std::ungetc(c, m_file);
    if (!fits)
    {
        return false;
    }
    value = static_cast<sInt_32>(negative ? -magnitude : magnitude);
    return true;
}

bool sTextScanner::scan_Pattern(const char* pattern, sInt_32* values, sInt_32 capacity)
{
    return scan(pattern, values, capacity, false);
}

bool sTextScanner::scan_LinePattern(const char* pattern, sInt_32* values, sInt_32 capacity)
{
    return scan(pattern, values, capacity, true);
}

// Pattern "(%d,%d)" on the input "(3, 7)" stores 3 and 7; after a mismatch the numbers stored so
// far stay in values.
bool sTextScanner::scan(const char* pattern, sInt_32* values, sInt_32 capacity, bool within_line)
{
    sInt_32 count = 0;
    for (const char* p = pattern; *p != '\0'; ++p)
    {
        if (std::isspace(static_cast<unsigned char>(*p)))
        {
            skip_Whitespace(within_line);
        }
        else if (p[0] == '%' && p[1] == 'd')
        {
            ++p;
            sInt_32 value = 0;
            if (count >= capacity || !scan_Integer(value, within_line))
            {
                return false;
            }
            values[count++] = value;
        }
        else
        {
            int c = get_Char();
            if (c != static_cast<unsigned char>(*p))
            {
                std::ungetc(c, m_file);
                return false;
            }
        }
    }
    return true;
}

} // namespace sMovra
