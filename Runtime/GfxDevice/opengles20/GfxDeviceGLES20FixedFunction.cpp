// The ES 2.0 device's own fixed-function state: transforms, lights, material, fog, texture units
// and combiners. GL sees only texture bindings and sampler parameters from here; the rest
// reaches the shaders at draw time.
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>
#include <cmath>
#include <cstring>

namespace
{
    const float kIdentityMatrix[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    // Built-in matrix and vector indices the device writes.
    enum { kMatrixView = 0, kMatrixProjection = 1, kMatrixViewProjection = 2 };
    enum
    {
        // Light data lies in blocks of eight, so light i is found at the base plus i, and the
        // environment colours fill 102 to 109. The numbers from 101 up have to agree with the enum
        // in GfxDeviceGLES20Draw.cpp.
        kVecLightColor0 = 0, kVecLightPosition0 = 8, kVecSpotDirection0 = 16, kVecLightAtten0 = 24,
        kVecLightModelAmbient = 32, kVecFFColor = 101, kVecTextureEnvColor0 = 102, kVecFrontMaterialEmission = 110,
        kVecAlphaTestReference = 115, kVecFogColor = 116, kVecFogParams = 117,
    };
    const int kMaxFixedFunctionLights = 4;
    // Sizes the stage array and bounds the unit checks. The draw code has the same limit written
    // as a literal 8, so the two have to change together.
    const int kMaxUnits = 8;

    // The combiners of one pass: the stage count and a copy of the pass's stage records.
    struct TextureCombinersGLES20
    {
        // At most kMaxUnits, which CreateTextureCombiners checks; only the first count entries of
        // stages are filled from the pass.
        int count;
        ShaderLang::PassTextureStages stages[kMaxUnits];
    };

    void SetVector(BuiltinShaderParamValues& values, int index, float x, float y, float z, float w)
    {
        BuiltinShaderVector& v = values.GetWritableVector(index);
        v.x = x;
        v.y = y;
        v.z = z;
        v.w = w;
    }

    // The smaller of the device's image units and kMaxUnits: 16 units give 8, and 4 give 4.
    int UnitLimit()
    {
        const int units = GetGraphicsCaps().maxTexImageUnits;
        return units < kMaxUnits ? units : kMaxUnits;
    }
}

// Transforms.

void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16])
{
    memcpy(m_World, matrix, sizeof(m_World));
    // Bit 1 marks a changed world, bit 2 a changed view and bit 4 a changed projection.
    // GetModelViewMatrix rebuilds its product when either of the first two is set.
    m_MatrixDirty |= 1;
}

// Order matters around this call. It resets the world matrix to identity, so the world has to be
// set after the view, and it builds the view-projection product from the projection stored at that
// moment, so the projection goes in first.
void GfxDeviceGLES20::SetViewMatrix(const float matrix[16])
{
    m_MatrixDirty |= 3;
    memcpy(m_BuiltinParamValues.GetWritableMatrix(kMatrixView).m, matrix, sizeof(float) * 16);
    const Matrix4x4f projection(m_BuiltinParamValues.GetMatrix(kMatrixProjection).m);
    const Matrix4x4f view(matrix);
    Matrix4x4f viewProjection;
    // The projection stands on the left, so a point is taken through the view first and the
    // projection second.
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    memcpy(m_BuiltinParamValues.GetWritableMatrix(kMatrixViewProjection).m, viewProjection.GetPtr(), sizeof(float) * 16);
    memcpy(m_World, kIdentityMatrix, sizeof(m_World));
}

// The matrix is kept twice: in m_Projection and among the built-in values, where the draw code
// reads it for the model-view-projection product. The dirty bit 4 lies outside the mask tested by
// GetModelViewMatrix, so a new projection does not cause a model-view rebuild.
void GfxDeviceGLES20::SetProjectionMatrix(const float matrix[16])
{
    memcpy(m_Projection, matrix, sizeof(m_Projection));
    memcpy(m_BuiltinParamValues.GetWritableMatrix(kMatrixProjection).m, matrix, sizeof(float) * 16);
    m_MatrixDirty |= 4;
}

// Computes view * world on demand and keeps it in m_ModelView. Setting the view and then the world
// several times costs one multiplication, at the next call here. The draw code reads m_ModelView
// directly and depends on this having run.
void GfxDeviceGLES20::GetModelViewMatrix(float matrix[16]) const
{
    if ((m_MatrixDirty & 3) != 0)
    {
        const Matrix4x4f view(m_BuiltinParamValues.GetMatrix(kMatrixView).m);
        const Matrix4x4f world(m_World);
        Matrix4x4f modelView;
        MultiplyMatrices4x4(&view, &world, &modelView);
        memcpy(m_ModelView, modelView.GetPtr(), sizeof(m_ModelView));
        m_MatrixDirty &= ~3;
    }
    memcpy(matrix, m_ModelView, sizeof(m_ModelView));
}

// Points at the stored view matrix, not at a snapshot, so its contents change with the next
// SetViewMatrix.
const float* GfxDeviceGLES20::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrix(kMatrixView).m;
}

// Lighting and colour.

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode colorMaterial)
{
    // Only recorded here; FillFixedFunctionState turns the three values into parts of the program
    // key at the next fixed-function draw.
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = int(colorMaterial);
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
    const float emission[4], float shininess)
{
    // Only the colour channels of ambient, specular and emission are taken, and their alpha is
    // fixed at 1. Diffuse is copied whole, so the material's alpha comes from there.
    for (int i = 0; i < 3; ++i)
    {
        m_State.matAmbient[i] = ambient[i];
        m_State.matSpecular[i] = specular[i];
        m_State.matEmissive[i] = emission[i];
    }
    m_State.matAmbient[3] = m_State.matSpecular[3] = m_State.matEmissive[3] = 1.0f;
    memcpy(m_State.matDiffuse, diffuse, sizeof(m_State.matDiffuse));
    // Maps 0..1 to an exponent of 0..128, clamping outside that range: 0.25 gives 32, 2 gives 128
    // and -1 gives 0.
    m_State.matShininess = shininess < 0.0f ? 0.0f : (shininess < 1.0f ? shininess : 1.0f) * 128.0f;
}

// The colour goes two ways: ffColor becomes the uniform colour of the next fixed-function draw,
// and ImmediateColor passes it to immediate mode.
void GfxDeviceGLES20::SetColor(const float color[4])
{
    memcpy(m_State.ffColor, color, sizeof(m_State.ffColor));
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    memcpy(m_State.ambient, ambient, sizeof(m_State.ambient));
    // Written to the built-in values at once, unlike the material, which waits in m_State for the
    // draw.
    SetVector(m_BuiltinParamValues, kVecLightModelAmbient, ambient[0], ambient[1], ambient[2], ambient[3]);
}

// Keeps the lights below startLight and makes that the light count, capped by the device maximum.
// With startLight 2 and a maximum of 8, the count becomes 2 and slots 2 and 3 are blanked.
void GfxDeviceGLES20::DisableLights(int startLight)
{
    const int maxLights = GetGraphicsCaps().maxLights;
    m_State.lightCount = startLight < maxLights ? startLight : maxLights;
    // A negative count starts the clearing at slot 0. A blanked slot gets black and a unit
    // direction, so it adds no light and its vector still has a length to normalise by.
    for (int i = m_State.lightCount < 0 ? 0 : m_State.lightCount; i < kMaxFixedFunctionLights; ++i)
    {
        SetVector(m_BuiltinParamValues, kVecLightColor0 + i, 0, 0, 0, 0);
        SetVector(m_BuiltinParamValues, kVecLightPosition0 + i, 0, 0, 1, 0);
    }
}

// Stores one light in eye space, using the view matrix of the moment. The view therefore has to be
// set before the lights, and a later view change does not convert them again. The light count is
// left alone; DisableLights sets it. Indices outside 0..3 are ignored.
void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxFixedFunctionLights)
        return;
    m_State.lightType[light] = data.type;
    const Matrix4x4f view(m_BuiltinParamValues.GetMatrix(kMatrixView).m);

    SetVector(m_BuiltinParamValues, kVecLightColor0 + light, data.color[0], data.color[1], data.color[2], data.color[3]);
    // A positive angle is what marks a spot light here, not the type. The direction is rotated to
    // eye space and negated, so it points back against the beam.
    if (data.spotAngle > 0.0f)
    {
        const Vector3f d = view.MultiplyVector3(Vector3f(data.spotDirection[0], data.spotDirection[1], data.spotDirection[2]));
        SetVector(m_BuiltinParamValues, kVecSpotDirection0 + light, -d.x, -d.y, -d.z, 0.0f);
    }
    else
        SetVector(m_BuiltinParamValues, kVecSpotDirection0 + light, 0, 0, 1, 0);

    const Vector3f position(data.position[0], data.position[1], data.position[2]);
    // For a directional light, position holds a direction: it is transformed without translation,
    // negated to point towards the light and stored with w = 0. Other lights are transformed as
    // points and get w = 1, so w tells the two kinds apart.
    if (data.type == kLightDirectional)
    {
        const Vector3f d = view.MultiplyVector3(position);
        SetVector(m_BuiltinParamValues, kVecLightPosition0 + light, -d.x, -d.y, -d.z, 0.0f);
    }
    else
    {
        const Vector3f p = view.MultiplyPoint3(position);
        SetVector(m_BuiltinParamValues, kVecLightPosition0 + light, p.x, p.y, p.z, 1.0f);
    }

    const float rangeSquared = data.range * data.range;
    if (data.spotAngle > 0.0f)
    {
        // The angle is the full cone in degrees, so the edge lies at half of it and the
        // full-strength core at a quarter. For 60 degrees, outer is cos 30 = 0.866, inner is cos
        // 15 = 0.966 and the stored factor about 10.01. Then (cosine - x) * y rises from 0 at the
        // edge to 1 at the core.
        const float radians = data.spotAngle / 360.0f * 2.0f * 3.14159265358979f;
        const float outer = cosf(radians * 0.5f);
        const float inner = cosf(radians * 0.25f);
        const float difference = inner - outer;
        // A cone so narrow that both cosines round to the same float gets a factor of 1 instead of
        // a division by zero.
        SetVector(m_BuiltinParamValues, kVecLightAtten0 + light, outer, difference != 0.0f ? 1.0f / difference : 1.0f,
            data.quadAtten, rangeSquared);
    }
    else
        SetVector(m_BuiltinParamValues, kVecLightAtten0 + light, -1.0f, 1.0f, data.quadAtten, rangeSquared);
}

void GfxDeviceGLES20::DisableFog()
{
    // The fog colour and range stay stored. The draw code leaves the fog vectors alone for this
    // mode, and the program key records fog as disabled.
    if (m_FogParams.mode != kFogDisabled)
    {
        m_FogParams.mode = kFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

// Texture units.

void GfxDeviceGLES20::UpdateTexGenMasks(int unit)
{
    // Mirrors the unit's two texgen flags into one bit per unit, so the queries over all units
    // test a single number. The unit is not checked here; both callers have already limited it to
    // 0..7. Call this after any change to either flag.
    const uint32_t bit = 1u << unit;
    const TextureUnitStateGLES20& record = m_State.textures[unit];
    m_State.positionTexGenUnits = record.posForTexGen ? (m_State.positionTexGenUnits | bit) : (m_State.positionTexGenUnits & ~bit);
    m_State.normalTexGenUnits = record.nrmForTexGen ? (m_State.normalTexGenUnits | bit) : (m_State.normalTexGenUnits & ~bit);
}

void GfxDeviceGLES20::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dim, float)
{
    if (unit < 0 || unit >= kMaxUnits)
        return;
    uintptr_t found = 0;
    // An ID without a GL texture leaves the unit's binding and record untouched.
    if (!GetTextureIDMap().find(texture, found))
        return;
    const int name = int(found);
    // A texture of no stated dimension is a 2D one here; one the device cannot bind (3D) leaves
    // the unit as it was, and unrecorded, so the next texture given it is bound for sure.
    if (dim == kTexDimNone || dim == kTexDimAny)
        dim = kTexDim2D;
    TextureUnitStateGLES20& record = m_State.textures[unit];
    if (dim != kTexDim2D && dim != kTexDimCUBE)
    {
        record.textureName = -1;
        return;
    }
    // The same texture is not bound twice, but only for units within textureCount. A unit beyond
    // it has to go on, so that the count grows to include it and its texgen bits are set again.
    if (unit < m_State.textureCount && record.textureName == name && record.texDim == int(dim))
        return;
    // activeTextureUnit shadows GL's own selector to save calls, so code that calls
    // glActiveTexture has to update it as well.
    if (m_State.activeTextureUnit != unit)
    {
        g_GLES2.ActiveTexture(GL_TEXTURE0 + unit);
        m_State.activeTextureUnit = unit;
    }
    g_GLES2.BindTexture(dim == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, GLuint(name));
    // The count is the highest bound unit plus one: binding unit 3 while the count is 1 makes it
    // 4, which brings units 1 and 2 in as well.
    if (m_State.textureCount < unit + 1)
        m_State.textureCount = unit + 1;
    record.textureName = name;
    record.texDim = int(dim);
    if (record.texGen == kTexGenUnknown)
        record.texGen = kTexGenDisabled;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
    int anisoLevel, bool hasMipMap, int)
{
    // Indexed by the filter mode, so the entries have to follow the order nearest, bilinear,
    // trilinear.
    static const GLenum kMipFilters[] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR };
    // Comes before SetTexture, which gives up on an ID that is not in the texture map yet.
    GetOrCreateGLTextureName(texture);
    SetTexture(kShaderFragment, 0, 0, texture, dim, 0.0f);
    GLenum target;
    if (dim == kTexDim2D)
        target = GL_TEXTURE_2D;
    else if (dim == kTexDimCUBE)
        target = GL_TEXTURE_CUBE_MAP;
    else
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The requested level is capped by the device: 16 on hardware that allows 4 sets 4.
    if (caps.hasAnisoFilter)
        g_GLES2.TexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, caps.maxAnisoLevel < anisoLevel ? caps.maxAnisoLevel : anisoLevel);
    const GLint wrapMode = wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    g_GLES2.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    g_GLES2.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Values outside the enum become bilinear, which also keeps the index into kMipFilters in
    // range. Trilinear drops to bilinear without mipmaps, as there are no levels to blend.
    int mode = int(filter) < 0 || int(filter) > kTexFilterTrilinear ? kTexFilterBilinear : int(filter);
    if (mode == kTexFilterTrilinear && !hasMipMap)
        mode = kTexFilterBilinear;
    const GLint magnification = mode == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    g_GLES2.TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    // Without mipmaps the minification filter has to be a plain one: GL treats a texture that
    // lacks its levels as incomplete under a mipmap filter and does not sample its image.
    g_GLES2.TexParameteri(target, GL_TEXTURE_MIN_FILTER, hasMipMap ? GLint(kMipFilters[mode]) : magnification);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension dim, TexGenMode texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxUnits)
        return;
    TextureUnitStateGLES20& record = m_State.textures[unit];
    // Object and eye-linear modes generate coordinates from the position, the sphere and cube
    // modes from the normal, so at most one of the two flags is set.
    record.posForTexGen = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    record.nrmForTexGen = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    record.texGen = int(texGen);
    // A null matrix is stored as identity, so the projection test below reads valid numbers in
    // either case.
    memcpy(record.matrix, identity || matrix == nullptr ? kIdentityMatrix : matrix, sizeof(record.matrix));
    record.identityMatrix = identity;
    // Projective means that the bottom row, elements 3, 7, 11 and 15 in column-major order,
    // differs from 0 0 0 1 and the lookup needs a divide. Cube maps are not marked, since they are
    // looked up by direction.
    record.projected = dim == kTexDim2D && !identity &&
        (record.matrix[3] != 0.0f || record.matrix[7] != 0.0f || record.matrix[11] != 0.0f || record.matrix[15] != 1.0f);
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int unit) const
{
    // Only generated programs take their texgen inputs from this state, so an active user program
    // answers false, as does a unit outside the current count.
    if (unit < 0 || unit >= m_State.textureCount || m_State.activeProgram != nullptr)
        return false;
    const int texGen = m_State.textures[unit].texGen;
    return texGen == kTexGenObject || texGen == kTexGenEyeLinear;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= m_State.textureCount || m_State.activeProgram != nullptr)
        return false;
    const int texGen = m_State.textures[unit].texGen;
    return texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenAny() const
{
    // Does not look at textureCount, and so depends on SetTextureCombiners clearing the bits of
    // units that have dropped out.
    return m_State.positionTexGenUnits != 0 && m_State.activeProgram == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenAny() const
{
    return m_State.normalTexGenUnits != 0 && m_State.activeProgram == nullptr;
}

// Texture combiners.

TextureCombinersHandle GfxDeviceGLES20::CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages)
{
    // Returned as constructed when the request is refused. With 8 vertex attributes, 4 stages are
    // accepted and 5 are not, because 5 + 3 reaches the limit.
    TextureCombinersHandle handle;
    // The generated shaders take one attribute per unit after position, colour and normal.
    if (count < 0 || count + 3 >= GetGraphicsCaps().maxVertexAttribs || count > kMaxUnits || (count > 0 && stages == nullptr))
        return handle;
    // The handle owns this object until DeleteTextureCombiners. The stage records are copied into
    // it, so the caller's array is not needed afterwards.
    TextureCombinersGLES20* combiners = KESTO_NEW(TextureCombinersGLES20, kMemGfxDevice)();
    combiners->count = count;
    for (int i = 0; i < count; ++i)
        combiners->stages[i] = stages[i];
    handle.object = combiners;
    return handle;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle& handle)
{
    TextureCombinersGLES20* combiners = static_cast<TextureCombinersGLES20*>(handle.object);
    KESTO_DELETE(combiners, kMemGfxDevice);
    // Clears the caller's handle only; other copies of it still hold the old pointer and must not
    // be used.
    handle.object = nullptr;
}

// Makes a pass's stages the current fixed-function texture state: it applies each stage's texture,
// records its colour and combiners, and retires the units beyond. A null handle counts as zero
// stages, and stages beyond the unit limit are dropped.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props)
{
    const TextureCombinersGLES20* combiners = static_cast<const TextureCombinersGLES20*>(handle.object);
    const int limit = UnitLimit();
    const int count = combiners == nullptr ? 0 : combiners->count < limit ? combiners->count : limit;
    // Set before the loop because SetTexture compares units with this count and may raise it.
    m_State.textureCount = count;
    for (int unit = 0; unit < count; ++unit)
    {
        const ShaderLang::PassTextureStages& stage = combiners->stages[unit];
        const FastPropertyName name(stage.textureName);
        // A stage for which no texture environment is found keeps the unit's earlier texture, but
        // its colour and combiners are still recorded below.
        if (ShaderLang::TexEnv* env = ShaderLang::GetTexEnvForDraw(props, name, kTexDimAny))
        {
            ShaderLang::TexEnvData data;
            env->PrepareData(stage.textureName, props, data, stage.matrixName);
            ShaderLang::ApplyTexEnvData(unit, unit, data);
        }
        TextureUnitStateGLES20& record = m_State.textures[unit];
        // Resolved against the property sheet now, so a later change of the property shows only
        // after the combiners are set again.
        const float* color = stage.constantColor.Resolve(props);
        memcpy(record.envColor, color, sizeof(record.envColor));
        record.colorCombiner = int(stage.colorCombiner);
        record.alphaCombiner = int(stage.alphaCombiner);
    }
    // With 2 stages and a limit of 8, bits 2 to 7 are cleared. Otherwise a texgen mode from an
    // earlier pass would still make the mesh supply positions or normals.
    for (int unit = count; unit < limit; ++unit)
    {
        m_State.positionTexGenUnits &= ~(1u << unit);
        m_State.normalTexGenUnits &= ~(1u << unit);
    }
    // A null program is what sends the next BeforeDrawCall down the generated-program path.
    m_State.activeProgram = nullptr;
    m_State.activeProgramProps = nullptr;
    // Leaves unit 0 selected whatever the stages used, with GL and the shadow value changed
    // together.
    if (m_State.activeTextureUnit != 0)
    {
        g_GLES2.ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

// The built-in values InvalidateState starts from.
void GfxDeviceGLES20::ResetFixedFunctionState()
{
    memcpy(m_World, kIdentityMatrix, sizeof(m_World));
    memcpy(m_ModelView, kIdentityMatrix, sizeof(m_ModelView));
    memcpy(m_BuiltinParamValues.GetWritableMatrix(kMatrixViewProjection).m, kIdentityMatrix, sizeof(kIdentityMatrix));
    // All three dirty bits are set, so the next GetModelViewMatrix computes the product instead of
    // returning the identity written above.
    m_MatrixDirty = 7;
    // Five consecutive vectors from 110 to 114, emission to shininess; this relies on the material
    // indices staying next to each other.
    for (int i = 0; i < 5; ++i)
        SetVector(m_BuiltinParamValues, kVecFrontMaterialEmission + i, 1, 1, 1, 1);
    SetVector(m_BuiltinParamValues, kVecAlphaTestReference, 0, 0, 0, 0);
    SetVector(m_BuiltinParamValues, kVecFogColor, 0, 0, 0, 0);
    SetVector(m_BuiltinParamValues, kVecFogParams, 0, 0, 0, 0);
    SetVector(m_BuiltinParamValues, kVecFFColor, 1, 1, 1, 1);
    for (int i = 0; i < kMaxUnits; ++i)
        SetVector(m_BuiltinParamValues, kVecTextureEnvColor0 + i, 0, 0, 0, 0);
}
