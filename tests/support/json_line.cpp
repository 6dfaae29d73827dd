/*
 * Walks a JSON text by recursive descent with one cursor, m_at, that moves forward as characters
 * are accepted. sParse_JsonObject drives it: read_Object collects the outer members, read_Value
 * picks a reader by the next character and re-enters read_Object or read_Array for nesting, and
 * at_End confirms that nothing follows. A reading method returns false on a fault, and the reason
 * waits in m_error. sLast_Line works separately and cuts the final line out of a longer output.
 */
#include "support/json_line.h"

#include <cctype>
#include <cstdlib>

namespace sMovra
{

namespace
{

class JsonReader
{
public:
    explicit JsonReader(const std::string& text) : m_text(text) {}

    // With a null object the members are checked for syntax but not stored, which is how
    // read_Value passes over nested objects; repeated names are not looked for there.
    bool read_Object(sJsonObject* object)
    {
        skip_Space();
        if (!take('{'))
        {
            return fail("expected '{'");
        }
        skip_Space();
        if (take('}'))
        {
            return true;
        }
        // A comma leads back to a mandatory member, so the trailing comma in {"a":1,} fails on the
        // missing quote.
        do
        {
            skip_Space();
            std::string name, value;
            if (!read_String(name))
            {
                return false;
            }
            skip_Space();
            if (!take(':'))
            {
                return fail("expected ':' after \"" + name + "\"");
            }
            skip_Space();
            if (!read_Value(value))
            {
                return false;
            }
            if (object != nullptr && !object->emplace(name, value).second)
            {
                return fail("member \"" + name + "\" twice");
            }
            skip_Space();
        } while (take(','));
        return take('}') || fail("expected ',' or '}'");
    }

    bool at_End()
    {
        skip_Space();
        return m_at == m_text.size();
    }

    std::string m_error;

private:
    // The string "1" and the number 1 both come out as 1, so a caller cannot tell them apart.
    // Nested text keeps its inner blanks: {"a": [1, 2]} stores [1, 2].
    bool read_Value(std::string& value)
    {
        const size_t start = m_at;
        if (peek() == '"')
        {
            return read_String(value);
        }
        bool read = false;
        if (peek() == '{')
        {
            read = read_Object(nullptr);
        }
        else if (peek() == '[')
        {
            read = read_Array();
        }
        else if (peek() == '-' || std::isdigit(static_cast<unsigned char>(peek())))
        {
            read = read_Number();
        }
        else
        {
            read = take_Word("true") || take_Word("false") || take_Word("null") || fail("expected a value");
        }
        value = m_text.substr(start, m_at - start);
        return read;
    }

    bool read_Array()
    {
        take('[');
        skip_Space();
        if (take(']'))
        {
            return true;
        }
        do
        {
            skip_Space();
            std::string ignored;
            if (!read_Value(ignored))
            {
                return false;
            }
            skip_Space();
        } while (take(','));
        return take(']') || fail("expected ',' or ']'");
    }

    bool read_Number()
    {
        const char* begin = m_text.c_str() + m_at;
        char* end = nullptr;
        // strtod serves to find where the number ends, and its result is dropped: for -3.5e2 the
        // cursor moves six characters.
        std::strtod(begin, &end);
        if (end == begin)
        {
            return fail("malformed number");
        }
        m_at += static_cast<size_t>(end - begin);
        return true;
    }

    bool read_String(std::string& value)
    {
        if (!take('"'))
        {
            return fail("expected '\"'");
        }
        value.clear();
        while (m_at < m_text.size() && m_text[m_at] != '"')
        {
            char c = m_text[m_at++];
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                return fail("control character in a string");
            }
            if (c == '\\')
            {
                if (m_at >= m_text.size())
                {
                    return fail("unfinished escape");
                }
                const char escaped = m_text[m_at++];
                if (escaped == 'u')
                {
                    if (m_at + 4 > m_text.size())
                    {
                        return fail("short \\u escape");
                    }
                    c = static_cast<char>(std::strtol(m_text.substr(m_at, 4).c_str(), nullptr, 16));
                    m_at += 4;
                }
                else
                {
                    // The two strings run in parallel: n stands at index 5 of from, and index 5 of
                    // to is the line feed.
                    const std::string from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
                    const size_t which = from.find(escaped);
                    if (which == std::string::npos)
                    {
                        return fail("unknown escape");
                    }
                    c = to[which];
                }
            }
            value += c;
        }
        return take('"') || fail("unfinished string");
    }

    bool take_Word(const std::string& word)
    {
        // compare stops at the end of the text, so a cut-off word such as tru is a plain mismatch.
        if (m_text.compare(m_at, word.size(), word) == 0)
        {
            m_at += word.size();
            return true;
        }
        return false;
    }

    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    bool take(char c)
    {
        // The bounds check tells the '\0' that peek gives at the end from a real NUL character in
        // the text.
        if (peek() == c && m_at < m_text.size())
        {
            ++m_at;
            return true;
        }
        return false;
    }

    void skip_Space()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
        {
            ++m_at;
        }
    }

    // Keeps the first reason, with the cursor position at that moment. The constant false result
    // allows the form take(...) || fail(...).
    bool fail(const std::string& reason)
    {
        if (m_error.empty())
        {
            m_error = reason + " at " + std::to_string(m_at);
        }
        return false;
    }

    // Held by reference, so the text must outlive the reader.
    const std::string& m_text;
    size_t m_at = 0;
};

} // namespace

bool sParse_JsonObject(const std::string& text, sJsonObject& object, std::string& error)
{
    object.clear();
    JsonReader reader(text);
    // On failure, object may still hold the members read before the fault.
    if (!reader.read_Object(&object))
    {
        error = reader.m_error;
        return false;
    }
    if (!reader.at_End())
    {
        error = "text after the object";
        return false;
    }
    return true;
}

std::string sLast_Line(const std::string& text)
{
    std::string trimmed = text;
    // Several line ends may close the text: "a\nb\n\n" gives b, and a text of line ends alone
    // gives an empty string.
    while (!trimmed.empty() && trimmed.back() == '\n')
    {
        trimmed.pop_back();
    }
    const size_t line_start = trimmed.rfind('\n');
    return line_start == std::string::npos ? trimmed : trimmed.substr(line_start + 1);
}

} // namespace sMovra
