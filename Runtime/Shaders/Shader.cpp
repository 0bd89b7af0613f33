#include "Runtime/Shaders/Shader.h"

#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char kDefaultShaderText[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
        "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";
    static_assert(sizeof(kDefaultShaderText) - 1 == 150, "the default shader text is 150 bytes");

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
        s_DefaultParsedShader = ShaderLang::ParseShader(kDefaultShaderText, int(sizeof(kDefaultShaderText) - 1), nullptr, false,
            nullptr, errors, CurrentRenderer());
        if (errors.HasErrors() || s_DefaultParsedShader == nullptr)
            ErrorString("Default Shader has errors! Something is wrong.");
        if (s_DefaultParsedShader == nullptr)
            s_DefaultParsedShader = new ShaderLang::IntShader();
    }

    ShaderLang::Pass* FindPassWithLightMode(ShaderLang::IntShader* shader, int lightMode)
    {
        if (shader == nullptr)
            return nullptr;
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
}

namespace ShaderLang
{
    void PostLoadIntShader(IntShader& shader)
    {
        const int limit = GetGlobalMaximumLOD();
        std::vector<SubShader*>& subs = shader.GetSubShaders();
        for (SubShader* sub : subs)
            sub->ComputeFlags();
        shader.SetActiveSubShaderIndex(0);
        for (size_t i = 0; i < subs.size(); ++i)
            if (subs[i]->GetLOD() <= limit)
            {
                shader.SetActiveSubShaderIndex(int(i));
                return;
            }
    }
}

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Shader(nullptr), m_ShadowCasterPass(nullptr), m_ShadowCollectorPass(nullptr),
      m_ShaderIsBaked(false), m_ParsePending(false)
{
    if (s_DefaultParsedShader == nullptr)
        BuildDefaultParsedShader();
    m_Shader = s_DefaultParsedShader;
    if (mode != kRegisterLater)
        PostLoad();
}

Shader::~Shader()
{
    if (m_Shader != s_DefaultParsedShader)
        delete m_Shader;
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

void Shader::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
}

bool Shader::SetScript(const EngineString& text, bool raw)
{
    Super::SetScript(text, raw);
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    PostLoad();
    return IsSupported();
}

void Shader::Parse(const char* text, size_t length)
{
    m_ParsePending = false;
    if (m_Shader != s_DefaultParsedShader)
        delete m_Shader;
    m_Shader = nullptr;
    if (!m_ShaderIsBaked)
        m_Dependencies.clear();
    ShaderLang::ShaderErrors errors;
    const int size = length > size_t(0x7FFFFFFF) ? 0x7FFFFFFF : int(length);
    ShaderLang::IntShader* parsed = ShaderLang::ParseShader(text, size, nullptr, m_ShaderIsBaked, nullptr, errors, CurrentRenderer());
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_DeclaredName = ShaderLang::GetLastParsedShaderName();
    if (parsed == nullptr)
    {
        PrintConsole("Unsupported: %s\n", m_DeclaredName.c_str());
        m_Shader = s_DefaultParsedShader;
        return;
    }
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
    if (m_Shader == nullptr)
        return;
    ShaderLang::PostLoadIntShader(*m_Shader);
    m_ShadowCasterPass = FindPassWithLightMode(m_Shader, ShaderLang::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(m_Shader, ShaderLang::kLightModeShadowCollector);
}

bool Shader::IsSupported() const
{
    return m_Shader != nullptr && m_Shader != s_DefaultParsedShader;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Shader != nullptr ? m_Shader->GetActiveSubShaderIndex() : -1;
}

Shader* Shader::GetDefault()
{
    if (s_DefaultShader == nullptr)
    {
        s_DefaultShader = static_cast<Shader*>(Object::CreateByClassID(48, 0, kMemShader, kRegisterNow));
        if (s_DefaultShader == nullptr)
            return nullptr;
        s_DefaultShader->Reset();
        s_DefaultShader->m_Shader = GetDefaultParsedShader();
        s_DefaultShader->PostLoad();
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
        s_DefaultShader->m_Shader = nullptr;
    delete s_DefaultParsedShader;
    s_DefaultParsedShader = nullptr;
    ShaderLang::CleanupShaderLang();
}

void InstallShaderClassImplementation()
{
    InstallEngineClassImplementation(Shader::GetClassIDStatic(), &RegisterClass_Shader, &Shader::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Shader)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Shader, nullptr, nullptr, nullptr)
