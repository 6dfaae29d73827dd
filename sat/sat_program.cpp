/*
 * Runs a solver program through the shell and reads its answer from a result file. run() clears
 * the old result, starts the command, sorts out stops and failures, and only then reads the first
 * word. The file stays on disk after a normal run, so that the caller can open it again and take
 * the model with read_Answer() followed by read_Literal() calls. All reading goes through
 * read_Word(), which bounds what a malformed file can put into a buffer.
 */
#include "sat/sat_program.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/child_process.h"

namespace sMovra
{

namespace
{

// The solver path as one shell word: left as it is when it holds only
// characters the shell takes literally, single-quoted otherwise, so that a
// path with blanks or shell characters names that program and runs nothing else.
std::string sQuote_ShellWord(const std::string& word)
{
    const char* const literal = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./+-=:,@%";
    if (!word.empty() && word.find_first_not_of(literal) == std::string::npos)
    {
        return word;
    }
    std::string quoted = "'";
    for (char c : word)
    {
        // A single quote cannot stand inside single quotes, so the word is closed, an escaped
        // quote added and the word reopened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The start of an open file, at most limit bytes, as they are.
std::string sRead_FirstBytes(FILE* file, size_t limit)
{
    std::string bytes(limit, '\0');
    rewind(file);
    // Cut to what was really read, so an empty file gives an empty string.
    bytes.resize(fread(&bytes[0], 1, limit, file));
    return bytes;
}

} // namespace

std::string sSATProgram::calc_Command(const std::string& cnf_filename, const std::string& result_filename,
                                      sInt_32 cpu_limit) const
{
    std::string command = sQuote_ShellWord(m_path);
    if (cpu_limit != -1)
    {
        command += " -cpu-lim=" + std::to_string(cpu_limit);
    }
    return command + " " + cnf_filename + " " + result_filename + " 1>/dev/null";
}

sSATProgram::Call sSATProgram::run(const std::string& cnf_filename, const std::string& result_filename,
                                   const sSATLimits& limits) const
{
    Call call;
    call.m_command = calc_Command(cnf_filename, result_filename, limits.calc_EffectiveCPULimit());
    // A solver that writes nothing must not leave us reading an old answer.
    call.m_status = remove_File(result_filename);
    if (call.m_status < 0)
    {
        return call;
    }
    const sChildOutcome outcome = sRun_ShellCommand(call.m_command, limits.m_deadline, limits.m_cancel);
    if (!outcome.m_started)
    {
        call.m_status = sCOMPRESSOR_SYSTEM_CALL_ERROR;
        return call;
    }
    call.m_stop = outcome.m_stopped;
    if (outcome.get_KillSignal() != 0)
    {
        // Whoever killed the solver meant the run.
        sRequest_Interrupt(outcome.get_KillSignal());
        call.m_stop = sStopReason::INTERRUPT;
    }
    call.m_cancelled = outcome.m_cancelled;
    // Returns before the result file is opened, since a solver killed midway may have left half an
    // answer. m_word keeps its initial WORD_UNRECOGNISED, so callers have to look at m_stop and
    // m_cancelled first.
    if (call.m_stop != sStopReason::NONE || call.m_cancelled)
    {
        call.m_status = remove_File(result_filename);
        return call;
    }
    FILE* result_file = fopen(result_filename.c_str(), "r");
    if (result_file == nullptr)
    {
        call.m_status = sCOMPRESSOR_OPEN_ERROR;
        call.m_unreadable.m_command = call.m_command;
        call.m_unreadable.m_file_Missing = true;
        return call;
    }
    call.m_word = read_Answer(result_file);
    if (call.m_word == WORD_UNRECOGNISED)
    {
        call.m_unreadable.m_command = call.m_command;
        // read_Answer() has already moved the file position, but sRead_FirstBytes() rewinds, so
        // the message shows the file from its beginning.
        call.m_unreadable.m_first_Bytes = sRead_FirstBytes(result_file, UNREADABLE_BYTES_LIMIT);
    }
    fclose(result_file);
    return call;
}

bool sSATProgram::read_Word(FILE* input_file, char* word, sInt_32 limit)
{
    int c;
    do
    {
        c = fgetc(input_file);
    } while (c != EOF && isspace(c));

    sInt_32 length = 0;
    while (c != EOF && !isspace(c))
    {
        // One character beyond the limit is enough to reject the word.
        if (length == limit)
        {
            return false;
        }
        word[length++] = static_cast<char>(c);
        c = fgetc(input_file);
    }
    word[length] = '\0';
    return length > 0;
}

sSATProgram::Word sSATProgram::read_Answer(FILE* result_file)
{
    char word[ANSWER_WORD_LIMIT + 1];
    if (!read_Word(result_file, word, ANSWER_WORD_LIMIT))
    {
        return WORD_UNRECOGNISED;
    }
    if (strcmp(word, "SAT") == 0)
    {
        return WORD_SAT;
    }
    if (strcmp(word, "UNSAT") == 0)
    {
        return WORD_UNSAT;
    }
    if (strcmp(word, "INDET") == 0)
    {
        return WORD_INDET;
    }
    return WORD_UNRECOGNISED;
}

bool sSATProgram::read_Literal(FILE* result_file, sInt_32& literal)
{
    // Room enough for the longest valid literal, -2147483647, which has 11 characters.
    const sInt_32 WORD_LIMIT = 15;

    char word[WORD_LIMIT + 1];
    if (!read_Word(result_file, word, WORD_LIMIT))
    {
        return false;
    }
    char* end;
    // strtol() sets errno on overflow but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    long value = strtol(word, &end, 10);
    // A word such as 12x stops the conversion at the x and is rejected. The lower bound is
    // -INT32_MAX, so that every accepted literal can be negated.
    if (*end != '\0' || errno != 0 || value < -INT32_MAX || value > INT32_MAX)
    {
        return false;
    }
    literal = sInt_32(value);
    return true;
}

sInt_32 sSATProgram::remove_File(const std::string& filename)
{
    if (unlink(filename.c_str()) < 0 && errno != ENOENT)
    {
        return sCOMPRESSOR_UNLINK_ERROR;
    }
    return 0;
}

} // namespace sMovra
