#include "private_folder.h"

#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <vector>

namespace sMovra
{
namespace python
{

sPrivateFolder::sPrivateFolder(const std::string& parent)
{
    const std::string pattern = parent + "/movra-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
    {
        return;
    }
    m_path = name.data();
    m_ready = mkdir((m_path + "/compress").c_str(), 0700) == 0;
}

sPrivateFolder::~sPrivateFolder()
{
    if (!m_path.empty())
    {
        // remove_all takes links away without following them.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

} // namespace python
} // namespace sMovra
