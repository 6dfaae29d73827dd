/*
 * Keeps a formula as growing DIMACS text in a working file and has an external program decide it.
 * Clauses are appended as they come, with the counts kept in memory; solve() writes the counts
 * into the header, appends the assumptions, runs the program and cuts the assumptions off again.
 * Once m_faulty is set it stays set: add_Clause() drops its input and solve() no longer runs the
 * program.
 */
#include "sat/program_sat_solver.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

#include "multirobot/multirobot_instance.h"

namespace sMovra
{

namespace
{

// Wide enough for any count, so that the final header fits over it.
const char* const HEADER_FORMAT = "p cnf %20d %20lld\n";

} // namespace

sProgramSATSolver::sProgramSATSolver(const sSATProgram& program, const std::string& cnf_filename,
                                     const std::string& result_filename)
    : m_program(program), m_cnf_Filename(cnf_filename), m_result_Filename(result_filename),
      m_file(fopen(cnf_filename.c_str(), "w+")), m_faulty(m_file == nullptr)
{
    // The order of the tests keeps write_Header() away from a null file. This first header
    // reserves the space that later ones overwrite.
    m_faulty = m_faulty || !write_Header(0);
}

sProgramSATSolver::~sProgramSATSolver()
{
    if (m_file != nullptr)
    {
        fclose(m_file);
    }
    sSATProgram::remove_File(m_cnf_Filename);
    sSATProgram::remove_File(m_result_Filename);
}

// The header is 48 bytes for any counts: 6 for the "p cnf " part, 20 for each number, a blank and
// a line end. Rewriting it therefore leaves the first clause intact, and the last seek returns to
// where the next clause is appended.
bool sProgramSATSolver::write_Header(sInt_64 extra_Units)
{
    return fseeko(m_file, 0, SEEK_SET) == 0 &&
           fprintf(m_file, HEADER_FORMAT, m_variable_Count, (long long)(m_clause_Count + extra_Units)) > 0 &&
           fseeko(m_file, 0, SEEK_END) == 0;
}

// Collects the digits last to first and writes them backwards: -12 is stored as 2, 1 and goes out
// as -12 and a blank.
void sProgramSATSolver::write_Literal(sInt_32 literal)
{
    char digits[16];
    int length = 0;
    unsigned value = literal < 0 ? unsigned(-sInt_64(literal)) : unsigned(literal);
    do
    {
        digits[length++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (literal < 0)
    {
        putc_unlocked('-', m_file);
    }
    while (length > 0)
    {
        putc_unlocked(digits[--length], m_file);
    }
    putc_unlocked(' ', m_file);
}

void sProgramSATSolver::add_Clause(const sInt_32* literals, sInt_32 count)
{
    if (m_faulty || !accept_Clause())
    {
        return;
    }
    for (sInt_32 k = 0; k < count; ++k)
    {
        write_Literal(literals[k]);
        const sInt_32 variable = literals[k] < 0 ? -literals[k] : literals[k];
        m_variable_Count = variable > m_variable_Count ? variable : m_variable_Count;
    }
    fputs("0\n", m_file);
    ++m_clause_Count;
}

void sProgramSATSolver::reserve_Variables(sInt_32 count)
{
    m_variable_Count = count > m_variable_Count ? count : m_variable_Count;
}

sSATSolver::Answer sProgramSATSolver::solve(const Limits& limits, const std::vector<sInt_32>& assumptions)
{
    m_is_Unreadable = false;
    m_values.clear();
    const Answer closed = begin_Call();
    if (closed != SATISFIABLE)
    {
        return closed;
    }
    const off_t body_End = m_faulty ? 0 : ftello(m_file);
    for (sInt_32 literal : assumptions)
    {
        add_Clause(&literal, 1);
    }
    // add_Clause() counted the assumptions too. With 100 clauses and 2 assumptions the count goes
    // from 102 back to 100, while this call's header says 102.
    m_clause_Count -= sInt_64(assumptions.size());
    // The program opens the file by name, so buffered text has to reach it first.
    if (m_faulty || !write_Header(sInt_64(assumptions.size())) || fflush(m_file) != 0)
    {
        m_faulty = true;
        m_status = sMultirobotInstance::INSTANCE_CNF_FILE_ERROR;
        return FAILED;
    }
    const sSATProgram::Call call = m_program.run(m_cnf_Filename, m_result_Filename, limits);
    // The assumptions held for this call only.
    if (fflush(m_file) != 0 || ftruncate(fileno(m_file), body_End) != 0 || fseeko(m_file, 0, SEEK_END) != 0)
    {
        // This call's answer still counts, but assumptions may be left in the file, so later calls
        // must not use it.
        m_faulty = true;
    }
    m_unreadable = call.m_unreadable;
    m_status = call.m_status;
    m_stop_Reason = call.m_stop;
    if (call.m_stop != sStopReason::NONE)
    {
        return STOPPED;
    }
    if (call.m_cancelled)
    {
        return CANCELLED;
    }
    if (m_status < 0)
    {
        m_is_Unreadable = m_status == sCOMPRESSOR_OPEN_ERROR;
        return FAILED;
    }
    Answer answer = FAILED;
    switch (call.m_word)
    {
    case sSATProgram::WORD_SAT:
        read_Model();
        answer = SATISFIABLE;
        break;
    case sSATProgram::WORD_UNSAT:
        answer = UNSATISFIABLE;
        break;
    case sSATProgram::WORD_INDET:
        answer = UNDECIDED;
        break;
    case sSATProgram::WORD_UNRECOGNISED:
        m_is_Unreadable = true;
        break;
    }
    // Removed only after read_Model() has opened it again. A failed removal turns even a found
    // model into FAILED.
    m_status = sSATProgram::remove_File(m_result_Filename);
    return m_status < 0 ? FAILED : answer;
}

void sProgramSATSolver::read_Model()
{
    FILE* result_file = fopen(m_result_Filename.c_str(), "r");
    if (result_file == nullptr)
    {
        return;
    }
    sSATProgram::read_Answer(result_file);
    m_values.assign(size_t(m_variable_Count) + 1, false);
    sInt_32 literal;
    while (sSATProgram::read_Literal(result_file, literal) && literal != 0)
    {
        // Negative literals need no entry, as false is the default. With 4 variables, "SAT 1 -2 3
        // 0" makes get_Model() return 1, -2, 3, -4.
        if (literal > 0 && literal <= m_variable_Count)
        {
            m_values[size_t(literal)] = true;
        }
    }
    fclose(result_file);
}

const sUnreadableResult* sProgramSATSolver::find_Unreadable() const
{
    return m_is_Unreadable ? &m_unreadable : nullptr;
}

std::vector<sInt_32> sProgramSATSolver::get_Model(sInt_32 variable_count) const
{
    std::vector<sInt_32> model;
    model.reserve(variable_count > 0 ? variable_count : 0);
    for (sInt_32 variable = 1; variable <= variable_count; ++variable)
    {
        model.push_back(size_t(variable) < m_values.size() && m_values[size_t(variable)] ? variable : -variable);
    }
    return model;
}

} // namespace sMovra
