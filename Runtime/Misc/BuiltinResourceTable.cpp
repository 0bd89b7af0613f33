/*
 * Resolves a class and a name to an object in the built-in resources file. Registering an entry
 * asks the persistent manager for an instance ID under the table's path, so the path has to be set
 * first. Sort must run after the last registration and before a lookup, because Find is a binary
 * search. InitializeBuiltinResources goes through these steps in that order on the process-wide
 * table.
 */
#include "Runtime/Misc/BuiltinResourceTable.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

const char kBuiltinResourcesFileName[] = "Library/kesto default resources";

namespace
{
// Name decides first, then class ID, so assets of different classes can share a name: Arial.ttf is
// listed as Material, Font and Texture2D. Sort and Find depend on the same order.
bool ResourceLess(const BuiltinResourceTable::Resource& a, const BuiltinResourceTable::Resource& b)
{
    int order = strcmp(a.name, b.name);
    return order != 0 ? order < 0 : a.classID < b.classID;
}

// The names that may be asked for before the table is filled.
bool IsAllowedBeforeEnabled(const char* name)
{
    // A match only permits the lookup; a table that does not list the name still gives null.
    return strcmp(name, "Internal-Halo.shader") == 0 || strcmp(name, "Internal-GUITexture.shader") == 0
        || strcmp(name, "Normal-Diffuse.shader") == 0;
}

// Created by the first GetDefaultResourceTable call and owned here until
// DestroyDefaultResourceTable.
BuiltinResourceTable* s_DefaultTable = nullptr;
} // namespace

BuiltinResourceTable::BuiltinResourceTable() : m_Enabled(false)
{
}

void BuiltinResourceTable::RegisterResource(int32_t localIdentifierInFile, const char* name, const char* className)
{
    RegisterResource(localIdentifierInFile, name, Object::GetClassIDByName(className));
}

// Appends without looking for duplicates or keeping the order, so a lookup needs a new Sort
// afterwards.
void BuiltinResourceTable::RegisterResource(int32_t localIdentifierInFile, const char* name, int classID)
{
    Resource resource;
    resource.name = name;
    resource.classID = classID;
    resource.localIdentifierInFile = localIdentifierInFile;
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    // The ID belongs to the path set at this moment; a later SetResourcePath leaves listed entries
    // as they are. Without a persistent manager the ID is 0, which GetResource treats as an object
    // that cannot be had.
    resource.instanceID = persistentManager != nullptr ? persistentManager->GetInstanceIDForPath(m_ResourcePath, localIdentifierInFile) : 0;
    m_Resources.push_back(resource);
}

void BuiltinResourceTable::Sort()
{
    // A stable sort keeps entries of equal name and class in registration order, so Find returns
    // the one registered first.
    std::stable_sort(m_Resources.begin(), m_Resources.end(), &ResourceLess);
}

const BuiltinResourceTable::Resource* BuiltinResourceTable::Find(int classID, const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // Only name and class take part in the comparison; the two zeros are fillers.
    Resource key = { name, classID, 0, 0 };
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, &ResourceLess);
    // The lower bound is the first entry not below the key, which for an unlisted key is some
    // other asset or the end, so both fields are compared again.
    if (found == m_Resources.end() || found->classID != classID || strcmp(found->name, name) != 0)
        return nullptr;
    return &*found;
}

Object* BuiltinResourceTable::GetResource(int classID, const char* name)
{
    if (name == nullptr || (!m_Enabled && !IsAllowedBeforeEnabled(name)))
        return nullptr;
    const Resource* resource = Find(classID, name);
    if (resource == nullptr)
        return nullptr;
    Object* object = nullptr;
    if (resource->instanceID != 0)
    {
        // An object already in memory is reused; the file is read only when there is none.
        object = Object::FindByInstanceID(resource->instanceID);
        if (object == nullptr)
            object = Object::LoadByInstanceID(resource->instanceID);
    }
    // The template overload casts the result without a check of its own, so the class is confirmed
    // here. Derived classes pass.
    if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    EngineString message("The resource ");
    message += name;
    message += " could not be loaded from the resource file!";
    ErrorString(message.c_str());
    return nullptr;
}

void BuiltinResourceTable::Clear()
{
    // Clearing also drops the path and disables the table, so a refill has to set both again.
    m_Resources.clear();
    m_ResourcePath.clear();
    m_Enabled = false;
}

BuiltinResourceTable& GetDefaultResourceTable()
{
    if (s_DefaultTable == nullptr)
        s_DefaultTable = KESTO_NEW(BuiltinResourceTable, kMemResource)();
    return *s_DefaultTable;
}

void DestroyDefaultResourceTable()
{
    KESTO_DELETE(s_DefaultTable, kMemResource);
}

void InitializeBuiltinResources()
{
    BuiltinResourceTable& table = GetDefaultResourceTable();
    // Starting from empty lets a second call refill the table instead of adding each entry twice.
    table.Clear();
    // Has to come before the registrations, which use the path to obtain their instance IDs.
    table.SetResourcePath(kBuiltinResourcesFileName);
    table.SetEnabled(true);

    struct Entry { int32_t localID; const char* name; const char* className; };
    // The rows need no order, as the table is sorted at the end. The names must be literals, or
    // live as long, because the table keeps only the pointers.
    static const Entry kEntries[] = {
        { 60, "Shadow-ScreenBlur.shader", "Shader" },
        { 61, "Camera-DepthTexture.shader", "Shader" },
        { 62, "Camera-DepthNormalTexture.shader", "Shader" },
        { 63, "Internal-PrePassLighting.shader", "Shader" },
        { 64, "Internal-PrePassCollectShadows.shader", "Shader" },
        { 65, "Internal-CombineDepthNormals.shader", "Shader" },
        { 66, "Internal-BlitCopy.shader", "Shader" },
        { 67, "Shadow-ScreenBlurRotated.shader", "Shader" },
        { 68, "Internal-Clear.shader", "Shader" },
        { 102, "Internal-Flare.shader", "Shader" },
        { 105, "Internal-Halo.shader", "Shader" },
        { 9000, "Internal-GUITextureClip.shader", "Shader" },
        { 9001, "Internal-GUITextureClipText.shader", "Shader" },
        { 9002, "Internal-GUITexture.shader", "Shader" },
        { 9003, "Internal-GUITextureBlit.shader", "Shader" },
        { 10101, "Font.shader", "Shader" },
        { 10100, "Arial.ttf", "Material" },
        { 10102, "Arial.ttf", "Font" },
        { 10103, "Arial.ttf", "Texture2D" },
        { 10200, "Sphere.fbx", "Mesh" },
        { 10202, "Cube.fbx", "Mesh" },
        { 10203, "Cylinder.fbx", "Mesh" },
        { 10204, "Plane.fbx", "Mesh" },
        { 10205, "Capsule.fbx", "Mesh" },
        { 10206, "New-Cylinder.fbx", "Mesh" },
        { 10207, "New-Sphere.fbx", "Mesh" },
        { 10208, "New-Capsule.fbx", "Mesh" },
        { 10209, "New-Plane.fbx", "Mesh" },
        { 10210, "Quad.fbx", "Mesh" },
        { 10001, "Soft.psd", "Texture2D" },
        { 10401, "EscToExit_back.png", "Texture2D" },
        { 10402, "EscToExit_text.png", "Texture2D" },
        { 10411, "WarningSign.psd", "Texture2D" },
        { 11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour" },
        { 11998, "DeveloperConsole", "MonoScript" },
        { 11999, "UserAuthorizationDialog", "MonoScript" },
        { 12000, "Terrain", "MonoScript" },
        { 12001, "GUISkin", "MonoScript" },
    };
    // Position decides the ID: entry i is registered as 11001 + i, so inserting a name in the
    // middle would shift the IDs of those after it.
    static const char* const kSkinTextures[] = {
        "GameSkin/box.png", "GameSkin/button active.png", "GameSkin/button hover.png", "GameSkin/button on hover.png",
        "GameSkin/button on.png", "GameSkin/button.png", "GameSkin/horizontal scrollbar thumb.png",
        "GameSkin/horizontal scrollbar.png", "GameSkin/horizontalslider.png", "GameSkin/slider thumb active.png",
        "GameSkin/slider thumb.png", "GameSkin/slidert humb hover.png", "GameSkin/toggle active.png",
        "GameSkin/toggle hover.png", "GameSkin/toggle on hover.png", "GameSkin/toggle on.png",
        "GameSkin/toggle on active.png", "GameSkin/toggle.png", "GameSkin/vertical scrollbar thumb.png",
        "GameSkin/vertical scrollbar.png", "GameSkin/verticalslider.png", "GameSkin/window on.png",
        "GameSkin/window.png", "GameSkin/textfield.png", "GameSkin/textfield on.png", "GameSkin/textfield hover.png",
    };
    for (const Entry& entry : kEntries)
        table.RegisterResource(entry.localID, entry.name, entry.className);
    // Covers IDs 11001 (box.png) to 11026 (textfield hover.png). The bound is the length of the
    // array and must change with it.
    for (int i = 0; i < 26; ++i)
        table.RegisterResource(11001 + i, kSkinTextures[i], "Texture2D");
    table.Sort();
}
