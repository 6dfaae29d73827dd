#ifndef MOVRA_PYTHON_PRIVATE_FOLDER_H
#define MOVRA_PYTHON_PRIVATE_FOLDER_H

// A folder of one optimisation's own, holding the "compress" folder the
// compressor writes its working files into. The compressor names its files by
// process and worker thread only, so two optimisations on two Python threads
// must never share one. The folder goes, with everything in it, when the
// object does; one a killed process left is swept by the next (it is a
// private folder of kind "movra", foundation/private_folder.h).

#include "foundation/private_folder.h"

#include <string>

namespace sMovra
{
namespace python
{

class sPrivateFolder
{
public:
    // Creates parent/movra-<host>-<pid>-XXXXXX/compress; is_Ready tells
    // whether that worked.
    explicit sPrivateFolder(const std::string& parent);
    sPrivateFolder(const sPrivateFolder&) = delete;
    sPrivateFolder& operator=(const sPrivateFolder&) = delete;

    bool is_Ready() const { return m_ready; }
    // The folder that holds "compress"; "" when it could not be made.
    const std::string& get_Path() const { return m_folder.get_Path(); }

private:
    ::sMovra::sPrivateFolder m_folder;
    bool m_ready = false;
};

} // namespace python
} // namespace sMovra

#endif
