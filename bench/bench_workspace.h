#ifndef MOVRA_BENCH_BENCH_WORKSPACE_H
#define MOVRA_BENCH_BENCH_WORKSPACE_H

// A scratch working directory holding "compress", the current directory of a
// compressor benchmark for as long as the object lives; removed with all it
// holds afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{

class sBenchWorkspace
{
public:
    sBenchWorkspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "movra-bench-XXXXXX").string();
        if (mkdtemp(&pattern[0]) == nullptr || chdir(pattern.c_str()) != 0 || mkdir("compress", 0755) != 0)
        {
            std::abort();
        }
        m_directory = pattern;
    }
    ~sBenchWorkspace()
    {
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }
    sBenchWorkspace(const sBenchWorkspace&) = delete;
    sBenchWorkspace& operator=(const sBenchWorkspace&) = delete;

private:
    std::string m_directory;
};

} // namespace sMovra

#endif
