/*
 * Swaps descriptor 1 by duplicating it, overwriting it and copying the duplicate back at the end;
 * m_saved at -1 means there is nothing to restore.
 */
#include "foundation/output_redirect.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sMovra
{

sStdoutRedirect::sStdoutRedirect(int target) : m_saved(-1)
{
    // Text still buffered belongs to the old destination and would otherwise come out at the new
    // one.
    std::fflush(stdout);
    const int destination = target >= 0 ? target : open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (destination < 0)
    {
        return;
    }
    m_saved = dup(STDOUT_FILENO);
    if (m_saved >= 0)
    {
        // A solver started meanwhile must not inherit the real output.
        fcntl(m_saved, F_SETFD, FD_CLOEXEC);
        dup2(destination, STDOUT_FILENO);
    }
    if (target < 0)
    {
        close(destination);
    }
}

sStdoutRedirect::~sStdoutRedirect()
{
    if (m_saved >= 0)
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
}

} // namespace sMovra
