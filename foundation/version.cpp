/*
 * Hands out the MOVRA_VERSION text that the build compiles in.
 */
#include "foundation/version.h"

#ifndef MOVRA_VERSION
#error "the build defines MOVRA_VERSION for this file"
#endif

namespace sMovra
{

const char* sGet_ToolkitVersion()
{
    return MOVRA_VERSION;
}

} // namespace sMovra
