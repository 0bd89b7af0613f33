/*
 * Chooses which subshader of a shader draws, and answers queries about tags, render queue,
 * dependencies and default properties. ResolveFallback appends copies of another shader's
 * subshaders and ResolveDependencies removes those the device cannot run. PostLoad then derives
 * the active subshader, one index for each rendering path, the render queue and the projector flag
 * from what is left. These results are cached, so a change to the subshader list or to the
 * level-of-detail limit needs another PostLoad. ParseRenderQueue turns the text of a queue tag
 * into a number.
 */
#include "Runtime/Shaders/IntShader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    IntShader::IntShader()
        : m_ActiveSubShaderIndex(0), m_RenderQueue(2000), m_MaximumLOD(-1), m_IgnoreProjector(false), m_DefaultProperties(nullptr)
    {
        // Until PostLoad has run, no path is served: GetSubShaderIndexForPath gives -1 for each of
        // them.
        for (int& index : m_PathSubShaderIndex)
            index = -1;
    }

    // The subshaders belong to this object alone and are deleted, while the property sheet is
    // reference counted and only loses one reference.
    IntShader::~IntShader()
    {
        if (m_DefaultProperties != nullptr)
            m_DefaultProperties->Release();
        for (SubShader* sub : m_SubShaders)
            delete sub;
    }

    void IntShader::SetDefaultProperties(PropertySheet* sheet)
    {
        if (m_DefaultProperties != nullptr)
            m_DefaultProperties->Release();
        m_DefaultProperties = sheet;
    }

    // A limit of -1 means that the shader has none of its own. Any other value replaces the global
    // limit, even when it is higher.
    int IntShader::GetLODLimit() const
    {
        return m_MaximumLOD != -1 ? m_MaximumLOD : GetGlobalMaximumLOD();
    }

    // List order decides, not the closest match. With levels 600, 300 and 100, a limit of 400
    // gives index 1, and a limit of 50 gives 0 because none fits.
    int IntShader::FindActiveSubShaderIndex() const
    {
        const int limit = GetLODLimit();
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
            if (m_SubShaders[i]->GetLOD() <= limit)
                return int(i);
        // Also the result for an empty list, so a caller must check the list before it uses the
        // index.
        return 0;
    }

    // Can be run again at any time, since each result is written anew and does not build on the
    // previous run.
    void IntShader::PostLoad()
    {
        for (SubShader* sub : m_SubShaders)
            sub->ComputeFlags();
        const int limit = GetLODLimit();
        m_ActiveSubShaderIndex = FindActiveSubShaderIndex();
        for (int path = 0; path < kPathCount; ++path)
        {
            // Unlike the active subshader, a path has no substitute: when no subshader within the
            // limit has the path's bit, the entry stays -1.
            m_PathSubShaderIndex[path] = -1;
            for (size_t i = 0; i < m_SubShaders.size(); ++i)
                if (m_SubShaders[i]->GetLOD() <= limit && (m_SubShaders[i]->GetLightingPathFlags() & (1 << path)) != 0)
                {
                    m_PathSubShaderIndex[path] = int(i);
                    break;
                }
        }
        // Forward and deferred are served only by a subshader no earlier path's subshader precedes.
        for (int path = kPathForward; path < kPathCount; ++path)
        {
            if (m_PathSubShaderIndex[path] == -1)
                continue;
            // With vertex-lit served by subshader 0 and forward by subshader 1, forward is set to
            // -1. If subshader 0 serves both, the indices are equal and forward is kept.
            for (int earlier = 0; earlier < path; ++earlier)
                if (m_PathSubShaderIndex[earlier] != -1 && m_PathSubShaderIndex[earlier] < m_PathSubShaderIndex[path])
                {
                    m_PathSubShaderIndex[path] = -1;
                    break;
                }
        }

        // Back to the defaults first, so that a newly chosen subshader without these tags does not
        // inherit the values of the one before.
        m_RenderQueue = 2000;
        m_IgnoreProjector = false;
        if (m_SubShaders.empty())
            return;
        const ShaderTagMap& tags = m_SubShaders[size_t(m_ActiveSubShaderIndex)]->GetTags();
        ShaderTagMap::const_iterator queue = tags.find(GetTagID("QUEUE"));
        int value = 0;
        // A value that names no queue was reported by the subshader's own post-load.
        if (queue != tags.end() && ParseRenderQueue(GetTagName(queue->second), value))
            m_RenderQueue = value;
        ShaderTagMap::const_iterator projector = tags.find(GetTagID("IGNOREPROJECTOR"));
        m_IgnoreProjector = projector != tags.end() && projector->second == GetTagID("true");
    }

    void IntShader::SetMaximumLOD(int lod)
    {
        // An unchanged limit skips the whole re-selection. Passing -1 hands the choice back to the
        // global limit.
        if (lod == m_MaximumLOD)
            return;
        m_MaximumLOD = lod;
        PostLoad();
    }

    int IntShader::GetTag(int tagName, bool activeOnly) const
    {
        if (activeOnly)
        {
            // SetActiveSubShaderIndex stores an index without checking it, and the list may be
            // empty, so the range is tested here.
            if (m_ActiveSubShaderIndex < 0 || size_t(m_ActiveSubShaderIndex) >= m_SubShaders.size())
                return -1;
            const ShaderTagMap& tags = m_SubShaders[size_t(m_ActiveSubShaderIndex)]->GetTags();
            ShaderTagMap::const_iterator it = tags.find(tagName);
            return it != tags.end() ? it->second : -1;
        }
        for (const SubShader* sub : m_SubShaders)
        {
            const ShaderTagMap& tags = sub->GetTags();
            ShaderTagMap::const_iterator it = tags.find(tagName);
            if (it != tags.end())
                return it->second;
        }
        return -1;
    }

    // An index outside the list, or a subshader whose own queue is -1, yields the queue PostLoad
    // took from the active subshader.
    int IntShader::GetSubShaderRenderQueue(int index) const
    {
        if (index < 0 || size_t(index) >= m_SubShaders.size())
            return m_RenderQueue;
        const int own = m_SubShaders[size_t(index)]->GetRenderQueue();
        return own != -1 ? own : m_RenderQueue;
    }

    // The pointer leads into m_Dependencies and holds only until that list is changed. With
    // duplicate names the first entry wins.
    const EngineString* IntShader::FindDependency(const EngineString& name) const
    {
        for (const std::pair<EngineString, EngineString>& dependency : m_Dependencies)
            if (dependency.first == name)
                return &dependency.second;
        return nullptr;
    }

    // The caller gets a new sheet of its own, so writing to it leaves the shader's defaults as
    // they are.
    PropertySheet* IntShader::MakeProperties() const
    {
        return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
    }

    // Covers the passes of all subshaders, not just the active one, since others may have been
    // drawn under another limit or path.
    void IntShader::ReleaseDeviceResources()
    {
        for (SubShader* sub : m_SubShaders)
            for (Pass* pass : sub->GetPasses())
                pass->ReleaseDeviceResources();
    }

    void IntShader::ResolveFallback(std::vector<PPtr<Shader> >* dependencies, bool baked)
    {
        if (m_FallbackName.empty())
            return;
        Shader* fallback = FindShaderForParse(m_FallbackName.c_str(), dependencies, baked);
        if (fallback == nullptr || fallback->GetShaderLangShader() == nullptr)
        {
            PrintConsole("Shader '%s': fallback shader '%s' not found\n", GetLastParsedShaderName().c_str(), m_FallbackName.c_str());
            return;
        }
        const IntShader& other = *fallback->GetShaderLangShader();
        // Copies are needed because each shader deletes its own subshaders. Being appended, they
        // come after the shader's own ones in each first-match search.
        for (const SubShader* sub : other.m_SubShaders)
            m_SubShaders.push_back(new SubShader(*sub));
    }

    // A missing dependency is only reported. Run this after ResolveFallback if the appended
    // subshaders are to be checked against the device as well.
    void IntShader::ResolveDependencies(std::vector<PPtr<Shader> >* dependencies, bool baked)
    {
        for (const std::pair<EngineString, EngineString>& dependency : m_Dependencies)
            if (FindShaderForParse(dependency.second.c_str(), dependencies, baked) == nullptr)
                PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetLastParsedShaderName().c_str(),
                    dependency.first.c_str(), dependency.second.c_str());
        // Going backwards, an erase moves only entries already visited. Indices chosen by an
        // earlier PostLoad may no longer match afterwards.
        for (size_t i = m_SubShaders.size(); i-- > 0;)
            if (!m_SubShaders[i]->RemoveUnsupportedPasses(m_DefaultProperties))
            {
                delete m_SubShaders[i];
                m_SubShaders.erase(m_SubShaders.begin() + std::ptrdiff_t(i));
            }
        for (SubShader* sub : m_SubShaders)
            sub->ComputeUsageFlags(m_DefaultProperties);
    }

    // On failure the result is false and queue is left untouched. "Transparent+10" gives 3000 + 10
    // = 3010, and "geometry-100" gives 1900.
    bool ParseRenderQueue(const EngineString& text, int& queue)
    {
        static const struct { const char* name; int value; } kQueues[] = {
            { "BACKGROUND", 1000 }, { "GEOMETRY", 2000 }, { "ALPHATEST", 2450 }, { "TRANSPARENT", 3000 }, { "OVERLAY", 4000 },
        };
        const EngineString upper = ToUpper(text);
        for (const auto& q : kQueues)
        {
            if (!BeginsWith(upper, q.name))
                continue;
            const char* rest = upper.c_str() + strlen(q.name);
            if (*rest == '\0')
            {
                queue = q.value;
                return true;
            }
            char* end = nullptr;
            errno = 0;
            long offset = strtol(rest, &end, 10);
            // Text after the name that is not a number, as in "GEOMETRYX", is no match for this
            // queue.
            if (end == rest)
                continue;
            // strtol saturates at the long range: narrow first so the sum cannot overflow.
            offset = offset > INT_MAX ? INT_MAX : offset < INT_MIN ? INT_MIN : offset;
            // The sum is formed in a wider type and then clamped: "OVERLAY+2147483647" ends at
            // INT_MAX instead of wrapping to a negative queue.
            const long long value = (long long)q.value + (long long)offset;
            queue = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
            return true;
        }
        return false;
    }
}
