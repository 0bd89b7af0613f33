#include "Runtime/Misc/AssetBundleUtility.h"

#include <cstring>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum { kAssetBundleClassID = 142, kFixedHeaderPart = 43, kMaxBundleHeaderSize = 0x100000 };

bool StartsWith(const EngineString& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

bool IsBundleFileName(const EngineString& name)
{
    return StartsWith(name, "BuildPlayer-") || StartsWith(name, "CustomAssetBundle") || StartsWith(name, "CAB");
}

uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// count, then per file: name, offset, size; offsets become file positions.
bool ParseFileDirectory(const uint8_t* data, size_t length, uint64_t headerSize, uint64_t contentSize,
    AssetBundle::FileEntries& entries)
{
    if (length < 4)
        return false;
    uint32_t count = ReadBigEndian32(data);
    size_t pos = 4;
    for (uint32_t i = 0; i < count; ++i)
    {
        const void* nul = memchr(data + pos, 0, length - pos);
        if (nul == nullptr)
            return false;
        AssetBundleFileEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + pos), static_cast<const uint8_t*>(nul) - (data + pos));
        pos = size_t(static_cast<const uint8_t*>(nul) - data) + 1;
        if (length - pos < 8)
            return false;
        uint64_t offset = ReadBigEndian32(data + pos);
        entry.size = ReadBigEndian32(data + pos + 4);
        pos += 8;
        if (offset + entry.size > contentSize)
            return false;
        entry.offset = offset + headerSize;
        entries.push_back(entry);
    }
    return true;
}
} // namespace

bool IsValidAssetBundleFileNames(const std::vector<EngineString>& names, bool fromWebStream)
{
    if (names.empty())
        return false;
    if (IsBundleFileName(names[0]))
        return true;
    return fromWebStream && names.size() > 1 && StartsWith(names[1], "BuildPlayer-");
}

AssetBundle* LoadAssetBundle(const EngineString& name, const EngineString& firstFile, AssetBundle::FileEntries* entries,
    KestoWebStream* stream, bool skipCheck)
{
    PersistentManager& pm = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    for (int32_t localID : { 1, 2 })
        if (pm.GetClassIDFromPathAndFileID(firstFile, localID) == kAssetBundleClassID)
        {
            bundle = PPtr<AssetBundle>::FromInstanceID(pm.GetInstanceIDForPath(firstFile, localID)).Get();
            if (bundle != nullptr)
                break;
        }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(Object::CreateByClassID(kAssetBundleClassID, 0, kMemBaseObject, kRegisterNow));
        if (bundle == nullptr)
        {
            delete entries;
            return nullptr;
        }
        bundle->Reset();
        bundle->AwakeAfterLoad(4);
        bundle->m_RuntimeCompatibility = 0;
    }
    bundle->SetFileEntries(entries);
    if (stream != nullptr)
    {
        bundle->SetWebStream(stream);
        stream->SetAssetBundleInstanceID(bundle->GetInstanceID());
    }
    if (!skipCheck)
    {
        EngineString error;
        if (!AssetBundle::CheckCompatibility(*bundle, name, error))
        {
            ErrorString(error.c_str());
            UnloadAssetBundle(bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

AssetBundle* LoadAssetBundleFromWebStream(KestoWebStream* stream, const EngineString& name, bool skipCheck)
{
    if (stream == nullptr || stream->GetFileStream() == nullptr)
        return nullptr;
    // A stream that failed (a CRC mismatch among others) never yields a bundle.
    if (stream->HasError())
    {
        ErrorString(stream->GetError().c_str());
        return nullptr;
    }
    FileStream& fileStream = *stream->GetFileStream();
    std::vector<FileStreamEntry> entries = fileStream.GetEntries();
    if (!entries.empty() && stream->GetAssetBundleInstanceID() != 0)
        if (AssetBundle* existing = PPtr<AssetBundle>::FromInstanceID(stream->GetAssetBundleInstanceID()).Get())
            return existing;

    std::vector<EngineString> names;
    for (const FileStreamEntry& entry : entries)
        names.push_back(entry.name);
    // Only memory streams hold the files themselves.
    if (!fileStream.IsMemoryStream() || !IsValidAssetBundleFileNames(names, true))
    {
        ErrorString("The kesto3d file is not a valid asset bundle.");
        return nullptr;
    }

    PersistentManager& pm = GetPersistentManager();
    pm.Lock();
    for (const EngineString& file : names)
        if (pm.IsStreamLoaded(file))
        {
            pm.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same files are already loaded", name.c_str()).c_str());
            return nullptr;
        }
    for (size_t i = 0; i < entries.size(); ++i)
        if (!pm.LoadStreamFromMemory(entries[i].name, entries[i].blocks, entries[i].start, entries[i].end))
        {
            // Files opened before the failing one are closed again.
            for (size_t j = 0; j < i; ++j)
                pm.UnloadStream(entries[j].name);
            pm.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version or build target.", name.c_str()).c_str());
            return nullptr;
        }
    pm.Unlock();
    return LoadAssetBundle(name, names[0], nullptr, stream, skipCheck);
}

AssetBundle* LoadAssetBundleFromFile(const EngineString& path)
{
    File file;
    if (!file.Open(path, kReadPermission, kSilentFileFlag))
        return nullptr;
    const int64_t fileLength = GetFileLength(path);
    uint8_t fixed[kFixedHeaderPart];
    if (file.Read(0, fixed, sizeof fixed) != sizeof fixed)
    {
        ErrorString("Error while reading asset bundle header!");
        return nullptr;
    }
    if (memcmp(fixed, "KestoRaw", 9) != 0)
    {
        char signature[9];
        memcpy(signature, fixed, 8);
        signature[8] = '\0';
        ErrorString(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id 'KestoRaw', got '%s'", signature).c_str());
        return nullptr;
    }
    // The header is read with the stream's parser, so version texts of any length work.
    KestoWebHeader header;
    std::vector<uint8_t> headerBytes;
    int parsed = KestoWebStream::kHeaderNeedsMoreData;
    for (size_t want = 4096; parsed == KestoWebStream::kHeaderNeedsMoreData; want *= 2)
    {
        size_t size = size_t(std::min<int64_t>(std::min<int64_t>(int64_t(want), kMaxBundleHeaderSize), fileLength));
        headerBytes.resize(size);
        if (file.Read(0, headerBytes.data(), size) != size)
            break;
        parsed = KestoWebStream::ParseHeader(header, headerBytes.data(), headerBytes.data() + size);
        if (size == size_t(fileLength) || size >= size_t(kMaxBundleHeaderSize))
            break;
    }
    if (parsed != KestoWebStream::kHeaderComplete || header.formatVersion < 3 || header.completeFileSize > fileLength
        || header.headerSize > fileLength || uint64_t(header.directorySize) > uint64_t(fileLength - header.headerSize))
    {
        ErrorString("Failed to parsed asset bundle header");
        return nullptr;
    }
    std::vector<uint8_t> directory(header.directorySize);
    AssetBundle::FileEntries* entries = new AssetBundle::FileEntries();
    if ((header.directorySize > 0 && file.Read(header.headerSize, directory.data(), directory.size()) != directory.size())
        || !ParseFileDirectory(directory.data(), directory.size(), header.headerSize, uint64_t(fileLength - header.headerSize), *entries))
    {
        delete entries;
        ErrorString("Failed to parsed asset bundle header");
        return nullptr;
    }
    file.Close();

    std::vector<EngineString> names;
    for (const AssetBundleFileEntry& entry : *entries)
        names.push_back(entry.name);
    if (!IsValidAssetBundleFileNames(names, false))
    {
        delete entries;
        ErrorString("The kesto3d file is not a valid asset bundle.");
        return nullptr;
    }
    PersistentManager& pm = GetPersistentManager();
    pm.Lock();
    for (const EngineString& name : names)
        if (pm.IsStreamLoaded(name))
        {
            pm.Unlock();
            delete entries;
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same files are already loaded.", path.c_str()).c_str());
            return nullptr;
        }
    for (size_t i = 0; i < entries->size(); ++i)
        if (!pm.LoadExternalStream((*entries)[i].name, path, kSerializedFileFromPlayerFile, (*entries)[i].offset))
        {
            for (size_t j = 0; j < i; ++j)
                pm.UnloadStream((*entries)[j].name);
            pm.Unlock();
            delete entries;
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version or build target.", path.c_str()).c_str());
            return nullptr;
        }
    pm.Unlock();
    return LoadAssetBundle(path, names[0], entries, nullptr, false);
}
