/*
 * Supplies the header of a DIMACS formula and the buffered stream its clauses pass through. The
 * header is written straight to the target before the collecting stream exists, so it precedes the
 * clauses.
 */
#include "encoding/cnf_writer.h"

namespace sMovra
{

namespace
{
const char* const sCNF_BANNER = "moVRA 0.06-tarvel";
const char* const sCNF_NOTICE = "moVRA multirobot planning toolkit (C++17 build)";
} // namespace

// Used as a printf format with the banner as its one argument, so a title must keep exactly one
// %s.
const char* const sCNF_INVERSE_TITLE = "c %s : multirobot inverse SAT encoding\n";
const char* const sCNF_DIFFERENTIAL_TITLE = "c %s : multirobot differential SAT encoding\n";

namespace
{

const size_t COLLECTING_BUFFER_SIZE = 1 << 20;

ssize_t sHand_On(void* target, const char* text, size_t length)
{
    // With an item size of 1, fwrite returns bytes, the unit a cookie write function has to
    // report.
    return static_cast<ssize_t>(fwrite(text, 1, length, static_cast<FILE*>(target)));
}

} // namespace

sCollectingStream::sCollectingStream(FILE* target)
    : m_target(target), m_buffer(new char[COLLECTING_BUFFER_SIZE]), m_collecting(nullptr)
{
    // There is no close function, so closing the collecting stream leaves the target open.
    cookie_io_functions_t functions = {nullptr, sHand_On, nullptr, nullptr};
    m_collecting = fopencookie(target, "w", functions);
    // setvbuf must come before any other operation on the stream; if it fails, get_Stream falls
    // back to the target.
    if (m_collecting != nullptr && setvbuf(m_collecting, m_buffer.get(), _IOFBF, COLLECTING_BUFFER_SIZE) != 0)
    {
        fclose(m_collecting);
        m_collecting = nullptr;
    }
}

sCollectingStream::~sCollectingStream()
{
    if (m_collecting != nullptr)
    {
        // Flushes the rest while m_buffer still exists, as members are destroyed after this body.
        fclose(m_collecting);
    }
}

void sWrite_CNFsatPreamble(FILE* fw, const sMultirobotInstance& instance,
                           const sMultirobotEncodingContext_CNFsat& context, const char* title,
                           sInt_32 clause_Count, sInt_32 auxiliary_Count)
{
    // With a store value of 41 and 9 auxiliary variables this gives 49, of which 40 are visible.
    sInt_32 variable_Count = context.m_variable_Store.get_Last_CNFVariable() - 1 + auxiliary_Count;
    // A formula without variables has no meaningful ratio; 0 keeps the line numeric.
    double ratio = (variable_Count > 0) ? static_cast<double>(clause_Count) / variable_Count : 0.0;

    fprintf(fw, title, sCNF_BANNER);
    fprintf(fw, "c %s\n", sCNF_NOTICE);
    fprintf(fw, "c number of layers = %d\n", context.m_N_Layers);
    fprintf(fw, "c number of clauses / number of variables = %.3f\n", ratio);
    fprintf(fw, "c number of visible variables = %d\n", variable_Count - auxiliary_Count);
    fprintf(fw, "c number of hidden variables = %d\n", auxiliary_Count);
    instance.to_Stream(fw, "c ");
    fprintf(fw, "p cnf %d %d\n", variable_Count, clause_Count);
}

} // namespace sMovra
