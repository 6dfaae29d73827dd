/*
 * Parses DIMACS text as it is written to a stdio stream. The stream's buffer empties through
 * sTake_Written into take_Text, a state machine over single characters, and end_Number collects
 * literals until a 0 sends the clause to the sink. A piece may end in the middle of a number or
 * clause, so the parsing state lives in members between calls. A mutex-guarded list of open
 * streams lets find_Sink lead a writer past the text altogether.
 */
#include "cnf/dimacs_stream.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

namespace sMovra
{

namespace
{

const size_t STREAM_BUFFER_SIZE = 1 << 20;

ssize_t sTake_Written(void* cookie, const char* text, size_t length)
{
    static_cast<sDimacsClauseStream*>(cookie)->take_Text(text, length);
    // Reports the whole piece as written even when the text is faulty; m_faulty keeps that for
    // finish().
    return static_cast<ssize_t>(length);
}

// The open streams and their sinks, for every thread.
std::mutex s_open_Mutex;
std::vector<std::pair<FILE*, sClauseSink*>> s_open_Streams;

void sForget_Stream(FILE* stream)
{
    std::lock_guard<std::mutex> lock(s_open_Mutex);
    s_open_Streams.erase(std::remove_if(s_open_Streams.begin(), s_open_Streams.end(),
                                        [stream](const std::pair<FILE*, sClauseSink*>& open)
                                        { return open.first == stream; }),
                         s_open_Streams.end());
}

bool sIs_Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

sDimacsClauseStream::sDimacsClauseStream(sClauseSink& sink)
    : m_sink(sink), m_stream(nullptr), m_state(LINE_START), m_negative(false), m_has_Digit(false),
      m_faulty(false), m_value(0)
{
    cookie_io_functions_t functions = {nullptr, sTake_Written, nullptr, nullptr};
    m_stream = fopencookie(this, "w", functions);
    // A large buffer: the parser then sees few, long pieces.
    if (m_stream != nullptr)
    {
        // Must come before any output on the stream, as setvbuf requires.
        setvbuf(m_stream, nullptr, _IOFBF, STREAM_BUFFER_SIZE);
        std::lock_guard<std::mutex> lock(s_open_Mutex);
        s_open_Streams.emplace_back(m_stream, &m_sink);
    }
}

sClauseSink* sDimacsClauseStream::find_Sink(FILE* stream)
{
    std::lock_guard<std::mutex> lock(s_open_Mutex);
    for (const auto& open : s_open_Streams)
    {
        if (open.first == stream)
        {
            return open.second;
        }
    }
    return nullptr;
}

sDimacsClauseStream::~sDimacsClauseStream()
{
    if (m_stream != nullptr)
    {
        // Forgotten before closing, because a later stream may get the same FILE address and would
        // then be found with this sink. Closing still passes buffered text to take_Text, so the
        // sink must outlive this object unless finish() was called.
        sForget_Stream(m_stream);
        fclose(m_stream);
    }
}

bool sDimacsClauseStream::finish()
{
    if (m_stream == nullptr)
    {
        return false;
    }
    sForget_Stream(m_stream);
    fclose(m_stream);
    m_stream = nullptr;
    // Checked only after fclose has delivered the last piece. Text ending in "3 0" without a
    // newline leaves the 0 pending here, and ending it completes the clause.
    if (m_state == IN_NUMBER)
    {
        end_Number();
    }
    return !m_faulty && m_clause.empty();
}

void sDimacsClauseStream::end_Number()
{
    // A lone "-" has no digit and is refused. For "1 -2 0" the sink gets {1, -2}.
    if (!m_has_Digit || m_value > INT_MAX)
    {
        m_faulty = true;
    }
    else if (m_value == 0)
    {
        m_sink.add_Clause(m_clause.data(), static_cast<sInt_32>(m_clause.size()));
        m_clause.clear();
    }
    else
    {
        m_clause.push_back(static_cast<sInt_32>(m_negative ? -m_value : m_value));
    }
    m_state = BETWEEN_WORDS;
}

void sDimacsClauseStream::take_Text(const char* text, size_t length)
{
    for (size_t k = 0; k < length; ++k)
    {
        const char c = text[k];
        switch (m_state)
        {
        case IN_SKIPPED_LINE:
            if (c == '\n')
            {
                m_state = LINE_START;
            }
            continue;
        case IN_NUMBER:
            if (c >= '0' && c <= '9')
            {
                // The value peaks at INT_MAX * 10 + 9, far within 64 bits.
                m_has_Digit = true;
                // Saturates instead of overflowing; end_Number refuses it.
                m_value = m_value > INT_MAX ? m_value : m_value * 10 + (c - '0');
                continue;
            }
            if (!sIs_Blank(c))
            {
                m_faulty = true;
                m_state = IN_SKIPPED_LINE;
                continue;
            }
            // The blank that ended the number is examined again below: a newline must lead to
            // LINE_START, or a comment on the next line would count as a fault.
            end_Number();
            break;
        case LINE_START:
            if (c == 'c' || c == 'p')
            {
                m_state = IN_SKIPPED_LINE;
                continue;
            }
            m_state = BETWEEN_WORDS;
            break;
        case BETWEEN_WORDS:
            break;
        }
        // Between words: a blank, a new line or the start of a number.
        if (c == '\n')
        {
            m_state = LINE_START;
        }
        else if (sIs_Blank(c))
        {
        }
        else if (c == '-' || (c >= '0' && c <= '9'))
        {
            // The first character is used up here: "7" starts with value 7, "-" with no digit yet.
            m_state = IN_NUMBER;
            m_negative = (c == '-');
            m_has_Digit = !m_negative;
            m_value = m_negative ? 0 : c - '0';
        }
        else
        {
            m_faulty = true;
            m_state = IN_SKIPPED_LINE;
        }
    }
}

} // namespace sMovra
