/*
 * Hands a derived reader its text line by line and keeps the one error record: next_Line until it
 * returns false, fail on a fault, finish last to settle the result.
 */
#include "multirobot/line_reader.h"

namespace sMovra
{

sLineReader::sLineReader(std::istream& input, sReadError& error) : m_input(input), m_error(error) {}

bool sLineReader::next_Line()
{
    bool too_long = false;
    if (!sRead_BoundedLine(m_input, m_line, too_long))
    {
        m_line.clear();
        m_at_End = true;
        // fail has to run before m_refused is set, because from then on it leaves the record
        // alone. The long line was never counted, hence the + 1.
        if (too_long)
        {
            // The reader's own complaint about the early end must not hide why it came.
            fail(0, m_line_number + 1, "line longer than " + std::to_string(sMAX_LINE_LENGTH) + " bytes");
            m_refused = true;
        }
        return false;
    }
    ++m_line_number;
    if (!m_line.empty() && m_line.back() == '\r')
    {
        m_line.pop_back();
    }
    return true;
}

sInt_32 sLineReader::fail(sInt_32 code, sInt_32 line, const std::string& reason)
{
    // The caller still gets its code; only the recorded line and reason stay.
    if (m_refused)
    {
        return code;
    }
    m_error.m_line = line;
    m_error.m_reason = reason;
    return code;
}

sInt_32 sLineReader::fail(sInt_32 code, const std::string& reason)
{
    return fail(code, m_line_number, reason);
}

sInt_32 sLineReader::finish(sInt_32 result, sInt_32 file_error)
{
    return sHas_ReadFailed(m_input, m_error) ? file_error : result;
}

} // namespace sMovra
