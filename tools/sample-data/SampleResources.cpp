/*
 * Collects the resource manager and the sample shaders in one pass over the object list, then
 * registers each shader under a lower-case path. It sees only what is already listed, so it has to
 * run after the shaders and the manager are added.
 */
#include "tools/sample-data/SampleResources.h"

#include <string>
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // The name the sample gave the shader; a shader reports its declared name only once parsed.
    std::string StoredName(Object& shader)
    {
        return static_cast<NamedObject&>(shader).NamedObject::GetName();
    }
}

void AddSampleResources(std::vector<ObjectToWrite>& objects)
{
    ResourceManager* resources = nullptr;
    std::vector<Shader*> shaders;
    for (const ObjectToWrite& entry : objects)
    {
        if (entry.object == nullptr)
            continue;
        if (entry.object->GetClassID() == ResourceManager::GetClassIDStatic())
            resources = static_cast<ResourceManager*>(entry.object);
        else if (entry.object->GetClassID() == Shader::GetClassIDStatic() && StoredName(*entry.object).rfind("Sample/", 0) == 0)
            shaders.push_back(static_cast<Shader*>(entry.object));
    }
    // Without a resource manager in the list there is nothing to register with, and the call does
    // nothing.
    if (resources == nullptr)
        return;
    for (Shader* shader : shaders)
    {
        // 7 is the length of "Sample/": "Sample/Grab Invert" becomes "sample/shaders/grab invert",
        // with its space kept.
        std::string name = StoredName(*shader).substr(7);
        for (char& c : name)
            c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        resources->AddResource(EngineString(("sample/shaders/" + name).c_str()), PPtr<Object>(shader));
        // The first in list order, so reordering the shaders in the scene moves the second path to
        // another one.
        if (shader == shaders.front())
            resources->AddResource(EngineString(("sample/shadersold/" + name).c_str()), PPtr<Object>(shader));
    }
}
