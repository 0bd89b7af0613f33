#pragma once

#include <map>
#include <vector>
#include "Runtime/Serialize/PersistentManager.h"

// The persistent manager of the player: file indices keyed by path name, matched without case
// (A to Z folded); each index keeps the spelling it was first given.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int maxCachedBlocks);
    ~PathNamePersistentManager() override;

    using PersistentManager::InsertPathName;
    int InsertPathName(const char* pathName, bool create) override;
    EngineString PathIDToPathName(int fileIndex) override;

protected:
    int InsertReferencedPathName(const char* pathName) override;

private:
    int Insert(const char* pathName, bool create, bool fromReference);

    std::map<EngineString, int> m_IndexByLowerCaseName;
    std::vector<EngineString> m_PathNames;
};
