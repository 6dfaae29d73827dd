/*
 * Turns the stored choice into a solver object that the caller owns.
 */
#include "sat/sat_choice.h"

#include "sat/linked_sat_solver.h"
#include "sat/program_sat_solver.h"
#include "sat/working_files.h"

namespace sMovra
{

std::string sSATBackendChoice::get_Name() const
{
    return m_linked ? sLinkedSATSolver::NAME : m_program_Path;
}

std::unique_ptr<sSATSolver> sSATBackendChoice::make(const std::string& cnf_prefix, const std::string& result_prefix,
                                                   sInt_32 layer_count, sInt_32 thread_id) const
{
    if (m_linked)
    {
        return std::unique_ptr<sSATSolver>(new sLinkedSATSolver());
    }
    // The layer count and thread number go into both file names. Solvers alive at the same time
    // need names that differ, because each one truncates its CNF file on creation and removes both
    // files at its end.
    return std::unique_ptr<sSATSolver>(new sProgramSATSolver(
        sSATProgram(m_program_Path),
        sWorking_Path(m_working_Folder, sWorking_Filename(cnf_prefix, layer_count, thread_id, ".cnf")),
        sWorking_Path(m_working_Folder, sWorking_Filename(result_prefix, layer_count, thread_id, ".txt"))));
}

} // namespace sMovra
