// The differential encoding with positions out of reach of any plan of the
// given length excluded up front.

#include "encoding/cnf_writer.h"
#include "encoding/differential_encoding.h"

namespace sMovra
{

namespace
{

// Fixes the base class's third argument to true and inherits the rest, so a change to
// sDifferentialEncoding reaches this encoding too. It is a type of its own because sWrite_CNFsat
// takes the encoding as a template argument.
class sHeuristicDifferentialEncoding : public sDifferentialEncoding
{
public:
    sHeuristicDifferentialEncoding(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context)
        : sDifferentialEncoding(instance, context, true)
    {
    }
};

} // namespace

void sMultirobotInstance::to_Stream_HeuristicDifferentialCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                                const std::string&, bool names) const
{
    sWrite_CNFsat<sHeuristicDifferentialEncoding>(fw, *this, context, sCNF_DIFFERENTIAL_TITLE, names);
}

void sMultirobotInstance::to_Stream_HeuristicBijectionCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                             const std::string& indent, bool names) const
{
    // Must precede the writing, which uses the context's active generator. The mode stays advanced
    // afterwards, so auxiliary numbers are translated by that same generator.
    context.switchTo_AdvancedGeneratingMode();
    to_Stream_HeuristicDifferentialCNFsat(fw, context, indent, names);
}

} // namespace sMovra
