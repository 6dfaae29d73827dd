/*
 * Reads, appends, merges and replaces results files that hold one JSON record per line. A campaign
 * that resumes uses ResultsAppender: open takes the writers' lock, cut_At then repairs the end of
 * the file with the offset sRead_Results found, and append adds records after that. Were append to
 * come before cut_At, the first new record would be glued to a torn last line. A merge takes the
 * lines sRead_Results collected, pairs them with a manifest by their key text or checks them by
 * their shard marks, and sWrite_FileWhole can put a text in place under the same lock.
 */
#include "campaign/campaign_results.h"

#include "campaign/campaign_json.h"
#include "foundation/bounded_read.h"
#include "foundation/hidden_temporary.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

namespace
{

// A results file of a million runs is far smaller.
const size_t MAX_RESULTS_BYTES = size_t(1) << 30;

// The text through a hidden temporary beside the file, renamed into place.
std::string write_Replacing(const std::string& file_name, const std::string& text)
{
    // rename cannot cross file systems, so the temporary has to lie beside the target.
    const std::string temporary = sCreate_HiddenTemporary(file_name, 0644);
    if (temporary.empty())
    {
        return file_name + ": cannot open the file for writing";
    }
    FILE* file = std::fopen(temporary.c_str(), "w");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close counts as part of the write: stdio buffers, so a full disk may show only when
    // fclose flushes. It runs after a short write too, so the handle does not leak.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    // The rename is tried only after a complete write and close; until then the old file keeps its
    // name and content.
    const bool renamed = written && closed && std::rename(temporary.c_str(), file_name.c_str()) == 0;
    if (!renamed)
    {
        std::remove(temporary.c_str());
    }
    sForget_HiddenTemporary(temporary);
    return renamed ? "" : file_name + ": cannot write the file";
}

} // namespace

std::string sRead_Results(const std::string& file_name, std::vector<ResultLine>& lines,
                          long long* unfinished_Offset)
{
    if (unfinished_Offset != nullptr)
    {
        *unfinished_Offset = -1;
    }
    if (access(file_name.c_str(), F_OK) != 0)
    {
        return "";
    }
    std::string text;
    const std::string fault = sRead_WholeFile(file_name, MAX_RESULTS_BYTES, text);
    if (!fault.empty())
    {
        return file_name + ": " + fault;
    }
    size_t start = 0;
    // Blank lines are skipped but still counted, so the number in a message is the one an editor
    // shows.
    for (int number = 1; start < text.size(); ++number)
    {
        size_t end = text.find('\n', start);
        const bool finished = end != std::string::npos;
        end = finished ? end : text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
        {
            if (sExceeds_JsonDepth(line))
            {
                return file_name + ":" + std::to_string(number) + ": nested deeper than " +
                       std::to_string(MAX_JSON_DEPTH) + " levels";
            }
            // The false makes parse return a discarded value instead of throwing. That value is no
            // object either, so one test catches broken syntax as well as valid JSON such as 42.
            json record = json::parse(line, nullptr, false);
            if (!record.is_object())
            {
                if (!finished)
                {
                    if (unfinished_Offset != nullptr)
                    {
                        *unfinished_Offset = static_cast<long long>(start);
                    }
                    return "";
                }
                return file_name + ":" + std::to_string(number) + ": not a JSON object of one run";
            }
            // A last line that lacks only its newline is a whole record and is kept; the offset
            // stays -1 and cut_At supplies the newline.
            lines.push_back({record, file_name, number});
        }
        start = end + 1;
    }
    return "";
}

std::string sLock_Results(int descriptor, const std::string& file_name)
{
    // LOCK_NB refuses at once instead of waiting for the other writer. A flock lock belongs to the
    // open file description, so a second open of the file within this process is refused as well.
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? "" : file_name + ": another campaign is writing to it";
}

std::string sProbe_ResultsLock(const std::string& file_name)
{
    // Without O_CREAT a probe leaves no file behind, and O_NONBLOCK keeps the open from hanging on
    // a pipe that has no writer.
    const int descriptor = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        return "";
    }
    // The answer holds for this moment only, since the lock goes with the close; a writer must
    // still take its own.
    const std::string fault = sLock_Results(descriptor, file_name);
    close(descriptor); // and with it the lock
    return fault;
}

ResultsAppender::~ResultsAppender()
{
    if (m_descriptor >= 0)
    {
        close(m_descriptor);
    }
}

std::string ResultsAppender::open(const std::string& file_name)
{
    m_file = file_name;
    // There is no O_TRUNC, because the file is opened before the lock is held and may belong to
    // another writer. O_RDWR lets cut_At read the last byte, and O_CLOEXEC keeps programs started
    // later from inheriting the descriptor and with it the lock.
    m_descriptor = ::open(file_name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (m_descriptor < 0)
    {
        return file_name + ": cannot open the file for writing";
    }
    struct stat status;
    if (fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        // A device or a pipe holds no records to resume from (/dev/full reads as endless zeros).
        return file_name + ": not a regular file; a campaign appends to its results file and resumes from it";
    }
    // The lock lasts as long as the descriptor, which the destructor closes.
    return sLock_Results(m_descriptor, file_name);
}

// Works on the descriptor, so open must have succeeded first. An offset of -1, sRead_Results's
// "nothing unfinished", cuts nothing.
std::string ResultsAppender::cut_At(long long offset)
{
    if (offset >= 0 && ftruncate(m_descriptor, static_cast<off_t>(offset)) != 0)
    {
        return m_file + ": cannot cut its unfinished last line";
    }
    const off_t size = lseek(m_descriptor, 0, SEEK_END);
    // Starting as a newline means that an empty file does not get a blank first line.
    char last = '\n';
    if (size > 0 && pread(m_descriptor, &last, 1, size - 1) != 1)
    {
        last = '\n';
    }
    if (last != '\n' && write(m_descriptor, "\n", 1) != 1)
    {
        return m_file + ": cannot write the file";
    }
    return "";
}

bool ResultsAppender::append(const json& record)
{
    // dump without an indent escapes newlines inside strings, so a record takes exactly one line.
    // The text is built before the lock is taken, so threads wait for each other only while
    // writing.
    const std::string line = record.dump() + "\n";
    std::lock_guard<std::mutex> hold(m_lock);
    size_t written = 0;
    while (written < line.size())
    {
        // A write may take less than it was given: after 60 of 100 bytes the next call sends the
        // remaining 40. The lock is held over the whole loop, so no other thread's record lands in
        // between.
        const ssize_t count = write(m_descriptor, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count <= 0)
        {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

void sMerge_Results(const std::vector<ResultLine>& lines, const CampaignManifest* manifest,
                    const std::string& manifest_File, std::vector<json>& merged,
                    std::vector<std::string>& problems)
{
    // The map points into `lines`, which must stay unchanged while it is in use. emplace keeps the
    // first record of a key, so with a manifest the first one wins and later ones are only
    // reported.
    std::map<std::string, const ResultLine*> by_Key;
    for (const ResultLine& line : lines)
    {
        const std::string key = sKey_Text(line.m_record);
        auto placed = by_Key.emplace(key, &line);
        if (!placed.second)
        {
            problems.push_back(line.m_file + ":" + std::to_string(line.m_line) + ": the run of " +
                               placed.first->second->m_file + ":" +
                               std::to_string(placed.first->second->m_line) + " again");
        }
    }
    merged.clear();
    if (manifest == nullptr)
    {
        // Without a manifest every record is copied, repeated keys included; the problems tell the
        // caller about those.
        for (const ResultLine& line : lines)
        {
            merged.push_back(line.m_record);
        }
        return;
    }
    std::map<std::string, bool> wanted;
    for (const CampaignRun& run : manifest->m_runs)
    {
        const std::string key = sKey_Text(run.get_Key());
        wanted[key] = true;
        auto found = by_Key.find(key);
        if (found == by_Key.end())
        {
            problems.push_back(manifest_File + ": no result for the run " + key);
            continue;
        }
        merged.push_back(found->second->m_record);
    }
    for (const ResultLine& line : lines)
    {
        if (wanted.count(sKey_Text(line.m_record)) == 0)
        {
            problems.push_back(line.m_file + ":" + std::to_string(line.m_line) + ": a run that " +
                               manifest_File + " does not list");
        }
    }
}

json sShard_Mark(int index, int count, size_t runs)
{
    // The three names have to match those that sFind_MissingShardRuns reads back.
    return {{"index", index}, {"count", count}, {"runs", runs}};
}

std::vector<std::string> sFind_MissingShardRuns(const std::vector<ResultLine>& lines)
{
    // What is known of one shard: the first record seen gives the file to name and the runs to
    // expect, and m_found counts the records that carry its mark.
    struct Shard
    {
        const ResultLine* m_first = nullptr;
        long long m_runs = 0;
        long long m_found = 0;
    };
    std::map<long long, std::map<long long, Shard>> by_Count; // count -> index -> shard
    std::vector<std::string> problems;
    for (const ResultLine& line : lines)
    {
        const json* mark = line.m_record.contains("shard") ? &line.m_record["shard"] : nullptr;
        if (mark == nullptr)
        {
            continue;
        }
        // A field that is absent becomes null, which is no integer, so the test below reports it
        // as a faulty mark.
        const json index = mark->value("index", json()), count = mark->value("count", json()),
                   runs = mark->value("runs", json());
        if (!index.is_number_integer() || !count.is_number_integer() || !runs.is_number_integer() ||
            index.get<long long>() < 0 || index.get<long long>() >= count.get<long long>())
        {
            problems.push_back(line.m_file + ":" + std::to_string(line.m_line) + ": a faulty shard mark");
            continue;
        }
        Shard& shard = by_Count[count.get<long long>()][index.get<long long>()];
        if (shard.m_first == nullptr)
        {
            shard.m_first = &line;
            shard.m_runs = runs.get<long long>();
        }
        ++shard.m_found;
    }
    if (by_Count.size() > 1)
    {
        // The map is sorted, so the message names the smallest and the largest count: 2 and 4 when
        // shards of 2, 3 and 4 are mixed.
        problems.push_back("shards of " + std::to_string(by_Count.begin()->first) + " and of " +
                           std::to_string(by_Count.rbegin()->first) + " shards mixed");
    }
    for (const auto& count : by_Count)
    {
        const std::string of = " of " + std::to_string(count.first);
        // A shard without any record shows only as a gap in the indexes. With a count of 3, shard
        // 0 complete, shard 1 absent and shard 2 holding 3 of 5 runs, shards 1 and 2 are reported.
        for (long long index = 0; index < count.first; ++index)
        {
            const auto found = count.second.find(index);
            if (found == count.second.end())
            {
                problems.push_back("shard " + std::to_string(index) + of + ": no results");
            }
            else if (found->second.m_found < found->second.m_runs)
            {
                problems.push_back(found->second.m_first->m_file + ": shard " + std::to_string(index) + of + ": " +
                                   std::to_string(found->second.m_found) + " of " +
                                   std::to_string(found->second.m_runs) + " runs");
            }
        }
    }
    return problems;
}

std::string sWrite_FileWhole(const std::string& file_name, const std::string& text, bool lock)
{
    if (!lock)
    {
        return write_Replacing(file_name, text);
    }
    // A file made only to hold the lock goes again when the write fails.
    int held = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL makes the open fail when the file exists, so success means this call created it.
    const bool made = held >= 0;
    if (!made)
    {
        held = ::open(file_name.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (held < 0)
    {
        return file_name + ": cannot open the file for writing";
    }
    std::string fault = sLock_Results(held, file_name);
    if (fault.empty())
    {
        fault = write_Replacing(file_name, text);
    }
    // Only a file made here is removed; one that existed before keeps its records.
    if (!fault.empty() && made)
    {
        unlink(file_name.c_str());
    }
    close(held);
    return fault;
}

} // namespace campaign
} // namespace sMovra
