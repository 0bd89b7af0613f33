/*
 * Carries out the engine's device requests with OpenGL ES 2.0 calls and records what it set in
 * m_State, so that many repeated requests cost no GL call. State objects are created once per
 * description, and the Set methods compare their values with the record before calling GL. Code
 * that changes GL state elsewhere must therefore mark the matching record unknown, as Clear,
 * SetRenderTargets and ForgetTextureUnit do. Render surfaces are passed on to free functions, and
 * textures are found through a map from engine id to GL name. After a lost context,
 * ReloadResources forgets old names, rebuilds the buffers and ends with InvalidateState.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/LostContextScope.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TextureUploadGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramCacheGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstdio>
#include <GLES2/gl2ext.h>
#include <cstring>

namespace
{
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    const GLenum kAlphaTestQCOM = 0x0BC0;
    // Generic attribute locations the device binds: position, colour, normal, 8 texture coordinates.
    const int kFixedAttribCount = 11;

    // The translation tables are indexed by the engine's enum values, so their order must follow
    // those enums. Entry 0 is also the fallback of Translate.
    const GLenum kCompareFunctions[] = { GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
    const GLenum kBlendFactors[] = { GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA };
    const GLenum kBlendOps[] = { GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT };
    const GLenum kStencilOps[] = { GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP };

    // Out-of-range values from a description map to the first entry rather than past the table.
    template<size_t N>
    GLenum Translate(const GLenum (&table)[N], uint32_t value)
    {
        // With the five entries of kBlendOps, value 4 gives GL_MAX_EXT and value 7 falls back to
        // GL_FUNC_ADD.
        return value < N ? table[value] : table[0];
    }

    bool IsMinMax(GLenum op) { return op == GL_MIN_EXT || op == GL_MAX_EXT; }

    // Lets the shell's free functions, which get no device pointer, reach the device. The
    // constructor sets it last and the destructor clears it.
    GfxDeviceGLES20* s_InstalledDevice = nullptr;
}

GfxDeviceGLES20::GfxDeviceGLES20()
{
    memcpy(m_World, kIdentity, sizeof(m_World));
    memcpy(m_Projection, kIdentity, sizeof(m_Projection));
    memcpy(m_ModelView, kIdentity, sizeof(m_ModelView));
    // InvalidateState sets the matrices before it resets the cache, so the record needs defined
    // contents before that call.
    memset(&m_State, 0, sizeof(m_State));
    // Marks all 11 attributes as enabled (bits 0 to 10, 0x7FF), so that the first
    // ResetGLStateCache turns every one of them off in GL whatever the context held.
    m_State.enabledAttribs = (1u << kFixedAttribCount) - 1;
    PrintConsole("Creating OpenGLES2.0 graphics device\n");
    OnCreate();
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20Mobile;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    s_InstalledDevice = this;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    KESTO_DELETE(m_FFPrograms, kMemGfxDevice);
    KESTO_DELETE(m_Immediate, kMemGfxDevice);
    KESTO_DELETE(m_DynamicVBO, kMemGfxDevice);
    // A device created later may have taken the slot; its pointer must survive the end of this
    // one.
    if (s_InstalledDevice == this)
        s_InstalledDevice = nullptr;
}

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGraphicsCapsGLES20();
    return KESTO_NEW(GfxDeviceGLES20, kMemGfxDevice)();
}

void SetDefaultFramebufferFromShell(unsigned framebuffer)
{
    SetDefaultFramebufferGLES20(framebuffer);
}

void DisableDepthTestFromShell()
{
    // Going through the device keeps its depth record in step with GL. The direct call is for the
    // time when no device is installed and there is no record to update.
    if (s_InstalledDevice != nullptr)
        s_InstalledDevice->DisableDepthTest();
    else
        g_GLES2.Disable(GL_DEPTH_TEST);
}

// State objects.

const DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    return m_BlendStates.FindOrCreate(state);
}

const DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    // The cast allows the GL enums to be filled in after the lookup. They are written on each
    // call, and the same description gives the same enums, so an object already in use does not
    // change.
    DeviceDepthStateGLES20* object = const_cast<DeviceDepthStateGLES20*>(m_DepthStates.FindOrCreate(state));
    object->glFunc = Translate(kCompareFunctions, state.depthFunc);
    return object;
}

const DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    // Filled like the depth state: the enums are translated here once, so that SetStencilState can
    // pass them straight to GL.
    DeviceStencilStateGLES20* object = const_cast<DeviceStencilStateGLES20*>(m_StencilStates.FindOrCreate(state));
    object->glFuncFront = Translate(kCompareFunctions, state.stencilFuncFront);
    object->glFailFront = Translate(kStencilOps, state.stencilFailOpFront);
    object->glDepthFailFront = Translate(kStencilOps, state.stencilZFailOpFront);
    object->glPassFront = Translate(kStencilOps, state.stencilPassOpFront);
    object->glFuncBack = Translate(kCompareFunctions, state.stencilFuncBack);
    object->glFailBack = Translate(kStencilOps, state.stencilFailOpBack);
    object->glDepthFailBack = Translate(kStencilOps, state.stencilZFailOpBack);
    object->glPassBack = Translate(kStencilOps, state.stencilPassOpBack);
    return object;
}

const DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    return m_RasterStates.FindOrCreate(state);
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The alpha reference is not part of the state object, so the same object with another
    // reference must go through. Code that changes the colour mask elsewhere sets m_CurrBlendState
    // to null to defeat this test.
    if (state == m_CurrBlendState && alphaRef == m_State.alphaValue)
        return;
    m_CurrBlendState = state;
    // A null state leaves GL as it is; it only makes the next non-null state go through the
    // comparisons below.
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Factors one and zero give source * 1 + destination * 0, which is the source itself, so GL
    // blending can be turned off.
    const bool blendingOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne &&
        desc.dstBlendAlpha == kBlendZero;

    // A depth-only target gets no colour writes, which makes the mask depend on the render target
    // as well as on the state. That is why SetRenderTargets can drop the current blend state.
    int mask = ActiveColorTargetIsNotDepthGLES20() ? int(desc.renderTargetWriteMask) : 0;
    // On devices with this workaround, a partial mask combined with blending is widened to all
    // channels while a multisampled framebuffer other than the main one is in use. Masks 0 and 15
    // are left alone.
    if (caps.useColorMaskWorkaround && !blendingOff && mask != 0 && mask != 15 &&
        GetGfxDevicePlatformServices().isNonMainMultisampleFramebuffer(GetDeviceFramebuffer()))
        mask = 15;
    if (mask != m_State.colorWriteMask)
    {
        // Bit 8 is red, 4 green, 2 blue and 1 alpha: mask 14 writes the colour and keeps the
        // target's alpha.
        g_GLES2.ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_State.colorWriteMask = mask;
    }

    // Factors and equation are compared only while blending is on. With blending off their records
    // stay untouched and still describe what GL holds, so turning it on again may need only the
    // Enable.
    if (!blendingOff)
    {
        const int src = int(Translate(kBlendFactors, desc.srcBlend));
        const int dst = int(Translate(kBlendFactors, desc.dstBlend));
        const int srcA = int(Translate(kBlendFactors, desc.srcBlendAlpha));
        const int dstA = int(Translate(kBlendFactors, desc.dstBlendAlpha));
        // One call sets all four factors, so a change in any of them sends them all.
        if (src != m_State.srcBlend || dst != m_State.destBlend || srcA != m_State.srcBlendAlpha || dstA != m_State.destBlendAlpha)
        {
            g_GLES2.BlendFuncSeparate(src, dst, srcA, dstA);
            m_State.srcBlend = src;
            m_State.destBlend = dst;
            m_State.srcBlendAlpha = srcA;
            m_State.destBlendAlpha = dstA;
        }
        const GLenum op = Translate(kBlendOps, desc.blendOp);
        const GLenum opA = Translate(kBlendOps, desc.blendOpAlpha);
        if (int(op) != m_State.blendOp || int(opA) != m_State.blendOpAlpha)
        {
            // Min and max need the extension; without it the equation stays as it was.
            if ((!IsMinMax(op) && !IsMinMax(opA)) || caps.hasBlendMinMax)
                g_GLES2.BlendEquationSeparate(op, opA);
            // Recorded even when the call above was left out, so the same request is not examined
            // again. A later change back to another equation differs from the record and is sent.
            m_State.blendOp = int(op);
            m_State.blendOpAlpha = int(opA);
        }
        if (m_State.blending != 1)
        {
            g_GLES2.Enable(GL_BLEND);
            m_State.blending = 1;
        }
    }
    else if (m_State.blending != 0)
    {
        g_GLES2.Disable(GL_BLEND);
        m_State.blending = 0;
    }

    int alphaFunc = int(desc.alphaTest);
    // On these GPUs a "greater" test with a reference of at most 0.01 is treated as no test: a
    // reference of 0.005 disables it, 0.5 keeps it.
    if (caps.useTileGPUAlphaRule && alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    // The alpha test exists in ES 2.0 only as an extension, so both the capability and the loaded
    // function are required before it is touched.
    if (caps.hasQCOMAlphaTest && g_GLESExtensions.AlphaFuncQCOM != nullptr &&
        (alphaFunc != m_State.alphaFunc || alphaRef != m_State.alphaValue))
    {
        if (alphaFunc != kFuncDisabled)
        {
            g_GLESExtensions.AlphaFuncQCOM(Translate(kCompareFunctions, uint32_t(alphaFunc)), alphaRef);
            g_GLES2.Enable(kAlphaTestQCOM);
        }
        else
            g_GLES2.Disable(kAlphaTestQCOM);
    }
    // Recorded with or without the extension. alphaValue is also what the early return at the top
    // compares, and alphaFunc holds the value after the tile GPU rule.
    m_State.alphaFunc = alphaFunc;
    m_State.alphaValue = alphaRef;
}

// Unlike the blend and depth setters this has no early return for the same object; the comparisons
// of the single fields decide which GL calls are made.
void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    m_CurrRasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->sourceState;
    const int cull = int(desc.cullMode);
    if (cull != m_State.culling)
    {
        // Any other cull mode means both faces are drawn, so culling is turned off rather than
        // given a face.
        if (cull == kCullBack || cull == kCullFront)
        {
            g_GLES2.CullFace(cull == kCullBack ? GL_BACK : GL_FRONT);
            g_GLES2.Enable(GL_CULL_FACE);
        }
        else
            g_GLES2.Disable(GL_CULL_FACE);
        m_State.culling = cull;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = desc.depthBias;
    if (factor != m_State.offsetFactor || units != m_State.offsetUnits)
    {
        g_GLES2.PolygonOffset(factor, units);
        // The offset only costs its enable while one of the two values is non-zero: 0 and 0 turn
        // it off, 0 and 1 keep it on.
        if (factor == 0.0f && units == 0.0f)
            g_GLES2.Disable(GL_POLYGON_OFFSET_FILL);
        else
            g_GLES2.Enable(GL_POLYGON_OFFSET_FILL);
        m_State.offsetFactor = factor;
        m_State.offsetUnits = units;
    }
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    // This test looks only at the object, so code that changes the depth test or the depth mask
    // directly must set m_CurrDepthState to null, as Clear and DisableDepthTest do.
    if (state == m_CurrDepthState)
        return;
    m_CurrDepthState = state;
    if (state == nullptr)
        return;
    const DeviceDepthStateGLES20& depth = static_cast<const DeviceDepthStateGLES20&>(*state);
    if (int(depth.glFunc) != m_State.depthFunc)
    {
        // GL_NEVER stands for "no depth test" here. DisableDepthTest records the same value, so a
        // state of this kind set after it needs no GL call.
        if (depth.glFunc == GL_NEVER)
            g_GLES2.Disable(GL_DEPTH_TEST);
        else
        {
            g_GLES2.DepthFunc(depth.glFunc);
            g_GLES2.Enable(GL_DEPTH_TEST);
        }
        m_State.depthFunc = int(depth.glFunc);
    }
    // Reduced to 0 or 1 because the record uses -1 for unknown and must match exactly.
    const int write = depth.sourceState.depthWrite != 0 ? 1 : 0;
    if (write != m_State.depthWrite)
    {
        g_GLES2.DepthMask(write != 0);
        m_State.depthWrite = write;
    }
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // Object and reference value together are the only filter for stencil state. Once either
    // differs, every stencil setting is sent again, since m_State holds none of them.
    if (state == m_CurrStencilState && stencilRef == m_StencilRef)
        return;
    m_CurrStencilState = state;
    if (state == nullptr)
        return;
    const DeviceStencilStateGLES20& s = static_cast<const DeviceStencilStateGLES20&>(*state);
    const GfxStencilState& desc = s.sourceState;
    if (desc.stencilEnable)
        g_GLES2.Enable(GL_STENCIL_TEST);
    else
        g_GLES2.Disable(GL_STENCIL_TEST);
    // Without separate faces the front settings apply to both sides, and the back settings of the
    // description have no effect.
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        g_GLES2.StencilFuncSeparate(GL_FRONT, s.glFuncFront, stencilRef, desc.readMask);
        g_GLES2.StencilOpSeparate(GL_FRONT, s.glFailFront, s.glDepthFailFront, s.glPassFront);
        g_GLES2.StencilFuncSeparate(GL_BACK, s.glFuncBack, stencilRef, desc.readMask);
        g_GLES2.StencilOpSeparate(GL_BACK, s.glFailBack, s.glDepthFailBack, s.glPassBack);
    }
    else
    {
        g_GLES2.StencilFunc(s.glFuncFront, stencilRef, desc.readMask);
        g_GLES2.StencilOp(s.glFailFront, s.glDepthFailFront, s.glPassFront);
    }
    g_GLES2.StencilMask(desc.writeMask);
    m_StencilRef = stencilRef;
}

void GfxDeviceGLES20::DisableDepthTest()
{
    // The record must say the test is off, or the next state with the old function would compare
    // equal and leave it disabled.
    m_State.depthFunc = GL_NEVER;
    g_GLES2.Disable(GL_DEPTH_TEST);
    // The next SetDepthState must turn the test back on, even for the object set last.
    m_CurrDepthState = nullptr;
}

// Front face: clockwise when the mirror and the reverted-backfacing flags agree.

void GfxDeviceGLES20::SetRevertBackfacing(bool enable)
{
    if (m_State.userBackfaceMode == enable)
        return;
    m_State.userBackfaceMode = enable;
    // Two reversals cancel out: a mirrored world matrix alone gives GL_CCW, and mirrored together
    // with reverted backfacing gives GL_CW again.
    g_GLES2.FrontFace(m_State.appBackfaceMode == m_State.userBackfaceMode ? GL_CW : GL_CCW);
}

void GfxDeviceGLES20::SetNormalizationMode(NormalizationMode mode, bool mirrored)
{
    // The mode is only recorded, and that happens before the early return, so a new mode is kept
    // even when the mirroring has not changed.
    m_State.normalization = int(mode);
    if (m_State.appBackfaceMode == mirrored)
        return;
    m_State.appBackfaceMode = mirrored;
    g_GLES2.FrontFace(m_State.appBackfaceMode == m_State.userBackfaceMode ? GL_CW : GL_CCW);
}

// The request is ignored, and GetInvertProjectionMatrix answers false whatever was asked here.
void GfxDeviceGLES20::SetInvertProjectionMatrix(bool) {}

// Clear, viewport and scissor.

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // Comes first because the test of the colour target and the clear itself both depend on the
    // framebuffer that is bound. In clearFlags, bit 1 is colour, 2 depth and 4 stencil, so 3
    // clears colour and depth.
    EnsureDefaultFramebufferGLES20();
    GLbitfield mask = 0;
    if ((clearFlags & 1) != 0 && ActiveColorTargetIsNotDepthGLES20())
    {
        // glClear obeys the colour mask, so all channels are opened first. Dropping the current
        // blend state makes the next SetBlendState compare its mask with 15 and restore it, even
        // for the object set last.
        if (m_State.colorWriteMask != 15)
        {
            g_GLES2.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.colorWriteMask = 15;
            m_CurrBlendState = nullptr;
        }
        g_GLES2.ClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & 2) != 0)
    {
        // The depth mask also limits glClear. The record and the current state are updated
        // together, so the next SetDepthState can turn writes off again if its object asks for
        // that.
        g_GLES2.DepthMask(GL_TRUE);
        m_State.depthWrite = 1;
        m_CurrDepthState = nullptr;
        g_GLES2.ClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & 4) != 0)
    {
        g_GLES2.ClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Nothing is left to clear when, for example, only colour was asked for and the target holds
    // depth only.
    if (mask != 0)
        g_GLES2.Clear(mask);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    // The rectangle is kept so that GetViewport can answer without asking GL. After
    // ResetGLStateCache it reads as zeros until the next call here.
    m_State.viewport[0] = x;
    m_State.viewport[1] = y;
    m_State.viewport[2] = width;
    m_State.viewport[3] = height;
    g_GLES2.Viewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int* values) const
{
    memcpy(values, m_State.viewport, sizeof(m_State.viewport));
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    // The test is against 1, so the unknown value -1 also leads to an Enable. DisableScissor tests
    // against 0 for the same reason.
    if (m_State.scissor != 1)
    {
        g_GLES2.Enable(GL_SCISSOR_TEST);
        m_State.scissor = 1;
    }
    m_State.scissorRect[0] = x;
    m_State.scissorRect[1] = y;
    m_State.scissorRect[2] = width;
    m_State.scissorRect[3] = height;
    g_GLES2.Scissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    // The rectangle stays recorded, so GetScissorRect still returns the last one while the test is
    // off.
    if (m_State.scissor != 0)
    {
        g_GLES2.Disable(GL_SCISSOR_TEST);
        m_State.scissor = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int values[4]) const
{
    memcpy(values, m_State.scissorRect, sizeof(m_State.scissorRect));
}

// Programs.

GpuProgram* GfxDeviceGLES20::CreateGpuProgram(ShaderLang::SubProgram& owner, const char* source, ShaderLang::ShaderErrors& errors,
    GpuProgramUsedProperties* usedProperties)
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::CreateGpuProgram(owner, source, errors, usedProperties);
}

void GfxDeviceGLES20::SetShaders(GpuProgram* const programs[kShaderTypeCount], const ShaderLang::PropertySheet* props)
{
    // Kept whatever the programs are, while activeProgramProps is set only together with an
    // accepted program.
    m_State.lastShaderProps = props;
    // The vertex slot alone decides, and a null array counts as no program. No GL call is made
    // here: the method only stores pointers, so the program and the sheet must stay alive while
    // they are recorded.
    GpuProgram* vertex = programs != nullptr ? programs[kShaderVertex] : nullptr;
    if (vertex != nullptr && vertex->GetKind() == kGpuProgramGLSLES)
    {
        m_State.activeProgram = vertex;
        m_State.activeProgramProps = props;
    }
    else
    {
        m_State.activeProgram = nullptr;
        m_State.activeProgramProps = nullptr;
    }
}

void GfxDeviceGLES20::DestroySubProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // The active program is forgotten before it is deleted, or GetActiveUserProgram would return a
    // dangling pointer.
    if (m_State.activeProgram == program)
    {
        m_State.activeProgram = nullptr;
        m_State.activeProgramProps = nullptr;
    }
    KESTO_DELETE(program, kMemShader);
}

void GfxDeviceGLES20::UseGLProgram(int program)
{
    // After a reset the record is -1, which matches no program name, so even program 0 is sent to
    // GL.
    if (program == m_State.activeGLProgram)
        return;
    g_GLES2.UseProgram(GLuint(program));
    m_State.activeGLProgram = program;
}

// Vertex buffers.

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = KESTO_NEW(GLES2VBO, kMemGfxDevice)();
    // ReloadResources walks this list and casts its nodes to GLES2VBO. A buffer missing from it
    // would not be rebuilt after a lost context, and one of another type would break the cast.
    AddVBOToList(*vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // The list links are part of the buffer, so it has to leave the list before its memory goes.
    RemoveVBOFromList(*vbo);
    KESTO_DELETE(vbo, kMemGfxDevice);
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    // Made on first use and kept until the device is destroyed. It is not added to the list here,
    // which is why ReloadResources handles it separately.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = KESTO_NEW(DynamicGLES2VBO, kMemGfxDevice)();
    return *m_DynamicVBO;
}

// Render surfaces (RenderSurfaceGLES20.cpp).

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
    TextureDimension dim, int format, uint32_t createFlags)
{
    return CreateRenderColorSurfaceGLES20(*this, texture, width, height, samples, dim, format, createFlags);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
    int depthFormat, uint32_t createFlags)
{
    return CreateRenderDepthSurfaceGLES20(*this, texture, width, height, samples, depthFormat, createFlags);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    RenderSurfaceES2* es2 = static_cast<RenderSurfaceES2*>(surface);
    DestroyRenderSurfaceGLES20(*this, es2);
    // Clears the caller's handle, so it cannot be used after the surface is gone.
    surface = nullptr;
}

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int face)
{
    RenderSurfaceES2* es2[4] = {};
    // The count is limited to the four slots of the array: 6 becomes 4 and -1 becomes 0. Slots
    // beyond the count stay null.
    const int n = count < 0 ? 0 : count > 4 ? 4 : count;
    for (int i = 0; i < n; ++i)
        es2[i] = static_cast<RenderSurfaceES2*>(colors[i]);
    // The colour mask depends on the active colour target.
    if (SetRenderTargetsGLES20(*this, n, es2, static_cast<RenderSurfaceES2*>(depth), face) == 1)
        m_CurrBlendState = nullptr;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    const unsigned draw = GetDeviceFramebuffer();
    // The second framebuffer object is made at the first resolve and only where render-to-texture
    // exists; otherwise 0 is passed on. It is kept for later resolves.
    if (m_HelperFramebuffer == 0 && GetGraphicsCaps().hasRenderToTexture)
        g_GLES2.GenFramebuffers(1, &m_HelperFramebuffer);
    ResolveColorSurfaceGLES20(static_cast<RenderSurfaceES2*>(source), static_cast<RenderSurfaceES2*>(destination), draw,
        m_HelperFramebuffer);
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& surface)
{
    DiscardContentsGLES20(static_cast<RenderSurfaceES2*>(surface));
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int) { return GetActiveRenderColorSurfaceGLES20(); }
RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() { return GetActiveRenderDepthSurfaceGLES20(); }

void GfxDeviceGLES20::GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height)
{
    // For a null surface the outputs are not written, so the caller must have set them beforehand.
    if (surface == nullptr)
        return;
    const RenderSurfaceES2* es2 = static_cast<const RenderSurfaceES2*>(surface);
    *width = es2->width;
    *height = es2->height;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
    int height)
{
    GrabIntoRenderTextureGLES20(*this, static_cast<RenderSurfaceES2*>(color), static_cast<RenderSurfaceES2*>(depth), x, y,
        width, height);
}

unsigned GfxDeviceGLES20::GetDeviceFramebuffer()
{
    // Without render-to-texture the result stays 0. ReloadResources sets the name back to 0, and
    // the next call then makes a new object.
    if (m_Framebuffer == 0 && GetGraphicsCaps().hasRenderToTexture)
        g_GLES2.GenFramebuffers(1, &m_Framebuffer);
    return m_Framebuffer;
}

// Textures.

unsigned GfxDeviceGLES20::GetOrCreateGLTextureName(TextureID texture)
{
    uintptr_t name = 0;
    // A texture keeps one GL name from the first request until DeleteTexture, so repeated uploads
    // reach the same object.
    if (GetTextureIDMap().find(texture, name))
        return unsigned(name);
    GLuint generated = 0;
    g_GLES2.GenTextures(1, &generated);
    GetTextureIDMap().insert(texture, generated);
    return generated;
}

void GfxDeviceGLES20::ForgetTextureUnit(int unit)
{
    // Only the 8 recorded units can be forgotten; a higher unit has no record to mark.
    if (unit < 0 || unit >= 8)
        return;
    // The outside code may also have switched the active unit, so that record becomes unknown
    // together with the binding.
    m_State.activeTextureUnit = -1;
    m_State.textures[unit].textureName = -1;
    m_State.textures[unit].texDim = kTexDimNone;
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    uintptr_t found = 0;
    if (!GetTextureIDMap().find(texture, found))
        return;
    GLuint name = GLuint(found);
    // The memory record is keyed by the engine id and is dropped while the texture still exists.
    UNREGISTER_GPU_MEMORY(texture);
    g_GLES2.DeleteTextures(1, &name);
    // Bounded by the hardware and by the record array: 16 units give 8, 4 units give 4.
    const int units = GetGraphicsCaps().maxTexImageUnits < 8 ? GetGraphicsCaps().maxTexImageUnits : 8;
    for (int unit = 0; unit < units; ++unit)
        if (m_State.textures[unit].textureName == int(name))
        {
            // GL may hand the deleted name to a new texture. A record still holding it would make
            // that texture look bound already.
            m_State.textures[unit].textureName = -1;
            m_State.textures[unit].texDim = kTexDimNone;
        }
    GetTextureIDMap().erase(texture);
}

uintptr_t GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    uintptr_t name = 0;
    // The "pointer" is the GL texture name widened to pointer size, and 0 when the texture has no
    // name yet.
    return GetTextureIDMap().find(texture, name) ? name : 0;
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = ActiveColorFormatGLES20();
    // The format follows the active colour target, and falls back to ARGB32 when that format is
    // not supported for render textures.
    return GetGraphicsCaps().SupportsRenderTextureFormat(format) ? format : kRTFormatARGB32;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    if (GetGraphicsCaps().SupportsRenderTextureFormat(kRTFormatARGBHalf))
        return kRTFormatARGBHalf;
    return GetDefaultRTFormat();
}

// Frames.

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    if (GetGraphicsCaps().clearAtFrameStart)
    {
        // The clear acts on the bound framebuffer, so the default one has to be bound first.
        BindDefaultFramebufferGLES20();
        ClearSurfacesOnBindGLES20(*this, true, true);
    }
}

void GfxDeviceGLES20::PresentFrame()
{
    GetGfxDevicePlatformServices().presentGLSurface();
}

void GfxDeviceGLES20::FinishRendering()
{
    g_GLES2.Finish();
}

bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    // Each RGBA row is a multiple of 4 bytes, so this alignment adds no padding and the rows lie
    // close together. The buffer must hold width * height * 4 bytes: 3 by 2 pixels need 24.
    g_GLES2.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Pixels of the rectangle outside the framebuffer are not written by the read: they stay zero.
    memset(rgba32, 0, size_t(width) * size_t(height) * 4);
    return ReadFramebufferPixelsGLES(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
}

// Reset and reload.

void GfxDeviceGLES20::InvalidateState()
{
    // The values from here on are placeholders that real fog settings are not expected to equal;
    // EnableFog replaces the whole structure.
    m_FogParams.mode = kFogUnknown;
    m_FogParams.color[0] = m_FogParams.color[1] = m_FogParams.color[2] = m_FogParams.color[3] = -1.0f;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    SetProjectionMatrix(kIdentity);
    SetViewMatrix(kIdentity);
    ResetGLStateCache();
    ResetFixedFunctionState();
    // The argument says that the context is alive, so the quad index buffer is deleted.
    // ReloadResources has already called this with true, which leaves no old name to delete here.
    ResetImmediateMode(false);
}

void GfxDeviceGLES20::ResetGLStateCache()
{
    GLES20StateCache& s = m_State;
    s.depthFunc = s.depthWrite = s.blending = -1;
    s.srcBlend = s.destBlend = s.srcBlendAlpha = s.destBlendAlpha = -1;
    s.blendOp = s.blendOpAlpha = -1;
    s.alphaFunc = -1;
    // Together with m_StencilRef below, this also defeats the early returns of SetBlendState and
    // SetStencilState for ordinary, non-negative reference values.
    s.alphaValue = -1.0f;
    s.culling = s.normalization = s.scissor = -1;
    // Offsets of -1 are ordinary values, so "unknown" needs a number far outside the normal range.
    // The mip bias below uses a large number for the same reason.
    s.offsetFactor = s.offsetUnits = -1000.0f;
    s.colorWriteMask = -1;
    m_StencilRef = -1;
    s.activeTextureUnit = -1;
    for (GLES20StateCache::TextureUnit& unit : s.textures)
    {
        unit.textureName = -1;
        unit.texDim = kTexDimNone;
        unit.colorCombiner = unit.alphaCombiner = -1;
        for (float& c : unit.envColor)
            c = -1.0f;
        unit.texGen = kTexGenUnknown;
        memcpy(unit.matrix, kIdentity, sizeof(unit.matrix));
        unit.identityMatrix = true;
        unit.projected = unit.posForTexGen = unit.nrmForTexGen = false;
        unit.bias = 1000000.0f;
    }
    s.textureCount = 0;
    s.positionTexGenUnits = s.normalTexGenUnits = 0;
    s.lighting = s.separateSpecular = false;
    s.colorMaterial = -1;
    for (int i = 0; i < 4; ++i)
        s.matDiffuse[i] = s.matAmbient[i] = s.matSpecular[i] = s.matEmissive[i] = s.ambient[i] = s.ffColor[i] = -1.0f;
    s.matShininess = -1.0f;
    s.lightCount = 0;
    for (int& type : s.lightType)
        type = kLightDirectional;
    s.appBackfaceMode = s.userBackfaceMode = false;
    // Both flags were just set to false, so they agree and the front face is clockwise. The call
    // is made here because the setters return early when their flag does not change.
    g_GLES2.FrontFace(GL_CW);
    s.vertexColorsPresent = true;
    memset(s.viewport, 0, sizeof(s.viewport));
    memset(s.scissorRect, 0, sizeof(s.scissorRect));
    s.activeProgram = nullptr;
    s.activeProgramProps = nullptr;
    s.lastShaderProps = nullptr;
    s.activeGLProgram = -1;
    // The buffers' attribute mask names the same attributes by shader input.
    unsigned enabled = s.enabledAttribs;
    // Merges two records of enabled arrays, the device's own and the vertex buffers', which is
    // indexed by shader input. Inputs without an attribute give a negative number and are skipped.
    for (int target = 0; target < 32; ++target)
    {
        const int attribute = GetAttributeOfTarget(target);
        if ((GetEnabledVertexAttribMask() & (1u << target)) != 0 && attribute >= 0)
            enabled |= 1u << attribute;
    }
    for (int i = 0; i < kFixedAttribCount; ++i)
        if ((enabled & (1u << i)) != 0)
            g_GLES2.DisableVertexAttribArray(GLuint(i));
    // Both masks are cleared only after the loop has used them. Clearing just one would leave the
    // two disagreeing about which arrays are on.
    s.enabledAttribs = 0;
    SetEnabledVertexAttribMask(0);
}

void GfxDeviceGLES20::ReloadResources()
{
    // Every name held so far died with the old context: deleting one would hit a new object.
    LostContextScope forgetting;
    // True means the old names are forgotten, not deleted.
    ResetImmediateMode(true);
    ClearFramebufferCacheGLES20(false);
    // With both names at 0, the framebuffer objects are generated again when next needed.
    m_Framebuffer = 0;
    m_HelperFramebuffer = 0;
    if (m_FFPrograms != nullptr)
        m_FFPrograms->Clear();
    // All buffers forget their names before the next loop creates any. The new context may hand
    // out a number that another buffer still holds from the old one, and the two would then be
    // confused.
    for (ListElement* node = GetVBOList().GetNext(); node != nullptr && node != &GetVBOList(); node = node->GetNext())
        static_cast<VBO*>(node)->ForgetDeviceBuffers();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->ForgetDeviceBuffers();
    for (ListElement* node = GetVBOList().GetNext(); node != nullptr && node != &GetVBOList(); node = node->GetNext())
        static_cast<GLES2VBO*>(node)->RecreateDeviceBuffers();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateDeviceBuffers();
    // The meshes read again from their files fill their buffers here.
    ReloadDeviceResources(7);
    // Counted only now, since the reload above may have refilled buffers that were empty after the
    // recreation.
    int lost = 0;
    for (ListElement* node = GetVBOList().GetNext(); node != nullptr && node != &GetVBOList(); node = node->GetNext())
        lost += static_cast<GLES2VBO*>(node)->LostItsData() ? 1 : 0;
    if (lost > 0)
    {
        char message[192];
        snprintf(message, sizeof(message), "%d mesh buffer(s) kept no vertices or indices in memory: they are not drawn "
            "after the GL context was lost", lost);
        WarningString(message);
    }
    // Comes last because the rebuilding above binds objects and changes GL state. From here on the
    // records say "unknown", and later requests set up the new context.
    InvalidateState();
}
