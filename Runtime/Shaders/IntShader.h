#pragma once

#include <vector>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

class Shader;

namespace ShaderLang
{
    class PropertySheet;
    class SubShader;

    // The runtime shader: its subshaders, its default property sheet and what the text names
    // besides (fallback, custom editor, dependencies), with the subshader chosen for drawing.
    class IntShader
    {
    public:
        enum { kPathVertexLit = 0, kPathLightmappedVertex, kPathForward, kPathDeferred, kPathCount };

        IntShader();
        ~IntShader();
        IntShader(const IntShader&) = delete;
        IntShader& operator=(const IntShader&) = delete;

        std::vector<SubShader*>& GetSubShaders() { return m_SubShaders; }
        const std::vector<SubShader*>& GetSubShaders() const { return m_SubShaders; }
        SubShader& GetSubShader(int index) { return *m_SubShaders[index]; }
        const SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
        PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
        // Takes the sheet over (one reference).
        void SetDefaultProperties(PropertySheet* sheet);
        EngineString& GetFallbackName() { return m_FallbackName; }
        EngineString& GetCustomEditorName() { return m_CustomEditorName; }
        std::vector<std::pair<EngineString, EngineString> >& GetDependencies() { return m_Dependencies; }
        int GetActiveSubShaderIndex() const { return m_ActiveSubShaderIndex; }
        void SetActiveSubShaderIndex(int index) { m_ActiveSubShaderIndex = index; }
        // The subshader serving a rendering path, -1 when none.
        int GetSubShaderIndexForPath(int path) const { return path >= 0 && path < kPathCount ? m_PathSubShaderIndex[path] : -1; }
        int GetRenderQueue() const { return m_RenderQueue; }
        bool GetIgnoreProjector() const { return m_IgnoreProjector; }
        int GetMaximumLOD() const { return m_MaximumLOD; }

        // Each subshader's own post-load, then the active subshader and the one of each path
        // within the level-of-detail limit, the render queue and the projector flag.
        void PostLoad();
        // A new limit re-chooses the subshaders.
        void SetMaximumLOD(int lod);
        // The first subshader within the limit (0 when none is).
        int FindActiveSubShaderIndex() const;
        // The value id of a tag (ids of the tag registry): in the active subshader, or in the first
        // subshader that has it; -1 when none.
        int GetTag(int tagName, bool activeOnly) const;
        int GetSubShaderRenderQueue(int index) const;
        // The shader name of a named dependency, or null.
        const EngineString* FindDependency(const EngineString& name) const;
        PropertySheet* MakeProperties() const;
        void ReleaseDeviceResources();

        // Appends copies of the fallback shader's subshaders; a fallback not found is reported.
        void ResolveFallback(std::vector<PPtr<Shader> >* dependencies, bool baked);
        // Finds the named dependencies, drops the subshaders the device cannot run (last to
        // first) and records the channels of the rest.
        void ResolveDependencies(std::vector<PPtr<Shader> >* dependencies, bool baked);

    private:
        int GetLODLimit() const;

        std::vector<SubShader*> m_SubShaders;
        int m_PathSubShaderIndex[kPathCount];
        int m_ActiveSubShaderIndex;
        int m_RenderQueue;
        int m_MaximumLOD;
        bool m_IgnoreProjector;
        PropertySheet* m_DefaultProperties;
        EngineString m_FallbackName;
        EngineString m_CustomEditorName;
        std::vector<std::pair<EngineString, EngineString> > m_Dependencies;
    };

    // BACKGROUND 1000, GEOMETRY 2000, ALPHATEST 2450, TRANSPARENT 3000, OVERLAY 4000 (any case),
    // optionally followed by a signed decimal offset.
    bool ParseRenderQueue(const EngineString& text, int& queue);
}
