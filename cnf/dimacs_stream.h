#ifndef MOVRA_CNF_DIMACS_STREAM_H
#define MOVRA_CNF_DIMACS_STREAM_H

// A standard I/O stream that reads the DIMACS text written to it as it
// arrives and hands every clause to a sink, so that an encoder that can only
// write text feeds an in-process solver without a file and without holding
// the whole text. Comment lines ("c ...") and the problem line ("p cnf ...")
// are skipped. Variable names (the readable form) are not understood.

#include <cstdio>
#include <vector>

#include "cnf/clause_sink.h"

namespace sMovra
{

class sDimacsClauseStream
{
public:
    explicit sDimacsClauseStream(sClauseSink& sink);
    // Closes the stream; finish() first to learn whether the text was sound.
    ~sDimacsClauseStream();

    sDimacsClauseStream(const sDimacsClauseStream&) = delete;
    sDimacsClauseStream& operator=(const sDimacsClauseStream&) = delete;

    // The stream to write to; null when none could be made.
    FILE* get_Stream() const { return m_stream; }

    // The sink of the open stream of such an object, null for any other
    // stream: sClauseWriter hands its clauses straight to it.
    static sClauseSink* find_Sink(FILE* stream);

    // Flushes what is buffered and closes the stream. False when the stream
    // could not be made, a word was no number, or the last clause lacks its 0.
    bool finish();

    // Takes the next piece of text (the stream's write function).
    void take_Text(const char* text, size_t length);

private:
    enum State
    {
        LINE_START,
        BETWEEN_WORDS,
        IN_NUMBER,
        IN_SKIPPED_LINE
    };

    void end_Number();

    sClauseSink& m_sink;
    FILE* m_stream;
    State m_state;
    bool m_negative;
    bool m_has_Digit;
    bool m_faulty;
    sInt_64 m_value;
    std::vector<sInt_32> m_clause;
};

} // namespace sMovra

#endif
