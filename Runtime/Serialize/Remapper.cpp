/*
 * Turns stored objects into instance IDs and back by keeping two tables in step: a per-file table
 * from local ID to instance ID, and one from instance ID to object. A lookup first tries the
 * preallocated range, which is pure arithmetic, and otherwise the file's table, where a miss takes
 * the highest ID plus 2. Paths that add or drop a pair change both tables. m_LastFile caches a
 * pointer to one file's table and has to be cleared before that table is erased.
 */
#include "Runtime/Serialize/Remapper.h"

#include <algorithm>
#include <climits>
#include "Runtime/Utilities/LogAssert.h"

// A highest ID of 0 makes 2 the first ID handed out and leaves 0 free to mean no object; -1 means
// that no file holds a preallocated range.
Remapper::Remapper()
    : m_HighestInstanceID(0), m_PreallocatedStart(0), m_PreallocatedEnd(0), m_PreallocatedFile(-1)
{
}

int32_t Remapper::GetOrCreateInstanceIDSlow(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (m_PreallocatedFile != -1 && identifier.serializedFileIndex == m_PreallocatedFile)
    {
        // A local ID outside the reserved range (a reference to an object the load does not
        // cover) gets an ID of its own, so it never aliases an ID handed out later.
        int64_t id = int64_t(m_PreallocatedStart) + 2 * int64_t(identifier.localIdentifierInFile);
        // With start 102 and end 112, local 5 gives 112 and is answered here, while local 9 gives
        // 120 and falls through to the stored pairs. The sum is 64-bit, as a large local ID would
        // overflow 32 bits.
        if (identifier.localIdentifierInFile > 0 && id <= m_PreallocatedEnd)
            return int32_t(id);
    }

    return GetOrCreateInFile(FileTable(identifier.serializedFileIndex), identifier);
}

__attribute__((always_inline)) inline int32_t Remapper::GetOrCreateInFile(LocalToInstance& file, const SerializedObjectIdentifier& identifier)
{
    // One search finds the pair or makes its slot.
    bool added = false;
    int32_t* pair = file.FindOrAdd(identifier.localIdentifierInFile, added);
    if (pair == nullptr)
        return 0;
    if (!added)
        return *pair;
    const int32_t instanceID = m_HighestInstanceID + 2;
    bool placed = false;
    SerializedObjectIdentifier* back = m_InstanceToObject.FindOrAdd(instanceID, placed);
    if (back == nullptr)
    {
        // Takes back the slot added above, or a later lookup would find a pair that was never
        // given its ID.
        file.Erase(identifier.localIdentifierInFile);
        return 0;
    }
    if (placed)
        *back = identifier;
    // Raised only once both slots exist, so a failed attempt uses up no ID.
    m_HighestInstanceID = instanceID;
    *pair = instanceID;
    return instanceID;
}

void Remapper::GetOrCreateInstanceIDs(int32_t fileIndex, const int32_t* localIDs, int32_t* instanceIDs, size_t count)
{
    // A preallocated file, or none at all, answers one by one.
    if (fileIndex == -1 || fileIndex == m_PreallocatedFile)
    {
        for (size_t i = 0; i < count; ++i)
            instanceIDs[i] = GetOrCreateInstanceIDSlow(SerializedObjectIdentifier(fileIndex, localIDs[i]));
        return;
    }
    LocalToInstance& file = FileTable(fileIndex);
    for (size_t i = 0; i < count; ++i)
        instanceIDs[i] = GetOrCreateInFile(file, SerializedObjectIdentifier(fileIndex, localIDs[i]));
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    // IDs of the range are in no table, so the object is worked out backwards: with start 102, ID
    // 106 gives (106 - 102) / 2 = local 2.
    if (m_PreallocatedFile != -1 && instanceID >= m_PreallocatedStart && instanceID <= m_PreallocatedEnd)
    {
        identifier.serializedFileIndex = m_PreallocatedFile;
        identifier.localIdentifierInFile = (instanceID - m_PreallocatedStart) / 2;
        return true;
    }
    const SerializedObjectIdentifier* found = m_InstanceToObject.Find(instanceID);
    if (found == nullptr)
    {
        identifier = SerializedObjectIdentifier(-1, 0);
        return false;
    }
    identifier = *found;
    return true;
}

bool Remapper::IsMapped(int32_t instanceID) const
{
    SerializedObjectIdentifier ignored;
    return InstanceIDToSerializedObjectIdentifier(instanceID, ignored);
}

void Remapper::Assign(const SerializedObjectIdentifier& identifier, int32_t instanceID)
{
    if (identifier.serializedFileIndex < 0 || instanceID == 0)
        return;
    // Removing the ID's old pair can empty and erase a file's table, even this file's, so it has
    // to come before the reference is taken.
    Remove(instanceID);
    LocalToInstance& file = FileTable(identifier.serializedFileIndex);
    if (const int32_t* previous = file.Find(identifier.localIdentifierInFile))
    {
        m_InstanceToObject.Erase(*previous);
        file.Erase(identifier.localIdentifierInFile);
    }
    bool added = false;
    if (int32_t* pair = file.FindOrAdd(identifier.localIdentifierInFile, added))
    {
        SerializedObjectIdentifier* back = m_InstanceToObject.FindOrAdd(instanceID, added);
        if (back == nullptr)
            file.Erase(identifier.localIdentifierInFile);
        else
        {
            *pair = instanceID;
            *back = identifier;
        }
    }
    // The table is empty here when no slot could be made for the pair; the file is then dropped so
    // that no empty table stays behind.
    if (file.empty())
        ForgetFile(identifier.serializedFileIndex);
    RaiseHighestInstanceID(instanceID);
}

void Remapper::Remove(int32_t instanceID)
{
    const SerializedObjectIdentifier* found = m_InstanceToObject.Find(instanceID);
    if (found == nullptr)
        return;
    // Copied because found points into the table that the next line erases from.
    const SerializedObjectIdentifier identifier = *found;
    m_InstanceToObject.Erase(instanceID);
    EraseIdentifier(identifier);
}

void Remapper::EraseIdentifier(const SerializedObjectIdentifier& identifier)
{
    ObjectToInstance::iterator file = m_ObjectToInstance.find(identifier.serializedFileIndex);
    if (file == m_ObjectToInstance.end())
        return;
    file->second.Erase(identifier.localIdentifierInFile);
    if (file->second.empty())
    {
        // The table about to go may be the one m_LastFile points at. The cache is cleared
        // whichever file it holds, which costs at most one hash lookup later.
        ForgetLastFile();
        m_ObjectToInstance.erase(file);
    }
}

void Remapper::ForgetFile(int32_t fileIndex)
{
    ForgetLastFile();
    m_ObjectToInstance.erase(fileIndex);
}

Remapper::LocalToInstance& Remapper::FileTableSlow(int32_t fileIndex)
{
    LocalToInstance& table = m_ObjectToInstance[fileIndex];
    m_LastFile.index = fileIndex;
    m_LastFile.table = &table;
    return table;
}

void Remapper::SortedPairsOfFile(int32_t fileIndex, dynamic_array<std::pair<int32_t, int32_t> >& pairs) const
{
    ObjectToInstance::const_iterator file = m_ObjectToInstance.find(fileIndex);
    if (file == m_ObjectToInstance.end())
        return;
    pairs.reserve(file->second.size());
    file->second.ForEach([&pairs](int32_t local, int32_t instanceID) { pairs.push_back(std::make_pair(local, instanceID)); });
    std::sort(pairs.begin(), pairs.end());
}

void Remapper::RemoveCompleteFile(int32_t fileIndex, dynamic_array<int32_t>* removed)
{
    dynamic_array<std::pair<int32_t, int32_t> > pairs(kMemTempAlloc);
    SortedPairsOfFile(fileIndex, pairs);
    for (const std::pair<int32_t, int32_t>& pair : pairs)
    {
        m_InstanceToObject.Erase(pair.second);
        if (removed != nullptr)
            removed->push_back(pair.second);
    }
    ForgetFile(fileIndex);
}

void Remapper::GetAllInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& ids) const
{
    dynamic_array<std::pair<int32_t, int32_t> > pairs(kMemTempAlloc);
    SortedPairsOfFile(fileIndex, pairs);
    for (const std::pair<int32_t, int32_t>& pair : pairs)
        ids.push_back(pair.second);
}

bool Remapper::PreallocateIDs(int32_t fileIndex, int32_t largestLocalID)
{
    if (largestLocalID < 0)
        return false;
    int64_t start = int64_t(m_HighestInstanceID) + 2;
    int64_t end = start + 2 * int64_t(largestLocalID);
    // Stops 2 short of INT32_MAX so that the ID after the range still fits. The fields are written
    // only past this check, so a refusal changes nothing.
    if (end > INT32_MAX - 2)
        return false;
    m_PreallocatedStart = int32_t(start);
    m_PreallocatedEnd = int32_t(end);
    m_PreallocatedFile = fileIndex;
    m_HighestInstanceID = int32_t(end);
    return true;
}

// The highest ID stays where it is, so IDs of the old range are not handed out again as new ones.
// The file index has to return to -1, as an active range of 0 to 0 would claim ID 0.
void Remapper::ClearPreallocatedIDs()
{
    m_PreallocatedStart = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFile = -1;
}

bool Remapper::IsPreallocatedID(int32_t instanceID) const
{
    return m_PreallocatedFile != -1 && instanceID >= m_PreallocatedStart && instanceID <= m_PreallocatedEnd;
}

void Remapper::RaiseHighestInstanceID(int32_t value)
{
    if (m_HighestInstanceID < value)
        m_HighestInstanceID = value;
}
