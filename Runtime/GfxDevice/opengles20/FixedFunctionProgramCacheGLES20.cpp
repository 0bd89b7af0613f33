/*
 * Turns a fixed-function state into a program and remembers the result. GetProgram looks for the
 * whole key first and on a miss looks up each half's shader on its own, so a new program may
 * compile two shaders, one or none. Clear empties the three maps and also serves the destructor.
 */
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramCacheGLES20.h"
#include "Runtime/GfxDevice/opengles20/GeneratedProgramES2.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Platform/GL/GLESFunctions.h"

GeneratedProgramES2* FixedFunctionProgramCacheGLES20::GetProgram(const FixedFunctionStateGLES20& key)
{
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return found->second;

    // The full key goes into each map; the map's own comparator decides which fields count.
    auto vertex = m_VertexShaders.find(key);
    if (vertex == m_VertexShaders.end())
    {
        const unsigned shader = g_GLES2.CreateShader(GL_VERTEX_SHADER);
        CompileShaderGLES20(shader, GenerateVertexShaderText(key));
        vertex = m_VertexShaders.emplace(key, shader).first;
    }
    auto fragment = m_FragmentShaders.find(key);
    if (fragment == m_FragmentShaders.end())
    {
        const unsigned shader = g_GLES2.CreateShader(GL_FRAGMENT_SHADER);
        CompileShaderGLES20(shader, GenerateFragmentShaderText(key));
        fragment = m_FragmentShaders.emplace(key, shader).first;
    }
    GeneratedProgramES2* program = KESTO_NEW(GeneratedProgramES2, kMemGfxDevice)(vertex->second, fragment->second);
    m_Programs.emplace(key, program);
    return program;
}

void FixedFunctionProgramCacheGLES20::Clear()
{
    // Programs go before the shaders they were built from, and the emptied maps leave a second
    // Clear nothing to delete.
    for (auto& entry : m_Programs)
        KESTO_DELETE(entry.second, kMemGfxDevice);
    m_Programs.clear();
    for (auto& entry : m_VertexShaders)
        if (entry.second != 0)
            g_GLES2.DeleteShader(entry.second);
    m_VertexShaders.clear();
    for (auto& entry : m_FragmentShaders)
        if (entry.second != 0)
            g_GLES2.DeleteShader(entry.second);
    m_FragmentShaders.clear();
}
