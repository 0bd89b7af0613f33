#pragma once

#include <map>
#include <vector>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class Shader;

// Shaders by the names written in their source headers; one name may stand for several shaders.
class NameToObjectMap
{
public:
    typedef std::map<PPtr<Shader>, EngineString> ObjectToName;
    typedef std::multimap<EngineString, PPtr<Shader> > NameToObject;

    static const char* GetTypeString() { return "NameToObjectMap"; }

    // Adds the shader under the name (a shader already listed keeps its first name).
    void Add(Shader* shader, const EngineString& name);
    // The last loaded shader of that name that is not hidden, unsaved and uneditable at once;
    // the first loaded one when all of them are; null when none loads.
    Shader* Find(const EngineString& name) const;
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void RebuildNameIndex();

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The global manager that finds shaders by name.
class ScriptMapper : public GlobalGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager, 94, false)
public:
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    bool IsKeptOutOfDependencyWalk() const override { return true; }

    // The shader of that name, else the shader of the new name of an old built-in name.
    Shader* FindShader(const EngineString& name) const;
    void AddShader(Shader* shader, const EngineString& name) { m_Shaders.Add(shader, name); }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    NameToObjectMap m_Shaders;
};

ScriptMapper* GetScriptMapperPtr();
void RegisterClass_ScriptMapper();

// The current name of a built-in shader known by an old name; null for any other name.
const char* GetNewBuiltinShaderName(const char* name);

// The shader a shader's text names while it is parsed. Baked: only the dependencies are searched
// (by declared name, or the new name of an old one). Not baked: the script mapper, and the shader
// found is recorded in the dependencies once. A shader still being parsed is not found. The parser's
// current shader name is the same before and after.
Shader* FindShaderForParse(const char* name, std::vector<PPtr<Shader> >* dependencies, bool baked);

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    if (transfer.ChangesData())
        RebuildNameIndex();
}

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}
