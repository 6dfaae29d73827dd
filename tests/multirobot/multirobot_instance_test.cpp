/*
 * Prints, copies and saves whole problem instances and compares the results as text. The capture
 * of to_Stream is the yardstick: copies have to reproduce it, and the file that to_File writes has
 * to hold the same characters. Failed writes are tried with a path whose directory does not exist
 * and with a device that refuses data, and they must return a negative code.
 */
#include "multirobot/instance_file.h"
#include "multirobot/multirobot_instance.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

TEST(MultirobotInstance, DefaultInstancePrintsEmptyParts)
{
    // A default arrangement counts -1 robots, which sets it apart from one that was read without
    // robots and counts 0.
    const sMultirobotInstance instance;
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { instance.to_Stream(file, ""); }),
              "Multirobot instance: [\n"
              "    Environment:\n"
              "        Undirected graph: (|V|=0, |E|=0) [\n"
              "        ]\n"
              "    Initial arrangement:\n"
              "        Robot arrangement: (|R| = -1, |V| = 0) [\n"
              "             robot locations: {}\n"
              "             vertex occupancy: {}\n"
              "        ]\n"
              "    Goal arrangement:\n"
              "        Robot arrangement: (|R| = -1, |V| = 0) [\n"
              "             robot locations: {}\n"
              "             vertex occupancy: {}\n"
              "        ]\n"
              "]\n");
}

TEST(MultirobotInstance, CopiesAreDeepAndPrintAlike)
{
    sMultirobotInstance source(sMake_Graph(3, {{0, 1}, {1, 2}}), sMake_Arrangement(3, {0}),
                               sMake_Arrangement(3, {2}));
    const sMultirobotInstance copy(source);
    sMultirobotInstance assigned;
    assigned = source;
    const std::string printed = sCapture_Stream([&](FILE* file) { source.to_Stream(file, "\t"); });
    // Vertex 1 has both 0 and 2 as neighbours. Finding them proves that the print carries the
    // edges, so the equal prints below mean something.
    EXPECT_NE(printed.find("Vertex: (id = 1) {0 2 }"), std::string::npos);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { copy.to_Stream(file, "\t"); }), printed);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { assigned.to_Stream(file, "\t"); }), printed);

    // Changing the source afterwards leaves the copies alone.
    source.m_environment.add_Edge(0, 2);
    // Vertex 1 is free, so robot 1 can leave vertex 0 for it. With the new edge, both the graph
    // and an arrangement of the source have changed, and a copy sharing either would now print
    // differently.
    source.m_initial_arrangement.move_Robot(1, 1);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { copy.to_Stream(file, "\t"); }), printed);
}

TEST(MultirobotInstance, ToFileWritesThePrintOrFailsWithoutCreatingAnything)
{
    const sMultirobotInstance instance;
    const std::string file_name = "instance_print.txt";
    EXPECT_EQ(instance.to_File(file_name, ""), 0);
    EXPECT_EQ(sRead_File(file_name), sCapture_Stream([&](FILE* file) { instance.to_Stream(file, ""); }));

    // Opening for writing creates no directories, so the open itself fails.
    EXPECT_EQ(instance.to_File("no_such_directory/instance.txt", ""), -4001);
    EXPECT_FALSE(sFile_Exists("no_such_directory"));
    EXPECT_EQ(instance.to_File_domainPDDL("no_such_directory/domain.pddl", ""), -4002);
    EXPECT_EQ(instance.to_File_problemPDDL("no_such_directory/problem.pddl", ""), -4002);

    // The device opens but takes no text: the write fails and says so.
    EXPECT_EQ(instance.to_File("/dev/full", ""), -4001);
    EXPECT_EQ(instance.to_File_domainPDDL("/dev/full", ""), -4002);
    const sGridInstance grid{0, 0, instance, {}};
    // The free function that writes instance files reports a failed write with the same code as
    // to_File.
    EXPECT_EQ(sWrite_InstanceFile("/dev/full", grid), -4001);
}

} // namespace
} // namespace sMovra
