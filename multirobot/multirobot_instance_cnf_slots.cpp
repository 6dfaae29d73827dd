// Placeholders for the CNF stream forms until the SAT encodings define them:
// they write nothing and leave the context alone, so that no caller mistakes
// them for a working encoding. This file goes away when the encodings land.

#include "multirobot/multirobot_instance.h"

namespace sMovra
{

void sMultirobotInstance::to_Stream_InverseCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                  const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_AdvancedCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                   const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_DifferentialCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                       const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_BijectionCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                    const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_HeuristicDifferentialCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                                const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_HeuristicBijectionCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                             const std::string&, bool) const
{
}

void sMultirobotInstance::to_Stream_PuzzleCNFsat(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                 const std::string&, bool) const
{
}

} // namespace sMovra
