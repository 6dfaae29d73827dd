/*
 * Feeds DIMACS text through the FILE of an sDimacsClauseStream and checks which clauses arrive at
 * a collecting sink and whether finish() calls the text sound. A table supplies good and malformed
 * texts, and the helper repeats each one with a fresh sink and stream per split position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnf/dimacs_stream.h"

namespace sMovra
{
namespace
{

struct sCollected : public sClauseSink
{
    void add_Clause(const sInt_32* literals, sInt_32 count) override
    {
        // The literals are copied during the call, so the sink does not depend on how long the
        // caller's array lives.
        m_clauses.emplace_back(literals, literals + count);
    }
    std::vector<std::vector<sInt_32>> m_clauses;
};

typedef std::vector<std::vector<sInt_32>> sClauses;

// The text in two pieces split at every position, so that a number, a
// comment or a line end cut by the stream's buffer is still read whole.
void sExpect_Clauses(const std::string& text, bool sound, const sClauses& expected)
{
    // Both ends count: split 0 and split text.size() leave one piece empty, so a text of 5
    // characters is tried 6 times.
    for (size_t split = 0; split <= text.size(); ++split)
    {
        SCOPED_TRACE("split at " + std::to_string(split));
        sCollected sink;
        sDimacsClauseStream stream(sink);
        ASSERT_NE(stream.get_Stream(), nullptr);
        fwrite(text.data(), 1, split, stream.get_Stream());
        // Without the flush, stdio could join both pieces in its buffer and the split would not
        // reach the reader.
        fflush(stream.get_Stream());
        fwrite(text.data() + split, 1, text.size() - split, stream.get_Stream());
        EXPECT_EQ(stream.finish(), sound);
        if (sound)
        {
            // For an unsound text the clauses delivered before the error are left open, so the
            // table's empty list is not compared.
            EXPECT_EQ(sink.m_clauses, expected);
        }
    }
}

TEST(DimacsClauseStream, ReadsClausesAndSkipsCommentsAndTheProblemLine)
{
    struct Case
    {
        const char* m_label;
        std::string m_text;
        bool m_sound;
        sClauses m_clauses;
    };
    const Case cases[] = {
        {"header and clauses",
         "c moVRA 0.06 : multirobot direct SAT encoding\nc p cnf 9 9 in a comment\np cnf 3 2\n1 -2 0\n-3 2  0\n",
         true,
         {{1, -2}, {-3, 2}}},
        {"a clause over two lines, the empty clause, tabs", "1\t2\n3 0\n0\n-12345678 0\n", true,
         {{1, 2, 3}, {}, {-12345678}}},
        {"the last clause without a line end", "p cnf 1 1\n-1 0", true, {{-1}}},
        {"a comment in the instance dump starts with c", "c Multirobot instance: [\nc ]\n4 0\n", true, {{4}}},
        {"a clause without its 0", "1 2 0\n3", false, {}},
        {"a name instead of a number", "robot_at_1^0/0 0\n", false, {}},
        {"a lone minus", "- 1 0\n", false, {}},
        {"a number beyond the variables", "99999999999 0\n", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        sExpect_Clauses(c.m_text, c.m_sound, c.m_clauses);
    }
}

} // namespace
} // namespace sMovra
