#include "encoding/cnf_writer.h"

namespace sMovra
{

namespace
{
const char* const sCNF_BANNER = "moVRA 0.06-tarvel";
const char* const sCNF_NOTICE = "moVRA multirobot planning toolkit (C++17 build)";
} // namespace

const char* const sCNF_INVERSE_TITLE = "c %s : multirobot inverse SAT encoding\n";
const char* const sCNF_DIFFERENTIAL_TITLE = "c %s : multirobot differential SAT encoding\n";

void sWrite_CNFsatPreamble(FILE* fw, const sMultirobotInstance& instance,
                           const sMultirobotEncodingContext_CNFsat& context, const char* title,
                           sInt_32 clause_Count, sInt_32 auxiliary_Count)
{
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
