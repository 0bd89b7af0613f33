/*
 * Opens one serialized file from disk or from memory blocks, keeps its object table and reads
 * single objects from it on demand. The ways to open it all end in InitializeSource, which takes
 * over the block source and parses the header; until that succeeds the table has no objects to
 * read. Later calls find an entry by local ID in the table, which must stay sorted. ReadObject
 * creates the object if needed, then lets it pull its fields from the source. Destroyed entries
 * stay in the table as marks, so readers test the flag.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacherReadBlocks.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

const char* const kResourceImageExtensions[kResourceImageCount] = { "resG", "res", "resS" };

enum { kMemoryBlocksBlockSize = 102400, kMonoBehaviourClassID = 114 };

SerializedResourceImage::SerializedResourceImage(const EngineString& path, bool streamed)
    : m_Bytes(kMemResource), m_Streamed(streamed), m_View(path.c_str(), nullptr, 0)
{
    if (streamed)
        return;

    FILE* file = fopen(path.c_str(), "rb");
    struct stat info;
    // fopen can succeed on a directory, so only a regular file is accepted.
    if (file == nullptr || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        if (file != nullptr)
            fclose(file);
        ErrorString("Resource image couldn't be loaded completely");
        return;
    }
    size_t size = size_t(info.st_size);
    m_Bytes.resize_uninitialized(size);
    // An empty file counts as loaded, while a failed allocation leaves got at 0 and is reported
    // below.
    size_t got = m_Bytes.size() == size && size > 0 ? fread(m_Bytes.data(), 1, size, file) : 0;
    fclose(file);
    if (got != size)
        ErrorString("Resource image couldn't be loaded completely");
    // The view points into m_Bytes, so it is made only after the array has its final size.
    m_View = ResourceImage(path.c_str(), m_Bytes.data(), m_Bytes.size());
}

SerializedFile::SerializedFile()
    : m_BaseOffset(0), m_Objects(kMemSerialization), m_Swapped(false), m_Modified(false), m_FromMemory(false),
      m_FromStream(false), m_Options(0), m_TargetPlatform(-2), m_Externals(kMemSerialization), m_Source(nullptr)
{
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = nullptr;
}

SerializedFile::~SerializedFile()
{
    // The held block belongs to m_Source and must be let go before the source is deleted;
    // InitializeSource keeps the same order.
    m_HeldBlock.Release();
    KESTO_DELETE(m_Source, kMemSerialization);
    for (int i = 0; i < kResourceImageCount; ++i)
        KESTO_DELETE(m_ResourceImages[i], kMemResource);
}

const char* SerializedFile::GetPath() const
{
    return m_Path.c_str();
}

bool SerializedFile::InitializeRead(const EngineString& path, SerializedResourceImage* resourceImages[kResourceImageCount],
    size_t blockSize, size_t maxCachedBlocks, int options, uint64_t baseOffset)
{
    // The images are stored before anything can fail, so the destructor frees them even when the
    // file doesn't open.
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;
    CacheReaderBase* source = KESTO_NEW(FileCacherRead, kMemSerialization)(path.c_str(), blockSize, maxCachedBlocks, kMemFile);
    return InitializeSource(source, path, options, baseOffset);
}

bool SerializedFile::InitializeMemoryBlocks(const EngineString& path, uint8_t** blocks, size_t fileLength, uint64_t baseOffset, int options)
{
    m_FromMemory = true;
    CacheReaderBase* source = KESTO_NEW(MemoryCacherReadBlocks, kMemSerialization)(blocks, fileLength, kMemoryBlocksBlockSize);
    return InitializeSource(source, path, options, baseOffset);
}

bool SerializedFile::InitializeSource(CacheReaderBase* source, const EngineString& path, int options, uint64_t baseOffset)
{
    m_HeldBlock.Release();
    KESTO_DELETE(m_Source, kMemSerialization);
    m_Source = source;
    m_Path = path;
    m_BaseOffset = baseOffset;
    m_Options = options | kSerializedFileFromPlayerFile;
    m_Swapped = (options & kSerializedFileSwapEndianess) != 0;
    return ReadHeader();
}

bool SerializedFile::ReadHeader()
{
    if (m_Source == nullptr)
        return false;
    // Everything is parsed into locals and taken over only on success, so a failed read leaves the
    // tables as they were.
    SerializedFileLayout layout;
    SerializedFileMetadata metadata;
    bool bigEndian = m_Swapped;
    if (!ReadSerializedFileHeader(*m_Source, m_BaseOffset, m_Options, layout, bigEndian, metadata, m_Path.c_str()))
        return false;
    m_Swapped = bigEndian;
    m_TargetPlatform = metadata.targetPlatform;
    m_Objects.swap(metadata.objects);
    m_Externals.swap(metadata.externals);
    return true;
}

bool SerializedFile::IsAvailable(int32_t localID) const
{
    const ObjectInfo* info = FindObjectInfo(m_Objects, localID);
    return info != nullptr && info->destroyed == 0;
}

int SerializedFile::GetClassID(int32_t localID) const
{
    const ObjectInfo* info = FindObjectInfo(m_Objects, localID);
    return info != nullptr ? info->classID : -1;
}

void SerializedFile::GetAllFileIDs(dynamic_array<int32_t>& ids) const
{
    // Objects of one class come in runs: the class is looked up once per run.
    int lastClassID = 0;
    bool lastProducible = false;
    // Keeps the starting lastClassID of 0 from passing as a class already looked up.
    bool looked = false;
    for (const ObjectInfo& info : m_Objects)
    {
        if (info.destroyed != 0)
            continue;
        if (!looked || info.classID != lastClassID)
        {
            const ClassInfo* classInfo = Object::FindClassInfo(info.classID);
            lastClassID = info.classID;
            lastProducible = classInfo != nullptr && classInfo->factory != nullptr;
            looked = true;
        }
        // IDs are appended; what ids held before stays.
        if (lastProducible)
            ids.push_back(info.localID);
    }
}

int32_t SerializedFile::GetHighestID() const
{
    // Relies on the table being sorted by local ID; a destroyed entry counts too.
    return m_Objects.empty() ? 0 : m_Objects.back().localID;
}

bool SerializedFile::DestroyObject(int32_t localID)
{
    m_Modified = true;
    ObjectInfo* info = FindObjectInfo(m_Objects, localID);
    if (info != nullptr)
    {
        info->destroyed = 1;
        return true;
    }
    // An unknown ID gets an entry of its own, marked destroyed and put in ID order: with 1 and 5
    // in the table, 3 goes between them. Appending it would break the binary search.
    ObjectInfo entry = {};
    entry.localID = localID;
    entry.destroyed = 1;
    ObjectInfo* at = m_Objects.begin();
    while (at != m_Objects.end() && at->localID < localID)
        ++at;
    m_Objects.insert(at, entry);
    return false;
}

Object* SerializedFile::ProduceObject(int32_t localID, int32_t instanceID, int creationMode)
{
    // The hinted lookup moves m_ReadHint past the entry. When ReadObject calls this after its own
    // lookup, the hint no longer fits and the binary search finds the same entry again.
    const ObjectInfo* found = FindObjectInfo(m_Objects, localID, m_ReadHint);
    if (found == nullptr || found->destroyed != 0)
        return nullptr;
    Object* object = Object::CreateByClassID(found->classID, instanceID, kMemBaseObject, ObjectCreationMode(creationMode));
    if (object == nullptr)
    {
        std::string message = "Could not produce class with ID " + std::to_string(found->classID);
        ErrorString(message.c_str());
    }
    return object;
}

void SerializedFile::ReadObject(int32_t localID, int32_t instanceID, int creationMode, bool isPersistent, Object** object)
{
    const ObjectInfo* found = FindObjectInfo(m_Objects, localID, m_ReadHint);
    if (found == nullptr || found->destroyed != 0 || object == nullptr)
        return;
    // A copy, because found points into m_Objects and an insertion there could move the entries
    // while the read runs.
    const ObjectInfo info = *found;

    // A failed creation leaves *object null and ends the read; an object passed in by the caller
    // is filled as it is.
    if (*object == nullptr && (*object = ProduceObject(localID, instanceID, creationMode)) == nullptr)
        return;
    Object& target = **object;
    target.SetIsPersistent(isPersistent);

    if (!m_Swapped)
    {
        int flags = m_Options | kReadWriteFromSerializedFile;
        if (creationMode == kRegisterLater)
            flags |= kThreadedSerialization;
        BinaryReadTransfer transfer(flags);
        for (int i = 0; i < kResourceImageCount; ++i)
            transfer.SetResourceImage(ResourceImageGroup(i), m_ResourceImages[i] != nullptr ? m_ResourceImages[i]->GetView() : nullptr);
        // byteStart already includes the file's data offset, so only the base is added: base 1000
        // and byteStart 4160 start at 5160.
        const uint64_t start = m_BaseOffset + info.byteStart;
        // Only the outermost read of a batch uses the shared block. A read started from inside
        // VirtualTransferRead sees m_ReadDepth above 0 and gets null, so it can't replace the
        // block held for the outer one.
        CachedReaderBlock* held = m_Batches > 0 && m_ReadDepth == 0 ? &m_HeldBlock : nullptr;
        CachedReader& reader = transfer.GetCachedReader();
        reader.InitRead(*m_Source, size_t(start), size_t(info.byteSize), held);
        ++m_ReadDepth;
        target.VirtualTransferRead(transfer);
        --m_ReadDepth;
        const uint64_t read = uint64_t(held != nullptr ? reader.End(*held) : reader.End()) - start;
        // Reading too little is reported just like reading too much, and the object is kept in
        // both cases.
        if (read != uint64_t(info.byteSize))
        {
            char message[1024];
            if (info.classID == kMonoBehaviourClassID)
                snprintf(message, sizeof(message),
                    "A script behaviour has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                    "Did you #ifdef KESTO_EDITOR a section of your serialized properties in any of your scripts?",
                    int(read), info.byteSize);
            else
                snprintf(message, sizeof(message), "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                    Object::GetClassNameByID(info.classID).c_str(), int(read), info.byteSize);
            ErrorStringWithInstanceID(message, target.GetInstanceID());
        }
    }

    if ((m_Options & kSerializedFileBuiltinResources) != 0)
        target.SetHideFlags(0xF);
}
