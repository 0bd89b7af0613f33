#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Utilities/EngineString.h"

class Object;

// The engine's own assets in the built-in resources file, found by class and name.
class BuiltinResourceTable
{
public:
    struct Resource
    {
        const char* name;   // a string that lives as long as the table (literals)
        int classID;
        int32_t localIdentifierInFile;
        int32_t instanceID;
    };

    BuiltinResourceTable();

    // Reserves the entry's instance ID in the table's file; the class name must be registered.
    void RegisterResource(int32_t localIdentifierInFile, const char* name, const char* className);
    void RegisterResource(int32_t localIdentifierInFile, const char* name, int classID);
    // Sorts the entries by name, then class.
    void Sort();

    // Null when nothing of that class and name is listed (silently) or when the listed object
    // cannot be had or is of another class ("The resource ... could not be loaded from the
    // resource file!"). Before the table is enabled only three names may be looked up.
    Object* GetResource(int classID, const char* name);
    template<class T>
    T* GetResource(const char* name) { return static_cast<T*>(GetResource(T::GetClassIDStatic(), name)); }

    const Resource* Find(int classID, const char* name) const;
    const std::vector<Resource, stl_allocator<Resource> >& GetResources() const { return m_Resources; }

    void SetResourcePath(const EngineString& path) { m_ResourcePath = path; }
    const EngineString& GetResourcePath() const { return m_ResourcePath; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    void Clear();

private:
    EngineString m_ResourcePath;
    bool m_Enabled;
    std::vector<Resource, stl_allocator<Resource> > m_Resources;
};

// The process-wide table: empty until the graphics start-up fills it.
BuiltinResourceTable& GetDefaultResourceTable();
void DestroyDefaultResourceTable();

// Fills and enables the default table with the engine's built-in assets.
void InitializeBuiltinResources();

extern const char kBuiltinResourcesFileName[]; // "Library/kesto default resources"
