// The PDDL slots are placeholders until the PDDL export defines them: they
// must write nothing rather than pass for an export. Delete this test
// together with multirobot/multirobot_instance_pddl_slots.cpp.

#include <gtest/gtest.h>

#include "multirobot/multirobot_instance.h"
#include "support/stream_capture.h"

namespace sMovra
{
namespace
{

TEST(MultirobotInstancePlaceholders, PddlStreamFormsWriteNothing)
{
    const sMultirobotInstance instance;
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { instance.to_Stream_domainPDDL(file, ""); }), "");
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { instance.to_Stream_problemPDDL(file, ""); }), "");
    EXPECT_EQ(instance.to_File_domainPDDL("domain.pddl", ""), 0);
    EXPECT_TRUE(sFile_Exists("domain.pddl"));
    EXPECT_EQ(sRead_File("domain.pddl"), "");
}

} // namespace
} // namespace sMovra
