#ifndef MOVRA_SAT_SAT_PROGRAM_H
#define MOVRA_SAT_SAT_PROGRAM_H

// The protocol of a SAT solver program (minisat's command line): one call
// decides one DIMACS file and writes its answer into a result file.
//
// Command line, with single blanks:
//     <solver> [-cpu-lim=<limit>] <cnf file> <result file> 1>/dev/null
// (the option is left out only for the limit -1; a solver path with
// characters the shell would interpret is single-quoted). The first word of
// the result file is "SAT", "UNSAT" or "INDET" (exact, case-sensitive, at
// most 5 letters; anything else, an empty file included, is unrecognised).
// After "SAT" come the literals of the model in increasing variable order,
// ended by 0 or the end of the file; trailing variables may be missing and
// count false. The exit status of the solver is ignored.
//
// The solver runs in a process group of its own; a deadline, an
// interruption or a raised cancel flag kills and reaps the whole group. A
// solver killed from outside (SIGINT, SIGTERM, SIGKILL, ...) counts as an
// interruption of the whole run.

#include <cstdio>
#include <string>
#include <vector>

#include "sat/sat_solver.h"
#include "sat/sat_status.h"

namespace sMovra
{

class sSATProgram
{
public:
    // The first word of a result file.
    enum Word
    {
        WORD_UNSAT = 0,
        WORD_SAT = 1,
        WORD_INDET = 2,
        WORD_UNRECOGNISED = 3
    };

    // What one call gave.
    struct Call
    {
        // 0, sCOMPRESSOR_SYSTEM_CALL_ERROR (no shell) or sCOMPRESSOR_OPEN_ERROR
        // (no result file; m_unreadable tells).
        sInt_32 m_status = 0;
        // NONE unless the call was stopped (then no word was read).
        sStopReason m_stop = sStopReason::NONE;
        bool m_cancelled = false;
        Word m_word = WORD_UNRECOGNISED;
        // The command line; set for every call.
        std::string m_command;
        // For WORD_UNRECOGNISED and a missing file: what the file held.
        sUnreadableResult m_unreadable;
    };

    // Longest answer word ("INDET", "UNSAT"); a longer word is unrecognised.
    static const sInt_32 ANSWER_WORD_LIMIT = 5;
    // How much of an unreadable result file is kept for the message about it.
    static const sInt_32 UNREADABLE_BYTES_LIMIT = 64;

    // The program as the shell is to run it.
    explicit sSATProgram(const std::string& path) : m_path(path) {}

    const std::string& get_Path() const { return m_path; }

    // The exact command line for a CPU limit (-1: the option left out).
    std::string calc_Command(const std::string& cnf_filename, const std::string& result_filename,
                             sInt_32 cpu_limit) const;

    // Removes a stale result file (an answer is never taken from an earlier
    // call), runs the program on the CNF file with the effective CPU limit of
    // the limits, and reads the answer word, leaving the result file for the
    // caller to read the model from. A stopped call removes the result file.
    Call run(const std::string& cnf_filename, const std::string& result_filename, const sSATLimits& limits) const;

    // Reads the first word of an open result file, never more than
    // ANSWER_WORD_LIMIT + 1 characters of it.
    static Word read_Answer(FILE* result_file);
    // Reads the next white-space-delimited word into word (limit + 1 bytes).
    // False at the end of the file and for a word longer than limit, of which
    // no more than limit + 1 characters are read.
    static bool read_Word(FILE* input_file, char* word, sInt_32 limit);
    // The next literal of a model: a signed decimal word within the range of
    // variable numbers. False at the end of the file and at a word that is no
    // such number (garbage ends the model, it is never half-read).
    static bool read_Literal(FILE* result_file, sInt_32& literal);

    // Removes a working file; one that does not exist counts as removed.
    // Returns 0 or sCOMPRESSOR_UNLINK_ERROR.
    static sInt_32 remove_File(const std::string& filename);

private:
    std::string m_path;
};

} // namespace sMovra

#endif
