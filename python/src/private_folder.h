#ifndef MOVRA_PYTHON_PRIVATE_FOLDER_H
#define MOVRA_PYTHON_PRIVATE_FOLDER_H

// A folder of one optimisation's own, holding the "compress" folder the
// compressor writes its working files into. The compressor names its files by
// process and worker thread only, so two optimisations on two Python threads
// must never share one. The folder goes, with everything in it, when the
// object does.

#include <string>

namespace sMovra
{
namespace python
{

class sPrivateFolder
{
public:
    // Creates parent/movra-XXXXXX/compress; is_Ready tells whether that worked.
    explicit sPrivateFolder(const std::string& parent);
    ~sPrivateFolder();
    sPrivateFolder(const sPrivateFolder&) = delete;
    sPrivateFolder& operator=(const sPrivateFolder&) = delete;

    bool is_Ready() const { return m_ready; }
    // The folder that holds "compress"; "" when it could not be made.
    const std::string& get_Path() const { return m_path; }

private:
    std::string m_path;
    bool m_ready = false;
};

} // namespace python
} // namespace sMovra

#endif
