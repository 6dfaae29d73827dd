/*
 * Puts the text in a temporary file and rewinds it for reading.
 */
#include "support/text_input.h"

namespace sMovra
{

FILE* sOpen_TextStream(const std::string& text)
{
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

} // namespace sMovra
