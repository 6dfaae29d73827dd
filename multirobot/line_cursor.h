#ifndef MOVRA_MULTIROBOT_LINE_CURSOR_H
#define MOVRA_MULTIROBOT_LINE_CURSOR_H

// A position within one line of a text file, for readers that name the line
// of every fault. It reads as the ordinary readers of the multirobot format
// do: blanks may come before a number, every other character must match.

#include "foundation/definitions.h"

#include <string>

namespace sMovra
{

class sLineCursor
{
public:
    // Reads text from position at; text must outlive the cursor.
    explicit sLineCursor(const std::string& text, size_t at = 0);

    // Consumes c if it comes next.
    bool take(char c);
    // Consumes the word if it comes next, else consumes nothing.
    bool take(const char* word);
    void skip_Blanks();
    // Whether only blanks are left.
    bool at_End();
    // A decimal number with an optional sign; false (and nothing sensible
    // consumed) unless one comes next and fits 32 bits.
    bool take_Integer(sInt_32& value);
    // Moves past the next occurrence of c; false if there is none.
    bool skip_Past(char c);

private:
    const std::string& m_text;
    size_t m_at;
};

} // namespace sMovra

#endif
