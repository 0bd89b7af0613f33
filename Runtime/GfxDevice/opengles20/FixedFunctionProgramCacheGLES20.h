#pragma once

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include <map>

class GeneratedProgramES2;

// The generated programs by whole key, and their shaders by the vertex and the fragment part
// of the key, so that keys agreeing in one half share that half's shader.
class FixedFunctionProgramCacheGLES20
{
public:
    FixedFunctionProgramCacheGLES20() {}
    ~FixedFunctionProgramCacheGLES20() { Clear(); }
    FixedFunctionProgramCacheGLES20(const FixedFunctionProgramCacheGLES20&) = delete;
    FixedFunctionProgramCacheGLES20& operator=(const FixedFunctionProgramCacheGLES20&) = delete;

    // The program of the key, generated, compiled and linked on a miss. A text GL rejects is
    // reported and cached as it is.
    GeneratedProgramES2* GetProgram(const FixedFunctionStateGLES20& key);
    // Deletes every program and shader.
    void Clear();

    int GetProgramCount() const { return int(m_Programs.size()); }
    int GetVertexShaderCount() const { return int(m_VertexShaders.size()); }
    int GetFragmentShaderCount() const { return int(m_FragmentShaders.size()); }

private:
    std::map<FixedFunctionStateGLES20, GeneratedProgramES2*, FixedFunctionKeyLess> m_Programs;
    std::map<FixedFunctionStateGLES20, unsigned, VertexKeyLess> m_VertexShaders;
    std::map<FixedFunctionStateGLES20, unsigned, FragmentKeyLess> m_FragmentShaders;
};
