#include "multirobot/line_reader.h"

namespace sMovra
{

sLineReader::sLineReader(std::istream& input, sReadError& error) : m_input(input), m_error(error) {}

bool sLineReader::next_Line()
{
    if (!std::getline(m_input, m_line))
    {
        m_line.clear(); // getline keeps the last line when the input ended without a line end
        m_at_End = true;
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
