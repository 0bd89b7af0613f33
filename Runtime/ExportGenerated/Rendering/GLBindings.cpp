/*
 * Gives scripts immediate drawing and direct control of the device's matrices and state. Vertices,
 * colours and texture coordinates go straight to the current device between Begin and End, and the
 * matrix calls change the device at once. What is kept here is a set of three stacks for the view,
 * world and projection matrices, which PushMatrix fills from the device and PopMatrix uses to set
 * it again. View and world depend on each other: setting the view resets the world, so the world
 * has to be set after it.
 */
#include "Runtime/ExportGenerated/Rendering/GLBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MatrixStack.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Valid units run from 0 to 7.
enum { kMaxTexCoordUnits = 8 };

// The three stacks belong together: the push, pop and reset functions here treat all three in the
// same call, so one PushMatrix is matched by one PopMatrix.
struct GLMatrixStacks
{
    MatrixStack view;
    MatrixStack world;
    MatrixStack projection;
};

GLMatrixStacks& Stacks()
{
    // Built on first use and shared by the script calls and the two stack functions at the end.
    static GLMatrixStacks s_Stacks;
    return s_Stacks;
}

// Copies the device's sixteen floats index for index, without transposing, so the stack gets a
// matrix of its own and not a pointer into the device.
Matrix4x4f FromFloats(const float* values)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = values[i];
    return matrix;
}

// Checks the unit before the device sees it. Unit 7 passes; 8 and -1 log an error, and the caller
// then skips its coordinate.
bool ValidUnit(int unit)
{
    if (unit >= 0 && unit < kMaxTexCoordUnits)
        return true;
    ErrorString("Invalid unit for texcoord");
    return false;
}

void GL_Vertex3(float x, float y, float z)
{
    GetGfxDevice().ImmediateVertex(x, y, z);
}

void GL_INTERNAL_CALL_Vertex(const Vector3f* v)
{
    GetGfxDevice().ImmediateVertex(v->x, v->y, v->z);
}

void GL_INTERNAL_CALL_Color(const ColorRGBA* c)
{
    GetGfxDevice().ImmediateColor(c->r, c->g, c->b, c->a);
}

void GL_INTERNAL_CALL_TexCoord(const Vector3f* v)
{
    // Sets the coordinate for all texture units at once; the MultiTexCoord calls below set a
    // single one.
    GetGfxDevice().ImmediateTexCoordAll(v->x, v->y, v->z);
}

void GL_TexCoord2(float x, float y)
{
    GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f);
}

void GL_TexCoord3(float x, float y, float z)
{
    GetGfxDevice().ImmediateTexCoordAll(x, y, z);
}

void GL_MultiTexCoord2(int unit, float x, float y)
{
    // The missing third coordinate is passed as 0, as in GL_TexCoord2.
    if (ValidUnit(unit))
        GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f);
}

void GL_MultiTexCoord3(int unit, float x, float y, float z)
{
    if (ValidUnit(unit))
        GetGfxDevice().ImmediateTexCoord(unit, x, y, z);
}

void GL_INTERNAL_CALL_MultiTexCoord(int unit, const Vector3f* v)
{
    if (ValidUnit(unit))
        GetGfxDevice().ImmediateTexCoord(unit, v->x, v->y, v->z);
}

void GL_Begin(int mode)
{
    GfxPrimitiveType primitive;
    // The numbers are those of OpenGL's own primitive modes, limited to the four cases here.
    switch (mode)
    {
        case 1: primitive = kPrimitiveLines; break;
        case 4: primitive = kPrimitiveTriangles; break;
        case 5: primitive = kPrimitiveTriangleStrip; break;
        case 7: primitive = kPrimitiveQuads; break;
        default:
            RaiseKestoException("Invalid mode for GL.Begin");
            // Leaves before ImmediateBegin, as primitive has no value for an unknown mode.
            return;
    }
    GetGfxDevice().ImmediateBegin(primitive);
}

void GL_End()
{
    GetGfxDevice().ImmediateEnd();
}

void GL_LoadOrtho()
{
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
}

void LoadPixelRect(const Rectf& rect)
{
    LoadPixelMatrix(rect, GetGfxDevice(), true, 0);
}

void GL_LoadPixelMatrix()
{
    // The rectangle comes from the camera that is rendering now. When there is none, the device's
    // matrices stay as they are.
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera != nullptr)
        LoadPixelRect(camera->GetScreenViewportRect());
}

void GL_LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
    // Turns edges into a position and a size: left 10, right 110, bottom 20 and top 70 give a
    // rectangle at (10, 20), 100 wide and 50 high.
    LoadPixelRect(Rectf(left, bottom, right - left, top - bottom));
}

void GL_INTERNAL_CALL_Viewport(const Rectf* rect)
{
    SetGLViewport(*rect);
}

void GL_INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    GetGfxDevice().SetProjectionMatrix(matrix->GetPtr());
}

void GL_LoadIdentity()
{
    // Sets the view to identity, which resets the world as well, so the model-view becomes
    // identity. The projection is left alone.
    GetGfxDevice().SetViewMatrix(Matrix4x4f::identity.GetPtr());
}

void GL_INTERNAL_get_modelview(Matrix4x4f* out)
{
    // Reads the combined view and world, while the setter below writes the view alone. As that
    // resets the world, a matrix just set is also the one read back.
    GetGfxDevice().GetModelViewMatrix(out->GetPtr());
}

void GL_INTERNAL_set_modelview(const Matrix4x4f* matrix)
{
    GetGfxDevice().SetViewMatrix(matrix->GetPtr());
}

// Replaces the world matrix: the model-view becomes the view times this matrix.
void GL_INTERNAL_CALL_MultMatrix(const Matrix4x4f* matrix)
{
    GetGfxDevice().SetWorldMatrix(matrix->GetPtr());
}

void GL_PushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = Stacks();
    // The current matrices are read from the device, since the load and set calls above write
    // there and not to the stacks.
    stacks.view.Push(FromFloats(device.GetViewMatrix()));
    stacks.world.Push(FromFloats(device.GetWorldMatrix()));
    stacks.projection.Push(FromFloats(device.GetProjectionMatrix()));
}

void GL_PopMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = Stacks();
    // All three stacks step back before the device is touched; the matrices set below are what the
    // stacks give after that.
    stacks.world.Pop();
    stacks.view.Pop();
    stacks.projection.Pop();
    // The view first: setting it resets the world matrix.
    device.SetViewMatrix(stacks.view.GetMatrix().GetPtr());
    device.SetWorldMatrix(stacks.world.GetMatrix().GetPtr());
    device.SetProjectionMatrix(stacks.projection.GetMatrix().GetPtr());
}

// Converts a projection with OpenGL conventions into the one the current device wants. The
// caller's matrix is not changed, as the work is done on a copy.
Matrix4x4f GL_INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f* projection, ScriptingBool renderIntoTexture)
{
    Matrix4x4f matrix = *projection;
    // Both OpenGL ES devices use the OpenGL clip conventions: the matrix is theirs as it is.
    if (HasGfxDevice() && GetGfxDevice().UsesOpenGLTextureCoords())
        return matrix;
    // Negating row 1 turns the image upside down, for a target that is a texture.
    if (ScriptingBoolToBool(renderIntoTexture))
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    // Moves clip depth from -w..w to 0..w by making row 2 half of itself plus half of row 3. A
    // point with z = -w comes out at 0, one with z = 0 at w / 2 and one with z = w at w. Row 3
    // itself stays unchanged.
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = matrix.Get(2, column) * 0.5f + matrix.Get(3, column) * 0.5f;
    return matrix;
}

MonoBoolean GL_get_wireframe()
{
    return GetGfxDevice().GetWireframe();
}

void GL_set_wireframe(ScriptingBool wireframe)
{
    GetGfxDevice().SetWireframe(ScriptingBoolToBool(wireframe));
}

void GL_SetRevertBackfacing(ScriptingBool revert)
{
    GetGfxDevice().SetRevertBackfacing(ScriptingBoolToBool(revert));
}

void GL_INTERNAL_CALL_Internal_Clear(ScriptingBool clearDepth, ScriptingBool clearColor, const ColorRGBA* color, float depth)
{
    uint32_t flags = 0;
    if (ScriptingBoolToBool(clearColor))
        flags |= 1;
    // Clearing depth sets two bits together: depth alone gives 6, colour alone 1 and both 7.
    if (ScriptingBoolToBool(clearDepth))
        flags |= 2 | 4;
    // The colour is read even when it is not to be cleared, so the pointer must be valid in each
    // case.
    const float values[4] = { color->r, color->g, color->b, color->a };
    GetGfxDevice().Clear(flags, values, depth, 0);
}

void GL_ClearWithSkybox(ScriptingBool clearDepth, MonoObject* camera)
{
    ClearWithSkybox(ScriptingBoolToBool(clearDepth), ScriptingObjectToObject<Camera>(camera));
}

void GL_InvalidateState()
{
    // Invalidating the device's state must not cost the script its matrices, so they are saved
    // before it and set on the device again after it.
    GL_PushMatrix();
    GetGfxDevice().InvalidateState();
    GL_PopMatrix();
}

void GL_IssuePluginEvent(int eventID)
{
    GetGfxDevice().IssuePluginEvent(eventID);
}

bool RegisterGLBindings()
{
    // The full managed name with its prefix, such as INTERNAL_CALL_, is the key. Calls under that
    // prefix take vectors, colours, rectangles and matrices by pointer, so the managed side must
    // pass them by reference.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.GL::Vertex3", (const void*)&GL_Vertex3 },
        { "KestoEngine.GL::INTERNAL_CALL_Vertex", (const void*)&GL_INTERNAL_CALL_Vertex },
        { "KestoEngine.GL::INTERNAL_CALL_Color", (const void*)&GL_INTERNAL_CALL_Color },
        { "KestoEngine.GL::INTERNAL_CALL_TexCoord", (const void*)&GL_INTERNAL_CALL_TexCoord },
        { "KestoEngine.GL::TexCoord2", (const void*)&GL_TexCoord2 },
        { "KestoEngine.GL::TexCoord3", (const void*)&GL_TexCoord3 },
        { "KestoEngine.GL::MultiTexCoord2", (const void*)&GL_MultiTexCoord2 },
        { "KestoEngine.GL::MultiTexCoord3", (const void*)&GL_MultiTexCoord3 },
        { "KestoEngine.GL::INTERNAL_CALL_MultiTexCoord", (const void*)&GL_INTERNAL_CALL_MultiTexCoord },
        { "KestoEngine.GL::Begin", (const void*)&GL_Begin },
        { "KestoEngine.GL::End", (const void*)&GL_End },
        { "KestoEngine.GL::LoadOrtho", (const void*)&GL_LoadOrtho },
        { "KestoEngine.GL::LoadPixelMatrix", (const void*)&GL_LoadPixelMatrix },
        { "KestoEngine.GL::LoadPixelMatrixArgs", (const void*)&GL_LoadPixelMatrixArgs },
        { "KestoEngine.GL::INTERNAL_CALL_Viewport", (const void*)&GL_INTERNAL_CALL_Viewport },
        { "KestoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix", (const void*)&GL_INTERNAL_CALL_LoadProjectionMatrix },
        { "KestoEngine.GL::LoadIdentity", (const void*)&GL_LoadIdentity },
        { "KestoEngine.GL::INTERNAL_get_modelview", (const void*)&GL_INTERNAL_get_modelview },
        { "KestoEngine.GL::INTERNAL_set_modelview", (const void*)&GL_INTERNAL_set_modelview },
        { "KestoEngine.GL::INTERNAL_CALL_MultMatrix", (const void*)&GL_INTERNAL_CALL_MultMatrix },
        { "KestoEngine.GL::PushMatrix", (const void*)&GL_PushMatrix },
        { "KestoEngine.GL::PopMatrix", (const void*)&GL_PopMatrix },
        { "KestoEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix", (const void*)&GL_INTERNAL_CALL_GetGPUProjectionMatrix },
        { "KestoEngine.GL::get_wireframe", (const void*)&GL_get_wireframe },
        { "KestoEngine.GL::set_wireframe", (const void*)&GL_set_wireframe },
        { "KestoEngine.GL::SetRevertBackfacing", (const void*)&GL_SetRevertBackfacing },
        { "KestoEngine.GL::INTERNAL_CALL_Internal_Clear", (const void*)&GL_INTERNAL_CALL_Internal_Clear },
        { "KestoEngine.GL::ClearWithSkybox", (const void*)&GL_ClearWithSkybox },
        { "KestoEngine.GL::InvalidateState", (const void*)&GL_InvalidateState },
        { "KestoEngine.GL::IssuePluginEvent", (const void*)&GL_IssuePluginEvent },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Resets the three stacks here; the matrices now set on the device are not touched.
void ResetGLMatrixStacks()
{
    GLMatrixStacks& stacks = Stacks();
    stacks.view.Reset();
    stacks.world.Reset();
    stacks.projection.Reset();
}

void GetGLMatrixStackDepths(int depths[3])
{
    const GLMatrixStacks& stacks = Stacks();
    // The order is view, world, projection, and the caller's array needs room for three.
    depths[0] = stacks.view.GetDepth();
    depths[1] = stacks.world.GetDepth();
    depths[2] = stacks.projection.GetDepth();
}

void AddGLBindingsRegistration()
{
    // Keeps repeated calls from adding the same table twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGLBindings);
    }
}
