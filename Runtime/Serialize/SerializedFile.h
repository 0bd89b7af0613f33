#pragma once

#include <cstdint>
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TransferFunctions/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/ResourceImage.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class CacheReaderBase;
class Object;

// A resource-image side file of a serialized file. Non-streamed images ("resG", "res") are read
// whole when made; the streamed one ("resS") keeps only its path.
class SerializedResourceImage
{
public:
    SerializedResourceImage(const EngineString& path, bool streamed);

    ResourceImage* GetView() { return &m_View; }
    bool IsStreamed() const { return m_Streamed; }
    const char* GetPath() const { return m_View.GetPath(); }
    size_t GetSize() const { return m_View.GetSize(); }

private:
    dynamic_array<uint8_t> m_Bytes;
    bool m_Streamed;
    ResourceImage m_View;
};

// The extensions of the three side files, in the order of ResourceImageGroup.
extern const char* const kResourceImageExtensions[kResourceImageCount];

// One serialized object file opened for reading: the header and metadata are parsed once, then
// single objects are read on request of the persistent manager, which owns the file.
class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();

    // Takes ownership of the images (any may be null) whether or not the file opens.
    bool InitializeRead(const EngineString& path, SerializedResourceImage* resourceImages[kResourceImageCount],
        size_t blockSize, size_t maxCachedBlocks, int options, uint64_t baseOffset = 0);
    bool InitializeMemoryBlocks(const EngineString& path, uint8_t** blocks, size_t fileLength, uint64_t baseOffset, int options);
    // Opens over any block source (owned from then on); messages name the path.
    bool InitializeSource(CacheReaderBase* source, const EngineString& path, int options, uint64_t baseOffset = 0);

    bool IsAvailable(int32_t localID) const;
    // The entry's class ID; -1 when there is no entry.
    int GetClassID(int32_t localID) const;
    // Local IDs of the entries not destroyed whose class can be produced.
    void GetAllFileIDs(dynamic_array<int32_t>& ids) const;
    int32_t GetHighestID() const;
    bool DestroyObject(int32_t localID);

    const dynamic_array<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    dynamic_array<FileIdentifier>& GetExternalRefs() { return m_Externals; }
    const dynamic_array<ObjectInfo>& GetObjectTable() const { return m_Objects; }

    // Reads the object with the local ID. With *object null it is created (creation mode 1 on the
    // loading thread); an existing object is read into. Missing or destroyed entries leave *object
    // unchanged.
    void ReadObject(int32_t localID, int32_t instanceID, int creationMode, bool isPersistent, Object** object);
    // The object of the local ID made but not read, for a reader that must know it before its
    // data is read; null for a missing or destroyed entry or a class that cannot be made.
    Object* ProduceObject(int32_t localID, int32_t instanceID, int creationMode);

    // While a batch of reads runs, the block an object's read ends in stays locked for the next
    // read, which mostly starts in it. Reads made inside another read lock as usual.
    void BeginBatch() { ++m_Batches; }
    void EndBatch()
    {
        if (m_Batches > 0 && --m_Batches == 0)
            m_HeldBlock.Release();
    }

    bool IsSwapped() const { return m_Swapped; }
    bool IsModified() const { return m_Modified; }
    bool IsFromMemory() const { return m_FromMemory; }
    bool IsFromStream() const { return m_FromStream; }
    void SetFromStream(bool fromStream) { m_FromStream = fromStream; }
    int GetOptions() const { return m_Options; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    uint64_t GetBaseOffset() const { return m_BaseOffset; }
    const char* GetPath() const;
    SerializedResourceImage* GetResourceImage(int group) const { return m_ResourceImages[group]; }

    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

private:
    bool ReadHeader();

    uint64_t m_BaseOffset;
    dynamic_array<ObjectInfo> m_Objects;
    size_t m_ReadHint = 0; // the entry after the one read last: a load reads in table order
    bool m_Swapped;
    bool m_Modified;
    bool m_FromMemory;
    bool m_FromStream;
    int m_Options;
    int m_TargetPlatform;
    EngineString m_Path;
    dynamic_array<FileIdentifier> m_Externals;
    CacheReaderBase* m_Source;
    SerializedResourceImage* m_ResourceImages[kResourceImageCount];
    CachedReaderBlock m_HeldBlock; // held between the reads of a batch
    int m_Batches = 0;
    int m_ReadDepth = 0;
};
