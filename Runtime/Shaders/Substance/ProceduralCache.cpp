/*
 * Keeps the computed textures of a procedural material on disk, in one folder per material hash
 * with one file per texture. LoadFromCache reads what is there, passes it to the substance system
 * and notes the package UIDs it got. SaveToCache takes the computed results with a set of such
 * UIDs and writes the rest. Both do nothing unless the loading behavior is
 * kProceduralLoadingCache, and they keep the folder's list of names in step with its files.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Platform/ProceduralKit/MipChain.h"

namespace
{
    const int kOpenRetries = 3;
    // The record takes the first 12 bytes of the header. The size of the pixel data follows in
    // four bytes, which makes 16.
    const size_t kRecordBytes = 12;
    const size_t kHeaderBytes = 16;

    FILE* OpenWithRetries(const EngineString& path, const char* mode)
    {
        for (int i = 0; i < kOpenRetries; ++i)
            if (FILE* file = fopen(path.c_str(), mode))
                return file;
        return nullptr;
    }

    EngineString CacheFileName(uint32_t packageUID)
    {
        return FormatString("%u.cache", packageUID);
    }

    // The kit's buffer of a computed output: its levels and one more.
    size_t KitBufferBytes(const SubstanceTexture& result, int levels)
    {
        return ProceduralMipChain::ChainBytes(result.level0Width, result.level0Height, result.pixelFormat, levels + 1);
    }

    // Bytes the cache file holds for a record: what the upload reads, never past the kit's buffer.
    int64_t CachedPixelBytes(const SubstanceTexture& record, int deviceFormat)
    {
        const int full = CalculateMipMapCount3D(record.level0Width, record.level0Height, 1);
        // A count of 0 stands for the full chain down to the smallest level.
        const int levels = record.mipmapCount == 0 ? full : record.mipmapCount;
        const int64_t upload = CalculateMipMapsSize(record.level0Width, record.level0Height, deviceFormat, levels + 1);
        return std::min<int64_t>(upload, int64_t(KitBufferBytes(record, levels)));
    }

    // Numbers are stored low byte first whatever the processor does: 0x1234 becomes 34 12.
    void PutU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
    void PutU32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
    uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
    uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

    Cache* CurrentCache()
    {
        return &GetCachingManager().GetCurrentCache();
    }

    void RemoveName(std::vector<EngineString>& names, const EngineString& name)
    {
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
}

// The folder name joins the decimal value of every hash byte (1, 0, 255 -> "10255...").
EngineString ProceduralMaterial::GetCacheFolder() const
{
    EngineString name;
    for (uint8_t byte : m_Hash.bytes)
        name += FormatString("%u", unsigned(byte));
    return name;
}

bool ProceduralMaterial::ReadCacheFile(const EngineString& path, SubstanceTexture& result)
{
    // Cleared first, so a failed read leaves the caller without a buffer.
    result = SubstanceTexture();
    FILE* file = OpenWithRetries(path, "rb");
    if (file == nullptr)
        return false;
    uint8_t header[kHeaderBytes];
    bool ok = fread(header, 1, kHeaderBytes, file) == kHeaderBytes;
    long fileSize = -1;
    if (ok && fseek(file, 0, SEEK_END) == 0)
        fileSize = ftell(file);
    // Stays at -1 if the size could not be found, which fails here. Otherwise the file is moved
    // back to the first pixel byte.
    ok = ok && fileSize >= long(kHeaderBytes) && fseek(file, long(kHeaderBytes), SEEK_SET) == 0;
    SubstanceTexture record;
    record.level0Width = GetU16(header + 4);
    record.level0Height = GetU16(header + 6);
    record.pixelFormat = header[8];
    record.channelsOrder = header[9];
    record.mipmapCount = header[10];
    record.spare = header[11];
    const uint32_t n = GetU32(header + kRecordBytes);
    // The stored count must fit the file and the chain the record describes.
    if (ok)
    {
        const bool knownFormat = record.pixelFormat == kSubstancePixelRGBA8 || record.pixelFormat == kSubstancePixelPVRTC4;
        const int deviceFormat = record.pixelFormat == kSubstancePixelPVRTC4 ? 33 : 4;
        const int full = CalculateMipMapCount3D(record.level0Width, record.level0Height, 1);
        // The size is checked against the file before it is used to allocate: a file of 100 bytes
        // can hold at most 84 of pixels. It must also equal what the writer computes for the same
        // record.
        ok = knownFormat && record.level0Width != 0 && record.level0Height != 0 && record.mipmapCount <= full &&
            n != 0 && uint64_t(n) <= uint64_t(fileSize) - kHeaderBytes && int64_t(n) == CachedPixelBytes(record, deviceFormat);
    }
    void* pixels = ok ? KESTO_MALLOC_ALIGNED(kMemSubstance, n, 16) : nullptr;
    // A short read counts as a failure, and the buffer is then freed below.
    ok = pixels != nullptr && fread(pixels, 1, n, file) == n;
    fclose(file);
    if (!ok)
    {
        if (pixels != nullptr)
            KESTO_FREE(kMemSubstance, pixels);
        return false;
    }
    // On success the buffer is not freed here but goes out with the result.
    record.buffer = pixels;
    result = record;
    return true;
}

bool ProceduralMaterial::WriteCacheFile(const EngineString& path, const ProceduralTexture& texture,
    const SubstanceTexture& result)
{
    // An existing file is kept as it is when the texture is baked or was generated before.
    if (IsFileCreated(path) && (texture.GetState() == ProceduralTexture::kBaked || texture.HasBeenGenerated()))
        return true;
    if (result.buffer == nullptr)
        return false;
    const int64_t n = CachedPixelBytes(result, texture.GetDeviceFormat());
    // The size must fit the four bytes of the header, and the cache must make room for header and
    // pixels before the file is opened.
    if (n <= 0 || n > int64_t(UINT32_MAX) || !CurrentCache()->MakeRoom(n + int64_t(kHeaderBytes)))
        return false;
    FILE* file = OpenWithRetries(path, "wb");
    if (file == nullptr)
        return false;
    uint8_t header[kHeaderBytes] = {};
    PutU16(header + 4, result.level0Width);
    PutU16(header + 6, result.level0Height);
    header[8] = result.pixelFormat;
    header[9] = result.channelsOrder;
    header[10] = result.mipmapCount;
    header[11] = result.spare;
    PutU32(header + kRecordBytes, uint32_t(n));
    bool ok = fwrite(header, 1, kHeaderBytes, file) == kHeaderBytes &&
        fwrite(result.buffer, 1, size_t(n), file) == size_t(n);
    // The file is closed even after a failed write, and the close counts too, since buffered bytes
    // may reach the disk only then.
    ok = fclose(file) == 0 && ok;
    return ok;
}

bool ProceduralMaterial::LoadFromCache(std::set<uint32_t>& cached)
{
    if (m_LoadingBehavior != kProceduralLoadingCache)
        return false;
    const EngineString folder = GetCachePathForName(*CurrentCache(), GetCacheFolder(), false);
    int64_t time = 0;
    std::vector<EngineString> names;
    if (folder.empty() || !ReadCachedFolderInfo(folder, time, names) || names.empty())
        return false;
    SubstanceResults results;
    bool failed = false;
    for (ProceduralTexture* texture : m_TexturePointers)
    {
        if (texture == nullptr)
            continue;
        const EngineString name = CacheFileName(texture->GetPackageUID());
        const EngineString path = folder + "/" + name;
        SubstanceTexture record;
        if (ReadCacheFile(path, record))
        {
            results[texture] = record;
            cached.insert(texture->GetPackageUID());
        }
        else
        {
            // A file that is missing or cannot be read also loses its entry in the list, so the
            // folder does not promise it any longer.
            DeleteFileOrDirectory(path);
            RemoveName(names, name);
            failed = true;
        }
    }
    // Handed over even if some files failed, so the textures that were read are not lost.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetCurrentResults(results);
    if (names.empty())
    {
        DeleteFileOrDirectory(folder);
        return false;
    }
    // The time of use is renewed in the folder and in the cache's own entry, so the two agree.
    const int64_t now = GetCacheTimeNow();
    WriteCachedFolderInfo(folder, names, now);
    CurrentCache()->UpdateEntryTime(folder, now);
    // After a partial load the behavior is left alone, so SaveToCache can still fill the gaps. If
    // one file of three is bad, two UIDs are in the set and just the third is written later.
    if (failed)
        return false;
    m_LoadingBehavior = kProceduralLoadingGenerate;
    return true;
}

void ProceduralMaterial::SaveToCache(const SubstanceResults& results, const std::set<uint32_t>& cached)
{
    if (m_LoadingBehavior != kProceduralLoadingCache)
        return;
    // Switched before any early return, so saving is tried once even if no folder can be had.
    m_LoadingBehavior = kProceduralLoadingGenerate;
    const EngineString folder = GetCachePathForName(*CurrentCache(), GetCacheFolder(), true);
    if (folder.empty())
        return;
    int64_t time = 0;
    std::vector<EngineString> names;
    // If there is no list yet, names stays empty and the loop builds it.
    ReadCachedFolderInfo(folder, time, names);
    for (const auto& entry : results)
    {
        const uint32_t uid = entry.first->GetPackageUID();
        if (cached.count(uid) != 0)
            continue;
        const EngineString name = CacheFileName(uid);
        const EngineString path = folder + "/" + name;
        if (!WriteCacheFile(path, *entry.first, entry.second))
        {
            // Removes what a failed write may have left behind, so that a half-written file is not
            // listed.
            DeleteFileOrDirectory(path);
            RemoveName(names, name);
        }
        else if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // A folder without a single listed file is removed instead of being kept empty.
    if (names.empty())
        DeleteFileOrDirectory(folder);
    else
        WriteCachedFolderInfo(folder, names, GetCacheTimeNow());
}
