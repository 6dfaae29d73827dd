#ifndef MOVRA_ENCODING_CNF_WRITER_H
#define MOVRA_ENCODING_CNF_WRITER_H

// The DIMACS layout shared by every encoding: lay out, count, write the
// header and the problem line, generate.

#include <cstdio>
#include <memory>

#include "encoding/clause_passes.h"
#include "encoding/encoding_context.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

// The first line of the header names the kind of formula.
extern const char* const sCNF_INVERSE_TITLE;
extern const char* const sCNF_DIFFERENTIAL_TITLE;

// Header comments (the instance included, commented out) and the problem
// line of a formula of clause_Count clauses whose generating pass will still
// reserve auxiliary_Count variables from the context's store.
void sWrite_CNFsatPreamble(FILE* fw, const sMultirobotInstance& instance,
                           const sMultirobotEncodingContext_CNFsat& context, const char* title,
                           sInt_32 clause_Count, sInt_32 auxiliary_Count);

// A stream that collects what is written to it in a large buffer and hands it
// on to the target stream in large pieces; the rest when it is destroyed.
class sCollectingStream
{
public:
    explicit sCollectingStream(FILE* target);
    ~sCollectingStream();

    sCollectingStream(const sCollectingStream&) = delete;
    sCollectingStream& operator=(const sCollectingStream&) = delete;

    // The stream to write to: the target itself when no collecting stream could be made.
    FILE* get_Stream() const { return m_collecting != nullptr ? m_collecting : m_target; }

private:
    FILE* m_target;
    // Left uninitialised: a small formula touches only the pages it fills.
    std::unique_ptr<char[]> m_buffer;
    FILE* m_collecting;
};

// Writes the formula of the encoding Encoding, whose constructor lays out and
// registers its identifiers in the context and whose visit_Constraints(pass)
// hands every constraint, in one fixed order, to the pass.
//
// Fewer than one layer describes no arrangement at all, so no plan: the
// formula is then the single empty clause, and nothing is laid out.
template <typename Encoding>
void sWrite_CNFsat(FILE* fw, const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                   const char* title, bool names)
{
    if (context.m_N_Layers < 1)
    {
        sWrite_CNFsatPreamble(fw, instance, context, title, 1, 0);
        fprintf(fw, "0\n");
        return;
    }
    Encoding encoding(instance, context);

    sClauseCountingPass counting(*context.m_clause_Generator);
    encoding.visit_Constraints(counting);
    sWrite_CNFsatPreamble(fw, instance, context, title, counting.m_clause_Count, counting.m_auxiliary_Count);

    // Each generating call writes a few lines; collected, they reach the file in large writes.
    sCollectingStream collecting(fw);
    sClauseGeneratingPass generating(*context.m_clause_Generator, collecting.get_Stream(), names);
    encoding.visit_Constraints(generating);
}

} // namespace sMovra

#endif
