#pragma once

#include <vector>
#include "Runtime/Utilities/EngineString.h"

namespace ShaderLang
{
    class PropertySheet;
    class SubShader;

    // The runtime shader: its subshaders, its default property sheet and what the text names
    // besides (fallback, custom editor, dependencies).
    class IntShader
    {
    public:
        IntShader();
        ~IntShader();
        IntShader(const IntShader&) = delete;
        IntShader& operator=(const IntShader&) = delete;

        std::vector<SubShader*>& GetSubShaders() { return m_SubShaders; }
        const std::vector<SubShader*>& GetSubShaders() const { return m_SubShaders; }
        SubShader& GetSubShader(int index) { return *m_SubShaders[index]; }
        PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
        // Takes the sheet over (one reference).
        void SetDefaultProperties(PropertySheet* sheet);
        EngineString& GetFallbackName() { return m_FallbackName; }
        EngineString& GetCustomEditorName() { return m_CustomEditorName; }
        std::vector<std::pair<EngineString, EngineString> >& GetDependencies() { return m_Dependencies; }
        int GetActiveSubShaderIndex() const { return m_ActiveSubShaderIndex; }
        void SetActiveSubShaderIndex(int index) { m_ActiveSubShaderIndex = index; }

    private:
        std::vector<SubShader*> m_SubShaders;
        PropertySheet* m_DefaultProperties;
        EngineString m_FallbackName;
        EngineString m_CustomEditorName;
        std::vector<std::pair<EngineString, EngineString> > m_Dependencies;
        int m_ActiveSubShaderIndex;
    };

    // BACKGROUND 1000, GEOMETRY 2000, ALPHATEST 2450, TRANSPARENT 3000, OVERLAY 4000 (any case),
    // optionally followed by a signed decimal offset.
    bool ParseRenderQueue(const EngineString& text, int& queue);
}
