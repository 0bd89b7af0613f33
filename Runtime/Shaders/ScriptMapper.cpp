/*
 * Resolves shader names to Shader objects, both for ordinary lookups and for names met while
 * another shader's text is being parsed. NameToObjectMap keeps the registered pairs in
 * m_ObjectToName, the map that is transferred, and derives m_NameToObject from it, so the two have
 * to change together. ScriptMapper searches that index by the given name and then by the
 * replacement for an old built-in name. FindShaderForParse sits on top: it can parse a candidate
 * on demand, refuses one whose parse is under way and maintains the caller's dependency list.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <algorithm>
#include <cstring>
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    // Old name on the left, current name on the right. The match is exact, so the leading spaces
    // count. The lookup takes a single step, so each row gives the final name: no name on the
    // right also appears on the left. A new row needs the count in the assert changed too.
    const char* const kOldBuiltinShaderNames[][2] = {
        { " VertexLit", "VertexLit" },
        { " Diffuse", "Diffuse" },
        { " Glossy", "Specular" },
        { " Bumped", "Bumped Diffuse" },
        { " BumpedSpecular", "Bumped Specular" },
        { "ParallaxBump/Diffuse", "Parallax Diffuse" },
        { "ParallaxBump/Specular", "Parallax Specular" },
        { "Alpha/VertexLit", "Transparent/VertexLit" },
        { "Alpha/Diffuse", "Transparent/Diffuse" },
        { "Alpha/Glossy", "Transparent/Specular" },
        { "Alpha/Bumped", "Transparent/Bumped Diffuse" },
        { "Alpha/BumpedSpecular", "Transparent/Bumped Specular" },
        { "ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse" },
        { "ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular" },
        { "Reflective/Glossy", "Reflective/Specular" },
        { "Reflective/Bumped", "Reflective/Bumped Diffuse" },
        { "Reflective/BumpedSpecular", "Reflective/Bumped Specular" },
        { "ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse" },
        { "ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular" },
        { "Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular" },
        { "Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
        { "Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular" },
        { "Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit" },
        { "Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse" },
        { "Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular" },
        { "Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse" },
        { "Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular" },
        { "Diffuse Fast", "Legacy Shaders/Diffuse Fast" },
        { "Self-Illumin/Glossy", "Self-Illumin/Specular" },
        { "Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse" },
        { "Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular" },
        { "ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse" },
        { "ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular" },
        { " DiffuseDetail", "Diffuse Detail" },
        { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
        { " Decal", "Decal" },
        { "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse" },
    };
    static_assert(sizeof(kOldBuiltinShaderNames) / sizeof(kOldBuiltinShaderNames[0]) == 37, "37 old names");

    // Hidden, not saved and not editable.
    const int kBuiltinHideFlags = 1 | 4 | 8;

    // A shader whose parse is under way, or that has no parsed form, cannot serve another's parse.
    Shader* UsableForParse(Shader* shader)
    {
        if (shader == nullptr)
            return nullptr;
        // Does nothing unless a parse is pending. The test after it breaks cycles: if A names B
        // and B names A, B's parse asks for A while A is still being parsed and gets null instead
        // of recursing.
        shader->EnsureParsed();
        return shader->IsBeingParsed() || shader->GetShaderLangShader() == nullptr ? nullptr : shader;
    }
}

const char* GetNewBuiltinShaderName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const auto& entry : kOldBuiltinShaderNames)
        if (strcmp(entry[0], name) == 0)
            return entry[1];
    return nullptr;
}

void NameToObjectMap::Add(Shader* shader, const EngineString& name)
{
    if (shader == nullptr)
        return;
    // The index grows only when the object map did; otherwise a shader added twice would be listed
    // under two names while m_ObjectToName knew just one.
    if (m_ObjectToName.insert(std::make_pair(PPtr<Shader>(shader), name)).second)
        m_NameToObject.insert(std::make_pair(name, PPtr<Shader>(shader)));
}

void NameToObjectMap::RebuildNameIndex()
{
    // After this, shaders sharing a name stand in the key order of m_ObjectToName, not in the
    // order they were added, which can change the one Find picks.
    m_NameToObject.clear();
    for (const ObjectToName::value_type& entry : m_ObjectToName)
        m_NameToObject.insert(std::make_pair(entry.second, entry.first));
}

Shader* NameToObjectMap::Find(const EngineString& name) const
{
    Shader* first = nullptr;
    Shader* visible = nullptr;
    const std::pair<NameToObject::const_iterator, NameToObject::const_iterator> range = m_NameToObject.equal_range(name);
    // Equal keys keep their insertion order in a multimap, so with visible shaders A then B under
    // one name, B overwrites A and is returned.
    for (NameToObject::const_iterator it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second.Get();
        if (shader == nullptr)
            continue;
        if (first == nullptr)
            first = shader;
        // All three bits must be set to count as hidden here: flags 13 give 13 & 13 == 13 and are
        // passed over, while flags 5 give 5 and still count as visible.
        if ((shader->GetHideFlags() & kBuiltinHideFlags) != kBuiltinHideFlags)
            visible = shader;
    }
    return visible != nullptr ? visible : first;
}

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

ScriptMapper::~ScriptMapper() {}

Shader* ScriptMapper::FindShader(const EngineString& name) const
{
    // The exact name goes first, so a shader really registered as "Alpha/Glossy" wins over
    // "Transparent/Specular", its replacement in the table.
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* newName = GetNewBuiltinShaderName(name.c_str()))
        return m_Shaders.Find(EngineString(newName));
    return nullptr;
}

ScriptMapper* GetScriptMapperPtr()
{
    Object* manager = GetManagerByIndex(kScriptMapper);
    // The manager slot yields a plain Object, so its class is checked before the cast.
    return manager != nullptr && manager->IsDerivedFrom(ScriptMapper::GetClassIDStatic()) ? static_cast<ScriptMapper*>(manager) : nullptr;
}

Shader* FindShaderForParse(const char* name, std::vector<PPtr<Shader> >* dependencies, bool baked)
{
    if (name == nullptr)
        return nullptr;
    // A nested parse of another shader changes the current name.
    const EngineString currentName = ShaderLang::GetLastParsedShaderName();
    Shader* found = nullptr;
    if (baked)
    {
        const char* newName = GetNewBuiltinShaderName(name);
        if (dependencies != nullptr)
            for (size_t i = 0; i < dependencies->size() && found == nullptr; ++i)
            {
                // A shader's declared name is set by its parse, so each candidate is parsed, if
                // pending, before its name can be compared. The search stops at the first match,
                // and a null list finds nothing.
                Shader* shader = UsableForParse((*dependencies)[i].Get());
                if (shader == nullptr)
                    continue;
                const EngineString& declared = shader->GetDeclaredName();
                if (declared == name || (newName != nullptr && declared == newName))
                    found = shader;
            }
    }
    else if (ScriptMapper* mapper = GetScriptMapperPtr())
        found = UsableForParse(mapper->FindShader(EngineString(name)));

    // Baked lookups leave the list as it is, since whatever they find came from it.
    if (found != nullptr && !baked && dependencies != nullptr)
    {
        const PPtr<Shader> dependency(found);
        if (std::find(dependencies->begin(), dependencies->end(), dependency) == dependencies->end())
            dependencies->push_back(dependency);
    }
    // Shader::Parse takes its declared name from this global once the parser returns, so a nested
    // parse must not leave its own name there.
    ShaderLang::GetLastParsedShaderName() = currentName;
    return found;
}

KESTO_IMPLEMENT_OBJECT_CLASS(ScriptMapper)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ScriptMapper, nullptr, nullptr, nullptr)
