#include "Runtime/Serialize/Remapper.h"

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

    ObjectToInstance::iterator found = m_ObjectToInstance.find(identifier);
    if (found != m_ObjectToInstance.end())
        return found->second;

    m_HighestInstanceID += 2;
    m_ObjectToInstance.insert(std::make_pair(identifier, m_HighestInstanceID));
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
    ObjectToInstance::iterator previous = m_ObjectToInstance.find(identifier);
    if (previous != m_ObjectToInstance.end())
    {
        m_InstanceToObject.erase(previous->second);
        m_ObjectToInstance.erase(previous);
    }
    m_ObjectToInstance.insert(std::make_pair(identifier, instanceID));
    m_InstanceToObject.insert(std::make_pair(instanceID, identifier));
    RaiseHighestInstanceID(instanceID);
}

void Remapper::Remove(int32_t instanceID)
{
    InstanceToObject::iterator found = m_InstanceToObject.find(instanceID);
    if (found == m_InstanceToObject.end())
        return;
    m_ObjectToInstance.erase(found->second);
    m_InstanceToObject.erase(found);
}

void Remapper::RemoveCompleteFile(int32_t fileIndex, dynamic_array<int32_t>* removed)
{
    ObjectToInstance::iterator begin = m_ObjectToInstance.lower_bound(SerializedObjectIdentifier(fileIndex, INT32_MIN));
    ObjectToInstance::iterator end = m_ObjectToInstance.lower_bound(SerializedObjectIdentifier(fileIndex + 1, INT32_MIN));
    if (fileIndex == INT32_MAX)
        end = m_ObjectToInstance.end();
    for (ObjectToInstance::iterator i = begin; i != end; ++i)
    {
        if (i->first.serializedFileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_InstanceToObject.erase(i->second);
        if (removed != nullptr)
            removed->push_back(i->second);
    }
    m_ObjectToInstance.erase(begin, end);
}

void Remapper::GetAllInstanceIDsOfFile(int32_t fileIndex, dynamic_array<int32_t>& ids) const
{
    ObjectToInstance::const_iterator i = m_ObjectToInstance.lower_bound(SerializedObjectIdentifier(fileIndex, INT32_MIN));
    for (; i != m_ObjectToInstance.end() && i->first.serializedFileIndex == fileIndex; ++i)
        ids.push_back(i->second);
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
