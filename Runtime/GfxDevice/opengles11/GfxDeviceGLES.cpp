/*
 * Runs the engine's device interface on the fixed-function OpenGL ES 1.1 pipeline. Setters compare
 * each request with a shadow of the GL state and call GL only for differences, so code that
 * changes GL directly must also update or invalidate the shadow. InvalidateState sets the shadow
 * to impossible values and GL to a known start, both at creation and after a context loss. View
 * and world matrices are kept on the CPU, because GL has a single modelview matrix and generated
 * texture coordinates need the product again. BeforeDrawCall must run after state and matrices are
 * set and before the draw, since it loads the texture matrices.
 */
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/LostContextScope.h"
#include "Runtime/GfxDevice/opengles11/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles11/GLESVBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramCreation.h"
#include "Runtime/GfxDevice/opengles20/TextureUploadGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Platform/GL/GLES1Functions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cmath>
#include <cstring>

namespace
{
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    const int kMaxLightsGLES = 8;

    GfxDeviceGLES* s_Installed = nullptr;

    // Indexed by the engine's compare function. Entry 0 has no GL function; a disabled test is
    // switched off by the setters instead.
    const GLenum kCompare[] = { 0, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    const GLenum kStencilOps[] = { GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR, GL_DECR };
    // 0: not expressible on this device.
    const GLenum kSourceFactors[] = { GL_ZERO, GL_ONE, GL_DST_COLOR, 0, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, 0,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA };
    const GLenum kDestFactors[] = { GL_ZERO, GL_ONE, 0, GL_SRC_COLOR, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, 0, GL_ONE_MINUS_SRC_ALPHA };
    const GLenum kFogModes[] = { 0, GL_LINEAR, GL_EXP, GL_EXP2 };

    // A value beyond the table falls back to entry 0, for example GL_KEEP for a stencil operation.
    template<size_t N>
    GLenum Lookup(const GLenum (&table)[N], uint32_t value) { return value < N ? table[value] : table[0]; }

    void Multiply(const float* a, const float* b, float* out)
    {
        MultiplyMatrices4x4(reinterpret_cast<const Matrix4x4f*>(a), reinterpret_cast<const Matrix4x4f*>(b),
            reinterpret_cast<Matrix4x4f*>(out));
    }

    // This compares bits, not numbers: 0.0 and -0.0 count as different, which costs no more than a
    // repeated GL call.
    bool Equal4(const float* a, const float* b) { return memcmp(a, b, 4 * sizeof(float)) == 0; }
    void Fill4(float* v, float value) { v[0] = v[1] = v[2] = v[3] = value; }

    // The shadow has room for 8 units and the code needs at least one, so a reported 0 becomes 1
    // and 16 becomes 8.
    int MaxUnits()
    {
        const int units = GetGraphicsCaps().maxTexUnits;
        return units < 1 ? 1 : units > 8 ? 8 : units;
    }

    unsigned s_ShellFramebuffer = 0;
    bool s_ShellFramebufferKnown = false;
}

void TextureUnitStateGLES::Reset()
{
    // -1 stands for unknown, so it matches no real texture or combiner.
    texture = colorCombiner = alphaCombiner = texGen = -1;
    memcpy(matrix, kIdentity, sizeof(matrix));
    mipBias = 1000000.0f;
    identity = true;
    // The matrix is the identity, but GL has not been given it yet: the first draw with this unit
    // loads it.
    identityLoaded = false;
    enabled = needsPositions = needsNormals = false;
}

void SetDefaultFramebufferGLES(unsigned framebuffer)
{
    // Once a framebuffer is given here, GetDefaultFramebuffer returns it without asking GL.
    s_ShellFramebuffer = framebuffer;
    s_ShellFramebufferKnown = true;
}

void ResetDefaultFramebufferGLES() { s_ShellFramebufferKnown = false; s_ShellFramebuffer = 0; }

GfxDeviceGLES::GfxDeviceGLES() : m_ImmediateVertices(kMemGfxDevice)
{
    // Clears the shadow before InvalidateState, which sets its fields one by one.
    memset(&m_State, 0, sizeof(m_State));
    memset(&m_CurrentVertex, 0, sizeof(m_CurrentVertex));
    for (int q = 0; q < 256; ++q)
    {
        const uint16_t a = uint16_t(q * 4);
        uint16_t* i = m_QuadIndices + q * 6;
        // Each quad becomes two triangles: quad 1 gives 5, 6, 4 and 6, 7, 4. The 256 quads reach
        // index 1023.
        i[0] = a + 1; i[1] = a + 2; i[2] = a; i[3] = a + 2; i[4] = a + 3; i[5] = a;
    }
    PrintConsole("Creating OpenGLES1.x graphics device\n");
    OnCreate();
    // This issues GL calls, so a context must be current when the device is constructed.
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_CurrBlendState = nullptr;
    m_CurrDepthState = nullptr;
    m_CurrStencilState = nullptr;
    m_CurrRasterState = nullptr;
    s_Installed = this;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    KESTO_DELETE(m_DynamicVBO, kMemGfxDevice);
    // If another device has been installed since, it stays installed.
    if (s_Installed == this)
        s_Installed = nullptr;
}

GfxDevice* CreateGfxDeviceGLES()
{
    PlatformGL::ResetGLES1ExtensionEntries();
    // The capabilities must be known before the device is constructed, because its constructor
    // asks for the number of texture units.
    InitGraphicsCapsGLES();
    return KESTO_NEW(GfxDeviceGLES, kMemGfxDevice)();
}

GfxDeviceGLES* GetInstalledGfxDeviceGLES() { return s_Installed; }

void GfxDeviceGLES::InvalidateState()
{
    m_FogShadow.mode = kFogUnknown;
    Fill4(m_FogShadow.color, -1.0f);
    m_FogShadow.start = m_FogShadow.end = m_FogShadow.density = -1.0f;

    // The values from here on are ones no normal request uses, so the next comparison with the
    // shadow fails and the state is sent.
    GLESStateShadow& s = m_State;
    s.depthFunc = s.depthWrite = -1;
    s.blending = s.srcBlend = s.dstBlend = s.srcBlendAlpha = s.dstBlendAlpha = -1;
    s.alphaFunc = -1;
    s.alphaRef = -1.0f;
    s.culling = -1;
    s.normalization = s.scissor = s.lighting = -1;
    Fill4(s.matDiffuse, -1.0f);
    Fill4(s.matAmbient, -1.0f);
    Fill4(s.matSpecular, -1.0f);
    Fill4(s.matEmission, -1.0f);
    Fill4(s.ambient, -1.0f);
    s.shininess = -1.0f;
    s.colorMaterial = -1;
    s.offsetFactor = s.offsetUnits = -1000.0f;
    s.colorMask = -1;
    Fill4(s.color, -1.0f);
    m_StencilRef = -1;

    // Forgetting the active unit first makes the ActivateTextureUnit calls below reach GL even for
    // the unit that was active before.
    s.activeUnit = -1;
    const int units = MaxUnits();
    for (int u = 0; u < units; ++u)
    {
        ActivateTextureUnit(u);
        g_GLES2.Disable(GL_TEXTURE_2D);
        s.units[u].Reset();
    }
    // Units the hardware lacks get no GL calls, but their records are reset so that they hold no
    // stale values.
    for (int u = units; u < 8; ++u)
        s.units[u].Reset();
    ActivateTextureUnit(0);
    s.positionTexGenMask = s.normalTexGenMask = 0;
    for (int i = 0; i < kMaxLightsGLES; ++i)
    {
        g_GLES2.Disable(GL_LIGHT0 + i);
        s.lightEnabled[i] = -1;
        s.lightQuadAtten[i] = -1.0f;
        s.lightSpotAngle[i] = -1000.0f;
    }
    g_GLES2.Disable(GL_LIGHTING);
    s.lighting = -1;
    g_GLES2.Hint(GL_FOG_HINT, GL_NICEST);
    g_GLES1.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    // With both flags equal, ApplyFrontFace selects clockwise front faces.
    s.normalizationFlip = s.backfaceFlip = false;
    ApplyFrontFace();
    // The dynamic buffer is dropped here and built again by GetDynamicVBO, so a reference to it
    // must not be held across this call.
    KESTO_DELETE(m_DynamicVBO, kMemGfxDevice);
    m_DynamicVBO = nullptr;
    m_LastCombiners = nullptr;
    m_LastCombinerProps = nullptr;
    memcpy(m_World, kIdentity, sizeof(m_World));
    memcpy(m_View, kIdentity, sizeof(m_View));
    memcpy(m_Projection, kIdentity, sizeof(m_Projection));
    memset(m_Viewport, 0, sizeof(m_Viewport));
    memset(m_Scissor, 0, sizeof(m_Scissor));
    DisableAllClientArrays();
    g_GLES1.Fogf(GL_FOG_DENSITY, 0.0f);
    g_GLES2.Disable(GL_FOG);
    // Fog has just been switched off in GL, so the shadow can hold the real state and no longer
    // the unknown one set at the top.
    m_FogShadow.mode = kFogDisabled;
    m_FogShadow.density = 0.0f;
    m_RenderTextureFramebuffer = 0;
}

void GfxDeviceGLES::ActivateTextureUnit(int unit)
{
    if (m_State.activeUnit == unit)
        return;
    g_GLES2.ActiveTexture(GL_TEXTURE0 + unit);
    m_State.activeUnit = unit;
}

bool GfxDeviceGLES::ActiveTargetAcceptsColor() const
{
    // With no colour surface recorded, drawing goes to the default target, which takes colour. A
    // depth-format surface does not.
    return m_CurrentColor == nullptr || !IsDepthSurfaceFormatGLES(m_CurrentColor);
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // Called for what it records: while the default framebuffer is unknown, this reads the current
    // binding.
    GetDefaultFramebuffer();
    GLbitfield bits = 0;
    // The flag bits are 1 for colour, 2 for depth and 4 for stencil.
    if ((clearFlags & 1) != 0 && ActiveTargetAcceptsColor())
    {
        // GL applies the colour mask to clears too, so it has to be fully open first.
        if (m_State.colorMask != 15)
        {
            g_GLES2.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorMask = 15;
            // Forgetting the current object makes the next SetBlendState compare again. Otherwise
            // setting the same object would return early and leave the mask open.
            m_CurrBlendState = nullptr;
        }
        g_GLES2.ClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & 2) != 0)
    {
        // A closed depth mask would block the depth clear. As with colour, the current object is
        // forgotten so that its own write setting is applied again.
        g_GLES2.DepthMask(GL_TRUE);
        m_State.depthWrite = 1;
        m_CurrDepthState = nullptr;
        g_GLES2.ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & 4) != 0)
    {
        g_GLES2.ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    g_GLES2.Clear(bits);
}

// State objects.

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    // The cache hands out const objects. Writing the translated value again is harmless for an
    // object found there, since an equal description gives an equal result.
    DeviceBlendStateGLES* object = const_cast<DeviceBlendStateGLES*>(m_BlendStates.FindOrCreate(state));
    object->glAlphaFunc = Lookup(kCompare, state.alphaTest);
    return object;
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    DeviceDepthStateGLES* object = const_cast<DeviceDepthStateGLES*>(m_DepthStates.FindOrCreate(state));
    object->glFunc = Lookup(kCompare, state.depthFunc);
    return object;
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    DeviceStencilStateGLES* o = const_cast<DeviceStencilStateGLES*>(m_StencilStates.FindOrCreate(state));
    o->glFuncFront = Lookup(kCompare, state.stencilFuncFront);
    o->glFailFront = Lookup(kStencilOps, state.stencilFailOpFront);
    o->glDepthFailFront = Lookup(kStencilOps, state.stencilZFailOpFront);
    o->glPassFront = Lookup(kStencilOps, state.stencilPassOpFront);
    o->glFuncBack = Lookup(kCompare, state.stencilFuncBack);
    o->glFailBack = Lookup(kStencilOps, state.stencilFailOpBack);
    o->glDepthFailBack = Lookup(kStencilOps, state.stencilZFailOpBack);
    o->glPassBack = Lookup(kStencilOps, state.stencilPassOpBack);
    return o;
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return m_RasterStates.FindOrCreate(state);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The reference value is part of the test because it comes from the caller and not from the
    // state object.
    if (state == m_CurrBlendState && alphaRef == m_State.alphaRef)
        return;
    m_CurrBlendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;

    const int mask = ActiveTargetAcceptsColor() ? int(desc.renderTargetWriteMask & 15) : 0;
    if (mask != m_State.colorMask)
    {
        // Bit 8 is red, 4 green, 2 blue and 1 alpha: mask 14 writes the colours and leaves alpha
        // alone. A depth-format target gets mask 0.
        g_GLES2.ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_State.colorMask = mask;
    }

    bool blend = true;
    const GLenum src = desc.srcBlend < 11 ? kSourceFactors[desc.srcBlend] : 0;
    const GLenum dst = desc.dstBlend < 11 ? kDestFactors[desc.dstBlend] : 0;
    // GL_ZERO is itself 0, the same value that marks an unsupported factor. A 0 from the table is
    // therefore an error unless kBlendZero was asked for.
    const bool badSource = desc.srcBlend > 10 || (src == 0 && desc.srcBlend != kBlendZero);
    const bool badDest = desc.dstBlend > 10 || (dst == 0 && desc.dstBlend != kBlendZero);
    if (badSource || badDest)
    {
        WarningString(badDest ? "Blend mode not supported by OpenGLES! Check destination factor"
                              : "Blend mode not supported by OpenGLES! Check source factor");
        // Geometry with an unsupported factor is drawn opaque.
        blend = false;
    }
    else if (desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne &&
        desc.dstBlendAlpha == kBlendZero)
        blend = false;
    else
    {
        // The alpha factors take part in the comparison, while BlendFunc applies one pair of
        // factors to colour and alpha.
        const int srcAlpha = desc.srcBlendAlpha < 11 ? int(kSourceFactors[desc.srcBlendAlpha]) : 0;
        const int dstAlpha = desc.dstBlendAlpha < 11 ? int(kDestFactors[desc.dstBlendAlpha]) : 0;
        if (int(src) != m_State.srcBlend || int(dst) != m_State.dstBlend || srcAlpha != m_State.srcBlendAlpha ||
            dstAlpha != m_State.dstBlendAlpha)
        {
            g_GLES2.BlendFunc(src, dst);
            // The factors are recorded just where they are sent. GL keeps them while blending is
            // off, so the record stays right through opaque draws.
            m_State.srcBlend = int(src);
            m_State.dstBlend = int(dst);
            m_State.srcBlendAlpha = srcAlpha;
            m_State.dstBlendAlpha = dstAlpha;
        }
    }
    if (int(blend) != m_State.blending)
    {
        if (blend)
            g_GLES2.Enable(GL_BLEND);
        else
            g_GLES2.Disable(GL_BLEND);
        m_State.blending = int(blend);
    }

    uint32_t alphaTest = desc.alphaTest;
    // On PowerVR a test such as greater than 0.005 is dropped, and the shadow then records it as
    // disabled.
    if (alphaTest == kFuncGreater && alphaRef <= 0.01f && GetGraphicsCaps().isPowerVR)
        alphaTest = kFuncDisabled;
    if (int(alphaTest) != m_State.alphaFunc || alphaRef != m_State.alphaRef)
    {
        if (alphaTest == kFuncDisabled)
            g_GLES2.Disable(GL_ALPHA_TEST);
        else
        {
            g_GLES1.AlphaFunc(Lookup(kCompare, alphaTest), alphaRef);
            g_GLES2.Enable(GL_ALPHA_TEST);
        }
        m_State.alphaFunc = int(alphaTest);
        // Recorded even when the test is off, since the early return at the top compares with it.
        m_State.alphaRef = alphaRef;
    }
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    m_CurrRasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->sourceState;
    // There is no early return for an unchanged object here; each value is compared with the
    // shadow instead.
    if (int(desc.cullMode) != m_State.culling)
    {
        // Any mode other than back or front turns culling off.
        if (desc.cullMode == kCullBack || desc.cullMode == kCullFront)
        {
            g_GLES2.CullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT);
            g_GLES2.Enable(GL_CULL_FACE);
        }
        else
            g_GLES2.Disable(GL_CULL_FACE);
        m_State.culling = int(desc.cullMode);
    }
    if (desc.slopeScaledDepthBias != m_State.offsetFactor || desc.depthBias != m_State.offsetUnits)
    {
        g_GLES2.PolygonOffset(desc.slopeScaledDepthBias, desc.depthBias);
        // Both values zero mean no offset, so the feature is switched off and not run with zeros.
        if (desc.slopeScaledDepthBias == 0.0f && desc.depthBias == 0.0f)
            g_GLES2.Disable(GL_POLYGON_OFFSET_FILL);
        else
            g_GLES2.Enable(GL_POLYGON_OFFSET_FILL);
        m_State.offsetFactor = desc.slopeScaledDepthBias;
        m_State.offsetUnits = desc.depthBias;
    }
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrDepthState)
        return;
    m_CurrDepthState = state;
    if (state == nullptr)
        return;
    const GfxDepthState& desc = state->sourceState;
    if (int(desc.depthFunc) != m_State.depthFunc)
    {
        // In GL a disabled depth test also stops depth writes, whatever the mask set below says.
        if (desc.depthFunc == kFuncDisabled)
            g_GLES2.Disable(GL_DEPTH_TEST);
        else
        {
            g_GLES2.DepthFunc(static_cast<const DeviceDepthStateGLES*>(state)->glFunc);
            g_GLES2.Enable(GL_DEPTH_TEST);
        }
        m_State.depthFunc = int(desc.depthFunc);
    }
    const int write = desc.depthWrite != 0 ? 1 : 0;
    if (write != m_State.depthWrite)
    {
        g_GLES2.DepthMask(GLboolean(write));
        m_State.depthWrite = write;
    }
}

void GfxDeviceGLES::DisableDepthTest()
{
    g_GLES2.Disable(GL_DEPTH_TEST);
    m_State.depthFunc = kFuncDisabled;
    // Without this, setting the previous object again would return early and the test would stay
    // off.
    m_CurrDepthState = nullptr;
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference is an argument of StencilFunc, so a new one needs the call even if the object
    // is the same.
    if (state == m_CurrStencilState && stencilRef == m_StencilRef)
        return;
    m_CurrStencilState = state;
    if (state == nullptr)
        return;
    const DeviceStencilStateGLES& s = *static_cast<const DeviceStencilStateGLES*>(state);
    if (s.sourceState.stencilEnable != 0)
        g_GLES2.Enable(GL_STENCIL_TEST);
    else
        g_GLES2.Disable(GL_STENCIL_TEST);
    // StencilFunc and StencilOp take one set of values for both faces; the front ones are used.
    g_GLES2.StencilFunc(s.glFuncFront, stencilRef, s.sourceState.readMask);
    g_GLES2.StencilOp(s.glFailFront, s.glDepthFailFront, s.glPassFront);
    g_GLES2.StencilMask(s.sourceState.writeMask);
    m_StencilRef = stencilRef;
}

// The view matrix mirrors z, so faces wound counter-clockwise in the world reach the window
// clockwise: clockwise is the front unless exactly one flip flag is set.
void GfxDeviceGLES::ApplyFrontFace()
{
    g_GLES2.FrontFace(m_State.normalizationFlip == m_State.backfaceFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetRevertBackfacing(bool enable)
{
    if (m_State.backfaceFlip == enable)
        return;
    m_State.backfaceFlip = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetNormalizationMode(NormalizationMode mode, bool mirrored)
{
    if (int(mode) != m_State.normalization)
    {
        // Rescaling corrects normals for a uniform scale. The full mode renormalizes each normal,
        // which also covers uneven scales.
        if (mode == kNormalizationScale)
        {
            g_GLES2.Disable(GL_NORMALIZE);
            g_GLES2.Enable(GL_RESCALE_NORMAL);
        }
        else if (mode == kNormalizationFull)
        {
            g_GLES2.Enable(GL_NORMALIZE);
            g_GLES2.Disable(GL_RESCALE_NORMAL);
        }
        else
        {
            g_GLES2.Disable(GL_NORMALIZE);
            g_GLES2.Disable(GL_RESCALE_NORMAL);
        }
        m_State.normalization = int(mode);
    }
    // Checked apart from the mode, because a mirrored object can follow an unmirrored one in the
    // same mode and still needs its winding turned.
    if (m_State.normalizationFlip != mirrored)
    {
        m_State.normalizationFlip = mirrored;
        ApplyFrontFace();
    }
}

// Lighting, material, colour and fog.

void GfxDeviceGLES::SetFFLighting(bool on, bool, ColorMaterialMode colorMaterial)
{
    const int lighting = on ? 1 : 0;
    if (lighting != m_State.lighting)
    {
        if (on)
            g_GLES2.Enable(GL_LIGHTING);
        else
            g_GLES2.Disable(GL_LIGHTING);
        m_State.lighting = lighting;
    }
    if (int(colorMaterial) != m_State.colorMaterial)
    {
        if (colorMaterial != kColorMatDisabled)
        {
            // The other tracking modes are reported but still enable GL_COLOR_MATERIAL, which on
            // ES tracks ambient and diffuse together.
            if (colorMaterial != kColorMatAmbientAndDiffuse)
                WarningString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
            g_GLES2.Enable(GL_COLOR_MATERIAL);
        }
        else
        {
            g_GLES2.Disable(GL_COLOR_MATERIAL);
            // While tracking was on, vertex colours overwrote these two in GL. Marking them
            // unknown makes the next SetMaterial send them.
            Fill4(m_State.matAmbient, -1.0f);
            Fill4(m_State.matDiffuse, -1.0f);
        }
        m_State.colorMaterial = int(colorMaterial);
    }
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
    const float emission[4], float shininess)
{
    // Alpha is forced to 1 for these three. Diffuse is passed through unchanged, since GL takes
    // the alpha of a lit vertex from it.
    const float a[4] = { ambient[0], ambient[1], ambient[2], 1.0f };
    const float s[4] = { specular[0], specular[1], specular[2], 1.0f };
    const float e[4] = { emission[0], emission[1], emission[2], 1.0f };
    if (!Equal4(a, m_State.matAmbient))
    {
        g_GLES1.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
        memcpy(m_State.matAmbient, a, sizeof(a));
    }
    if (!Equal4(diffuse, m_State.matDiffuse))
    {
        g_GLES1.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        memcpy(m_State.matDiffuse, diffuse, 4 * sizeof(float));
    }
    if (!Equal4(s, m_State.matSpecular))
    {
        g_GLES1.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
        memcpy(m_State.matSpecular, s, sizeof(s));
    }
    if (!Equal4(e, m_State.matEmission))
    {
        g_GLES1.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
        memcpy(m_State.matEmission, e, sizeof(e));
    }
    if (shininess != m_State.shininess)
    {
        m_State.shininess = shininess;
        // Maps the range 0 to 1 to GL's 0 to 128 and clamps both ends: 0.5 gives 64, 2 gives 128,
        // -1 gives 0. The shadow keeps the value before clamping, to compare with the next
        // request.
        const float sent = (shininess < 1.0f ? shininess : 1.0f) * 128.0f;
        g_GLES1.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, sent < 0.0f ? 0.0f : sent);
    }
    // The colour-material tracking overwrites these behind the shadow.
    if (m_State.colorMaterial == kColorMatDisabled || m_State.colorMaterial == kColorMatAmbientAndDiffuse)
    {
        Fill4(m_State.matAmbient, -1.0f);
        Fill4(m_State.matDiffuse, -1.0f);
    }
    else if (m_State.colorMaterial == kColorMatEmission)
        Fill4(m_State.matEmission, -1.0f);
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    if (Equal4(color, m_State.color))
        return;
    g_GLES1.Color4f(color[0], color[1], color[2], color[3]);
    memcpy(m_State.color, color, 4 * sizeof(float));
    // The colour also becomes the current one for immediate-mode vertices.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    if (Equal4(ambient, m_State.ambient))
        return;
    g_GLES1.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    memcpy(m_State.ambient, ambient, 4 * sizeof(float));
}

void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    // The shadow arrays hold 8 lights, so other indices are ignored.
    if (light < 0 || light >= kMaxLightsGLES)
        return;
    const GLenum gl = GL_LIGHT0 + light;
    if (m_State.lightEnabled[light] != 1)
    {
        g_GLES2.Enable(gl);
        m_State.lightEnabled[light] = 1;
    }
    float position[4] = { data.position[0], data.position[1], data.position[2], data.position[3] };
    // A w of 0 marks a directional light. GL wants the vector towards the light, so the direction
    // is reversed: (0, -1, 0) becomes (0, 1, 0).
    if (position[3] == 0.0f)
    {
        position[0] = -position[0];
        position[1] = -position[1];
        position[2] = -position[2];
    }
    // GL transforms the position, and the spot direction below, by the modelview matrix loaded at
    // this moment. The matrix must therefore be right before the light is set, and the values are
    // sent again on each call.
    g_GLES1.Lightfv(gl, GL_POSITION, position);
    // No spot: -1, or any angle of 0 or less, as the light records it.
    const bool isSpot = data.spotAngle > 0.0f;
    if (isSpot)
        g_GLES1.Lightfv(gl, GL_SPOT_DIRECTION, data.spotDirection);
    g_GLES1.Lightfv(gl, GL_DIFFUSE, data.color);
    g_GLES1.Lightfv(gl, GL_SPECULAR, data.color);
    static const float kBlack[4] = { 0, 0, 0, 0 };
    // Lights add no ambient of their own; it comes from the light model set in SetAmbient.
    g_GLES1.Lightfv(gl, GL_AMBIENT, kBlack);
    if (data.quadAtten != m_State.lightQuadAtten[light])
    {
        g_GLES1.Lightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
        // The intensity is divided by 1 + quadAtten * distance squared: 0.25 at distance 2 gives a
        // half.
        g_GLES1.Lightf(gl, GL_QUADRATIC_ATTENUATION, data.quadAtten);
        m_State.lightQuadAtten[light] = data.quadAtten;
    }
    if (data.spotAngle != m_State.lightSpotAngle[light])
    {
        // A cutoff of 180 makes GL treat the light as a point light, so an exponent left from an
        // earlier spot has no effect.
        if (!isSpot)
            g_GLES1.Lightf(gl, GL_SPOT_CUTOFF, 180.0f);
        else
        {
            // GL measures the cutoff from the axis to the edge, hence half the angle. A 60 degree
            // spot gets cutoff 30 and exponent 18 - 6 = 12.
            g_GLES1.Lightf(gl, GL_SPOT_CUTOFF, data.spotAngle * 0.5f);
            g_GLES1.Lightf(gl, GL_SPOT_EXPONENT, 18.0f - 0.1f * data.spotAngle);
        }
        m_State.lightSpotAngle[light] = data.spotAngle;
    }
}

void GfxDeviceGLES::DisableLights(int startLight)
{
    // GL may offer fewer than 8 lights, and the shadow holds no more than 8, so the smaller number
    // ends the loop.
    const int limit = GetGraphicsCaps().maxLights < kMaxLightsGLES ? GetGraphicsCaps().maxLights : kMaxLightsGLES;
    static const float kBlack[4] = { 0, 0, 0, 0 };
    for (int i = startLight < 0 ? 0 : startLight; i < limit; ++i)
    {
        // Lights in the unknown state, -1, are not skipped: they are switched off once and then
        // recorded as 0.
        if (m_State.lightEnabled[i] == 0)
            continue;
        g_GLES1.Lightfv(GL_LIGHT0 + i, GL_DIFFUSE, kBlack);
        g_GLES2.Disable(GL_LIGHT0 + i);
        m_State.lightEnabled[i] = 0;
    }
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    if (fog.mode != m_FogShadow.mode)
    {
        // A mode outside the table is sent as GL_EXP. GL_FOG is enabled only when the mode
        // changes, which works because DisableFog records a mode of its own.
        g_GLES1.Fogf(GL_FOG_MODE, float(fog.mode >= 0 && fog.mode < 4 ? kFogModes[fog.mode] : GL_EXP));
        g_GLES2.Enable(GL_FOG);
        m_FogShadow.mode = fog.mode;
    }
    if (fog.start != m_FogShadow.start)
    {
        g_GLES1.Fogf(GL_FOG_START, fog.start);
        m_FogShadow.start = fog.start;
    }
    if (fog.end != m_FogShadow.end)
    {
        g_GLES1.Fogf(GL_FOG_END, fog.end);
        m_FogShadow.end = fog.end;
    }
    if (fog.density != m_FogShadow.density)
    {
        g_GLES1.Fogf(GL_FOG_DENSITY, fog.density);
        m_FogShadow.density = fog.density;
    }
    if (!Equal4(fog.color, m_FogShadow.color))
    {
        g_GLES1.Fogfv(GL_FOG_COLOR, fog.color);
        memcpy(m_FogShadow.color, fog.color, sizeof(fog.color));
    }
    m_FogParams = fog;
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogShadow.mode == kFogDisabled)
        return;
    g_GLES1.Fogf(GL_FOG_DENSITY, 0.0f);
    g_GLES2.Disable(GL_FOG);
    m_FogShadow.mode = kFogDisabled;
    // Recording the 0 that was sent makes the next EnableFog send its density again, even if it is
    // the one used before.
    m_FogShadow.density = 0.0f;
    m_FogParams.mode = kFogDisabled;
}

// Matrices: the GL matrix mode stays GL_MODELVIEW between operations.

void GfxDeviceGLES::SetViewMatrix(const float matrix[16])
{
    g_GLES1.LoadMatrixf(matrix);
    memcpy(m_View, matrix, sizeof(m_View));
    // The world matrix is reset along with the view, so the view must be set first and the world
    // matrix after it.
    memcpy(m_World, kIdentity, sizeof(m_World));
}

void GfxDeviceGLES::SetWorldMatrix(const float matrix[16])
{
    memcpy(m_World, matrix, sizeof(m_World));
    float modelView[16];
    // The world matrix is applied to a vertex first, then the view. GL gets the finished product.
    Multiply(m_View, m_World, modelView);
    g_GLES1.LoadMatrixf(modelView);
}

void GfxDeviceGLES::SetProjectionMatrix(const float matrix[16])
{
    memcpy(m_Projection, matrix, sizeof(m_Projection));
    g_GLES1.MatrixMode(GL_PROJECTION);
    g_GLES1.LoadMatrixf(matrix);
    // The other matrix setters load without choosing a mode, so leaving GL_PROJECTION selected
    // would send their matrices to the wrong place.
    g_GLES1.MatrixMode(GL_MODELVIEW);
}

void GfxDeviceGLES::GetModelViewMatrix(float matrix[16]) const
{
    g_GLES2.GetFloatv(GL_MODELVIEW_MATRIX, matrix);
}

void GfxDeviceGLES::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    g_GLES2.Viewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int* values) const { memcpy(values, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceGLES::SetScissorRect(int x, int y, int width, int height)
{
    // Any shadow value but 1 enables the test, including the unknown -1 left by InvalidateState.
    if (m_State.scissor != 1)
    {
        g_GLES2.Enable(GL_SCISSOR_TEST);
        m_State.scissor = 1;
    }
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    g_GLES2.Scissor(x, y, width, height);
}

void GfxDeviceGLES::DisableScissor()
{
    if (m_State.scissor == 0)
        return;
    g_GLES2.Disable(GL_SCISSOR_TEST);
    m_State.scissor = 0;
}

void GfxDeviceGLES::GetScissorRect(int values[4]) const { memcpy(values, m_Scissor, sizeof(m_Scissor)); }

// Texture matrices before a draw.

void GfxDeviceGLES::BeforeDrawCall(bool)
{
    const int units = MaxUnits();
    // The matrix mode is changed at most once per call, and not at all if no unit needs a new
    // matrix.
    bool switched = false;
    for (int u = 0; u < units; ++u)
    {
        TextureUnitStateGLES& unit = m_State.units[u];
        if (!unit.enabled)
            continue;
        const int mode = unit.texGen;
        // Here the array already holds the wanted coordinates, so the unit's own matrix is enough.
        if (mode <= kTexGenDisabled || mode == kTexGenObject)
        {
            // An identity that GL already holds need not be loaded again. Other matrices are
            // loaded on each draw, as no copy of the loaded one is kept.
            if (unit.identity && unit.identityLoaded)
                continue;
            ActivateTextureUnit(u);
            if (!switched)
                g_GLES1.MatrixMode(GL_TEXTURE);
            switched = true;
            g_GLES1.LoadMatrixf(unit.identity ? kIdentity : unit.matrix);
            unit.identityLoaded = unit.identity;
            continue;
        }
        ActivateTextureUnit(u);
        if (!switched)
            g_GLES1.MatrixMode(GL_TEXTURE);
        switched = true;
        float modelView[16], result[16];
        Multiply(m_View, m_World, modelView);
        if (mode == kTexGenEyeLinear)
        {
            // The unit is fed object positions. The modelview matrix takes them to eye space
            // first, then the texture matrix is applied.
            Multiply(unit.matrix, modelView, result);
            g_GLES1.LoadMatrixf(result);
        }
        else if (mode == kTexGenSphereMap)
        {
            // Elements 0 to 2 are the first column of the modelview matrix, so this is the scale
            // along its x axis.
            const float length = std::sqrt(modelView[0] * modelView[0] + modelView[1] * modelView[1] +
                modelView[2] * modelView[2]);
            // Dividing by the scale undoes it, and the half maps -1..1 to 0..1 together with the
            // 0.5 offset in the matrix below. At length 2, s is 0.25: under a modelview without
            // translation a unit x normal gives 2 * 0.25 + 0.5 = 1. A length of 0 avoids the
            // division.
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            const float scale[16] = { s, 0, 0, 0, 0, s, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1 };
            float sphere[16];
            Multiply(scale, modelView, sphere);
            Multiply(unit.matrix, sphere, result);
            g_GLES1.LoadMatrixf(result);
        }
        else
        {
            g_GLES1.LoadMatrixf(kIdentity);
            WarningString("TexGen cube modes are not supported by OpenGLES!");
        }
        // GL now holds a generated matrix, so a later switch to plain coordinates must load the
        // identity again.
        unit.identityLoaded = false;
    }
    if (switched)
        g_GLES1.MatrixMode(GL_MODELVIEW);
}

// Programs: none on this device.

void GfxDeviceGLES::SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet*)
{
    // Null programs are accepted silently, so clearing the shaders raises no error.
    if (programs != nullptr && (programs[kShaderVertex] != nullptr || programs[kShaderFragment] != nullptr))
        ErrorString("Shaders are not supported by OpenGLES!");
}

// The kinds are sorted as on the ES 2.0 device: this renderer runs none of them, so broken and
// unknown texts report their errors and the subshader falls back.
GpuProgram* GfxDeviceGLES::CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
    GpuProgramUsedProperties* usedProperties)
{
    return ::CreateGpuProgram(owner, source, errors, usedProperties);
}

void GfxDeviceGLES::DestroySubProgram(GpuProgram* program)
{
    if (program != nullptr)
        KESTO_DELETE(program, kMemGfxDevice);
}

// Vertex buffers.

VBO* GfxDeviceGLES::CreateVBO()
{
    GLESVBO* vbo = KESTO_NEW(GLESVBO, kMemGfxDevice)();
    // ReloadResources walks this list, so a buffer outside it would not be recreated after a
    // context loss.
    AddVBOToList(*vbo);
    return vbo;
}

void GfxDeviceGLES::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // The buffer leaves the list before it is destroyed, or the list would keep a node in freed
    // memory.
    RemoveVBOFromList(*vbo);
    KESTO_DELETE(vbo, kMemGfxDevice);
}

DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    // Built on first use, which also brings it back after InvalidateState has deleted it.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = KESTO_NEW(DynamicGLESVBO, kMemGfxDevice)();
    return *m_DynamicVBO;
}

// Frames and resources.

void GfxDeviceGLES::PresentFrame()
{
    GetGfxDevicePlatformServices().presentGLSurface();
}

void GfxDeviceGLES::FinishRendering() { g_GLES2.Finish(); }

bool GfxDeviceGLES::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // The caller's buffer must hold width * height * 4 bytes, which are cleared before the read.
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    // Pixels of the rectangle outside the framebuffer are not written by the read: they stay zero.
    memset(rgba32, 0, size_t(width) * size_t(height) * 4);
    return ReadFramebufferPixelsGLES(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
}

void GfxDeviceGLES::ReloadResources()
{
    // Every name held so far died with the old context: deleting one would hit a new object.
    LostContextScope lost;
    ListElement& list = GetVBOList();
    // The list is circular: the walk ends on returning to the list head.
    for (ListElement* node = list.GetNext(); node != nullptr && node != &list; node = node->GetNext())
        static_cast<VBO*>(node)->RecreateDeviceBuffers();
    ReloadDeviceResources(7);
    // The shadow still describes the old context, so it is reset to match the new one.
    InvalidateState();
}

unsigned GfxDeviceGLES::GetOrCreateGLTextureName(TextureID texture)
{
    uintptr_t name = 0;
    if (GetTextureIDMap().find(texture, name))
        return unsigned(name);
    GLuint generated = 0;
    g_GLES2.GenTextures(1, &generated);
    // The name is recorded at once, so later calls with the same ID return it and do not generate
    // another.
    GetTextureIDMap().insert(texture, generated);
    return generated;
}

unsigned GfxDeviceGLES::GetDefaultFramebuffer()
{
    if (s_ShellFramebufferKnown)
        return s_ShellFramebuffer;
    // Clears errors left by earlier calls, so that the check after the query reports the query
    // alone.
    while (g_GLES2.GetError() != GL_NO_ERROR) {}
    if (!GetGraphicsCaps().hasRenderToTexture)
        return 0;
    GLint bound = GLint(s_ShellFramebuffer);
    g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    // If the query fails, nothing is recorded as known: the stored value is returned and the next
    // call asks again.
    if (g_GLES2.GetError() == GL_NO_ERROR)
    {
        s_ShellFramebuffer = unsigned(bound);
        s_ShellFramebufferKnown = true;
    }
    return s_ShellFramebuffer;
}
