#include "support/command_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/stream_capture.h"

namespace sMovra
{

sCommandRun sRun_Command(const std::string& command)
{
    const int status = std::system((command + " >command.out 2>command.err </dev/null").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, sRead_File("command.out"), sRead_File("command.err")};
}

} // namespace sMovra
