// The names of PDDL problems; the named writers are defined beside the
// instances' own (multirobot_pddl.cpp, hierarchical_pddl.cpp).

#include "export/pddl_problem.h"

#include "foundation/file_access.h"

#include <cctype>

namespace sMovra
{

bool sIs_PDDLName(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
    {
        return false;
    }
    for (char c : text)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
        {
            return false;
        }
    }
    return true;
}

std::string sPDDL_ProblemName(const std::string& file_name)
{
    std::string stem = sFile_Stem(file_name);
    for (char& c : stem)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
        {
            c = '_';
        }
    }
    return sIs_PDDLName(stem) ? stem : "problem_" + stem;
}

} // namespace sMovra
