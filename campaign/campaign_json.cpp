/*
 * Parses JSON through nlohmann's event interface to learn the line of each value, which the
 * finished tree does not hold. sParse_LocatedJson runs the parser over TrackingIterators, which
 * note the last non-blank character read in a variable shared with LocatingBuilder. At each event
 * the builder turns that position into a line through LineCounter, stores it by JSON pointer and
 * puts the value into the tree. A callback that returns false ends the parse, with the reason left
 * in m_error. sExceeds_JsonDepth is a separate scan that needs none of this.
 */
#include "campaign/campaign_json.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

namespace
{

// Reads a text and remembers where the last non-blank character it handed
// out was, so that the parser's callbacks learn the line of what they see.
class TrackingIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The slot belongs to the caller, so all copies the parser makes of an iterator report to the
    // same place.
    TrackingIterator(const char* at, const char** last_seen) : m_at(at), m_last_seen(last_seen) {}
    const char& operator*() const
    {
        // Blanks are passed over so that the position stays on the token just read and does not
        // slip to a later line.
        if (*m_at != ' ' && *m_at != '\t' && *m_at != '\n' && *m_at != '\r')
        {
            *m_last_seen = m_at;
        }
        return *m_at;
    }
    TrackingIterator& operator++()
    {
        ++m_at;
        return *this;
    }
    TrackingIterator operator++(int)
    {
        TrackingIterator before = *this;
        ++m_at;
        return before;
    }
    bool operator==(const TrackingIterator& other) const { return m_at == other.m_at; }
    bool operator!=(const TrackingIterator& other) const { return m_at != other.m_at; }

private:
    const char* m_at;
    const char** m_last_seen;
};

// The line of an offset, counted on from the last offset asked for, since the
// parser asks in increasing order: a whole document costs one pass.
class LineCounter
{
public:
    explicit LineCounter(const std::string& text) : m_text(text) {}

    int line_At(size_t offset)
    {
        offset = std::min(offset, m_text.size());
        // A step backwards cannot be counted on from the last offset, so counting restarts at the
        // top.
        if (offset < m_offset)
        {
            m_offset = 0;
            m_line = 1;
        }
        m_line += static_cast<int>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_offset),
                                              m_text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        m_offset = offset;
        return m_line;
    }

private:
    const std::string& m_text;
    size_t m_offset = 0;
    int m_line = 1;
};

// Builds the document and the line of every value, by JSON pointer; an
// object member's line is the line of its name.
class LocatingBuilder : public json::json_sax_t
{
public:
    LocatingBuilder(const std::string& text, const char** last_seen, std::map<std::string, int>& lines)
        : m_text(text), m_counter(text), m_last_seen(last_seen), m_lines(lines)
    {
    }

    bool null() override { return add(json(nullptr)); }
    bool boolean(bool value) override { return add(json(value)); }
    bool number_integer(number_integer_t value) override { return add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(json(value)); }
    bool string(string_t& value) override { return add(json(value)); }
    // JSON text has no binary values; false would end the parse.
    bool binary(binary_t&) override { return false; }
    // The depth is checked before add pushes the new frame, so a refused container never enters
    // the tree.
    bool start_object(std::size_t) override { return nest() && add(json::object()); }
    bool start_array(std::size_t) override { return nest() && add(json::array()); }
    bool end_object() override { return end(); }
    bool end_array() override { return end(); }
    bool key(string_t& name) override
    {
        m_key = name;
        m_lines.emplace(m_frames.back().pointer + "/" + escape(name), current_Line());
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 4: syntax error ..."
        std::string reason = error.what();
        const size_t column = reason.find(", column ");
        // Searching from the column part on skips colons earlier in the text. If the message has
        // another shape, it is kept whole.
        const size_t colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
        reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
        // The first fault is the one reported.
        if (m_error.empty())
        {
            // The position counts characters read, so the last one read is at position - 1; the
            // test keeps 0 from wrapping around.
            m_error_Line = m_counter.line_At(position > 0 ? position - 1 : 0);
            m_error = "not valid JSON: " + reason;
        }
        return false;
    }

    json m_root;
    std::string m_error;
    int m_error_Line = 0;

private:
    // An open container and its JSON pointer. The address stays valid because only the innermost
    // open container grows: an array cannot move its elements while one of them is still open.
    struct Frame
    {
        json* value;
        std::string pointer;
    };

    // JSON pointer escaping, so that a '/' in a name is not taken for a level: "a/b~c" becomes
    // "a~1b~0c".
    static std::string escape(const std::string& name)
    {
        std::string escaped;
        for (char c : name)
        {
            escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        }
        return escaped;
    }

    // A pointer difference, which holds only because the iterators run over the very buffer of
    // m_text.
    int current_Line() { return m_counter.line_At(static_cast<size_t>(*m_last_seen - m_text.data())); }

    bool nest()
    {
        // m_frames holds the containers now open, so with 64 open the next one is refused.
        if (m_frames.size() < static_cast<size_t>(MAX_JSON_DEPTH))
        {
            return true;
        }
        m_error_Line = current_Line();
        m_error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }

    // Places a value as the root, as the member named by the last key, or at the end of the open
    // array. A container then becomes the innermost frame, and the values that follow go into it
    // until end pops it.
    bool add(json value)
    {
        // Asked before the value is moved from, since a moved-from json no longer tells its type.
        const bool container = value.is_structured();
        json* placed;
        std::string pointer;
        if (m_frames.empty())
        {
            m_root = std::move(value);
            placed = &m_root;
        }
        else if (m_frames.back().value->is_object())
        {
            pointer = m_frames.back().pointer + "/" + escape(m_key);
            // A name given twice in one object keeps the later value.
            placed = &((*m_frames.back().value)[m_key] = std::move(value));
        }
        else
        {
            json& array = *m_frames.back().value;
            // The size before the push is the index of the new element, so the first one gets
            // "/0".
            pointer = m_frames.back().pointer + "/" + std::to_string(array.size());
            array.push_back(std::move(value));
            placed = &array.back();
        }
        m_lines.emplace(pointer, current_Line());
        if (container)
        {
            m_frames.push_back({placed, pointer});
        }
        return true;
    }

    bool end()
    {
        m_frames.pop_back();
        return true;
    }

    const std::string& m_text;
    LineCounter m_counter;
    const char** m_last_seen;
    std::map<std::string, int>& m_lines;
    std::vector<Frame> m_frames;
    std::string m_key;
};

} // namespace

bool sExceeds_JsonDepth(const std::string& text, int limit)
{
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text)
    {
        if (in_string)
        {
            // Uses the escape state left by the previous character, so it must come before the
            // update below. In \\" the second backslash clears the state, and the quote ends the
            // string.
            in_string = escaped || c != '"';
            escaped = !escaped && c == '\\';
            continue;
        }
        if (c == '"')
        {
            in_string = true;
        }
        else if (c == '[' || c == '{')
        {
            // With a limit of 2, "[[" passes and the third bracket of "[[[" returns true.
            if (++depth > limit)
            {
                return true;
            }
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }
    return false;
}

// Entries are only added to lines, never replaced, so the map must come in empty. After a fault
// root holds just what was built up to it, so the returned text must be checked first.
std::string sParse_LocatedJson(const std::string& text, json& root, std::map<std::string, int>& lines,
                               int& error_Line)
{
    const char* last_seen = text.data();
    LocatingBuilder builder(text, &last_seen, lines);
    // The end iterator has a slot of its own, apart from the position the builder reads.
    const char* end_seen = nullptr;
    // The two flags make text after the root value an error and let comments pass. The result is
    // not needed, since a failed parse leaves its reason in m_error.
    json::sax_parse(TrackingIterator(text.data(), &last_seen),
                    TrackingIterator(text.data() + text.size(), &end_seen), &builder,
                    json::input_format_t::json, true, true);
    error_Line = builder.m_error_Line;
    root = std::move(builder.m_root);
    return builder.m_error;
}

} // namespace campaign
} // namespace sMovra
