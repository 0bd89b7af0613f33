// Draw preparation: the program of the draw (the user's, or one generated from the
// fixed-function state) and the built-in values it reads.
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramCacheGLES20.h"
#include "Runtime/GfxDevice/opengles20/GeneratedProgramES2.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/SubProgram.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cmath>
#include <cstring>

namespace
{
    // These indices are repeated in GfxDeviceGLES20FixedFunction.cpp, which writes the projection
    // matrix that the draw code reads back through kMatrixProjection. A number changed in one file
    // has to change in the other.
    enum { kMatrixView = 0, kMatrixProjection = 1 };
    enum
    {
        // Names without a number count on from 110, so ambient is 111, shininess 114, the alpha
        // reference 115 and the fog vectors 116 and 117. Inserting a name in the middle shifts the
        // rest away from the numbers used by ResetFixedFunctionState.
        kVecFFColor = 101, kVecTextureEnvColor0 = 102, kVecFrontMaterialEmission = 110, kVecFrontMaterialAmbient,
        kVecFrontMaterialDiffuse, kVecFrontMaterialSpecular, kVecFrontMaterialShininess, kVecAlphaTestReference,
        kVecFogColor, kVecFogParams,
    };

    void SetVector4(BuiltinShaderParamValues& values, int index, const float v[4])
    {
        BuiltinShaderVector& out = values.GetWritableVector(index);
        out = BuiltinShaderVector { v[0], v[1], v[2], v[3] };
    }

    // The scalar is spread over all four components, so a shader reads the same number whichever
    // component it picks.
    void SetVectorAll(BuiltinShaderParamValues& values, int index, float value)
    {
        values.GetWritableVector(index) = BuiltinShaderVector { value, value, value, value };
    }

    // The upper 3x3 multiplied by the inverse scale of a scaled world matrix.
    void Rescale(Matrix4x4f& m, float scale)
    {
        // Row 3 and column 3 stay as they are, so the translation is not scaled along with the
        // axes.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                m.Get(row, column) *= scale;
    }

    // Takes the start of a column-major matrix and measures its first column, the X axis. The
    // result stands for the scale of the whole matrix only when the three axes are scaled alike.
    float ColumnLength(const float* m)
    {
        return sqrtf(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    }

    // A negative location means the program does not read this matrix, and the upload is skipped.
    // glUniform calls act on the program in use, so the program has to be applied before this is
    // called.
    void UploadMatrix(const BuiltinShaderParamIndices& indices, int param, const Matrix4x4f& m)
    {
        const int location = indices.mat[param].gpuIndex;
        if (location >= 0)
            g_GLES2.UniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    }
}

// Condenses m_State and the fog mode into the key that selects a generated program. The colour
// material flags and textureMatrixBits are only ever set here, not cleared, so the caller passes a
// newly constructed key, as BeforeDrawCall does.
void GfxDeviceGLES20::FillFixedFunctionState(FixedFunctionStateGLES20& key) const
{
    if (m_State.lighting)
    {
        key.lighting = true;
        key.lightCount = int8_t(m_State.lightCount);
        key.lightTypes = 0;
        // Stays true when there are no lights at all; one light of another type turns it off.
        bool onlyDirectional = true;
        for (int i = 0; i < m_State.lightCount && i < 8; ++i)
        {
            key.SetLightType(i, m_State.lightType[i]);
            if (m_State.lightType[i] != kLightDirectional)
                onlyDirectional = false;
        }
        key.onlyDirectionalLights = onlyDirectional;
        key.specular = m_State.separateSpecular;
        switch (m_State.colorMaterial)
        {
        case kColorMatDisabled: break;
        case kColorMatEmission: key.colorMaterialEmission = true; break;
        case kColorMatAmbientAndDiffuse: key.colorMaterialAmbientDiffuse = true; break;
        // An unsupported mode is reported and sets neither flag, so the key comes out as it would
        // for kColorMatDisabled.
        default: ErrorString("Unsupported color material mode"); break;
        }
    }
    else
    {
        // Lights left over in m_State are kept out of the key of an unlit draw by writing a count
        // of zero.
        key.lighting = false;
        key.lightCount = 0;
    }
    key.useUniformColor = !m_State.vertexColorsPresent;

    // Clamped to 0..8, so -1 gives 0 and 10 gives 8. This bounds the arrays indexed below and
    // keeps the highest matrix bit at 15.
    const int units = m_State.textureCount < 0 ? 0 : m_State.textureCount > 8 ? 8 : m_State.textureCount;
    key.textureUnitCount = units;
    for (int u = 0; u < units; ++u)
    {
        const TextureUnitStateGLES20& unit = m_State.textures[u];
        key.cubeMap[u] = unit.texDim == kTexDimCUBE;
        key.colorCombiners[u] = uint32_t(unit.colorCombiner);
        key.alphaCombiners[u] = uint32_t(unit.alphaCombiner);
        key.texGen[u] = unit.texGen;
        // Each unit owns two bits: the even one asks for a texture matrix, the odd one for a
        // projective lookup. Unit 3 uses bits 6 and 7, values 64 and 128. Texgen needs the matrix
        // even when the unit's own is identity, because UploadPerDrawBuiltins folds the model-view
        // transform into it.
        if (!unit.identityMatrix || unit.texGen > kTexGenDisabled)
            key.textureMatrixBits |= 1u << (u * 2);
        if (unit.projected)
            key.textureMatrixBits |= 1u << (u * 2 + 1);
    }

    // An unknown fog mode shares the key of disabled fog instead of asking for a program of its
    // own.
    key.fogMode = int8_t(m_FogParams.mode == kFogUnknown ? kFogDisabled : m_FogParams.mode);

    const int alpha = m_State.alphaFunc;
    if (GetGraphicsCaps().hasQCOMAlphaTest || alpha == -1 || alpha == kFuncDisabled || alpha == kFuncNever || alpha == kFuncAlways)
        key.alphaTestFunc = kFuncDisabled;
    else
        key.alphaTestFunc = int8_t(alpha);
}

// The cache is created by the first fixed-function draw, so all three sizes read zero until then.
void GfxDeviceGLES20::GetFixedFunctionCacheSizes(int& programs, int& vertexShaders, int& fragmentShaders) const
{
    programs = m_FFPrograms != nullptr ? m_FFPrograms->GetProgramCount() : 0;
    vertexShaders = m_FFPrograms != nullptr ? m_FFPrograms->GetVertexShaderCount() : 0;
    fragmentShaders = m_FFPrograms != nullptr ? m_FFPrograms->GetFragmentShaderCount() : 0;
}

// Fills the built-in values from the device state, applies a program and then uploads what that
// program reads. An active user program takes the first branch and returns from it; otherwise a
// generated program is looked up by the fixed-function key. The uploads need the program already
// applied, so the order has to stay.
void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    float modelView[16];
    // The call matters for its side effect: it refreshes m_ModelView if the world or view changed,
    // and UploadPerDrawBuiltins reads that member directly.
    GetModelViewMatrix(modelView);

    // SetMaterial stores into m_State alone, so this is where a material reaches the shader
    // values. Unlit draws leave the vectors with their earlier contents.
    if (m_State.lighting)
    {
        SetVector4(values, kVecFrontMaterialEmission, m_State.matEmissive);
        SetVector4(values, kVecFrontMaterialAmbient, m_State.matAmbient);
        SetVector4(values, kVecFrontMaterialDiffuse, m_State.matDiffuse);
        SetVector4(values, kVecFrontMaterialSpecular, m_State.matSpecular);
        SetVectorAll(values, kVecFrontMaterialShininess, m_State.matShininess);
    }
    // The comparison relies on the enum order: modes below kFogLinear count as no fog, and their
    // vectors are not refreshed.
    if (m_FogParams.mode >= kFogLinear)
    {
        SetVector4(values, kVecFogColor, m_FogParams.color);
        float z = 0.0f, w = 0.0f;
        if (m_FogParams.mode == kFogLinear)
        {
            // Chosen so that z * distance + w falls from 1 at the start to 0 at the end. With
            // start 10 and end 60, k is 0.02, z is -0.02 and w is 1.2, which gives 0.5 at distance
            // 35. A range of nearly zero sets k to 0 rather than dividing by it.
            const float range = m_FogParams.end - m_FogParams.start;
            const float k = fabsf(range) > 0.0001f ? 1.0f / range : 0.0f;
            z = -k;
            w = m_FogParams.end * k;
        }
        // Density fills x and y in every fog mode, while z and w stay 0 unless the fog is linear.
        const float params[4] = { m_FogParams.density * 1.2011224f, m_FogParams.density * 1.442695f, z, w };
        SetVector4(values, kVecFogParams, params);
    }
    SetVectorAll(values, kVecAlphaTestReference, m_State.alphaValue);

    const BuiltinShaderParamIndices* indices = nullptr;
    UniformValueCache* cache = nullptr;
    if (m_State.activeProgram != nullptr)
    {
        GlslGpuProgramGLES20* program = static_cast<GlslGpuProgramGLES20*>(m_State.activeProgram);
        int variant = program->ApplyForDraw(m_State.activeProgramProps);
        // A negative result is taken as variant 0, so the parameter and cache lookups below get a
        // usable index.
        if (variant < 0)
            variant = 0;
        GpuProgramParameters& params = program->GetOwner().GetParams(variant);
        indices = &params.GetBuiltinParams();
        cache = &program->GetUniformCache(variant);
        // Both paths store their table in the vertex slot alone: a GL ES 2.0 program is linked
        // from both stages and has a single set of uniform locations.
        m_BuiltinParamIndices[kShaderVertex] = indices;
        UploadPerDrawBuiltins(*indices, *cache);
        UploadPerDrawProperties(params, *cache);
        // A property block lasts for one draw; without this its values would leak into the next
        // one.
        m_PerDrawProperties.Clear();
        return;
    }
    else
    {
        SetVector4(values, kVecFFColor, m_State.ffColor);
        // The limit of 8 matters for the value table too: unit 7 writes slot 109, and slot 110
        // already belongs to the material emission.
        for (int u = 0; u < m_State.textureCount && u < 8; ++u)
            SetVector4(values, kVecTextureEnvColor0 + u, m_State.textures[u].envColor);
        FixedFunctionStateGLES20 key;
        FillFixedFunctionState(key);
        if (m_FFPrograms == nullptr)
            m_FFPrograms = KESTO_NEW(FixedFunctionProgramCacheGLES20, kMemGfxDevice)();
        GeneratedProgramES2* program = m_FFPrograms->GetProgram(key);
        const ShaderLang::PropertySheet* props = m_State.lastShaderProps;
        // With no property sheet recorded, the program takes its properties from the global sheet.
        program->ApplyGenerated(props != nullptr ? props : ShaderLang::GetGlobalProperties());
        indices = &program->GetParams().GetBuiltinParams();
        cache = &program->GetUniformCache();
    }
    m_BuiltinParamIndices[kShaderVertex] = indices;
    UploadPerDrawBuiltins(*indices, *cache);
    // Material properties reach user programs only; the next draw starts without them.
    m_PerDrawProperties.Clear();
}

// The pointer must refer to a MaterialPropertyBlock, since the cast is unchecked. A new block
// replaces the former one rather than merging with it, and null drops it. BeforeDrawCall clears
// the block, so it has to be set again for each draw that needs it.
void GfxDeviceGLES20::SetMaterialProperties(const void* propertyBlock)
{
    if (propertyBlock == nullptr)
    {
        m_PerDrawProperties.Clear();
        return;
    }
    m_PerDrawProperties = *static_cast<const MaterialPropertyBlock*>(propertyBlock);
}

// Matches each property of the block to a shader parameter by name index. Properties that the
// variant lacks, that have another row count or that have no location are passed over silently.
void GfxDeviceGLES20::UploadPerDrawProperties(GpuProgramParameters& params, UniformValueCache& cache)
{
    const dynamic_array<float>& values = m_PerDrawProperties.GetBuffer();
    for (const MaterialPropertyBlock::Property& property : m_PerDrawProperties.GetProperties())
    {
        const GpuProgramParameters::ValueParameter* param = params.FindParam(property.nameIndex);
        if (param == nullptr || param->rowCount != property.rows || param->index < 0)
            continue;
        // A descriptor whose values do not fit the block is skipped rather than read past it.
        const size_t needed = property.rows == 4 ? 16 : size_t(param->colCount);
        // The sign test has to come first: -1 cast to size_t and increased by 4 wraps round to 3
        // and would pass the size test. A matrix at offset 8 needs 24 floats, so a block holding
        // 20 skips it.
        if (property.offset < 0 || size_t(property.offset) + needed > values.size())
            continue;
        const float* v = values.data() + property.offset;
        if (property.rows == 4)
        {
            // Matrices go straight to GL, while vectors pass through the program's uniform cache.
            g_GLES2.UniformMatrix4fv(param->index, 1, GL_FALSE, v);
            continue;
        }
        if (property.rows != 1)
            continue;
        // The width comes from the shader's parameter, not from the block, so a vec2 takes the
        // first two floats at the offset.
        switch (param->colCount)
        {
        case 1: SetUniform1Cached(cache, param->index, v); break;
        case 2: SetUniform2Cached(cache, param->index, v); break;
        case 3: SetUniform3Cached(cache, param->index, v); break;
        case 4: SetUniform4Cached(cache, param->index, v); break;
        default: break;
        }
    }
}

// Uploads the transforms and the instance scale to the program in use. It expects m_ModelView to
// be current. Derived matrices are worked out only when the program has a location for them, which
// spares inversions and products for shaders that do not read them.
void GfxDeviceGLES20::UploadPerDrawBuiltins(const BuiltinShaderParamIndices& indices, UniformValueCache& cache)
{
    const BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const Matrix4x4f modelView(m_ModelView);
    const Matrix4x4f world(m_World);
    const float scale = values.GetInstanceVector().w;
    const bool rescale = m_State.normalization == kNormalizationScale;

    if (indices.mat[kShaderMatMVP].gpuIndex >= 0)
    {
        const Matrix4x4f projection(values.GetMatrix(kMatrixProjection).m);
        UploadMatrix(indices, kShaderMatMVP, projection * modelView);
    }
    UploadMatrix(indices, kShaderMatModelView, modelView);
    if (indices.mat[kShaderMatTransMV].gpuIndex >= 0)
    {
        Matrix4x4f transposed = modelView;
        UploadMatrix(indices, kShaderMatTransMV, transposed.Transpose());
    }
    if (indices.mat[kShaderMatInvTransMV].gpuIndex >= 0)
    {
        // Rescaling works on a copy and comes before the inversion. If the world is scaled by 2
        // and the factor is 0.5, the upper 3x3 is a pure rotation again, and its inverse transpose
        // leaves normal lengths alone.
        Matrix4x4f source = modelView;
        if (rescale)
            Rescale(source, scale);
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(source, inverse);
        UploadMatrix(indices, kShaderMatInvTransMV, inverse.Transpose());
    }
    UploadMatrix(indices, kShaderMatWorld, world);
    if (indices.mat[kShaderMatInvWorld].gpuIndex >= 0)
    {
        Matrix4x4f source = world;
        if (rescale)
            Rescale(source, scale);
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(source, inverse);
        UploadMatrix(indices, kShaderMatInvWorld, inverse);
    }
    if (indices.mat[kShaderMatNormalMatrix].gpuIndex >= 0)
    {
        Matrix4x4f normal = modelView;
        normal.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        if (rescale)
            Rescale(normal, scale);
        const float* m = normal.GetPtr();
        // Packs the upper 3x3 by leaving out elements 3, 7 and 11, the fourth of each column,
        // because glUniformMatrix3fv expects nine consecutive floats.
        const float upper[9] = { m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10] };
        g_GLES2.UniformMatrix3fv(indices.mat[kShaderMatNormalMatrix].gpuIndex, 1, GL_FALSE, upper);
    }
    const BuiltinShaderParamIndices::VectorParamData& scaleParam = indices.vec[kShaderInstanceVecScale];
    if (scaleParam.gpuIndex >= 0)
    {
        // Reads up to four floats starting at x, which relies on x, y, z and w lying next to each
        // other in the vector.
        const float* v = &values.GetInstanceVector().x;
        switch (scaleParam.dim)
        {
        case 1: SetUniform1Cached(cache, scaleParam.gpuIndex, v); break;
        case 2: SetUniform2Cached(cache, scaleParam.gpuIndex, v); break;
        case 3: SetUniform3Cached(cache, scaleParam.gpuIndex, v); break;
        case 4: SetUniform4Cached(cache, scaleParam.gpuIndex, v); break;
        default: break;
        }
    }

    for (int u = 0; u < 8; ++u)
    {
        const int param = kShaderMatTexture0 + u;
        if (indices.mat[param].gpuIndex < 0)
            continue;
        // A program may declare matrices for units that are not in use. They get identity, since a
        // uniform otherwise keeps the value of an earlier draw.
        if (u >= m_State.textureCount)
        {
            UploadMatrix(indices, param, Matrix4x4f::identity);
            continue;
        }
        const TextureUnitStateGLES20& unit = m_State.textures[u];
        const Matrix4x4f unitMatrix(unit.matrix);
        switch (unit.texGen)
        {
        case kTexGenUnknown:
        case kTexGenDisabled:
        case kTexGenObject:
            UploadMatrix(indices, param, unit.identityMatrix ? Matrix4x4f::identity : unitMatrix);
            break;
        case kTexGenSphereMap:
        {
            // Turns an object-space normal into a 0..1 coordinate: rotate to eye space, divide out
            // the scale, halve and shift by 0.5. With a column length of 2, k is 0.25, so the
            // normal (1, 0, 0) becomes 2 in eye space and 1.0 as a coordinate, and its opposite
            // becomes 0. A zero length sends every normal to the centre.
            Matrix4x4f rotation = modelView;
            rotation.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
            const float length = ColumnLength(modelView.GetPtr());
            const float k = length > 0.0f ? 0.5f / length : 0.0f;
            Matrix4x4f t;
            t.SetScale(Vector3f(k, k, 0.0f));
            t.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
            UploadMatrix(indices, param, unitMatrix * t * rotation);
            break;
        }
        case kTexGenEyeLinear:
            UploadMatrix(indices, param, unitMatrix * modelView);
            break;
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
        {
            // Removes the world scale from the model-view matrix: a world scaled by 4 gives s =
            // 0.25 and axes of unit length again under an unscaled view. The translation is
            // cleared because cube lookups use directions, and the unit's own matrix is left out.
            const float length = ColumnLength(world.GetPtr());
            const float s = length > 0.0f ? 1.0f / length : 0.0f;
            Matrix4x4f scaled;
            scaled.SetScale(Vector3f(s, s, s));
            Matrix4x4f result = modelView * scaled;
            result.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
            UploadMatrix(indices, param, result);
            break;
        }
        default:
            // An unknown mode is reported and still gets identity, so the uniform does not keep a
            // stale matrix.
            ErrorString(FormatString("Unknown TexGen mode %d", unit.texGen).c_str());
            UploadMatrix(indices, param, Matrix4x4f::identity);
            break;
        }
    }
}
