#pragma once

#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/TextAsset.h"

namespace ShaderLang { class IntShader; class Pass; }

// The shader asset: the source text of one shader and its parsed form. A shader that cannot be
// parsed, or has nothing the device runs, shares the default parsed shader (magenta).
class Shader : public TextAsset
{
    KESTO_DECLARE_OBJECT_CLASS(Shader, TextAsset, 48, false)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    void AwakeAfterLoad(int mode) override;
    const char* GetName() const override { return m_DeclaredName.c_str(); }
    bool SetScript(const EngineString& text, bool raw) override;

    void Parse(const char* text, size_t length);
    void PostLoad();
    bool IsSupported() const;
    ShaderLang::IntShader* GetShaderLabShader() const { return m_Shader; }
    int GetActiveSubShaderIndex() const;
    const EngineString& GetDeclaredName() const { return m_DeclaredName; }
    ShaderLang::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderLang::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }

    // The default shader object (hidden, not saved, not editable), made on first request.
    static Shader* GetDefault();
    static ShaderLang::IntShader* GetDefaultParsedShader();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    friend void CleanupShaders();
    ShaderLang::IntShader* m_Shader;
    ShaderLang::Pass* m_ShadowCasterPass;
    ShaderLang::Pass* m_ShadowCollectorPass;
    EngineString m_DeclaredName;
    std::vector<PPtr<Shader> > m_Dependencies;
    bool m_ShaderIsBaked;
    bool m_ParsePending;
};

void RegisterClass_Shader();
// The shader asset's class replaces the registry's empty entry (before the classes register).
void InstallShaderClassImplementation();
// At shutdown: the default parsed shader goes, then the shader language's globals.
void CleanupShaders();

namespace ShaderLang
{
    // Computes every subshader's flags and chooses the active subshader: the first within the
    // level-of-detail limit, 0 when every one is past it.
    void PostLoadIntShader(IntShader& shader);
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
