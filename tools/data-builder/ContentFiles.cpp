/*
 * Resolves content-relative paths against the content folders in the build's record and reads
 * whole files as text or bytes. The two readers of content files go through ContentPath first,
 * while ReadFileBytes opens the path exactly as given.
 */
#include "tools/data-builder/ContentFiles.h"

#include <cstdio>
#include <sys/stat.h>
#include "tools/data-builder/ContentRecord.h"

bool ContentPath(const std::string& relative, std::string& path)
{
    // The slashes added at both ends make ".." match only as a whole component: "../a" and "a/.."
    // are refused, "a..b/c" passes.
    if (relative.empty() || relative[0] == '/' || ("/" + relative + "/").find("/../") != std::string::npos)
        return false;
    if (GetContentRecord().options.contentFolders.empty())
        return false;
    for (const std::string& folder : GetContentRecord().options.contentFolders)
    {
        path = folder + "/" + relative;
        struct stat info;
        if (stat(path.c_str(), &info) == 0)
            return true;
    }
    // The loop left path at the last folder tried, so it is set back to the first.
    path = GetContentRecord().options.contentFolders[0] + "/" + relative;
    return true;
}

bool ReadContentText(const std::string& relative, std::string& text)
{
    std::string path;
    if (!ContentPath(relative, path))
        return false;
    FILE* input = fopen(path.c_str(), "rb");
    if (input == nullptr)
        return false;
    char buffer[4096];
    // Appends to what text already holds; an empty file adds nothing and still succeeds.
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), input)) > 0;)
        text.append(buffer, n);
    fclose(input);
    return true;
}

bool ReadFileBytes(const std::string& path, dynamic_array<uint8_t>& bytes, std::string& error)
{
    const size_t kMaxBytes = size_t(256) << 20;
    FILE* input = fopen(path.c_str(), "rb");
    if (input == nullptr)
    {
        error = "cannot read " + path;
        return false;
    }
    uint8_t buffer[65536];
    bool tooLarge = false;
    for (size_t n; !tooLarge && (n = fread(buffer, 1, sizeof(buffer), input)) > 0;)
    {
        // Tested before the append, so bytes stops at the limit; exactly 256 MB still passes.
        tooLarge = bytes.size() + n > kMaxBytes;
        if (!tooLarge)
            for (size_t i = 0; i < n; ++i)
                bytes.push_back(buffer[i]);
    }
    fclose(input);
    if (tooLarge || bytes.empty())
    {
        error = path + (tooLarge ? " is larger than 256 MB" : " is empty");
        return false;
    }
    return true;
}

bool ReadContentBytes(const std::string& relative, dynamic_array<uint8_t>& bytes, std::string& error)
{
    std::string path;
    if (!ContentPath(relative, path))
    {
        error = "a path inside the content folder is needed: " + relative;
        return false;
    }
    return ReadFileBytes(path, bytes, error);
}

std::string AssetName(const std::string& relative)
{
    const std::string file = relative.substr(relative.find_last_of('/') + 1);
    const size_t dot = file.find_last_of('.');
    // "b.tar.gz" gives "b.tar"; a name whose only dot comes first, such as ".hidden", stays whole.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}
