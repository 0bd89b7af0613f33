#pragma once

#include <string>

namespace Platform
{
    // Writes through a temporary file beside the target ("<path>.tmp-<pid>-XXXXXX"), flushed and
    // renamed over it, so the old file stays intact when anything fails; a failed write removes
    // its temporary file.
    bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error);
    // Removes the temporary files beside path that a writer killed mid-write left behind: those
    // of processes that no longer run, and those of the older forms that name no process.
    void RemoveStaleTemporaries(const std::string& path);
}
