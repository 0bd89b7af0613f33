/*
 * Links a vertex and a fragment shader into one GL program, finds its uniforms and sends their
 * values when it is applied. The constructor does the one-time work: it links, ties samplers to
 * texture units, registers the active uniforms in m_Params and allocates m_Cache from them.
 * ApplyGenerated then binds the program and sends values through both. A program name of 0 makes
 * ApplyGenerated do nothing.
 */
#include "Runtime/GfxDevice/opengles20/GeneratedProgramES2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESFunctions.h"
#include <cstdio>
#include <cstring>
#include <string>

GeneratedProgramES2::GeneratedProgramES2(unsigned vertexShader, unsigned fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    if (!GetGraphicsCaps().hasGLSL)
        return;
    m_Program = g_GLES2.CreateProgram();
    // GL applies attribute bindings at link time, so this must come before LinkProgram.
    BindFixedAttributeLocations(m_Program);
    g_GLES2.AttachShader(m_Program, vertexShader);
    g_GLES2.AttachShader(m_Program, fragmentShader);
    g_GLES2.LinkProgram(m_Program);
    GLint linked = GL_FALSE;
    g_GLES2.GetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ReportGlslError(m_Program, 2, nullptr);
        g_GLES2.DeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    // Uniform1i writes to the program in use, so the bind comes before the sampler loop.
    UseGlslProgram(m_Program);
    for (int i = 0; i < 8; ++i)
    {
        char name[16];
        snprintf(name, sizeof(name), "u_sampler%d", i);
        // A sampler the program does not use has location -1 and is skipped; u_sampler3, if
        // present, reads unit 3.
        const GLint location = g_GLES2.GetUniformLocation(m_Program, name);
        if (location >= 0)
            g_GLES2.Uniform1i(location, i);
    }
    GLint count = 0;
    g_GLES2.GetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        int size = 0;
        unsigned type = 0;
        const std::string reported = ReadActiveUniform(m_Program, i, size, type);
        const char* alias = FindBuiltinUniformAlias(reported.c_str());
        const char* registered = alias != nullptr ? alias : reported.c_str();
        // GL knows the uniform only by its reported name, so the alias is used for registering but
        // not here.
        const GLint location = g_GLES2.GetUniformLocation(m_Program, reported.c_str());
        switch (type)
        {
        case GL_FLOAT: m_Params.AddVectorParam(registered, location, 1, nullptr); break;
        case GL_FLOAT_VEC2: m_Params.AddVectorParam(registered, location, 2, nullptr); break;
        case GL_FLOAT_VEC3: m_Params.AddVectorParam(registered, location, 3, nullptr); break;
        case GL_FLOAT_VEC4: m_Params.AddVectorParam(registered, location, 4, nullptr); break;
        case GL_FLOAT_MAT3: m_Params.AddMatrixParam(registered, location, 3, 3, nullptr); break;
        case GL_FLOAT_MAT4: m_Params.AddMatrixParam(registered, location, 4, 4, nullptr); break;
        default: break;
        }
    }
    AllocateUniformCache(m_Cache, m_Params, -1, -1);
}

GeneratedProgramES2::~GeneratedProgramES2()
{
    if (m_Program != 0)
        g_GLES2.DeleteProgram(m_Program);
    FreeUniformCache(m_Cache);
}

void GeneratedProgramES2::ApplyGenerated(const ShaderLang::PropertySheet* properties)
{
    if (m_Program == 0)
        return;
    UseGlslProgram(m_Program);
    if (m_Params.NeedsPreparing())
        m_Params.MakeReady();
    SendValueParameters(m_Params, m_Cache, properties);
}
