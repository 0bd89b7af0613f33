/*
 * Simulates downloads in-process from registered byte arrays or file URLs. The constructor copies
 * the whole source, and each Step moves one piece into the received data and feeds the web stream,
 * so callers see a gradual transfer. Steps come from UpdateLocalDownloads or, when blocking, from
 * WaitForWebStream.
 */
#include "Runtime/Misc/WWWLocal.h"

#include <algorithm>
#include <map>
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::map<EngineString, std::vector<uint8_t> > s_Served;
// Holds plain pointers without references; the destructor removes its own entry.
std::vector<WWWLocal*> s_Live;
size_t s_PieceSize = 65536;
int s_StartCount = 0;

bool ReadServed(const EngineString& url, std::vector<uint8_t>& out)
{
    std::map<EngineString, std::vector<uint8_t> >::const_iterator found = s_Served.find(url);
    if (found != s_Served.end())
    {
        out = found->second;
        return true;
    }
    if (url.compare(0, 7, "file://") != 0)
        return false;
    EngineString path = url.substr(7);
    if (!IsFileCreated(path))
        return false;
    int length = GetFileLength(path);
    out.resize(size_t(length > 0 ? length : 0));
    return out.empty() || ReadFromFile(path, out.data(), out.size());
}
} // namespace

void RegisterLocalDownload(const EngineString& url, const std::vector<uint8_t>& bytes) { s_Served[url] = bytes; }
void ClearLocalDownloads() { s_Served.clear(); }
// Zero restores the default, since pieces of no bytes would make WaitForWebStream loop forever.
void SetLocalDownloadPieceSize(size_t bytes) { s_PieceSize = bytes > 0 ? bytes : 65536; }
int GetLocalDownloadStartCount() { return s_StartCount; }

WWWLocal::WWWLocal(const char* url, bool cacheIt, int32_t cacheVersion, uint32_t crc)
    : WWW(cacheIt, cacheVersion, crc), m_URL(url ? url : ""), m_Finished(false), m_StartTime(GetWWWTime())
{
    // Counted before the source is looked up, so failed starts are included.
    ++s_StartCount;
    if (!ReadServed(m_URL, m_Source))
    {
        m_Error = "Cannot connect to destination host";
        m_Finished = true;
        return;
    }
    s_Live.push_back(this);
}

WWWLocal::~WWWLocal()
{
    s_Live.erase(std::remove(s_Live.begin(), s_Live.end(), this), s_Live.end());
}

// Returns whether more remains. A source of 150000 bytes arrives as 65536, 65536 and 18928; an
// empty one finishes on its first step.
bool WWWLocal::Step()
{
    if (m_Finished)
        return false;
    size_t piece = std::min(s_PieceSize, m_Source.size() - m_Received.size());
    m_Received.insert(m_Received.end(), m_Source.begin() + m_Received.size(), m_Source.begin() + m_Received.size() + piece);
    m_Finished = m_Received.size() == m_Source.size();
    FeedWebStream(m_Finished);
    return !m_Finished;
}

void WWWLocal::WaitForWebStream()
{
    while (Step()) {}
    if (KestoWebStream* stream = GetKestoWebStream())
        stream->WaitAndUpdate();
}

void WWWLocal::Cancel()
{
    if (m_Finished)
        return;
    m_Error = "aborted";
    m_Finished = true;
    // Marks the end of the data, so a stream already started does not wait for more.
    FeedWebStream(true);
}

float WWWLocal::GetProgress()
{
    if (m_Source.empty())
        return m_Finished ? 1.0f : 0.0f;
    return float(m_Received.size()) / float(m_Source.size());
}

double WWWLocal::GetETA()
{
    if (m_Finished)
        return 0.0;
    return EstimateRemainingTime(m_Received.size(), m_Source.size(), m_StartTime);
}

void UpdateLocalDownloads()
{
    std::vector<WWWLocal*> live = s_Live;
    for (WWWLocal* download : live)
        download->Step();
}

WWW* CreateLocalWWW(const char* url, const void*, size_t, const char*, bool cacheIt, int32_t cacheVersion, uint32_t crc)
{
    // Post data and headers are ignored, and an unknown URL yields an object with an error, not
    // null.
    return new WWWLocal(url, cacheIt, cacheVersion, crc);
}
