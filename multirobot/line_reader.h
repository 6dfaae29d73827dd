#ifndef MOVRA_MULTIROBOT_LINE_READER_H
#define MOVRA_MULTIROBOT_LINE_READER_H

// The base of readers that name the line of every fault: the lines of a text
// one by one, numbered from 1, without the CR of a CR LF line end, and the
// error record they fill when they refuse the text.

#include "foundation/definitions.h"
#include "multirobot/read_error.h"

#include <istream>
#include <string>

namespace sMovra
{

class sLineReader
{
public:
    // The reader fills error; both must outlive it.
    sLineReader(std::istream& input, sReadError& error);

protected:
    // Reads the next line into m_line; false at the end of the input, after
    // which m_line is empty and m_at_End set. A line longer than
    // sMAX_LINE_LENGTH ends the input too: its fault is the one the reader
    // reports, whatever it finds wrong after.
    bool next_Line();
    // Says why the text is refused, at the line (0: the text as a whole);
    // returns code.
    sInt_32 fail(sInt_32 code, sInt_32 line, const std::string& reason);
    sInt_32 fail(sInt_32 code, const std::string& reason); // at the current line
    // The reader's result, or file_error when reading failed: a failed read
    // looks like an early end, so it decides over what was read.
    sInt_32 finish(sInt_32 result, sInt_32 file_error);

    std::string m_line;
    sInt_32 m_line_number = 0;
    bool m_at_End = false;

private:
    bool m_refused = false; // a line was too long
    std::istream& m_input;
    sReadError& m_error;
};

} // namespace sMovra

#endif
