#ifndef MOVRA_FOUNDATION_TEXT_SCANNER_H
#define MOVRA_FOUNDATION_TEXT_SCANNER_H

// Character-level reading of the line-oriented text files of the toolkit.
//
// The readers take files that people edit by hand, so every operation here
// stops at the end of the input instead of waiting for more, and numbers that
// do not fit 32 bits fail instead of wrapping around.

#include "foundation/definitions.h"

#include <cstdio>

namespace sMovra
{

class sTextScanner
{
public:
    // Reads from an open stream; the scanner does not own or close it.
    explicit sTextScanner(FILE* file);

    // The next character, or EOF.
    int get_Char();
    // Whether an EOF so far came from a failed read rather than the end of the
    // input; readers test it before they take what they read.
    bool read_Failed() const;

    // Skips whole lines until one begins with the key character and consumes
    // that character. Empty lines are skipped too. False at the end of input.
    bool find_Section(char key);

    // Skips white space, one optional '=', and the white space after it: what
    // follows a section's key letter.
    void skip_Assignment();

    // Drops characters up to and including the next line end (or to the end).
    void drop_Line();

    // Matches the input against a scanf-like pattern: a blank or line end in
    // the pattern skips any white space (none included), "%d" skips white
    // space and reads a decimal number with an optional sign, every other
    // character must come next in the input. The numbers go to values[0],
    // values[1], ... (at most capacity of them).
    // Post: true only when the whole pattern matched; a mismatching character
    // is left unread.
    bool scan_Pattern(const char* pattern, sInt_32* values, sInt_32 capacity);
    // The same within one line: white space skipping stops at a line end, so
    // a damaged line cannot borrow numbers from the next one.
    bool scan_LinePattern(const char* pattern, sInt_32* values, sInt_32 capacity);

private:
    void skip_Whitespace(bool within_line);
    bool scan_Integer(sInt_32& value, bool within_line);
    bool scan(const char* pattern, sInt_32* values, sInt_32 capacity, bool within_line);

    FILE* m_file;
};

} // namespace sMovra

#endif
