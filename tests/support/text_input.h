#ifndef MOVRA_TESTS_SUPPORT_TEXT_INPUT_H
#define MOVRA_TESTS_SUPPORT_TEXT_INPUT_H

// Text handed to the toolkit's readers as a standard I/O stream.

#include <cstdio>
#include <string>

namespace sMovra
{

// A seekable stream positioned at the start of the text; the caller closes it.
FILE* sOpen_TextStream(const std::string& text);

} // namespace sMovra

#endif
