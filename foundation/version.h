#ifndef MOVRA_FOUNDATION_VERSION_H
#define MOVRA_FOUNDATION_VERSION_H

// The toolkit's version, as the build states it, for front ends to show.

namespace sMovra
{

// "MAJOR.MINOR.PATCH".
const char* sGet_ToolkitVersion();

} // namespace sMovra

#endif
