/*
 * Builds the private folder first and then its compress subfolder, so readiness covers both.
 */
#include "private_folder.h"

#include <sys/stat.h>

namespace sMovra
{
namespace python
{

sPrivateFolder::sPrivateFolder(const std::string& parent)
    : m_folder(parent, "movra"), m_ready(m_folder.is_Ready() && mkdir((get_Path() + "/compress").c_str(), 0700) == 0)
{
}

} // namespace python
} // namespace sMovra
