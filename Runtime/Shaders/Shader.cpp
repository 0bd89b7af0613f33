/*
 * Turns shader source text into a parsed IntShader and serves passes, tags, queues and detail
 * limits from it. Parse replaces m_Shader, and PostLoad must follow it to prepare the new form and
 * find its shadow passes again. Text that gives no usable form leaves m_Shader on one default
 * parsed shader, which is shared between objects and recognised by its address. Shaders prepared
 * on the loading thread, or released by ReloadAll, have no parsed form until EnsureParsed or a
 * full parse builds it. Users linked in m_Users are told when the render queue may have changed.
 */
#include "Runtime/Shaders/Shader.h"

#include <cstdio>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // A single pass that draws the constant colour (1,0,1,1), magenta, with culling off. Parse
    // also borrows this pass for subshaders left with only shadow passes.
    const char kDefaultShaderText[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
        "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";
    static_assert(sizeof(kDefaultShaderText) - 1 == 150, "the default shader text is 150 bytes");

    // Shared by every Shader without a usable parse of its own, so no Shader may delete it;
    // CleanupShaders does. Comparing m_Shader with this pointer is how the code tells an
    // unsupported shader.
    ShaderLang::IntShader* s_DefaultParsedShader = nullptr;
    Shader* s_DefaultShader = nullptr;

    int CurrentRenderer()
    {
        return HasGfxDevice() ? int(GetGfxDevice().GetRenderer()) : 0;
    }

    void BuildDefaultParsedShader()
    {
        ShaderLang::InitShaderLang();
        ShaderLang::ShaderErrors errors;
        // The length leaves out the terminating zero. The default text gets no dependency list,
        // and renderer 0 is passed while there is no graphics device.
        s_DefaultParsedShader = ShaderLang::ParseShader(kDefaultShaderText, int(sizeof(kDefaultShaderText) - 1), nullptr, false,
            nullptr, errors, CurrentRenderer());
        if (errors.HasErrors() || s_DefaultParsedShader == nullptr)
            ErrorString("Default Shader has errors! Something is wrong.");
        // An empty IntShader stands in when even this parse fails, so the pointer is never null
        // after this function. Code that borrows from the default must therefore check that it has
        // subshaders.
        if (s_DefaultParsedShader == nullptr)
            s_DefaultParsedShader = new ShaderLang::IntShader();
    }

    dynamic_array<Object*> LoadedShaders()
    {
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Shader::GetClassIDStatic(), &shaders, true);
        return shaders;
    }
}

ShaderLang::Pass* FindPassWithLightMode(ShaderLang::IntShader* shader, int lightMode)
{
    if (shader == nullptr)
        return nullptr;
    // Tag names and values are stored as ids, so the value's id is turned back into text before
    // FindLightMode can compare it. The first match in subshader order wins, whichever subshader
    // is active.
    const int lightModeTag = ShaderLang::GetTagID("LIGHTMODE");
    for (ShaderLang::SubShader* sub : shader->GetSubShaders())
        for (ShaderLang::Pass* pass : sub->GetPasses())
        {
            ShaderLang::ShaderTagMap::const_iterator it = pass->GetTags().find(lightModeTag);
            if (it != pass->GetTags().end() && ShaderLang::FindLightMode(ShaderLang::GetTagName(it->second).c_str()) == lightMode)
                return pass;
        }
    return nullptr;
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Shader(nullptr), m_ShadowCasterPass(nullptr), m_ShadowCollectorPass(nullptr),
      m_ShaderIsBaked(false), m_ParsePending(false), m_BeingParsed(false)
{
    // The first Shader constructed builds the shared default. After CleanupShaders this runs
    // again, and a default Shader object that outlived the cleanup is given the new parsed form
    // and has its passes looked up again.
    if (s_DefaultParsedShader == nullptr)
    {
        BuildDefaultParsedShader();
        if (s_DefaultShader != nullptr)
        {
            s_DefaultShader->m_Shader = s_DefaultParsedShader;
            s_DefaultShader->PostLoad();
        }
    }
    m_Shader = s_DefaultParsedShader;
    // With kRegisterLater this step is left out here; AwakeAfterLoad runs PostLoad once the script
    // has been parsed.
    if (mode != kRegisterLater)
        PostLoad();
}

Shader::~Shader()
{
    ReleaseParsedShader();
    m_Users.UnlinkAll();
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

void Shader::ReleaseParsedShader()
{
    // Only a form of its own is deleted. The pointer is cleared in both cases, so callers must set
    // m_Shader again or cope with null.
    if (m_Shader != s_DefaultParsedShader)
        delete m_Shader;
    m_Shader = nullptr;
}

bool Shader::ReleaseDeviceResources()
{
    // The shared default keeps its device resources, as other shaders may be using it.
    if (m_Shader != nullptr && m_Shader != s_DefaultParsedShader)
        m_Shader->ReleaseDeviceResources();
    return true;
}

void Shader::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
}

void Shader::AwakeOnLoadingThread()
{
    // A shader that already has its own parsed form, or none, is left alone. Otherwise the shared
    // default is only detached, not freed, and the parse is put off until EnsureParsed or
    // AwakeAfterLoad.
    if (m_Shader != s_DefaultParsedShader)
        return;
    m_Shader = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_ParsePending = true;
}

bool Shader::SetScript(const EngineString& text, bool raw)
{
    Super::SetScript(text, raw);
    // These point into the parsed form that Parse is about to delete. PostLoad sets them again
    // from the new one.
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    // Cleared before the parser runs, so that a nested lookup reaching this shader through
    // EnsureParsed does not start a second parse of it. From here until the parser returns,
    // m_BeingParsed makes such lookups treat the shader as not found.
    m_ParsePending = false;
    ReleaseParsedShader();
    m_BeingParsed = true;
    ShaderLang::ShaderErrors errors;
    // The parser takes an int, so longer text is cut at 2147483647 bytes instead of wrapping to a
    // negative length.
    const int size = length > size_t(0x7FFFFFFF) ? 0x7FFFFFFF : int(length);
    ShaderLang::IntShader* parsed = ShaderLang::ParseShader(text, size, &m_Dependencies, m_ShaderIsBaked, nullptr, errors, CurrentRenderer());
    m_BeingParsed = false;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    // Must be read straight after the parse, before another one replaces the global name. It is
    // taken even when parsing failed, as the messages below use it.
    m_DeclaredName = ShaderLang::GetLastParsedShaderName();

    // Without passes that run without programs, a subshader left with only its shadow passes
    // draws magenta in front of them and still casts shadows.
    if (!GetGraphicsCaps().hasFixedFunction && parsed != nullptr && !parsed->GetSubShaders().empty())
    {
        ShaderLang::SubShader& active = parsed->GetSubShader(parsed->FindActiveSubShaderIndex());
        ShaderLang::IntShader& fallback = *GetDefaultParsedShader();
        if (active.OnlyShadowPassesRemain() && !fallback.GetSubShaders().empty())
        {
            PrintConsole("Unsupported: %s\n", m_DeclaredName.c_str());
            ShaderLang::SubShader& magenta = fallback.GetSubShader(fallback.GetActiveSubShaderIndex());
            if (!magenta.GetPasses().empty())
                active.InsertPassFirst(magenta.GetPasses()[0]);
        }
    }
    // With no parsed form at all, the shader falls back to the shared default, which makes
    // IsSupported return false.
    if (parsed == nullptr)
    {
        PrintConsole("Unsupported: %s\n", m_DeclaredName.c_str());
        m_Shader = s_DefaultParsedShader;
        return;
    }
    // A form without subshaders has nothing to draw, so it is deleted and replaced by the default
    // too. The message buffer holds 254 characters and a terminator; snprintf cuts longer names.
    if (parsed->GetSubShaders().empty())
    {
        char message[255];
        snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_DeclaredName.c_str());
        ErrorStringWithInstanceID(message, GetInstanceID());
        delete parsed;
        m_Shader = s_DefaultParsedShader;
        return;
    }
    m_Shader = parsed;
}

void Shader::PostLoad()
{
    // m_Shader is null while a parse is pending, and there are no passes to search then.
    if (m_Shader == nullptr)
        return;
    m_Shader->PostLoad();
    // These are shader-wide fallbacks, searched over all subshaders, for subshaders that have no
    // shadow pass of their own.
    m_ShadowCasterPass = FindPassWithLightMode(m_Shader, ShaderLang::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(m_Shader, ShaderLang::kLightModeShadowCollector);
}

void Shader::EnsureParsed()
{
    if (!m_ParsePending)
        return;
    // This can run in the middle of another shader's parse, so the outer parse's current name is
    // put back afterwards.
    const EngineString currentName = ShaderLang::GetLastParsedShaderName();
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
    ShaderLang::GetLastParsedShaderName() = currentName;
}

bool Shader::IsSupported() const
{
    // Also false while a parse is pending, because m_Shader is null then.
    return m_Shader != nullptr && m_Shader != s_DefaultParsedShader;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Shader != nullptr ? m_Shader->GetActiveSubShaderIndex() : -1;
}

ShaderLang::PropertySheet* Shader::MakeProperties() const
{
    return m_Shader != nullptr ? m_Shader->MakeProperties() : new ShaderLang::PropertySheet();
}

const ChannelAssigns* Shader::SetPass(int subShaderIndex, int passIndex, const ShaderLang::PropertySheet* properties)
{
    // The sign is tested before the cast to size_t, which would turn -1, the index reported when
    // there is no parsed form, into a huge value.
    if (m_Shader == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= m_Shader->GetSubShaders().size())
        return nullptr;
    ShaderLang::SubShader& sub = m_Shader->GetSubShader(subShaderIndex);
    if (passIndex < 0 || size_t(passIndex) >= sub.GetPasses().size())
        return nullptr;
    return sub.GetPasses()[size_t(passIndex)]->ApplyPass(properties);
}

ShaderLang::Pass* Shader::GetSubShaderPass(int subShaderIndex, bool collector) const
{
    if (m_Shader == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= m_Shader->GetSubShaders().size())
        return nullptr;
    const ShaderLang::SubShader& sub = m_Shader->GetSubShader(subShaderIndex);
    return collector ? sub.GetShadowCollectorPass() : sub.GetShadowCasterPass();
}

bool Shader::HasShadowCasterPass(int subShaderIndex) const
{
    // With no valid subshader to ask, the shader-wide pass alone decides.
    if (m_Shader == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= m_Shader->GetSubShaders().size())
        return m_ShadowCasterPass != nullptr;
    const ShaderLang::SubShader& sub = m_Shader->GetSubShader(subShaderIndex);
    // A subshader that does not cast shadows says no even if another subshader has a caster pass.
    if (!sub.CastsShadows())
        return false;
    return sub.GetShadowCasterPass() != nullptr || m_ShadowCasterPass != nullptr;
}

const ChannelAssigns* Shader::SetShadowCasterPass(int subShaderIndex, const ShaderLang::PropertySheet* properties)
{
    // The subshader's own pass comes first, then the one PostLoad found anywhere in the shader.
    // CastsShadows is not consulted here; HasShadowCasterPass is the call that does so.
    ShaderLang::Pass* pass = GetSubShaderPass(subShaderIndex, false);
    if (pass == nullptr)
        pass = m_ShadowCasterPass;
    return pass != nullptr ? pass->ApplyPass(properties) : nullptr;
}

const ChannelAssigns* Shader::SetShadowCollectorPass(int subShaderIndex, const ShaderLang::PropertySheet* properties)
{
    ShaderLang::Pass* pass = GetSubShaderPass(subShaderIndex, true);
    if (pass == nullptr)
        pass = m_ShadowCollectorPass;
    return pass != nullptr ? pass->ApplyPass(properties) : nullptr;
}

int Shader::GetSubShaderWithTagValue(int tagName, int tagValue) const
{
    if (m_Shader == nullptr)
        return -1;
    const std::vector<ShaderLang::SubShader*>& subs = m_Shader->GetSubShaders();
    for (size_t i = 0; i < subs.size(); ++i)
    {
        // Both arguments are tag ids, not text. The first subshader with the exact pair wins, and
        // -1 means none has it.
        ShaderLang::ShaderTagMap::const_iterator it = subs[i]->GetTags().find(tagName);
        if (it != subs[i]->GetTags().end() && it->second == tagValue)
            return int(i);
    }
    return -1;
}

Shader* Shader::FindDependency(const char* name)
{
    if (m_Shader == nullptr || name == nullptr)
        return nullptr;
    const EngineString* shaderName = m_Shader->FindDependency(EngineString(name));
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    // Follows the same rules as a lookup during parsing: a baked shader searches only
    // m_Dependencies, while an unbaked one may add the shader it finds to that list.
    return FindShaderForParse(shaderName->c_str(), &m_Dependencies, m_ShaderIsBaked);
}

int Shader::GetRenderQueue() const
{
    // 2000 is used only when there is no parsed form; an unsupported shader reports the queue of
    // the shared default.
    return m_Shader != nullptr ? m_Shader->GetRenderQueue() : 2000;
}

int Shader::GetMaximumLOD() const
{
    return m_Shader != nullptr ? m_Shader->GetMaximumLOD() : -1;
}

void Shader::SetMaximumLOD(int lod)
{
    // The shared default parsed shader keeps its own limit.
    if (m_Shader == nullptr || m_Shader == s_DefaultParsedShader || lod == m_Shader->GetMaximumLOD())
        return;
    m_Shader->SetMaximumLOD(lod);
    RefreshUserQueues();
}

int Shader::GetGlobalMaximumLOD()
{
    return ShaderLang::GetGlobalMaximumLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    // An unchanged limit returns early, which saves a walk over all loaded shaders and their
    // users.
    if (lod == ShaderLang::GetGlobalMaximumLOD())
        return;
    ShaderLang::SetGlobalMaximumLOD(lod);
    for (Object* object : LoadedShaders())
    {
        Shader& shader = *static_cast<Shader*>(object);
        // PostLoad runs before the users are told, so they receive the queue that the parsed form
        // reports under the new limit.
        if (shader.m_Shader != nullptr)
            shader.m_Shader->PostLoad();
        shader.RefreshUserQueues();
    }
}

void Shader::RefreshUserQueues()
{
    const int queue = GetRenderQueue();
    // The list is circular and m_Users is its head, so the walk ends on coming back to it. Nodes
    // without an owner are skipped.
    for (ShaderUserNode* node = m_Users.GetNext(); node != &m_Users; node = node->GetNext())
        if (ShaderUser* user = node->GetOwner())
            user->ShaderRenderQueueChanged(queue);
}

void Shader::ReloadAll()
{
    // Works in two passes over one list. Every parsed form is released before any is rebuilt, so a
    // shader that names another during its parse gets a freshly parsed one, not one left from
    // before the reload.
    const dynamic_array<Object*> shaders = LoadedShaders();
    for (Object* object : shaders)
    {
        Shader& shader = *static_cast<Shader*>(object);
        // The users' pass caches are cleared while the old passes still exist, before the release
        // below deletes them.
        for (ShaderUserNode* node = shader.m_Users.GetNext(); node != &shader.m_Users; node = node->GetNext())
            if (ShaderUser* user = node->GetOwner())
                user->ClearPassCaches();
        // Shaders on the shared default have nothing to release and are not marked pending; the
        // second loop still parses them, so they get another chance to be supported.
        if (shader.m_Shader != s_DefaultParsedShader)
        {
            shader.ReleaseParsedShader();
            shader.m_ShadowCasterPass = shader.m_ShadowCollectorPass = nullptr;
            shader.m_ParsePending = true;
        }
    }
    for (Object* object : shaders)
    {
        Shader& shader = *static_cast<Shader*>(object);
        // The default object always shows the shared default parsed shader and is not built from
        // its script.
        if (&shader == s_DefaultShader)
            continue;
        // A shader another one's parse already reached is done.
        if (!shader.m_ParsePending && shader.m_Shader != s_DefaultParsedShader)
            continue;
        shader.Parse(shader.m_Script.data(), shader.m_Script.size());
        shader.PostLoad();
    }
}

Shader* Shader::GetDefault()
{
    if (s_DefaultShader == nullptr)
    {
        // The constructor has already made sure that the default parsed shader exists. If creation
        // fails, the pointer stays null and the next call tries again.
        s_DefaultShader = static_cast<Shader*>(Object::CreateByClassID(48, 0, kMemShader, kRegisterNow));
        if (s_DefaultShader == nullptr)
            return nullptr;
        s_DefaultShader->Reset();
        s_DefaultShader->m_Shader = GetDefaultParsedShader();
        s_DefaultShader->PostLoad();
        // 13 is 1 + 4 + 8, the combination that NameToObjectMap::Find ranks behind visible shaders
        // of the same name.
        s_DefaultShader->SetHideFlags(13);
    }
    return s_DefaultShader;
}

ShaderLang::IntShader* Shader::GetDefaultParsedShader()
{
    if (s_DefaultParsedShader == nullptr)
        BuildDefaultParsedShader();
    return s_DefaultParsedShader;
}

void CleanupShaders()
{
    if (s_DefaultShader != nullptr)
    {
        // The default object may outlive the cleanup, so its pointers are cleared before the
        // parsed form they refer to is deleted. The next Shader constructed or a parse that needs
        // the default builds it again.
        s_DefaultShader->m_Shader = nullptr;
        s_DefaultShader->m_ShadowCasterPass = s_DefaultShader->m_ShadowCollectorPass = nullptr;
    }
    delete s_DefaultParsedShader;
    s_DefaultParsedShader = nullptr;
    ShaderLang::CleanupShaderLang();
}

void RebuildAllShaderPrograms()
{
    Shader::ReloadAll();
}

void InstallShaderClassImplementation()
{
    InstallEngineClassImplementation(Shader::GetClassIDStatic(), &RegisterClass_Shader, &Shader::RegisterClassStatic);
    InstallEngineClassImplementation(CGProgram::GetClassIDStatic(), &RegisterClass_CGProgram, &CGProgram::RegisterClassStatic);
    InstallEngineClassImplementation(ScriptMapper::GetClassIDStatic(), &RegisterClass_ScriptMapper, &ScriptMapper::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Shader)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Shader, nullptr, nullptr, nullptr)
