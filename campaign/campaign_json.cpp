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

    TrackingIterator(const char* at, const char** last_seen) : m_at(at), m_last_seen(last_seen) {}
    const char& operator*() const
    {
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

int line_At(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Builds the document and the line of every value, by JSON pointer; an
// object member's line is the line of its name.
class LocatingBuilder : public json::json_sax_t
{
public:
    LocatingBuilder(const std::string& text, const char** last_seen, std::map<std::string, int>& lines)
        : m_text(text), m_last_seen(last_seen), m_lines(lines)
    {
    }

    bool null() override { return add(json(nullptr)); }
    bool boolean(bool value) override { return add(json(value)); }
    bool number_integer(number_integer_t value) override { return add(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(json(value)); }
    bool string(string_t& value) override { return add(json(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return add(json::object()); }
    bool start_array(std::size_t) override { return add(json::array()); }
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
        const size_t colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
        reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
        m_error_Line = line_At(m_text, position > 0 ? position - 1 : 0);
        m_error = "not valid JSON: " + reason;
        return false;
    }

    json m_root;
    std::string m_error;
    int m_error_Line = 0;

private:
    struct Frame
    {
        json* value;
        std::string pointer;
    };

    static std::string escape(const std::string& name)
    {
        std::string escaped;
        for (char c : name)
        {
            escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        }
        return escaped;
    }

    int current_Line() const { return line_At(m_text, static_cast<size_t>(*m_last_seen - m_text.data())); }

    bool add(json value)
    {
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
            placed = &((*m_frames.back().value)[m_key] = std::move(value));
        }
        else
        {
            json& array = *m_frames.back().value;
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
    const char** m_last_seen;
    std::map<std::string, int>& m_lines;
    std::vector<Frame> m_frames;
    std::string m_key;
};

} // namespace

std::string sParse_LocatedJson(const std::string& text, json& root, std::map<std::string, int>& lines,
                               int& error_Line)
{
    const char* last_seen = text.data();
    LocatingBuilder builder(text, &last_seen, lines);
    const char* end_seen = nullptr;
    json::sax_parse(TrackingIterator(text.data(), &last_seen),
                    TrackingIterator(text.data() + text.size(), &end_seen), &builder,
                    json::input_format_t::json, true, true);
    error_Line = builder.m_error_Line;
    root = std::move(builder.m_root);
    return builder.m_error;
}

} // namespace campaign
} // namespace sMovra
