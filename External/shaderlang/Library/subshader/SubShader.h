/*
 * Declares the subshader as a list of shared passes with summary values cached beside it, so that
 * reading them each frame is a plain field access. The list, count, tags and LOD are open to
 * callers through accessors, and nothing recomputes the summaries when those are edited.
 */
#pragma once

#include <vector>
#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "Runtime/Shaders/ShaderPropertyUsage.h"

namespace ShaderLang
{
    class Pass;
    class PropertySheet;

    // The runtime subshader: shared passes plus what the renderer needs of them each frame.
    class SubShader
    {
    public:
        // Bits that can be combined; 0 means that no pass counted toward a lighting path.
        enum LightingPathFlags { kPathVertexLit = 1, kPathLightmappedVertex = 2, kPathForwardBase = 4, kPathDeferred = 8 };

        SubShader();
        // Shares the other's passes; the flags about its passes start cleared.
        explicit SubShader(const SubShader& other);
        ~SubShader();
        SubShader& operator=(const SubShader&) = delete;

        void AppendPass(Pass* pass);          // takes over one reference
        void InsertPassFirst(Pass* pass);     // adds a reference
        void AppendPassesByName(const EngineString& name, SubShader& target) const;
        void ComputeUsageFlags(const PropertySheet* sheet);
        void ReleasePrograms();
        bool RemoveUnsupportedPasses(const PropertySheet* sheet);
        void ComputeFlags();
        // Null when none of the counted passes has that mode; the result carries no added
        // reference.
        Pass* FindPassByLightMode(int lightMode) const;

        std::vector<Pass*>& GetPasses() { return m_Passes; }
        const std::vector<Pass*>& GetPasses() const { return m_Passes; }
        int GetPassCount() const { return m_PassCount; }
        void SetPassCount(int count) { m_PassCount = count; }
        ShaderTagMap& GetTags() { return m_Tags; }
        const ShaderTagMap& GetTags() const { return m_Tags; }
        int GetUsageFlags() const { return m_UsageFlags; }
        SubShaderPropertyIDs& GetPropertyIDs() { return m_PropertyIDs; }
        int GetLOD() const { return m_LOD; }
        void SetLOD(int lod) { m_LOD = lod; }
        int GetLightingPathFlags() const { return m_LightingPathFlags; }
        bool HasForwardAddPass() const { return m_HasForwardAdd; }
        bool ForwardAddHasShadowVariants() const { return m_ForwardAddHasShadowVariants; }
        bool OnlyShadowPassesRemain() const { return m_OnlyShadowPasses; }
        bool CastsShadows() const { return m_CastsShadows; }
        Pass* GetShadowCasterPass() const { return m_ShadowCaster; }
        Pass* GetShadowCollectorPass() const { return m_ShadowCollector; }
        int GetRenderQueue() const { return m_RenderQueue; }

    private:
        // Each entry owns one reference, which the destructor releases, so code that edits the
        // list through GetPasses has to keep the references balanced.
        std::vector<Pass*> m_Passes;
        // Kept apart from m_Passes.size(), because SetPassCount can change it alone.
        int m_PassCount;
        ShaderTagMap m_Tags;
        int m_UsageFlags;
        SubShaderPropertyIDs m_PropertyIDs;
        int m_LOD;
        int m_LightingPathFlags;
        bool m_HasForwardAdd;
        bool m_ForwardAddHasShadowVariants;
        bool m_OnlyShadowPasses;
        bool m_CastsShadows;
        // Both shadow pointers are borrowed from m_Passes and set by ComputeFlags; they go stale
        // once their pass leaves the list.
        Pass* m_ShadowCaster;
        Pass* m_ShadowCollector;
        // Stays -1 while no queue tag has been parsed.
        int m_RenderQueue;
    };

    // Forgets the tag ids cached once per process (the shader language's clean-up).
    void ResetSubShaderTagCache();
}
