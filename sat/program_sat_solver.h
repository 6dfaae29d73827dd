#ifndef MOVRA_SAT_PROGRAM_SAT_SOLVER_H
#define MOVRA_SAT_PROGRAM_SAT_SOLVER_H

// A SAT solver program behind the solver interface: the clauses go as
// DIMACS text into the CNF working file as they come, and each call runs the
// program on it (sat/sat_program.h) and reads the model back from the result
// file. Assumptions become unit clauses of that call only. Nothing learnt
// survives a call: every call is a fresh process.
//
// Both working files are removed when the solver is destroyed; the result
// file also after each call.

#include <cstdio>
#include <string>
#include <vector>

#include "sat/sat_program.h"
#include "sat/sat_solver.h"

namespace sMovra
{

class sProgramSATSolver : public sSATSolver
{
public:
    // Creates the CNF file (a call then fails with
    // sMultirobotInstance::INSTANCE_CNF_FILE_ERROR when it cannot).
    sProgramSATSolver(const sSATProgram& program, const std::string& cnf_filename,
                      const std::string& result_filename);
    ~sProgramSATSolver() override;

    using sSATSolver::solve;

    void add_Clause(const sInt_32* literals, sInt_32 count) override;
    void reserve_Variables(sInt_32 count) override;
    Answer solve(const Limits& limits, const std::vector<sInt_32>& assumptions) override;
    std::vector<sInt_32> get_Model(sInt_32 variable_count) const override;
    bool is_FailedAssumption(sInt_32) const override { return true; }
    bool keeps_Learning() const override { return false; }
    std::string get_Name() const override { return m_program.get_Path(); }

    const sUnreadableResult* find_Unreadable() const override;

private:
    void write_Literal(sInt_32 literal);
    // The header for the clauses so far and extra units, written over the
    // padded one at the start of the file.
    bool write_Header(sInt_64 extra_Units);
    // The model after the answer word of the result file.
    void read_Model();

    sSATProgram m_program;
    std::string m_cnf_Filename;
    std::string m_result_Filename;
    FILE* m_file;
    bool m_faulty;
    sInt_32 m_variable_Count = 0;
    sInt_64 m_clause_Count = 0;
    std::vector<bool> m_values;
    sUnreadableResult m_unreadable;
    bool m_is_Unreadable = false;
};

} // namespace sMovra

#endif
