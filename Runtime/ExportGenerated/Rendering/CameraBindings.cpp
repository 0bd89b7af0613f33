/*
 * Answers the internal calls of the managed Camera class by passing them on to native objects. An
 * instance call first turns its managed object into a native Camera through Self, then reads or
 * changes that camera; the static calls go to the render manager or the main camera lookup
 * instead. No camera state is kept here, so what a script sets lives in the native objects.
 * RegisterCameraBindings pairs each managed name with its function, and
 * AddCameraBindingsRegistration hands that routine to the internal call system once.
 */
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"

#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Value types cross as the managed records, field for field.
static_assert(sizeof(Rectf) == 16 && sizeof(ColorRGBA) == 16 && sizeof(Matrix4x4f) == 64 && sizeof(Ray) == 24,
    "camera records must match the managed layouts");

// The checked conversion raises a managed exception for a dead camera and still comes back with
// null. Callers therefore have to test the result and leave without touching the camera. Arguments
// that may legitimately be null go through the unchecked ScriptingObjectToObject instead.
Camera* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Camera>(self);
}

// The pattern of the plain getters: the 0 only fills the return value when Self has found no
// camera, so it is not a reading of the field of view.
float Camera_get_fieldOfView(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetFov() : 0.0f;
}

// The pattern of the plain setters: without a camera nothing happens, and the value goes on as it
// came. Any limit on it has to be applied by the Camera.
void Camera_set_fieldOfView(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetFov(value);
}

float Camera_get_nearClipPlane(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetNear() : 0.0f;
}

void Camera_set_nearClipPlane(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetNear(value);
}

float Camera_get_farClipPlane(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetFar() : 0.0f;
}

// Nothing here compares the far plane with the near one, so a script may assign the two in either
// order.
void Camera_set_farClipPlane(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetFar(value);
}

// The path crosses as a plain integer, and the setter likewise passes on whatever number it is
// given without a range check.
int Camera_get_renderingPath(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetRenderingPath() : 0;
}

void Camera_set_renderingPath(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetRenderingPath(value);
}

// Asks the camera to work out a path instead of reading back the assigned one, so the answer can
// differ from what get_renderingPath gives. It has no setter.
int Camera_get_actualRenderingPath(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->CalculateRenderingPath() : 0;
}

// Reads IsHDRUsed while the setter calls SetHDR, so the two are not a plain store and load of one
// name. The bool is turned into an explicit 1 or 0 for the managed side.
MonoBoolean Camera_get_hdr(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? (camera->IsHDRUsed() ? 1 : 0) : 0;
}

// Any nonzero value counts as true: a 2 enables it just as a 1 does.
void Camera_set_hdr(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self(self))
        camera->SetHDR(value != 0);
}

float Camera_get_orthographicSize(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
}

void Camera_set_orthographicSize(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetOrthographicSize(value);
}

MonoBoolean Camera_get_orthographic(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? (camera->GetOrthographic() ? 1 : 0) : 0;
}

void Camera_set_orthographic(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self(self))
        camera->SetOrthographic(value != 0);
}

int Camera_get_transparencySortMode(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetTransparencySortMode() : 0;
}

// The mode is handed over unchecked, so a number outside the managed enumeration reaches the
// camera as it is.
void Camera_set_transparencySortMode(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetTransparencySortMode(value);
}

float Camera_get_depth(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetDepth() : 0.0f;
}

void Camera_set_depth(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetDepth(value);
}

// Setting the aspect and INTERNAL_CALL_ResetAspect are the two script calls here that act on this
// value directly.
float Camera_get_aspect(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetAspect() : 0.0f;
}

void Camera_set_aspect(MonoObject* self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetAspect(value);
}

// The casts between signed and unsigned keep all 32 bits, so a mask with every layer set reads as
// -1 in a script, and writing -1 sets every layer again.
int Camera_get_cullingMask(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? int(camera->GetCullingMask()) : 0;
}

void Camera_set_cullingMask(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetCullingMask(uint32_t(value));
}

int Camera_get_eventMask(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? int(camera->GetEventMask()) : 0;
}

// Same bit-preserving cast as for the culling mask; a mask with only the top bit set arrives as a
// negative number and is still one bit.
void Camera_set_eventMask(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetEventMask(uint32_t(value));
}

// Structures are written through a pointer to the caller's storage. Without a camera that storage
// is left untouched, so the caller must not count on it being filled.
void Camera_INTERNAL_get_backgroundColor(MonoObject* self, ColorRGBA* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetBackgroundColor();
}

// The structure is read only once a camera has been found, and the pointer itself is not tested,
// so it has to be valid.
void Camera_INTERNAL_set_backgroundColor(MonoObject* self, const ColorRGBA* value)
{
    if (Camera* camera = Self(self))
        camera->SetBackgroundColor(*value);
}

void Camera_INTERNAL_get_rect(MonoObject* self, Rectf* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetNormalizedViewportRect();
}

// Takes the viewport in normalized units; INTERNAL_set_pixelRect is the counterpart for screen
// units. Each goes to its own Camera method, and no conversion between them is done here.
void Camera_INTERNAL_set_rect(MonoObject* self, const Rectf* value)
{
    if (Camera* camera = Self(self))
        camera->SetNormalizedViewportRect(*value);
}

// Passes the same argument to GetScreenViewportRect as pixelWidth and pixelHeight do. The three
// have to stay alike, or a script would see a rectangle that disagrees with its own width and
// height.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetScreenViewportRect(true);
}

void Camera_INTERNAL_set_pixelRect(MonoObject* self, const Rectf* value)
{
    if (Camera* camera = Self(self))
        camera->SetScreenViewportRect(*value);
}

// Computes the whole rectangle and keeps one side of it. The result stays a float, with no
// rounding to whole pixels here.
float Camera_get_pixelWidth(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetScreenViewportRect(true).width : 0.0f;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetScreenViewportRect(true).height : 0.0f;
}

MonoObject* Camera_get_targetTexture(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? ScriptingObjectOfObject(camera->GetTargetTexture()) : nullptr;
}

// A null or destroyed texture targets the screen.
void Camera_set_targetTexture(MonoObject* self, MonoObject* texture)
{
    // The unchecked conversion is what lets null through as a valid choice; Self's checked one
    // would treat a destroyed object as an error.
    if (Camera* camera = Self(self))
        camera->SetTargetTexture(ScriptingObjectToObject<RenderTexture>(texture));
}

// Read only for scripts: there is no matching set call, and a script that wants to place the view
// by matrix assigns the world-to-camera one.
void Camera_INTERNAL_get_cameraToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetCameraToWorldMatrix();
}

void Camera_INTERNAL_get_worldToCameraMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetWorldToCameraMatrix();
}

// The matrix is taken as given, with no check that it can be inverted.
// INTERNAL_CALL_ResetWorldToCameraMatrix is the call that goes with it for giving the assignment
// up.
void Camera_INTERNAL_set_worldToCameraMatrix(MonoObject* self, const Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        camera->SetWorldToCameraMatrix(*value);
}

void Camera_INTERNAL_get_projectionMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetProjectionMatrix();
}

// Like the view matrix, passed on without a check and paired with a reset call,
// INTERNAL_CALL_ResetProjectionMatrix.
void Camera_INTERNAL_set_projectionMatrix(MonoObject* self, const Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        camera->SetProjectionMatrix(*value);
}

void Camera_INTERNAL_get_velocity(MonoObject* self, Vector3f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetVelocity();
}

int Camera_get_clearFlags(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->GetClearFlags() : 0;
}

void Camera_set_clearFlags(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetClearFlags(value);
}

MonoBoolean Camera_get_useOcclusionCulling(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? (camera->GetUseOcclusionCulling() ? 1 : 0) : 0;
}

void Camera_set_useOcclusionCulling(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self(self))
        camera->SetUseOcclusionCulling(value != 0);
}

// Builds a new managed array on each call. A script that changes an element changes only its copy
// and has to assign the array back through the setter for the camera to see it.
MonoArray* Camera_get_layerCullDistances(MonoObject* self)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return nullptr;
    MonoArray* distances = mono_array_new(mono_domain_get(), mono_get_single_class(), Camera::kLayerCount);
    // The allocation can fail, in which case null is returned and nothing is copied. The elements
    // are plain floats, not references, so a raw memcpy needs no write barrier.
    if (distances != nullptr)
        memcpy(mono_array_addr(distances, float, 0), camera->GetLayerCullDistances(), sizeof(float) * Camera::kLayerCount);
    return distances;
}

// The checks run from the camera to the array to its length, and the camera is changed only after
// all three have passed.
void Camera_set_layerCullDistances(MonoObject* self, MonoArray* distances)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return;
    // Has to come before the length check, which reads the array's own header. The return makes
    // sure that nothing below runs on a null array once the exception has been raised.
    if (distances == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    // The camera receives a bare pointer with no count, so the length must be exact. An array of
    // 31 floats would leave the last layer's distance to be read from beyond its end, and a longer
    // one is refused as well.
    if (mono_array_length(distances) != uintptr_t(Camera::kLayerCount))
    {
        RaiseKestoException(" Array needs to contain exactly 32 floats for layerCullDistances.");
        return;
    }
    // Points into the managed array itself, not at a copy made here.
    camera->SetLayerCullDistances(mono_array_addr(distances, float, 0));
}

MonoBoolean Camera_get_layerCullSpherical(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? (camera->GetLayerCullSpherical() ? 1 : 0) : 0;
}

void Camera_set_layerCullSpherical(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self(self))
        camera->SetLayerCullSpherical(value != 0);
}

int Camera_get_depthTextureMode(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? int(camera->GetDepthTextureMode()) : 0;
}

// The modes travel as a set of bits, so the cast to unsigned changes the type and not the pattern.
void Camera_set_depthTextureMode(MonoObject* self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetDepthTextureMode(uint32_t(value));
}

MonoBoolean Camera_get_clearStencilAfterLightingPass(MonoObject* self)
{
    Camera* camera = Self(self);
    return camera != nullptr ? (camera->GetClearStencilAfterLightingPass() ? 1 : 0) : 0;
}

void Camera_set_clearStencilAfterLightingPass(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self(self))
        camera->SetClearStencilAfterLightingPass(value != 0);
}

// The pattern of the six point conversions: the input comes by pointer, the result goes back by
// value, and a missing camera yields the zero vector. Since zero can also be a real answer, it
// must not be used as a sign of failure.
Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->WorldToScreenPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera_INTERNAL_CALL_WorldToViewportPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->WorldToViewportPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera_INTERNAL_CALL_ViewportToWorldPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ViewportToWorldPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ScreenToWorldPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera_INTERNAL_CALL_ScreenToViewportPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ScreenToViewportPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Camera_INTERNAL_CALL_ViewportToScreenPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ViewportToScreenPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Only x and y reach the camera. The points (0.5, 0.5, 0) and (0.5, 0.5, 7) therefore give the
// same ray. Without a camera the answer is a default-constructed Ray.
Ray Camera_INTERNAL_CALL_ViewportPointToRay(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ViewportPointToRay(Vector2f(position->x, position->y)) : Ray();
}

// Drops z just as the viewport version does, but x and y are in screen units here, so the two
// calls are not interchangeable.
Ray Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self(self);
    return camera != nullptr ? camera->ScreenPointToRay(Vector2f(position->x, position->y)) : Ray();
}

void Camera_INTERNAL_CALL_ResetWorldToCameraMatrix(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->ResetWorldToCameraMatrix();
}

void Camera_INTERNAL_CALL_ResetProjectionMatrix(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->ResetProjectionMatrix();
}

void Camera_INTERNAL_CALL_ResetAspect(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->ResetAspect();
}

// The counterpart of SetReplacementShader, which stores a shader and tag on the camera.
void Camera_INTERNAL_CALL_ResetReplacementShader(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->ResetReplacementShader();
}

// A static call with no camera to resolve. The lookup runs on each call and nothing is remembered
// here, so a script that reads this often pays for it each time.
MonoObject* Camera_get_main()
{
    return ScriptingObjectOfObject(FindMainCamera());
}

// The render manager may not exist, so its pointer is tested first; the answer is then null rather
// than an exception.
MonoObject* Camera_get_current()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? ScriptingObjectOfObject(manager->GetCurrentCamera()) : nullptr;
}

// The screen cameras, then the texture cameras, each list in its order.
MonoArray* Camera_get_allCameras()
{
    // A temporary list that is released on return, by which time the managed array has been built
    // from it. Without a render manager it stays empty, and the call still goes through the array
    // conversion with a count of 0.
    dynamic_array<Object*> cameras(kMemTempAlloc);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Walks pointers to the two lists so that neither is copied. Entries that no longer
        // resolve to a camera are skipped, so three screen cameras and two texture cameras with
        // one of them gone give four elements and no gap.
        for (const RenderManager::CameraContainer* list : { &manager->GetOnscreenCameras(), &manager->GetOffscreenCameras() })
            for (const PPtr<Camera>& camera : *list)
                if (Camera* live = camera.Get())
                    cameras.push_back(live);
    }
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Camera::GetClassIDStatic()), cameras.data(), cameras.size());
}

// The camera is only resolved: a dead one raises, a live one answers the screen's size.
float Camera_GetScreenWidth(MonoObject* self)
{
    return Self(self) != nullptr ? float(GetScreenManager().GetWidth()) : 0.0f;
}

// The same figure for every live camera, since it comes from the screen manager. Use pixelHeight
// for the height of the camera's own viewport.
float Camera_GetScreenHeight(MonoObject* self)
{
    return Self(self) != nullptr ? float(GetScreenManager().GetHeight()) : 0.0f;
}

void Camera_DoClear(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->Clear();
}

// The null shader and empty tag mean that no replacement is passed along with this render.
void Camera_Render(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());
}

// The shader may be null or destroyed, since the conversion is the unchecked one; RenderFromScript
// then gets the same null shader that Camera_Render passes, though still with the script's tag.
void Camera_RenderWithShader(MonoObject* self, MonoObject* shader, MonoString* tag)
{
    if (Camera* camera = Self(self))
        camera->RenderFromScript(kRenderFlagSetRenderTarget, ScriptingObjectToObject<Shader>(shader), ScriptingStringToStdString(tag));
}

// Differs from Camera_Render by one added flag. The flags are bits joined with an or, so the
// render target is still set up as it is there.
void Camera_RenderDontRestore(MonoObject* self)
{
    if (Camera* camera = Self(self))
        camera->RenderFromScript(kRenderFlagSetRenderTarget | kRenderFlagDontRestoreRenderState, nullptr, EngineString());
}

// Only hands the shader and tag to the camera; nothing is rendered by this call, in contrast to
// RenderWithShader.
void Camera_SetReplacementShader(MonoObject* self, MonoObject* shader, MonoString* tag)
{
    if (Camera* camera = Self(self))
        camera->SetReplacementShader(ScriptingObjectToObject<Shader>(shader), ScriptingStringToStdString(tag));
}

// Null (or a destroyed camera) leaves no camera current and makes the screen the target.
void Camera_SetupCurrent(MonoObject* current)
{
    // The camera comes as an ordinary argument and not as self, so null is a request and raises
    // nothing. A live camera does its own set-up, and the early return keeps the clearing steps
    // below from undoing it.
    if (Camera* camera = ScriptingObjectToObject<Camera>(current))
    {
        camera->SetupCurrent();
        return;
    }
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
    // Outside the manager test, so the screen becomes the target even when there is no manager to
    // clear.
    RenderTexture::SetActive(nullptr, -1);
}

// A 0 covers three cases: no live camera, no texture, and a render that reported failure. Only the
// missing texture is logged here, so a caller cannot tell them apart from the result alone.
MonoBoolean Camera_Internal_RenderToCubemapRT(MonoObject* self, MonoObject* cubemap, int faceMask)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return 0;
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(cubemap);
    if (texture == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return 0;
    }
    return camera->RenderToCubemap(texture, faceMask) ? 1 : 0;
}

// The same steps as for a render texture, but the argument is resolved as a Cubemap, which selects
// the other RenderToCubemap overload. Each managed name must stay bound to the function for its
// own texture type. The face mask is passed on unread.
MonoBoolean Camera_Internal_RenderToCubemapTexture(MonoObject* self, MonoObject* cubemap, int faceMask)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return 0;
    Cubemap* texture = ScriptingObjectToObject<Cubemap>(cubemap);
    if (texture == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return 0;
    }
    return camera->RenderToCubemap(texture, faceMask) ? 1 : 0;
}

// Copies from the argument into the camera the call was made on. A dead target raises through
// Self, while a missing source is only logged and leaves the target as it was.
void Camera_CopyFrom(MonoObject* self, MonoObject* other)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return;
    Camera* source = ScriptingObjectToObject<Camera>(other);
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    camera->CopyFrom(*source);
}

// Accepts a color and a depth buffer only as a matching pair: both from textures or both from the
// screen, and of equal size. SetTargetBuffers is reached only after the checks, so a refused pair
// leaves the camera's present targets alone.
void Camera_SetTargetBuffersImpl(MonoObject* self, const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth)
{
    Camera* camera = Self(self);
    if (camera == nullptr)
        return;
    ResolvedRenderBuffer colorBuffer, depthBuffer;
    // The flag tells the resolver which of the two is the color buffer. If the color buffer fails,
    // the depth buffer is not resolved at all, and in either case the function leaves without a
    // message of its own.
    if (!ResolveScriptingRenderBuffer(*color, true, colorBuffer) || !ResolveScriptingRenderBuffer(*depth, false, depthBuffer))
        return;
    // A null texture marks a buffer that belongs to the screen. Once this test and the next have
    // passed, either both buffers have a texture or neither has.
    if (colorBuffer.texture != nullptr && depthBuffer.texture == nullptr)
    {
        ErrorString("You're trying to set color buffer from the RenderTexture and depth buffer from the screen.");
        return;
    }
    if (colorBuffer.texture == nullptr && depthBuffer.texture != nullptr)
    {
        ErrorString("You're trying to set color buffer from the screen and depth buffer from the RenderTexture.");
        return;
    }
    // Two null surfaces mean the main screen, which is chosen by passing null for all four
    // arguments. This has to be settled before the size check, which refuses null surfaces. Past
    // this point at most one of the two is null.
    if (colorBuffer.surface == nullptr && depthBuffer.surface == nullptr)
    {
        camera->SetTargetBuffers(nullptr, nullptr, nullptr, nullptr);
        return;
    }
    // The main screen has no device size: a display's surface paired with it is refused here.
    int colorWidth = 0, colorHeight = 0, depthWidth = 0, depthHeight = 0;
    // The sizes start at zero, and one surface may still be null during these queries; the test
    // after them refuses such a pair whatever the sizes say.
    GetGfxDevice().GetRenderSurfaceSize(colorBuffer.surface, &colorWidth, &colorHeight);
    GetGfxDevice().GetRenderSurfaceSize(depthBuffer.surface, &depthWidth, &depthHeight);
    // Width and height are compared separately, so a 1024 by 512 color buffer does not go with a
    // 512 by 1024 depth buffer, although both hold the same number of pixels.
    if (colorBuffer.surface == nullptr || depthBuffer.surface == nullptr || colorWidth != depthWidth || colorHeight != depthHeight)
    {
        ErrorString("Camera.SetTargetBuffers can only accept RenderBuffers with same ext.");
        return;
    }
    // Only the color buffer's texture goes along. For a pair of display surfaces it is null, and
    // the surfaces alone name the target.
    camera->SetTargetBuffers(nullptr, colorBuffer.surface, depthBuffer.surface, colorBuffer.texture);
}

// Raw call: every object passes the filter.
MonoBoolean Camera_IsFiltered(MonoObject*, MonoObject*)
{
    return 1;
}

bool RegisterCameraBindings()
{
    // The casts to const void* drop the function types, so the compiler cannot notice a row whose
    // parameters or return type differ from the managed declaration. Anyone changing a signature
    // above has to change the managed side with it, and a new function stays unreachable for
    // scripts until it has a row here.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Camera::get_fieldOfView", (const void*)&Camera_get_fieldOfView },
        { "KestoEngine.Camera::set_fieldOfView", (const void*)&Camera_set_fieldOfView },
        { "KestoEngine.Camera::get_nearClipPlane", (const void*)&Camera_get_nearClipPlane },
        { "KestoEngine.Camera::set_nearClipPlane", (const void*)&Camera_set_nearClipPlane },
        { "KestoEngine.Camera::get_farClipPlane", (const void*)&Camera_get_farClipPlane },
        { "KestoEngine.Camera::set_farClipPlane", (const void*)&Camera_set_farClipPlane },
        { "KestoEngine.Camera::get_renderingPath", (const void*)&Camera_get_renderingPath },
        { "KestoEngine.Camera::set_renderingPath", (const void*)&Camera_set_renderingPath },
        { "KestoEngine.Camera::get_actualRenderingPath", (const void*)&Camera_get_actualRenderingPath },
        { "KestoEngine.Camera::get_hdr", (const void*)&Camera_get_hdr },
        { "KestoEngine.Camera::set_hdr", (const void*)&Camera_set_hdr },
        { "KestoEngine.Camera::get_orthographicSize", (const void*)&Camera_get_orthographicSize },
        { "KestoEngine.Camera::set_orthographicSize", (const void*)&Camera_set_orthographicSize },
        { "KestoEngine.Camera::get_orthographic", (const void*)&Camera_get_orthographic },
        { "KestoEngine.Camera::set_orthographic", (const void*)&Camera_set_orthographic },
        { "KestoEngine.Camera::get_transparencySortMode", (const void*)&Camera_get_transparencySortMode },
        { "KestoEngine.Camera::set_transparencySortMode", (const void*)&Camera_set_transparencySortMode },
        { "KestoEngine.Camera::get_depth", (const void*)&Camera_get_depth },
        { "KestoEngine.Camera::set_depth", (const void*)&Camera_set_depth },
        { "KestoEngine.Camera::get_aspect", (const void*)&Camera_get_aspect },
        { "KestoEngine.Camera::set_aspect", (const void*)&Camera_set_aspect },
        { "KestoEngine.Camera::get_cullingMask", (const void*)&Camera_get_cullingMask },
        { "KestoEngine.Camera::set_cullingMask", (const void*)&Camera_set_cullingMask },
        { "KestoEngine.Camera::get_eventMask", (const void*)&Camera_get_eventMask },
        { "KestoEngine.Camera::set_eventMask", (const void*)&Camera_set_eventMask },
        { "KestoEngine.Camera::INTERNAL_get_backgroundColor", (const void*)&Camera_INTERNAL_get_backgroundColor },
        { "KestoEngine.Camera::INTERNAL_set_backgroundColor", (const void*)&Camera_INTERNAL_set_backgroundColor },
        { "KestoEngine.Camera::INTERNAL_get_rect", (const void*)&Camera_INTERNAL_get_rect },
        { "KestoEngine.Camera::INTERNAL_set_rect", (const void*)&Camera_INTERNAL_set_rect },
        { "KestoEngine.Camera::INTERNAL_get_pixelRect", (const void*)&Camera_INTERNAL_get_pixelRect },
        { "KestoEngine.Camera::INTERNAL_set_pixelRect", (const void*)&Camera_INTERNAL_set_pixelRect },
        { "KestoEngine.Camera::get_pixelWidth", (const void*)&Camera_get_pixelWidth },
        { "KestoEngine.Camera::get_pixelHeight", (const void*)&Camera_get_pixelHeight },
        { "KestoEngine.Camera::get_targetTexture", (const void*)&Camera_get_targetTexture },
        { "KestoEngine.Camera::set_targetTexture", (const void*)&Camera_set_targetTexture },
        { "KestoEngine.Camera::INTERNAL_get_cameraToWorldMatrix", (const void*)&Camera_INTERNAL_get_cameraToWorldMatrix },
        { "KestoEngine.Camera::INTERNAL_get_worldToCameraMatrix", (const void*)&Camera_INTERNAL_get_worldToCameraMatrix },
        { "KestoEngine.Camera::INTERNAL_set_worldToCameraMatrix", (const void*)&Camera_INTERNAL_set_worldToCameraMatrix },
        { "KestoEngine.Camera::INTERNAL_get_projectionMatrix", (const void*)&Camera_INTERNAL_get_projectionMatrix },
        { "KestoEngine.Camera::INTERNAL_set_projectionMatrix", (const void*)&Camera_INTERNAL_set_projectionMatrix },
        { "KestoEngine.Camera::INTERNAL_get_velocity", (const void*)&Camera_INTERNAL_get_velocity },
        { "KestoEngine.Camera::get_clearFlags", (const void*)&Camera_get_clearFlags },
        { "KestoEngine.Camera::set_clearFlags", (const void*)&Camera_set_clearFlags },
        { "KestoEngine.Camera::get_useOcclusionCulling", (const void*)&Camera_get_useOcclusionCulling },
        { "KestoEngine.Camera::set_useOcclusionCulling", (const void*)&Camera_set_useOcclusionCulling },
        { "KestoEngine.Camera::get_layerCullDistances", (const void*)&Camera_get_layerCullDistances },
        { "KestoEngine.Camera::set_layerCullDistances", (const void*)&Camera_set_layerCullDistances },
        { "KestoEngine.Camera::get_layerCullSpherical", (const void*)&Camera_get_layerCullSpherical },
        { "KestoEngine.Camera::set_layerCullSpherical", (const void*)&Camera_set_layerCullSpherical },
        { "KestoEngine.Camera::get_depthTextureMode", (const void*)&Camera_get_depthTextureMode },
        { "KestoEngine.Camera::set_depthTextureMode", (const void*)&Camera_set_depthTextureMode },
        { "KestoEngine.Camera::get_clearStencilAfterLightingPass", (const void*)&Camera_get_clearStencilAfterLightingPass },
        { "KestoEngine.Camera::set_clearStencilAfterLightingPass", (const void*)&Camera_set_clearStencilAfterLightingPass },
        { "KestoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", (const void*)&Camera_INTERNAL_CALL_WorldToScreenPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint", (const void*)&Camera_INTERNAL_CALL_WorldToViewportPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", (const void*)&Camera_INTERNAL_CALL_ViewportToWorldPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", (const void*)&Camera_INTERNAL_CALL_ScreenToWorldPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint", (const void*)&Camera_INTERNAL_CALL_ScreenToViewportPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_ViewportToScreenPoint", (const void*)&Camera_INTERNAL_CALL_ViewportToScreenPoint },
        { "KestoEngine.Camera::INTERNAL_CALL_ViewportPointToRay", (const void*)&Camera_INTERNAL_CALL_ViewportPointToRay },
        { "KestoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", (const void*)&Camera_INTERNAL_CALL_ScreenPointToRay },
        { "KestoEngine.Camera::INTERNAL_CALL_ResetWorldToCameraMatrix", (const void*)&Camera_INTERNAL_CALL_ResetWorldToCameraMatrix },
        { "KestoEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix", (const void*)&Camera_INTERNAL_CALL_ResetProjectionMatrix },
        { "KestoEngine.Camera::INTERNAL_CALL_ResetAspect", (const void*)&Camera_INTERNAL_CALL_ResetAspect },
        { "KestoEngine.Camera::INTERNAL_CALL_ResetReplacementShader", (const void*)&Camera_INTERNAL_CALL_ResetReplacementShader },
        { "KestoEngine.Camera::get_main", (const void*)&Camera_get_main },
        { "KestoEngine.Camera::get_current", (const void*)&Camera_get_current },
        { "KestoEngine.Camera::get_allCameras", (const void*)&Camera_get_allCameras },
        { "KestoEngine.Camera::GetScreenWidth", (const void*)&Camera_GetScreenWidth },
        { "KestoEngine.Camera::GetScreenHeight", (const void*)&Camera_GetScreenHeight },
        { "KestoEngine.Camera::DoClear", (const void*)&Camera_DoClear },
        { "KestoEngine.Camera::Render", (const void*)&Camera_Render },
        { "KestoEngine.Camera::RenderWithShader", (const void*)&Camera_RenderWithShader },
        { "KestoEngine.Camera::RenderDontRestore", (const void*)&Camera_RenderDontRestore },
        { "KestoEngine.Camera::SetReplacementShader", (const void*)&Camera_SetReplacementShader },
        { "KestoEngine.Camera::SetupCurrent", (const void*)&Camera_SetupCurrent },
        { "KestoEngine.Camera::Internal_RenderToCubemapRT", (const void*)&Camera_Internal_RenderToCubemapRT },
        { "KestoEngine.Camera::Internal_RenderToCubemapTexture", (const void*)&Camera_Internal_RenderToCubemapTexture },
        { "KestoEngine.Camera::CopyFrom", (const void*)&Camera_CopyFrom },
        { "KestoEngine.Camera::SetTargetBuffersImpl", (const void*)&Camera_SetTargetBuffersImpl },
    };
    // Kept apart from the main table because these entries go through the raw registration
    // function.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.Camera::IsFiltered", (const void*)&Camera_IsFiltered },
    };
    // The result is held back so that the main table is registered even if this one fails. Both
    // counts are taken from the arrays, so adding a row needs no other change.
    bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    // The call stands left of the &&, so it runs whatever raw holds; the answer is true only when
    // both tables were accepted.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
} // namespace

// The one function here visible to other sources, as the rest sits in the unnamed namespace. It
// may be called repeatedly: the flag lets only the first call add the registration.
void AddCameraBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set before the call below, so a nested call made while the registration is being added
        // would not add it twice.
        s_Added = true;
        // Passes the routine as a function pointer; when it runs is up to the internal call
        // system.
        AddInternalCallRegistration(RegisterCameraBindings);
    }
}
