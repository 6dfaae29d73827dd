#ifndef MOVRA_FOUNDATION_OUTPUT_REDIRECT_H
#define MOVRA_FOUNDATION_OUTPUT_REDIRECT_H

// Points standard output (file descriptor 1) elsewhere while it lives, so
// that the library's own report lines go where a front end wants them and
// its results keep the real standard output. The descriptor is process-wide:
// one redirect at a time, its making and ending serialised by the callers.

namespace sMovra
{

class sStdoutRedirect
{
public:
    // Flushes stdout, then sends descriptor 1 to target (an open descriptor,
    // kept open by the caller), or to /dev/null for -1.
    explicit sStdoutRedirect(int target = -1);
    // Flushes stdout and gives descriptor 1 back.
    ~sStdoutRedirect();

    sStdoutRedirect(const sStdoutRedirect&) = delete;
    sStdoutRedirect& operator=(const sStdoutRedirect&) = delete;

private:
    int m_saved;
};

} // namespace sMovra

#endif
