/*
 * Checks the render buffers that scripts hand over and turns them into a texture and surface the
 * device can use. A buffer with a texture ID is matched against that live texture's own surfaces,
 * and one without is put to the lookup installed by SetDisplaySurfaceLookup. When a display's
 * surfaces are about to go, the release function detaches the cameras and the active target that
 * still use them.
 */
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
DisplaySurfaceLookup s_DisplaySurfaceLookup = nullptr;

bool IsOwnSurface(const RenderTexture& texture, RenderSurfaceHandle handle, bool color)
{
    // A texture may have no resolve or depth surface, so a null handle must not count as a match.
    if (handle == nullptr)
        return false;
    if (!color)
        return handle == texture.GetDepthSurfaceHandle();
    // A colour buffer may name either the drawn surface or the one it resolves into.
    return handle == texture.GetColorSurfaceHandle() || handle == texture.GetResolveSurfaceHandle();
}

void ListRenderBufferSlotsAtDefault(dynamic_array<const char*>& out)
{
    if (s_DisplaySurfaceLookup == nullptr)
        out.push_back("displaySurface");
}
KESTO_REGISTER_HOOK_TABLE(RenderBufferSlots, ListRenderBufferSlotsAtDefault);
} // namespace

void SetDisplaySurfaceLookup(DisplaySurfaceLookup lookup)
{
    s_DisplaySurfaceLookup = lookup;
}

bool ResolveScriptingRenderBuffer(const ScriptingRenderBuffer& buffer, bool color, ResolvedRenderBuffer& resolved)
{
    // Clears what the caller passed in, so the main screen and failure paths leave both pointers
    // null.
    resolved = ResolvedRenderBuffer();
    RenderSurfaceHandle handle = buffer.bufferPtr;
    if (buffer.renderTextureInstanceID == 0)
    {
        if (handle == nullptr)
            return true;
        // Without a lookup the handle counts as kNone and falls through to the error.
        const DisplaySurfaceKind kind = s_DisplaySurfaceLookup != nullptr ? s_DisplaySurfaceLookup(handle, color) : DisplaySurfaceKind::kNone;
        if (kind == DisplaySurfaceKind::kMainDisplay)
            return true;
        if (kind == DisplaySurfaceKind::kOtherDisplay)
        {
            resolved.surface = handle;
            return true;
        }
    }
    else if (RenderTexture* texture = dynamic_cast<RenderTexture*>(Object::FindByInstanceID(buffer.renderTextureInstanceID)))
    {
        // The handle comes from a script and may be out of date, so a live texture alone is not
        // enough.
        if (IsOwnSurface(*texture, handle, color))
        {
            resolved.texture = texture;
            resolved.surface = handle;
            return true;
        }
    }
    ErrorString(color ? "The color RenderBuffer is not a surface of a render texture or a display."
                      : "The depth RenderBuffer is not a surface of a render texture or a display.");
    return false;
}

void ReleaseDisplayRenderBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    auto released = [color, depth](RenderSurfaceHandle surface) {
        return surface != nullptr && (surface == color || surface == depth);
    };
    dynamic_array<int32_t> cameras;
    Object::FindAllDerivedObjects(Camera::GetClassIDStatic(), &cameras, false);
    for (int32_t id : cameras)
    {
        Camera* camera = dynamic_cast<Camera*>(Object::FindByInstanceID(id));
        // Cameras with a target texture are skipped. One matching buffer is enough to reset both.
        if (camera != nullptr && camera->GetTargetTexture() == nullptr
            && (released(camera->GetTargetColorBuffer()) || released(camera->GetTargetDepthBuffer())))
            camera->SetTargetBuffers(nullptr, nullptr, nullptr, nullptr);
    }
    // HasGfxDevice comes first because the later tests query the device.
    if (HasGfxDevice() && RenderTexture::GetActive() == nullptr
        && (released(GetGfxDevice().GetActiveRenderColorSurface(0)) || released(GetGfxDevice().GetActiveRenderDepthSurface())))
        RenderTexture::SetActive(nullptr);
}
