#include "Runtime/Serialize/Remapper.h"

#include <algorithm>
#include <climits>
#include "Runtime/Utilities/LogAssert.h"

Remapper::Remapper()
    : m_HighestInstanceID(0), m_PreallocatedStart(0), m_PreallocatedEnd(0), m_PreallocatedFile(-1)
{
}

int32_t Remapper::GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (m_PreallocatedFile != -1 && identifier.serializedFileIndex == m_PreallocatedFile)
    {
        // A local ID outside the reserved range (a reference to an object the load does not
        // cover) gets an ID of its own, so it never aliases an ID handed out later.
        int64_t id = int64_t(m_PreallocatedStart) + 2 * int64_t(identifier.localIdentifierInFile);
        if (identifier.localIdentifierInFile > 0 && id <= m_PreallocatedEnd)
            return int32_t(id);
    }

    LocalToInstance& file = FileTable(identifier.serializedFileIndex);
    LocalToInstance::iterator found = file.find(identifier.localIdentifierInFile);
    if (found != file.end())
        return found->second;

    m_HighestInstanceID += 2;
    file.insert(std::make_pair(identifier.localIdentifierInFile, m_HighestInstanceID));
    m_InstanceToObject.insert(std::make_pair(m_HighestInstanceID, identifier));
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (m_PreallocatedFile != -1 && instanceID >= m_PreallocatedStart && instanceID <= m_PreallocatedEnd)
    {
        identifier.serializedFileIndex = m_PreallocatedFile;
        identifier.localIdentifierInFile = (instanceID - m_PreallocatedStart) / 2;
        return true;
    }
    InstanceToObject::const_iterator found = m_InstanceToObject.find(instanceID);
    if (found == m_InstanceToObject.end())
    {
        identifier = SerializedObjectIdentifier(-1, 0);
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::Reserve(int32_t fileIndex, size_t count)
{
    if (fileIndex < 0 || count == 0)
        return;
    LocalToInstance& file = FileTable(fileIndex);
    file.resize(file.size() + count);
    m_InstanceToObject.resize(m_InstanceToObject.size() + count);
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
    Remove(instanceID);
    LocalToInstance& file = FileTable(identifier.serializedFileIndex);
    LocalToInstance::iterator previous = file.find(identifier.localIdentifierInFile);
    if (previous != file.end())
    {
        m_InstanceToObject.erase(previous->second);
        file.erase(previous);
    }
    file.insert(std::make_pair(identifier.localIdentifierInFile, instanceID));
    m_InstanceToObject.insert(std::make_pair(instanceID, identifier));
    RaiseHighestInstanceID(instanceID);
}

void Remapper::Remove(int32_t instanceID)
{
    InstanceToObject::iterator found = m_InstanceToObject.find(instanceID);
    if (found == m_InstanceToObject.end())
        return;
    const SerializedObjectIdentifier identifier = found->second;
    m_InstanceToObject.erase(found);
    EraseIdentifier(identifier);
}

void Remapper::EraseIdentifier(const SerializedObjectIdentifier& identifier)
{
    ObjectToInstance::iterator file = m_ObjectToInstance.find(identifier.serializedFileIndex);
    if (file == m_ObjectToInstance.end())
        return;
    file->second.erase(identifier.localIdentifierInFile);
    if (file->second.empty())
    {
        ForgetLastFile();
        m_ObjectToInstance.erase(file);
    }
}

Remapper::LocalToInstance& Remapper::FileTable(int32_t fileIndex)
{
    if (m_LastFile.table != nullptr && m_LastFile.index == fileIndex)
        return *m_LastFile.table;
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
    for (const LocalToInstance::value_type& pair : file->second)
        pairs.push_back(std::make_pair(int32_t(pair.first), pair.second));
    std::sort(pairs.begin(), pairs.end());
}

void Remapper::RemoveCompleteFile(int32_t fileIndex, dynamic_array<int32_t>* removed)
{
    dynamic_array<std::pair<int32_t, int32_t> > pairs(kMemTempAlloc);
    SortedPairsOfFile(fileIndex, pairs);
    for (const std::pair<int32_t, int32_t>& pair : pairs)
    {
        m_InstanceToObject.erase(pair.second);
        if (removed != nullptr)
            removed->push_back(pair.second);
    }
    ForgetLastFile();
    m_ObjectToInstance.erase(fileIndex);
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
    if (end > INT32_MAX - 2)
        return false;
    m_PreallocatedStart = int32_t(start);
    m_PreallocatedEnd = int32_t(end);
    m_PreallocatedFile = fileIndex;
    m_HighestInstanceID = int32_t(end);
    return true;
}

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
