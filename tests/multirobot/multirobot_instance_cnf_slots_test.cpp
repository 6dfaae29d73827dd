// The CNF slots are placeholders until the SAT encodings define them: they
// must write nothing rather than pass for an encoding. Delete this test
// together with multirobot/multirobot_instance_cnf_slots.cpp.

#include "multirobot/multirobot_instance.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

namespace sMovra
{

// The placeholders never touch the context, so an empty stand-in will do
// until the real class exists.
class sMultirobotEncodingContext_CNFsat
{
};

namespace
{

TEST(MultirobotInstancePlaceholders, CnfStreamFormsWriteNothing)
{
    const sMultirobotInstance instance;
    sMultirobotEncodingContext_CNFsat context;
    typedef void (sMultirobotInstance::*StreamForm)(FILE*, sMultirobotEncodingContext_CNFsat&,
                                                    const std::string&, bool) const;
    const StreamForm forms[] = {&sMultirobotInstance::to_Stream_InverseCNFsat,
                                &sMultirobotInstance::to_Stream_AdvancedCNFsat,
                                &sMultirobotInstance::to_Stream_DifferentialCNFsat,
                                &sMultirobotInstance::to_Stream_BijectionCNFsat,
                                &sMultirobotInstance::to_Stream_HeuristicDifferentialCNFsat,
                                &sMultirobotInstance::to_Stream_HeuristicBijectionCNFsat,
                                &sMultirobotInstance::to_Stream_PuzzleCNFsat};
    for (StreamForm form : forms)
    {
        EXPECT_EQ(sCapture_Stream([&](FILE* file) { (instance.*form)(file, context, "", false); }), "");
    }
    EXPECT_EQ(instance.to_File_InverseCNFsat("inverse.cnf", context, "", false), 0);
    EXPECT_TRUE(sFile_Exists("inverse.cnf"));
    EXPECT_EQ(sRead_File("inverse.cnf"), "");
    EXPECT_EQ(instance.to_File_PuzzleCNFsat("no_such_directory/puzzle.cnf", context, "", false), -4003);
}

} // namespace
} // namespace sMovra
