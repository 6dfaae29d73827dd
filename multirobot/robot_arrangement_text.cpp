// The arrangement's multirobot text form: the vertex section of a problem file.

#include "foundation/file_access.h"
#include "foundation/text_scanner.h"
#include "multirobot/robot_arrangement.h"

namespace sMovra
{

namespace
{

const sInt_32 SELECTOR_COUNT = 3;

// After the opening "(": vertex id, an ignored number, then the fields up to
// the selected one.
const char* const VERTEX_LINE_PATTERNS[SELECTOR_COUNT] = {"%d:%d)[%d", "%d:%d)[%d:%d", "%d:%d)[%d:%d:%d"};

struct VertexLine
{
    sInt_32 m_vertex_id;
    sInt_32 m_robot_id; // the selected field; 0 or less means none
};

// Reads one vertex line after its "(" and drops the rest of it.
bool scan_VertexLine(sTextScanner& scanner, sInt_32 selector, VertexLine& line)
{
    sInt_32 values[2 + SELECTOR_COUNT];
    if (!scanner.scan_LinePattern(VERTEX_LINE_PATTERNS[selector], values, 2 + SELECTOR_COUNT))
    {
        return false;
    }
    line.m_vertex_id = values[0];
    line.m_robot_id = values[2 + selector];
    scanner.drop_Line();
    return true;
}

} // namespace

sInt_32 sRobotArrangement::to_File_multirobot(const std::string& file_name, const std::string& indent) const
{
    return sWrite_ToFile(file_name, ARRANGEMENT_FILE_ERROR,
                         [&](FILE* file) { to_Stream_multirobot(file, indent); });
}

void sRobotArrangement::to_Stream_multirobot(FILE* output, const std::string& indent) const
{
    std::fprintf(output, "%sV =\n", indent.c_str());
    for (size_t v = 0; v < m_vertex_Occupancy.size(); ++v)
    {
        std::fprintf(output, "(%d:-1)[%d:-1:-1]\n", static_cast<int>(v), m_vertex_Occupancy[v]);
    }
}

sInt_32 sRobotArrangement::from_File_multirobot(const std::string& file_name, sInt_32 selector)
{
    return sRead_FromFile(file_name, ARRANGEMENT_FILE_ERROR,
                          [&](FILE* file) { return from_Stream_multirobot(file, selector); });
}

sInt_32 sRobotArrangement::from_Stream_multirobot(FILE* input, sInt_32 selector)
{
    if (selector < 0 || selector >= SELECTOR_COUNT)
    {
        return ARRANGEMENT_SELECTOR_ERROR;
    }
    sTextScanner scanner(input);
    if (!scanner.find_Section('V'))
    {
        return ARRANGEMENT_SECTION_ERROR;
    }
    scanner.skip_Assignment();
    const long start = std::ftell(input);
    if (start < 0)
    {
        return ARRANGEMENT_REWIND_ERROR;
    }

    // The sizes are known only after all lines are seen, so the lines are
    // read twice: once to count and check their form, once to fill.
    sInt_32 vertex_count = 0;
    sInt_32 robot_count = 0;
    VertexLine line;
    while (scanner.get_Char() == '(')
    {
        if (!scan_VertexLine(scanner, selector, line))
        {
            return ARRANGEMENT_LINE_ERROR;
        }
        ++vertex_count;
        if (line.m_robot_id > 0)
        {
            ++robot_count;
        }
    }
    if (std::fseek(input, start, SEEK_SET) != 0)
    {
        return ARRANGEMENT_REWIND_ERROR;
    }

    sRobotArrangement arrangement(vertex_count, robot_count);
    for (sInt_32 i = 0; i < vertex_count; ++i)
    {
        if (scanner.get_Char() != '(' || !scan_VertexLine(scanner, selector, line))
        {
            return ARRANGEMENT_LINE_ERROR;
        }
        if (line.m_vertex_id < 0 || line.m_vertex_id >= vertex_count)
        {
            return ARRANGEMENT_VERTEX_ERROR;
        }
        if (line.m_robot_id <= 0)
        {
            continue;
        }
        if (line.m_robot_id > robot_count)
        {
            return ARRANGEMENT_ROBOT_ERROR;
        }
        if (arrangement.m_robot_Locations[line.m_robot_id] != UNDEFINED_LOCATION)
        {
            return ARRANGEMENT_DUPLICATE_ROBOT_ERROR;
        }
        if (arrangement.m_vertex_Occupancy[line.m_vertex_id] != VACANT_VERTEX)
        {
            return ARRANGEMENT_OCCUPIED_VERTEX_ERROR;
        }
        arrangement.place_Robot(line.m_robot_id, line.m_vertex_id);
    }
    if (scanner.read_Failed())
    {
        return ARRANGEMENT_FILE_ERROR;
    }
    *this = arrangement;
    return 0;
}

} // namespace sMovra
