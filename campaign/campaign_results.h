#ifndef MOVRA_CAMPAIGN_CAMPAIGN_RESULTS_H
#define MOVRA_CAMPAIGN_CAMPAIGN_RESULTS_H

// Results files of campaigns: one JSON object per line, one line per run.
//
// Every writer of a results file (a campaign or a shard appending to it, a
// merge replacing it) holds an exclusive lock (flock) on the file itself
// while it writes, and a second writer is refused: records are never lost
// to a writer that replaces the file under another.

#include "campaign/campaign_manifest.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

struct ResultLine
{
    nlohmann::json m_record;
    std::string m_file;
    int m_line = 0;
};

// Appends the records of the file to `lines`. A missing file holds none.
// A last line without its newline that is no JSON object is what a stopped
// writer leaves: it is skipped, and `unfinished_Offset` (when given) gets
// the byte where it starts (else -1). Returns "" or "FILE:LINE: reason".
std::string sRead_Results(const std::string& file_name, std::vector<ResultLine>& lines,
                          long long* unfinished_Offset = nullptr);

// Takes the writers' lock on the open results file. Returns "" or
// "FILE: another campaign is writing to it".
std::string sLock_Results(int descriptor, const std::string& file_name);

// Whether another writer holds the file now: "" (also for a missing file)
// or sLock_Results's refusal. For a refusal before any other work.
std::string sProbe_ResultsLock(const std::string& file_name);

// Appends one record per line; safe to use from several threads.
class ResultsAppender
{
public:
    ~ResultsAppender();
    // Opens (creating) the file and holds a lock on it, so that a second
    // campaign on the same file is refused. Returns "" or why it cannot (also
    // for a file that is no regular file).
    std::string open(const std::string& file_name);
    // Cuts the file at offset (an unfinished last line) when it is not negative;
    // a last record whose newline is missing gets it. Returns "" or why not.
    std::string cut_At(long long offset);
    // Writes the record and its newline with one call. False on a write error.
    bool append(const nlohmann::json& record);

private:
    std::mutex m_lock;
    std::string m_file;
    int m_descriptor = -1;
};

// The mark a shard's records carry, {"index": I, "count": K, "runs": N}
// (N the runs of shard I), so that a merge can tell missing runs without
// the manifest.
nlohmann::json sShard_Mark(int index, int count, size_t runs);

// Joins the records of the files. A key seen twice is a problem; with a
// manifest (not null) so is each of its runs that is missing and each
// record that is none of its runs. `merged` follows the manifest's order
// when one is given, else the files' order. Problems are lines
// "FILE:LINE: ..." or "MANIFEST: ..."; empty when there are none. Runs
// missing by the shard marks (sFind_MissingShardRuns) are not among them.
void sMerge_Results(const std::vector<ResultLine>& lines, const CampaignManifest* manifest,
                    const std::string& manifest_File, std::vector<nlohmann::json>& merged,
                    std::vector<std::string>& problems);

// By the shard marks of the records: each shard of a count seen that has no
// record ("shard I of K: no results"), or fewer than its runs
// ("FILE: shard I of K: M of N runs"), and marks that disagree.
std::vector<std::string> sFind_MissingShardRuns(const std::vector<ResultLine>& lines);

// Writes the text to a temporary file beside the target and renames it into
// place, so that a reader never sees half a file. With `lock`, the target
// is opened (created when missing) and locked first (sLock_Results), and a
// target another writer holds is left alone. Returns "" or why not.
std::string sWrite_FileWhole(const std::string& file_name, const std::string& text, bool lock = false);

} // namespace campaign
} // namespace sMovra

#endif
