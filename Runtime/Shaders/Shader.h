#pragma once

#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/ShaderUserList.h"

class ChannelAssigns;
namespace ShaderLang { class IntShader; class Pass; class PropertySheet; }

// The shader asset: the source text of one shader and its parsed form. A shader that cannot be
// parsed, or has nothing the device runs, shares the default parsed shader (magenta).
class Shader : public TextAsset
{
    KESTO_DECLARE_OBJECT_CLASS(Shader, TextAsset, 48, false)
public:
    typedef std::vector<PPtr<Shader> > Dependencies;

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    bool ReleaseDeviceResources() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;
    const char* GetName() const override { return m_DeclaredName.c_str(); }
    bool SetScript(const EngineString& text, bool raw) override;

    void Parse(const char* text, size_t length);
    void PostLoad();
    // Parses the text now when a parse is pending (a shader reached by another's parse before
    // its own awake); the parser's current shader name is kept.
    void EnsureParsed();
    bool IsParsePending() const { return m_ParsePending; }
    // True while this shader's own text is being parsed.
    bool IsBeingParsed() const { return m_BeingParsed; }
    bool IsSupported() const;
    ShaderLang::IntShader* GetShaderLangShader() const { return m_Shader; }
    int GetActiveSubShaderIndex() const;
    const EngineString& GetDeclaredName() const { return m_DeclaredName; }
    ShaderLang::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderLang::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    Dependencies& GetDependencies() { return m_Dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }

    // A new sheet with the parsed shader's defaults.
    ShaderLang::PropertySheet* MakeProperties() const;
    // Applies that pass; the vertex channels to draw with (null for a grab pass).
    const ChannelAssigns* SetPass(int subShaderIndex, int passIndex, const ShaderLang::PropertySheet* properties);
    bool HasShadowCasterPass(int subShaderIndex) const;
    const ChannelAssigns* SetShadowCasterPass(int subShaderIndex, const ShaderLang::PropertySheet* properties);
    const ChannelAssigns* SetShadowCollectorPass(int subShaderIndex, const ShaderLang::PropertySheet* properties);
    // The first subshader whose tag of that name has exactly that value (tag ids); -1 when none.
    int GetSubShaderWithTagValue(int tagName, int tagValue) const;
    // The shader a named dependency of the text stands for; null when none.
    Shader* FindDependency(const char* name);
    int GetRenderQueue() const;

    // The shader's own limit (-1: the global one).
    int GetMaximumLOD() const;
    void SetMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    void AddMaterialUser(ShaderUserNode& node) { node.LinkAfter(m_Users); }

    // The default shader object (hidden, not saved, not editable), made on first request.
    static Shader* GetDefault();
    static ShaderLang::IntShader* GetDefaultParsedShader();
    // Every loaded shader parsed again from its text (after the device recreated its resources).
    static void ReloadAll();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    friend void CleanupShaders();
    void RefreshUserQueues();
    void ReleaseParsedShader();
    ShaderLang::Pass* GetSubShaderPass(int subShaderIndex, bool collector) const;

    ShaderLang::IntShader* m_Shader;
    ShaderLang::Pass* m_ShadowCasterPass;
    ShaderLang::Pass* m_ShadowCollectorPass;
    ShaderUserNode m_Users;
    EngineString m_DeclaredName;
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked;
    bool m_ParsePending;
    bool m_BeingParsed;
};

void RegisterClass_Shader();
// The shader asset's, the GPU program text's and the script mapper's classes replace the
// registry's entries (before the classes register).
void InstallShaderClassImplementation();
// Every loaded shader parsed again, so its GPU programs are made anew (the device's resources
// were recreated: the old programs' names died with the context).
void RebuildAllShaderPrograms();
// At shutdown: the default parsed shader goes, then the shader language's globals.
void CleanupShaders();
// The first pass, in subshader then pass order, whose LIGHTMODE tag names that light mode.
ShaderLang::Pass* FindPassWithLightMode(ShaderLang::IntShader* shader, int lightMode);

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
