#pragma once

#include <cstdint>
#include <unordered_map>
#include "Runtime/Serialize/PagedIDTables.h"
#include "Runtime/BaseClasses/LocalSerializedObjectIdentifier.h"
#include "Runtime/Utilities/dynamic_array.h"

// A stored object named by (file index, local ID in that file).
struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int32_t localIdentifierInFile = 0;

    SerializedObjectIdentifier() = default;
    SerializedObjectIdentifier(int32_t file, int32_t local) : serializedFileIndex(file), localIdentifierInFile(local) {}

    bool operator<(const SerializedObjectIdentifier& o) const
    {
        if (serializedFileIndex != o.serializedFileIndex)
            return serializedFileIndex < o.serializedFileIndex;
        return localIdentifierInFile < o.localIdentifierInFile;
    }
    bool operator==(const SerializedObjectIdentifier& o) const
    {
        return serializedFileIndex == o.serializedFileIndex && localIdentifierInFile == o.localIdentifierInFile;
    }
};


// Maps stored objects to instance IDs and back. New IDs are positive and even, each 2 above the
// last one handed out. One file being loaded whole may have a preallocated range instead, where
// the ID is start + 2 x local ID and nothing is stored.
class Remapper
{
public:
    Remapper();

    int32_t GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier)
    {
        // A pair of the file asked for last is found inline (a load resolves its references to
        // its own file in a row); a preallocated file answers from its range.
        if (m_LastFile.table != nullptr && identifier.serializedFileIndex == m_LastFile.index && identifier.serializedFileIndex != m_PreallocatedFile)
            if (const int32_t* found = m_LastFile.table->Find(identifier.localIdentifierInFile))
                return *found;
        return GetOrCreateInstanceIDSlow(identifier);
    }
    int32_t GetOrCreateInstanceIDSlow(const SerializedObjectIdentifier& identifier);
    // The same for count local IDs of one file, in order.
    void GetOrCreateInstanceIDs(int32_t fileIndex, const int32_t* localIDs, int32_t* instanceIDs, size_t count);
    // False (and (-1, 0)) when the ID belongs to no stored object.
    bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const;
    bool IsMapped(int32_t instanceID) const;

    // Makes the ID stand for the stored object, dropping any pair either of them had.
    void Assign(const SerializedObjectIdentifier& identifier, int32_t instanceID);
    void Remove(int32_t instanceID);
    // Forgets every pair of the file; the IDs removed are appended to removed (may be null).
    void RemoveCompleteFile(int32_t fileIndex, dynamic_array<int32_t>* removed);
    // Appends the IDs of every pair of the file.
    void GetAllInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& ids) const;

    // Reserves [start, start + 2 x largestLocalID] for the file; false when that range would
    // leave the positive 32-bit IDs (the caller then gives each object its own ID).
    bool PreallocateIDs(int32_t fileIndex, int32_t largestLocalID);
    void ClearPreallocatedIDs();
    bool IsPreallocatedID(int32_t instanceID) const;
    int32_t GetPreallocatedStart() const { return m_PreallocatedStart; }

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // Raises the highest ID to at least the value; never lowers it.
    void RaiseHighestInstanceID(int32_t value);

    size_t size() const { return m_InstanceToObject.size(); }

private:
    // Both directions are paged tables (no allocation per pair, a run of IDs in one page), looked
    // up once per object read and per reference resolved. The pairs of one file sit together so a
    // file is dropped or listed without a walk of the others; listings are sorted by local ID.
    typedef PagedIDMap<int32_t, kLocalIDStepShift> LocalToInstance;
    typedef std::unordered_map<int32_t, LocalToInstance> ObjectToInstance;
    typedef PagedIDMap<SerializedObjectIdentifier, kInstanceIDStepShift> InstanceToObject;

    // The pairs of a file, made empty when it has none: the file asked for last is kept at hand,
    // as a load and the references it resolves ask for one file in a row.
    LocalToInstance& FileTable(int32_t fileIndex)
    {
        if (m_LastFile.table != nullptr && m_LastFile.index == fileIndex)
            return *m_LastFile.table;
        return FileTableSlow(fileIndex);
    }
    LocalToInstance& FileTableSlow(int32_t fileIndex);
    int32_t GetOrCreateInFile(LocalToInstance& file, const SerializedObjectIdentifier& identifier);
    void ForgetLastFile() { m_LastFile = LastFile(); }
    void ForgetFile(int32_t fileIndex);
    void EraseIdentifier(const SerializedObjectIdentifier& identifier);
    // The file's pairs, ordered by local ID.
    void SortedPairsOfFile(int32_t fileIndex, dynamic_array<std::pair<int32_t, int32_t> >& pairs) const;

    // The table's nodes stay put while others come and go; erasing a file's table forgets it.
    // A copy of the remapper starts without one.
    struct LastFile
    {
        int32_t index = -1;
        LocalToInstance* table = nullptr;
        LastFile() = default;
        LastFile(const LastFile&) {}
        LastFile& operator=(const LastFile&)
        {
            index = -1;
            table = nullptr;
            return *this;
        }
    };

    ObjectToInstance m_ObjectToInstance;
    LastFile m_LastFile;
    InstanceToObject m_InstanceToObject;
    int32_t m_HighestInstanceID;
    int32_t m_PreallocatedStart;
    int32_t m_PreallocatedEnd;
    int32_t m_PreallocatedFile;
};
