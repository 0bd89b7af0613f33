/*
 * Gives each distinct path name a file index and turns indices back into names. Both insert entry
 * points go through Insert, which looks names up in lower case, while m_PathNames keeps the
 * spelling first given. Indices are positions in that list, so "Data/A" added first gets 0, and
 * "data/a" later returns 0 too.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/Word.h"

PathNamePersistentManager::PathNamePersistentManager(int maxCachedBlocks)
    : PersistentManager(maxCachedBlocks)
{
}

PathNamePersistentManager::~PathNamePersistentManager()
{
}

// Returns -1 for an unknown name when create is false; null counts as the empty name.
int PathNamePersistentManager::Insert(const char* pathName, bool create, bool fromReference)
{
    Lock();
    EngineString lower;
    ToLower(lower, EngineString(pathName != nullptr ? pathName : ""));
    std::map<EngineString, int>::iterator found = m_IndexByLowerCaseName.find(lower);
    int index = -1;
    if (found != m_IndexByLowerCaseName.end())
    {
        index = found->second;
        // Once the engine itself names a file, it is no longer only a file's reference.
        if (!fromReference)
            SetReferencedOnly(index, false);
    }
    else if (create)
    {
        // Taken before the push_back, so it equals the new name's position.
        index = int(m_PathNames.size());
        m_PathNames.push_back(EngineString(pathName != nullptr ? pathName : ""));
        m_IndexByLowerCaseName.insert(std::make_pair(lower, index));
        AddStream();
        SetReferencedOnly(index, fromReference);
    }
    Unlock();
    return index;
}

// Even with create false, finding a known name clears its referenced-only mark.
int PathNamePersistentManager::InsertPathName(const char* pathName, bool create)
{
    return Insert(pathName, create, false);
}

int PathNamePersistentManager::InsertReferencedPathName(const char* pathName)
{
    return Insert(pathName, true, true);
}

// An index out of range, such as Insert's -1, gives an empty string.
EngineString PathNamePersistentManager::PathIDToPathName(int fileIndex)
{
    Lock();
    EngineString name;
    if (fileIndex >= 0 && size_t(fileIndex) < m_PathNames.size())
        name = m_PathNames[size_t(fileIndex)];
    Unlock();
    return name;
}
