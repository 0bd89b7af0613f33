/*
 * Turns GLSL text into linked GL programs and feeds them uniforms and textures for each draw.
 * Variant 0 is the plain program, built by the constructor; variants 1 to 3 are fogged copies, one
 * per fog mode, built when a draw first asks for them. Each variant has its own program, shaders,
 * parameter set and value cache, because uniform locations belong to one program. ApplyForDraw
 * picks the variant, makes it current and then sends values, in that order, since GL uniform calls
 * act on the current program. Fogged variants take over the attribute locations of variant 0, so
 * one channel setup serves them all.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslFogPatcher.h"
#include "Runtime/GfxDevice/opengles20/GlslProgramText.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/SubProgram.h"
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>
#include <cstring>
#include <vector>

namespace
{
    // Ties a GLSL attribute name to a fixed location, the vertex component it stands for and the
    // mesh channel that feeds it.
    struct AttributeRow
    {
        const char* name;
        int location;            // -1: none
        VertexComponent component;
        const char* channel;
    };
    const AttributeRow kAttributeRows[] = {
        { "_glesVertex", 0, kVertexCompVertex, "Vertex" },
        { "_glesColor", 1, kVertexCompColor, "Color" },
        { "_glesNormal", 2, kVertexCompNormal, "Normal" },
        { "_gles_unused__", -1, kVertexCompUnused, "" },
        { "_glesMultiTexCoord0", 3, kVertexCompTexCoord0, "TexCoord" },
        { "_glesMultiTexCoord1", 4, kVertexCompTexCoord1, "TexCoord1" },
        { "_glesMultiTexCoord2", 5, kVertexCompTexCoord2, "TexCoord2" },
        { "_glesMultiTexCoord3", 6, kVertexCompTexCoord3, "TexCoord3" },
        { "_glesMultiTexCoord4", 7, kVertexCompTexCoord4, "TexCoord4" },
        { "_glesMultiTexCoord5", 8, kVertexCompTexCoord5, "TexCoord5" },
        { "_glesMultiTexCoord6", 9, kVertexCompTexCoord6, "TexCoord6" },
        { "_glesMultiTexCoord7", 10, kVertexCompTexCoord7, "TexCoord7" },
    };

    // Maps a uniform name as GL reports it to the name it is registered under in the parameter
    // set.
    struct UniformAlias
    {
        const char* glsl;
        const char* engine;
    };
    const UniformAlias kAliases[] = {
        { "gl_ProjectionMatrix", "glstate_matrix_projection" },
        { "gl_NormalMatrix", "_glesNormalMatrix" },
        { "gl_ModelViewProjectionMatrix", "glstate_matrix_mvp" },
        { "gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0" },
        { "gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0" },
        { "gl_ModelViewMatrix", "glstate_matrix_modelview0" },
        { "gl_TextureMatrix0", "glstate_matrix_texture0" }, { "gl_TextureMatrix1", "glstate_matrix_texture1" },
        { "gl_TextureMatrix2", "glstate_matrix_texture2" }, { "gl_TextureMatrix3", "glstate_matrix_texture3" },
        { "gl_TextureMatrix4", "glstate_matrix_texture4" }, { "gl_TextureMatrix5", "glstate_matrix_texture5" },
        { "gl_TextureMatrix6", "glstate_matrix_texture6" }, { "gl_TextureMatrix7", "glstate_matrix_texture7" },
        { "_glesLightSource[0].diffuse", "kesto_LightColor0" }, { "_glesLightSource[1].diffuse", "kesto_LightColor1" },
        { "_glesLightSource[2].diffuse", "kesto_LightColor2" }, { "_glesLightSource[3].diffuse", "kesto_LightColor3" },
        { "_glesLightSource[0].position", "kesto_LightPosition0" }, { "_glesLightSource[1].position", "kesto_LightPosition1" },
        { "_glesLightSource[2].position", "kesto_LightPosition2" }, { "_glesLightSource[3].position", "kesto_LightPosition3" },
        { "_glesLightSource[0].spotDirection", "glstate_light0_spotDirection" },
        { "_glesLightSource[1].spotDirection", "glstate_light1_spotDirection" },
        { "_glesLightSource[2].spotDirection", "glstate_light2_spotDirection" },
        { "_glesLightSource[3].spotDirection", "glstate_light3_spotDirection" },
        { "_glesLightSource[0].atten", "kesto_LightAtten0" }, { "_glesLightSource[1].atten", "kesto_LightAtten1" },
        { "_glesLightSource[2].atten", "kesto_LightAtten2" }, { "_glesLightSource[3].atten", "kesto_LightAtten3" },
        { "_glesLightModel.ambient", "glstate_lightmodel_ambient" },
    };

    // The error text in CollectGlslUniforms spells this number out, so the two have to change
    // together.
    const int kMaxUniformArraySize = 99;


    int CountOccurrences(const std::string& text, const char* word)
    {
        // Counts without overlap, because the search resumes behind each hit.
        int count = 0;
        const size_t length = strlen(word);
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length))
            ++count;
        return count;
    }

    bool EndsWith(const std::string& text, const char* suffix)
    {
        // The length test comes first, as the unsigned subtraction would wrap for a text shorter
        // than the suffix.
        const size_t length = strlen(suffix);
        return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
    }

    // Sends a uniform unless the cache shows that the program already holds the same bytes. The
    // cache must belong to the current program; with another one bound, the value would go to the
    // wrong place while the cache records it as sent. Negative locations and null values are
    // ignored.
    void SetUniformCached(UniformValueCache& cache, int location, const float* value, int components)
    {
        if (location < 0 || value == nullptr)
            return;
        // Locations beyond the cache are still sent, just every time.
        if (location < cache.count)
        {
            // Each location owns four floats, so location 3 starts at float 12. Only the
            // components in use are compared and stored, so a location should keep one component
            // count. The test is bitwise: 0.0 and -0.0 count as different.
            float* slot = cache.values + size_t(location) * 4;
            if (memcmp(slot, value, sizeof(float) * size_t(components)) == 0)
                return;
            memcpy(slot, value, sizeof(float) * size_t(components));
        }
        switch (components)
        {
        case 1: g_GLES2.Uniform1fv(location, 1, value); break;
        case 2: g_GLES2.Uniform2fv(location, 1, value); break;
        case 3: g_GLES2.Uniform3fv(location, 1, value); break;
        default: g_GLES2.Uniform4fv(location, 1, value); break;
        }
    }

    void PrintTitledSource(const char* title, const std::string& source)
    {
        PrintConsole("%s", title);
        PrintLongMessageInLines(source.c_str());
    }
}

std::string ReadActiveUniform(unsigned program, int index, int& size, unsigned& type)
{
    char buffer[1024];
    GLsizei length = 0;
    GLint reportedSize = 0;
    GLenum reportedType = 0;
    // Keeps the name empty if GL writes nothing, for instance on a bad index.
    buffer[0] = '\0';
    g_GLES2.GetActiveUniform(program, GLuint(index), sizeof(buffer), &length, &reportedSize, &reportedType, buffer);
    size = reportedSize;
    type = reportedType;
    // The reported length is used only when it lies between 1 and 1023; otherwise the name ends at
    // the first zero byte within the buffer.
    return std::string(buffer, length > 0 && length < GLsizei(sizeof(buffer)) ? size_t(length) : strnlen(buffer, sizeof(buffer)));
}

void UseGlslProgram(unsigned program)
{
    // A null device also fails the cast, so the plain GL call covers both no device and a device
    // of another class.
    if (GfxDeviceGLES20* device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice()))
        device->UseGLProgram(int(program));
    else
        g_GLES2.UseProgram(program);
}

// Binds the whole table whether or not the program uses a name, which GL permits. The bindings
// take effect at the next link, so call this before linking.
void BindFixedAttributeLocations(unsigned program)
{
    const int maxAttributes = GetGraphicsCaps().maxVertexAttribs;
    for (const AttributeRow& row : kAttributeRows)
        if (row.location >= 0 && row.location < maxAttributes)
            g_GLES2.BindAttribLocation(program, GLuint(row.location), row.name);
}

// Expects the matching program to be current. Scalars and vectors go through the cache, while
// matrices are sent on every call.
void SendValueParameters(const GpuProgramParameters& params, UniformValueCache& cache, const ShaderLang::PropertySheet* properties)
{
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParams())
    {
        const FastPropertyName name(p.name);
        if (p.rowCount == 1 && p.arraySize == 1)
        {
            if (p.colCount == 1)
            {
                const float value = ShaderLang::GetFloatForDraw(properties, name);
                SetUniform1Cached(cache, p.index, &value);
                continue;
            }
            const float* vector = ShaderLang::GetVectorForDraw(properties, name);
            switch (p.colCount)
            {
            case 2: SetUniform2Cached(cache, p.index, vector); break;
            case 3: SetUniform3Cached(cache, p.index, vector); break;
            default: SetUniform4Cached(cache, p.index, vector); break;
            }
            continue;
        }
        // The value may be missing or shorter than 16 floats. Whatever is not supplied stays zero,
        // so a null result sends a zero matrix instead of leaving the previous one in GL.
        int available = 0;
        const float* values = ShaderLang::GetMatrixForDraw(properties, name, 16, &available);
        float matrix[16] = {};
        for (int i = 0; values != nullptr && i < 16 && i < available; ++i)
            matrix[i] = values[i];
        if (p.rowCount == 3 && p.colCount == 3)
        {
            // Takes the upper left 3x3 part by dropping elements 3, 7 and 11 and the last four,
            // because GL wants nine tightly packed floats here.
            const float upper[9] = { matrix[0], matrix[1], matrix[2], matrix[4], matrix[5], matrix[6], matrix[8], matrix[9], matrix[10] };
            g_GLES2.UniformMatrix3fv(p.index, 1, GL_FALSE, upper);
        }
        else
            g_GLES2.UniformMatrix4fv(p.index, 1, GL_FALSE, matrix);
    }
}

const char* FindBuiltinUniformAlias(const char* glslName)
{
    if (glslName == nullptr)
        return nullptr;
    // Compares whole names, so gl_ModelViewMatrix cannot match the row of
    // gl_ModelViewMatrixTranspose and the table order does not matter.
    for (const UniformAlias& alias : kAliases)
        if (strcmp(alias.glsl, glslName) == 0)
            return alias.engine;
    return nullptr;
}

// Sizes the cache by the highest location that goes through it, not by the number of uniforms.
// Vectors at 0, 2 and 5 with a fog colour at 7 give count 8, or 8 * 4 * 4 = 128 bytes. Matrices
// are left out because they bypass the cache.
void AllocateUniformCache(UniformValueCache& cache, const GpuProgramParameters& parameters, int fogParamsLocation,
    int fogColorLocation)
{
    // Releases an earlier block first, so the cache must hold either a valid pointer or null on
    // entry.
    FreeUniformCache(cache);
    int largest = -1;
    for (const GpuProgramParameters::ValueParameter& p : parameters.GetValueParams())
        if (p.rowCount == 1 && p.arraySize == 1 && p.index > largest)
            largest = p.index;
    const int vectorLocation = parameters.GetBuiltinParams().vec[kShaderInstanceVecScale].gpuIndex;
    // These locations are not covered by the loop above. Absent ones are -1 and never raise the
    // maximum.
    for (int location : { vectorLocation, fogParamsLocation, fogColorLocation })
        if (location > largest)
            largest = location;
    cache.count = largest + 1;
    if (cache.count == 0)
        return;
    const size_t bytes = size_t(cache.count) * 4 * sizeof(float);
    cache.values = static_cast<float*>(KESTO_MALLOC_ALIGNED(kMemShader, bytes, 16));
    if (cache.values == nullptr)
    {
        // With count 0 the setters send each value directly, so drawing goes on without the cache.
        cache.count = 0;
        return;
    }
    // GL sets uniforms to zero when a program links, so zeros describe its true state and a first
    // write of zero can be skipped. The cache therefore has to be made before any value is sent
    // past it.
    memset(cache.values, 0, bytes);
}

void FreeUniformCache(UniformValueCache& cache)
{
    if (cache.values != nullptr)
        KESTO_FREE(kMemShader, cache.values);
    // Clearing both fields makes a second call harmless and turns later cached sets into direct
    // ones.
    cache.values = nullptr;
    cache.count = 0;
}

void SetUniform1Cached(UniformValueCache& cache, int location, const float* value) { SetUniformCached(cache, location, value, 1); }
void SetUniform2Cached(UniformValueCache& cache, int location, const float* value) { SetUniformCached(cache, location, value, 2); }
void SetUniform3Cached(UniformValueCache& cache, int location, const float* value) { SetUniformCached(cache, location, value, 3); }
void SetUniform4Cached(UniformValueCache& cache, int location, const float* value) { SetUniformCached(cache, location, value, 4); }

// Kinds 0 and 1 read a shader log, kind 2 a program log. With an empty log nothing is printed, not
// even the source.
void ReportGlslError(unsigned object, int kind, const char* source)
{
    if (kind < 0 || kind > 2)
    {
        ErrorString("Unknown error type");
        return;
    }
    char log[4096];
    log[0] = '\0';
    GLsizei length = 0;
    if (kind == 2)
        g_GLES2.GetProgramInfoLog(object, sizeof(log), &length, log);
    else
        g_GLES2.GetShaderInfoLog(object, sizeof(log), &length, log);
    // Ends the text at the reported length if that fits the buffer, else at the last byte, so the
    // log is terminated in either case.
    log[length >= 0 && length < GLsizei(sizeof(log)) ? length : sizeof(log) - 1] = '\0';
    if (log[0] == '\0')
        return;
    if (source != nullptr)
    {
        PrintConsole("-------- GLSL source: \n");
        PrintLongMessageInLines(source);
    }
    PrintConsole("-------- GLSL error: %s\n\n", log);
}

bool CompileShaderGLES20(unsigned shader, const std::string& text)
{
    const char* sources[1] = { text.c_str() };
    // The null length array tells GL that the string is zero-terminated. GL copies the text, so it
    // only has to live through this call.
    g_GLES2.ShaderSource(shader, 1, sources, nullptr);
    g_GLES2.CompileShader(shader);
    GLint compiled = GL_FALSE;
    g_GLES2.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    // The caller passes only the shader object, so its stage is asked back from GL to choose the
    // error kind.
    GLint type = 0;
    g_GLES2.GetShaderiv(shader, GL_SHADER_TYPE, &type);
    ReportGlslError(shader, type == GL_FRAGMENT_SHADER ? 1 : 0, text.c_str());
    return false;
}

// Lists the active uniforms of a linked program and registers them as texture, vector or matrix
// parameters. It leaves that program current, because the sampler units set below go to the
// current program.
void CollectGlslUniforms(unsigned program, GpuProgramParameters& parameters, GpuProgramUsedProperties* usedProperties)
{
    UseGlslProgram(program);
    GLint count = 0;
    g_GLES2.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        GLint size = 0;
        GLenum type = 0;
        const std::string reported = ReadActiveUniform(program, i, size, type);
        // ApplyForDraw sends the fog uniforms itself by their stored locations, so they must not
        // become ordinary parameters.
        if (reported == "_kesto_FogParams" || reported == "_kesto_FogColor" || reported.compare(0, 3, "gl_") == 0)
            continue;
        const char* alias = FindBuiltinUniformAlias(reported.c_str());
        std::string registered = alias != nullptr ? alias : reported;
        // GL knows only the reported name, so the location is looked up by that one and not by the
        // alias.
        const int location = g_GLES2.GetUniformLocation(program, reported.c_str());

        // An array may be reported with a trailing "[0]". A float array "_W[0]" of size 3 has base
        // "_W" and is registered as "_W0", "_W1" and "_W2"; with size 1 it becomes the single
        // parameter "_W0".
        const bool endsWithZero = EndsWith(reported, "[0]");
        const bool isArray = size > 1 || endsWithZero;
        std::string base = reported;
        if (isArray)
        {
            // A longer array is cut, not rejected: the error is logged and the first 99 elements
            // are registered.
            if (size > kMaxUniformArraySize)
            {
                size = kMaxUniformArraySize;
                ErrorString("GLSL: array sizes larger than 99 not supported");
            }
            if (endsWithZero)
            {
                base = reported.substr(0, reported.size() - 3);
                if (alias == nullptr)
                    registered = base + "0";
            }
        }

        int columns = 0, rows = 1;
        switch (type)
        {
        case GL_FLOAT: columns = 1; break;
        case GL_FLOAT_VEC2: columns = 2; break;
        case GL_FLOAT_VEC3: columns = 3; break;
        case GL_FLOAT_VEC4: columns = 4; break;
        case GL_FLOAT_MAT3: rows = columns = 3; break;
        case GL_FLOAT_MAT4: rows = columns = 4; break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW_EXT:
        case GL_SAMPLER_CUBE:
        {
            // The unit is the number of textures registered so far, so the third sampler reads
            // unit 2. ApplyForDraw relies on this when it uses the list index as the unit. The
            // size has to be read before the new entry is added.
            g_GLES2.Uniform1i(location, GLint(parameters.GetTextureParams().size()));
            parameters.AddTextureParam(registered.c_str(), location, -1, type == GL_SAMPLER_CUBE ? kTexDimCUBE : kTexDim2D,
                usedProperties);
            continue;
        }
        default:
            // Uniforms of other types, such as integers or 2x2 matrices, get no parameter and are
            // not sent by this class.
            continue;
        }

        const int elements = isArray && size >= 2 ? size : 1;
        for (int element = 0; element < elements; ++element)
        {
            std::string name = registered;
            int elementLocation = location;
            if (elements > 1)
            {
                // Each element's location is asked for by name instead of being counted up from
                // the first. The names are built from the base, so an alias applies only to a
                // uniform that is not expanded.
                elementLocation = g_GLES2.GetUniformLocation(program, (base + "[" + std::to_string(element) + "]").c_str());
                name = base + std::to_string(element);
            }
            if (rows == 1)
                parameters.AddVectorParam(name.c_str(), elementLocation, columns, usedProperties);
            else
                parameters.AddMatrixParam(name.c_str(), elementLocation, rows, columns, usedProperties);
        }
    }
}

// Builds variant 0 and reads its uniforms into the owner's parameter set 0. Empty source creates
// no program, and ApplyForDraw then returns at once.
GlslGpuProgramGLES20::GlslGpuProgramGLES20(ShaderLang::SubProgram& owner, const char* source, GpuProgramUsedProperties* usedProperties)
    : m_Owner(owner)
{
    m_Kind = kGpuProgramGLSLES;
    owner.SetParameterSetCount(true);
    const std::string text = source != nullptr ? source : "";
    if (text.empty())
        return;
    if (!GetGraphicsCaps().hasGLSL)
    {
        m_NotSupported = true;
        return;
    }
    // LinkVariant takes the program from this slot, so it must be filled first.
    m_Programs[0] = g_GLES2.CreateProgram();
    const GlslProgramStages stages = SplitGlslProgramText(text);
    if (!LinkVariant(0, stages.vertex, stages.fragment))
    {
        // Log and sources are printed while the shader objects still exist; the destructor deletes
        // them later.
        ReportGlslError(m_Programs[0], 2, nullptr);
        PrintShaderSources(0);
        m_NotSupported = true;
        return;
    }
    // Kept so that GetFogVariant can patch the original texts later. Fragment precision is not in
    // them yet, as LinkVariant adds it for each variant.
    m_VertexSource = stages.vertex;
    m_FragmentSource = stages.fragment;
    m_Source = stages.fragment.c_str();
    GpuProgramParameters& params = owner.GetParams(0);
    CollectGlslUniforms(m_Programs[0], params, usedProperties);
    if (int(params.GetTextureParams().size()) > GetGraphicsCaps().maxTexImageUnits)
        m_NotSupported = true;
    // The plain program has no fog uniforms, hence the two -1 locations.
    AllocateUniformCache(m_Caches[0], params, -1, -1);
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    // Covers all variants, built or not, since DeleteVariant skips zero names. The GL calls need
    // the context to be current.
    for (int variant = 0; variant < 4; ++variant)
    {
        DeleteVariant(variant);
        FreeUniformCache(m_Caches[variant]);
    }
}

void GlslGpuProgramGLES20::DeleteVariant(int variant)
{
    if (m_VertexShaders[variant] != 0)
        g_GLES2.DeleteShader(m_VertexShaders[variant]);
    if (m_FragmentShaders[variant] != 0)
        g_GLES2.DeleteShader(m_FragmentShaders[variant]);
    if (m_Programs[variant] != 0)
        g_GLES2.DeleteProgram(m_Programs[variant]);
    // Zero marks the slot as not built, which GetFogVariant tests, and keeps the names from being
    // deleted twice.
    m_VertexShaders[variant] = m_FragmentShaders[variant] = m_Programs[variant] = 0;
}

// Fixes the attribute locations for variant 0 and records in the owner which mesh channel feeds
// which component. It searches the source text because nothing is linked yet, and GL applies the
// bindings only at link time.
void GlslGpuProgramGLES20::BindAttributesByName(const std::string& vertex, unsigned program)
{
    ChannelAssigns& channels = m_Owner.GetChannels();
    const int maxAttributes = GetGraphicsCaps().maxVertexAttribs;
    for (const AttributeRow& row : kAttributeRows)
    {
        if (vertex.find(row.name) == std::string::npos)
            continue;
        // The unused row has no location: it counts as past every limit.
        if (row.location < 0 || row.location >= maxAttributes)
        {
            // With a limit of 8, locations 0 to 7 are usable, so _glesMultiTexCoord5 at 8 ends up
            // here. Rows bound before it stay bound, and the tangent step below is skipped.
            ErrorString("Shader uses too many vertex attributes for this platform");
            return;
        }
        g_GLES2.BindAttribLocation(program, GLuint(row.location), row.name);
        const ShaderChannel channel = ShaderChannelFromName(row.channel);
        if (channel != kShaderChannelNone)
            channels.Bind(channel, row.component);
    }
    // A single mention can be just the declaration; a second one is taken as a use.
    if (CountOccurrences(vertex, "TANGENT") >= 2)
    {
        // Tangents take the first of texture coordinates 2 to 6 that has no source yet, so this
        // must follow the loop that binds the named attributes. If all five are taken, tangents
        // stay unbound.
        for (int component = kVertexCompTexCoord2; component <= kVertexCompTexCoord6; ++component)
            if (channels.GetSourceForTarget(VertexComponent(component)) == kShaderChannelNone)
            {
                channels.Bind(kShaderChannelTangent, VertexComponent(component));
                // Derives the location from the component's number instead of the table, so the
                // enum values and the table's locations have to move together.
                g_GLES2.BindAttribLocation(program, GLuint(component - 2), "_glesTANGENT");
                break;
            }
    }
}

// Reads the attributes from the linked variant 0 and binds the same names to the same locations in
// the new program. Mesh data set up for variant 0 then fits the fogged one. Must run after variant
// 0 has linked and before the new program links.
void GlslGpuProgramGLES20::CopyAttributeLocations(unsigned program)
{
    GLint count = 0;
    g_GLES2.GetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = '\0';
        g_GLES2.GetActiveAttrib(m_Programs[0], GLuint(i), sizeof(name), &length, &size, &type, name);
        name[length >= 0 && length < GLsizei(sizeof(name)) ? length : sizeof(name) - 1] = '\0';
        const GLint location = g_GLES2.GetAttribLocation(m_Programs[0], name);
        // Built-in inputs have no location and report -1.
        if (location >= 0)
            g_GLES2.BindAttribLocation(program, GLuint(location), name);
    }
}

// Compiles and links one variant into its slot. On failure the objects made so far stay in the
// arrays: the constructor still prints their sources, while GetFogVariant deletes them.
bool GlslGpuProgramGLES20::LinkVariant(int variant, const std::string& vertex, const std::string& fragment)
{
    const unsigned program = m_Programs[variant];
    m_VertexShaders[variant] = g_GLES2.CreateShader(GL_VERTEX_SHADER);
    // Attributes are bound before LinkProgram, as a later binding would have no effect until
    // another link.
    if (variant == 0)
        BindAttributesByName(vertex, program);
    else
        CopyAttributeLocations(program);
    if (!CompileShaderGLES20(m_VertexShaders[variant], vertex))
    {
        PrintConsole("GLES20: failed to compile vertex shader:\n%s\n", vertex.c_str());
        // The fragment slot is not filled by this attempt, so PrintShaderSources has only the
        // vertex text to show.
        return false;
    }
    m_FragmentShaders[variant] = g_GLES2.CreateShader(GL_FRAGMENT_SHADER);
    // GL receives this adjusted text, so the failure message prints it instead of the stored one.
    const std::string compiled = InsertFragmentPrecision(fragment, GetGraphicsCaps().isAdreno);
    if (!CompileShaderGLES20(m_FragmentShaders[variant], compiled))
    {
        PrintConsole("GLES20: failed to compile fragment shader:\n%s\n", compiled.c_str());
        return false;
    }
    g_GLES2.AttachShader(program, m_VertexShaders[variant]);
    g_GLES2.AttachShader(program, m_FragmentShaders[variant]);
    g_GLES2.LinkProgram(program);
    GLint linked = GL_FALSE;
    g_GLES2.GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

// Reads the texts back from GL, which shows what was really compiled, including inserted precision
// or fog code.
void GlslGpuProgramGLES20::PrintShaderSources(int variant)
{
    const unsigned shaders[2] = { m_VertexShaders[variant], m_FragmentShaders[variant] };
    const char* titles[2] = { "Vertex Shader:\n", "Fragment Shader:\n" };
    for (int i = 0; i < 2; ++i)
    {
        if (shaders[i] == 0)
            continue;
        GLint length = 0;
        g_GLES2.GetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        // The extra byte keeps the buffer non-empty even when GL reports length 0, so back() is
        // valid.
        std::vector<char> source(size_t(length > 0 ? length : 0) + 1, '\0');
        GLsizei written = 0;
        g_GLES2.GetShaderSource(shaders[i], GLsizei(source.size()), &written, source.data());
        source.back() = '\0';
        PrintTitledSource(titles[i], source.data());
    }
}

// Returns the variant to draw with, building it on first use. Any obstacle gives 0, the unfogged
// program, so a draw still happens. The first draw in a new fog mode pays for compiling and
// linking.
int GlslGpuProgramGLES20::GetFogVariant(int fogMode)
{
    if (fogMode <= 0 || fogMode > 3)
        return 0;
    // A failed mode is not tried again, which spares a compile on each draw. An empty fragment
    // text means there is nothing to patch, as after a failed constructor.
    if (m_FogFailed[fogMode] || m_FragmentSource.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;
    std::string vertex = m_VertexSource;
    std::string fragment = m_FragmentSource;
    // The richer patch adds two varyings. With a limit of 8, six existing declarations still fit
    // (2 + 6 = 8), while seven select the patch with one float.
    const bool varyingsFit = 2 + CountOccurrences(vertex, "varying ") <= GetGraphicsCaps().maxVaryingVectors;
    if (!InsertFogIntoGLSL(vertex, fragment, fogMode, varyingsFit))
    {
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = g_GLES2.CreateProgram();
    if (!LinkVariant(fogMode, vertex, fragment))
    {
        // Also resets the program slot to 0; otherwise the broken program would look built.
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    GpuProgramParameters& params = m_Owner.GetParams(fogMode);
    // Used properties are gathered for variant 0 only, so null is passed here.
    CollectGlslUniforms(m_Programs[fogMode], params, nullptr);
    // A uniform the linker removed gives -1, which ApplyForDraw checks before sending.
    m_FogParamsLocation[fogMode] = g_GLES2.GetUniformLocation(m_Programs[fogMode], "_kesto_FogParams");
    m_FogColorLocation[fogMode] = g_GLES2.GetUniformLocation(m_Programs[fogMode], "_kesto_FogColor");
    // The fog locations are passed in because CollectGlslUniforms left them out of the parameter
    // set.
    AllocateUniformCache(m_Caches[fogMode], params, m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    return fogMode;
}

// Makes the right program current and sends it values, textures and fog for one draw. The result
// is the variant used, which is also the index of its parameter set in the owner.
int GlslGpuProgramGLES20::ApplyForDraw(const ShaderLang::PropertySheet* properties)
{
    if (m_Programs[0] == 0)
        return 0;
    const GfxDevice* device = GetCurrentGfxDevice();
    const GfxFogParams fog = device != nullptr ? device->GetFogParams() : GfxFogParams();
    // Building a variant changes the current program, so this has to come before UseGlslProgram.
    const int variant = GetFogVariant(fog.mode);
    GpuProgramParameters& params = m_Owner.GetParams(variant);
    UseGlslProgram(m_Programs[variant]);
    if (params.NeedsPreparing())
        params.MakeReady();
    UniformValueCache& cache = m_Caches[variant];
    SendValueParameters(params, cache, properties);

    const dynamic_array<GpuProgramParameters::TextureParameter>& textures = params.GetTextureParams();
    // The list index serves as the texture unit, matching the sampler values set in
    // CollectGlslUniforms. A texture without an environment is skipped, but its index still
    // counts, so later units do not shift.
    for (size_t i = 0; i < textures.size(); ++i)
    {
        ShaderLang::TexEnv* env = ShaderLang::GetTexEnvForDraw(properties, FastPropertyName(textures[i].name),
            TextureDimension(textures[i].dimension));
        if (env == nullptr)
            continue;
        ShaderLang::TexEnvData data;
        env->PrepareData(textures[i].name, properties, data);
        ShaderLang::ApplyTexEnvData(int(i), int(i), data);
    }

    if (variant > 0)
    {
        if (m_FogColorLocation[variant] >= 0)
            SetUniform4Cached(cache, m_FogColorLocation[variant], fog.color);
        // The shader reads x in mode 3 and y in mode 2; z and w matter only for linear fog.
        float parameters[4] = { fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f };
        if (fog.mode == kFogLinear)
        {
            const float range = fog.end - fog.start;
            // With start 20 and end 120, k is 0.01, z is -0.01 and w is 1.2, so the factor is 1 at
            // depth 20, 0.5 at 70 and 0 at 120. When start and end nearly meet, k becomes 0 to
            // avoid the division; the factor is then 0 and the output is pure fog colour.
            const float k = range > 0.0001f || range < -0.0001f ? 1.0f / range : 0.0f;
            parameters[2] = -k;
            parameters[3] = fog.end * k;
        }
        if (m_FogParamsLocation[variant] >= 0)
            SetUniform4Cached(cache, m_FogParamsLocation[variant], parameters);
    }
    return variant;
}
