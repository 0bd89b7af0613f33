// Texture units and combiners of the OpenGL ES 1.1 device: checking and applying the stage
// descriptions, binding textures and sampler settings, and the per-unit texture transform.
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/Camera/RenderLoops/VertexLitLoopFlag.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Platform/GL/GLES1Functions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cmath>
#include <cstring>

namespace
{
    // Turns a pass's stage descriptions into fixed-function texture state. CreateTextureCombiners
    // checks the stages and wraps them in a handle; SetTextureCombiners then walks the units,
    // binding each texture, recording its transform and applying its packed colour and alpha
    // words. The records in m_State.units mirror what GL was last told, so repeated binds and
    // words are skipped, and any direct GL change to a unit would make them wrong. GL calls here
    // affect the active unit, so a unit is activated before its state is changed.
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    // The caller's stage array is not copied: the pass that owns it outlives the set.
    struct TextureCombinersGLES
    {
        int count;
        const ShaderLang::PassTextureStages* stages;
    };

    // The index is a two-bit field of the combiner word, so the order of entries is part of the
    // word layout. The same holds for the operand and operation tables below.
    const GLenum kSources[] = { GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR };
    const GLenum kColorOperands[] = { GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA };
    const GLenum kOperations[] = { GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_SUBTRACT, GL_INTERPOLATE,
        GL_DOT3_RGB, GL_DOT3_RGBA };

    GLenum Source(uint32_t bits) { return kSources[bits & 3]; }
    // Operand fields above 3 are taken as the plain argument.
    GLenum ColorOperand(uint32_t bits) { return bits < 4 ? kColorOperands[bits] : GL_SRC_COLOR; }
    // Bit 1 inverts, as in kColorOperands. Bit 0 chooses alpha over colour there and makes no
    // difference here: 1 gives GL_SRC_ALPHA, 2 and 3 give GL_ONE_MINUS_SRC_ALPHA.
    GLenum AlphaOperand(uint32_t bits) { return (bits & 2) != 0 && bits < 4 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA; }
    GLenum Operation(uint32_t op) { return op < 8 ? kOperations[op] : GL_REPLACE; }
    // The top byte of the word is the output scale. GL accepts only 1, 2 and 4, so a top byte of 0
    // or 3 becomes 1.
    float Scale(uint32_t word)
    {
        const uint32_t scale = word >> 24;
        return scale == 2 || scale == 4 ? float(scale) : 1.0f;
    }

    // Keeps unit loops within the eight units this code addresses, and never below one: 16
    // reported units give 8, and 0 gives 1.
    int MaxUnits()
    {
        const int units = GetGraphicsCaps().maxTexUnits;
        return units < 1 ? 1 : units > 8 ? 8 : units;
    }
}

// Null stages are accepted when count is 0; setting such combiners disables every unit. All checks
// run before the allocation, so a refusal has nothing to free.
TextureCombinersHandle GfxDeviceGLES::CreateTextureCombiners(int count, const ShaderLang::PassTextureStages* stages)
{
    TextureCombinersHandle handle;
    if (count < 0 || count > GetGraphicsCaps().maxTexUnits || (count > 0 && stages == nullptr))
        return handle;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t color = stages[i].colorCombiner;
        // Bit 15 selects interpolation, and that path of ApplyColorWord does not read bits 13 and
        // 14. A word that sets them as well, such as 0xA000, is refused here.
        if ((color & 0x8000u) != 0 && (color & 0x6000u) != 0)
            return handle;
        // Starting from -1 means a lookup that writes nothing lets the stage pass the dimension
        // check.
        int dimension = -1, texGen = -1;
        ShaderLang::GetTexEnvDimensionAndTexGen(nullptr, FastPropertyName(stages[i].textureName), &dimension, &texGen);
        if ((dimension == kTexDimCUBE || dimension == kTexDim3D) &&
            !ShaderLang::IsTextureDimensionSupported(TextureDimension(dimension)))
            return handle;
    }
    TextureCombinersGLES* combiners = KESTO_NEW(TextureCombinersGLES, kMemGfxDevice)();
    combiners->count = count;
    combiners->stages = stages;
    handle.object = combiners;
    return handle;
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombinersHandle& handle)
{
    TextureCombinersGLES* combiners = static_cast<TextureCombinersGLES*>(handle.object);
    if (combiners != nullptr)
        KESTO_DELETE(combiners, kMemGfxDevice);
    handle.object = nullptr;
}

void GfxDeviceGLES::ResetTextureCombinersCache()
{
    m_LastCombiners = nullptr;
    m_LastCombinerProps = nullptr;
}

// Units already off are skipped without a GL call. Clearing both mask bits stops a disabled unit
// from asking for positions or normals.
void GfxDeviceGLES::DisableUnitsFrom(int first)
{
    for (int u = first; u < MaxUnits(); ++u)
    {
        TextureUnitStateGLES& unit = m_State.units[u];
        if (!unit.enabled)
            continue;
        ActivateTextureUnit(u);
        g_GLES2.Disable(GL_TEXTURE_2D);
        unit.enabled = false;
        m_State.positionTexGenMask &= ~(1u << u);
        m_State.normalTexGenMask &= ~(1u << u);
    }
}

// Inside the vertex-lit loop, a repeat of the same combiners and property sheet only selects unit
// 0. Otherwise every stage is visited, and units beyond the stage count are switched off.
void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle handle, const ShaderLang::PropertySheet* props)
{
    const TextureCombinersGLES* combiners = static_cast<const TextureCombinersGLES*>(handle.object);
    // Only the pointers are compared, so values changed inside the same sheet go unnoticed in the
    // loop until ResetTextureCombinersCache is called.
    const bool cached = IsVertexLitLoopActive() && combiners == m_LastCombiners && props == m_LastCombinerProps;
    if (!cached)
    {
        m_LastCombiners = combiners;
        m_LastCombinerProps = props;
        const int count = combiners != nullptr ? combiners->count : 0;
        const int units = MaxUnits();
        for (int u = 0; u < units; ++u)
        {
            if (u >= count)
            {
                DisableUnitsFrom(u);
                break;
            }
            const ShaderLang::PassTextureStages& stage = combiners->stages[u];
            if (ShaderLang::TexEnv* env = ShaderLang::GetTexEnvForDraw(props, FastPropertyName(stage.textureName), kTexDimAny))
            {
                ShaderLang::TexEnvData data;
                env->PrepareData(stage.textureName, props, data, stage.matrixName);
                SetTexture(kShaderFragment, u, u, data.textureID, data.GetDimension(), data.mipBias);
                SetTextureTransform(u, data.GetDimension(), data.GetTexGen(), data.IsIdentity(), data.matrix);
            }
            // SetTexture can return before activating the unit, and is not called at all without a
            // texture environment, so the unit is selected again for the calls below.
            ActivateTextureUnit(u);
            // The constant colour is not recorded per unit, so it is sent again on each full pass.
            if (stage.hasConstantColor)
                g_GLES1.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, stage.constantColor.Resolve(props));
            ApplyColorWord(m_State.units[u], stage.colorCombiner);
            ApplyAlphaWord(m_State.units[u], stage.alphaCombiner);
        }
    }
    ActivateTextureUnit(0);
}

// The unit must already be active, because TexEnvi ignores the record passed in. The record's last
// word makes an unchanged one return early.
void GfxDeviceGLES::ApplyColorWord(TextureUnitStateGLES& unit, uint32_t word)
{
    if (int(word) == unit.colorCombiner)
        return;
    g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Interpolation yields source 0 times the factor plus source 1 times one minus the factor. For
    // 0x00018100, source 0 is the texture, source 1 the previous result and the factor the
    // texture's alpha: an ordinary blend of the texture over what came before.
    if ((word & 0x8000u) != 0)
    {
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, Source(word >> 16));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, ColorOperand((word >> 18) & 63));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, Source(word));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, ColorOperand((word >> 2) & 63));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, Source(word >> 8));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, (word & 0x800u) != 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA);
    }
    else
    {
        // Bits 8 to 15 pick the operation. The word 0x02000101 gives operation 1, GL_MODULATE,
        // with the previous result and the texture as sources and a scale of 2, so their product
        // is doubled.
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, Operation((word >> 8) & 0xFF));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, Source(word >> 16));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, ColorOperand((word >> 18) & 63));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, Source(word));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, ColorOperand((word >> 2) & 63));
    }
    g_GLES1.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, Scale(word));
    unit.colorCombiner = int(word);
}

// Same layout as the colour word, but only the low two bits of each operand field count. With
// 0x0600 the operation is 6, a dot product, so it turns into 0, GL_REPLACE.
void GfxDeviceGLES::ApplyAlphaWord(TextureUnitStateGLES& unit, uint32_t word)
{
    if (int(word) == unit.alphaCombiner)
        return;
    uint32_t op = (word >> 8) & 0xFF;
    // GL_COMBINE_ALPHA takes neither dot product.
    if ((op & 0x80u) == 0 && (op == 6 || op == 7))
        op = 0;
    if ((op & 0x80u) != 0)
    {
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_INTERPOLATE);
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, Source(word >> 16));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, AlphaOperand((word >> 18) & 3));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, Source(word));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, AlphaOperand((word >> 2) & 3));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, Source(word >> 8));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, (word & 0x800u) != 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA);
    }
    else
    {
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, Operation(op));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, Source(word >> 16));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, AlphaOperand((word >> 18) & 3));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, Source(word));
        g_GLES1.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, AlphaOperand((word >> 2) & 3));
    }
    g_GLES1.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, Scale(word));
    unit.alphaCombiner = int(word);
}

// An unmapped texture ID leaves the unit as it was.
void GfxDeviceGLES::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float mipBias)
{
    uintptr_t name = 0;
    if (unit < 0 || unit >= 8 || !GetTextureIDMap().find(texture, name))
        return;
    ActivateTextureUnit(unit);
    TextureUnitStateGLES& record = m_State.units[unit];
    // The unit is activated before this test, so a caller that goes on to set parameters or upload
    // pixels reaches the right unit even when the bind is skipped.
    if (record.enabled && record.texture == int(name))
        return;
    g_GLES2.Enable(GL_TEXTURE_2D);
    g_GLES2.BindTexture(GL_TEXTURE_2D, GLuint(name));
    record.enabled = true;
    record.texture = int(name);
    const uint32_t bit = 1u << unit;
    // DisableUnitsFrom clears these bits but keeps the record's needs, so enabling the unit again
    // has to restore them.
    m_State.positionTexGenMask = record.needsPositions ? m_State.positionTexGenMask | bit : m_State.positionTexGenMask & ~bit;
    m_State.normalTexGenMask = record.needsNormals ? m_State.normalTexGenMask | bit : m_State.normalTexGenMask & ~bit;
    if (GetGraphicsCaps().hasMipLevelBias && !std::isinf(mipBias) && mipBias != record.mipBias)
    {
        g_GLES1.TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, mipBias);
        record.mipBias = mipBias;
    }
}

// Creates the GL name first, since SetTexture ignores unmapped IDs. The infinite bias tells
// SetTexture to leave the unit's mip bias alone. Unit 0 loses its former texture, and its record
// follows.
void GfxDeviceGLES::BindTextureOnUnit0(TextureID texture)
{
    GetOrCreateGLTextureName(texture);
    SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, INFINITY);
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode filter, TextureWrapMode wrap,
    int anisoLevel, bool hasMipMap, int)
{
    BindTextureOnUnit0(texture);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
        g_GLES2.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
            float(anisoLevel < caps.maxAnisoLevel ? anisoLevel : caps.maxAnisoLevel));
    const GLint glWrap = wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
    if (filter == kTexFilterTrilinear && !hasMipMap)
        filter = kTexFilterBilinear;
    const GLint mag = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minification filter equals the magnification filter, because a mipmapped
    // filter would make a single-level texture incomplete. With mipmaps, bilinear reads one level
    // and trilinear blends two.
    GLint min = mag;
    if (hasMipMap)
        min = filter == kTexFilterNearest ? GL_NEAREST_MIPMAP_NEAREST
            : filter == kTexFilterBilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// Makes no GL call: it copies the matrix and notes which vertex data the generated coordinates
// need. Object and eye-linear modes need positions, sphere mapping needs normals. A null matrix
// counts as identity for the copy.
void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension, TexGenMode texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= 8)
        return;
    TextureUnitStateGLES& record = m_State.units[unit];
    record.needsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    record.needsNormals = texGen == kTexGenSphereMap;
    record.texGen = int(texGen);
    memcpy(record.matrix, identity || matrix == nullptr ? kIdentity : matrix, sizeof(record.matrix));
    record.identity = identity;
    const uint32_t bit = 1u << unit;
    m_State.positionTexGenMask = record.needsPositions ? m_State.positionTexGenMask | bit : m_State.positionTexGenMask & ~bit;
    m_State.normalTexGenMask = record.needsNormals ? m_State.normalTexGenMask | bit : m_State.normalTexGenMask & ~bit;
}

// Checks enabled as well, because SetTextureTransform records needs for units that are switched
// off too.
bool GfxDeviceGLES::IsPositionRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < 8 && m_State.units[unit].enabled && m_State.units[unit].needsPositions;
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < 8 && m_State.units[unit].enabled && m_State.units[unit].needsNormals;
}
