/*
 * Carries the managed drawing calls over to the native renderer: property blocks, mesh draws,
 * blits, render targets, random-write targets and vertex lights. Draws through QueueMeshDraw
 * become intermediate renderers handed on for later, with their property block, while the
 * DrawMeshNow calls draw at once and need a Material.SetPass before them. Render buffers are
 * resolved, checked as a pair and only then bound, so a refused request leaves the active target
 * as it was. The state kept here is the cached place of the native block in its managed object and
 * a count of freed blocks.
 */
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"

#include <atomic>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Rendering/LastMaterialPass.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::Material;

namespace
{
// Sizes the fixed arrays in SetBuffers, which does not check its count. Internal_SetRTBuffers
// refuses anything outside 1 to 4 beforehand and Internal_SetRTBuffer passes 1; a new caller must
// keep the same limit.
enum { kMaxColorBuffers = 4 };

// MaterialPropertyBlock: the managed block keeps its native block in its first field. Only the
// managed object holds the native block (queued draws and renderers copy it), so the block's one
// reference is the managed object's: DestroyBlock, from the finalizer, hands it to the main
// thread, which deletes it.
NativeRecordFieldCache s_BlockField;
// Blocks deleted so far. Relaxed ordering is enough because the number guards no other data.
std::atomic<uint64_t> s_FreedBlocks { 0 };

// Gives the address of the field that holds the block, for the two calls that fill or empty it;
// the others need only the block and use BlockOf.
void** BlockSlot(MonoObject* self)
{
    return GetNativeRecordSlot(self, s_BlockField);
}

// Quiet lookup that may give null. QueueMeshDraw uses it because a draw without a property block
// is legal.
MaterialPropertyBlock* BlockOf(MonoObject* self)
{
    return GetNativeRecord<MaterialPropertyBlock>(self, s_BlockField);
}

// Lookup for calls that cannot work without a block. It still returns null after raising, so
// callers put their work inside an if.
MaterialPropertyBlock* BlockOrRaise(MonoObject* self)
{
    MaterialPropertyBlock* block = BlockOf(self);
    if (block == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return block;
}

void MaterialPropertyBlock_InitBlock(MonoObject* self)
{
    void** slot = BlockSlot(self);
    if (slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // A second call keeps the existing block. Storing a new one over it would leak the old block
    // and lose its properties.
    if (LoadNativeRecord(slot) != nullptr)
        return;
    // The memory label must match the one in DeleteBlock, since the block is freed under it.
    StoreNativeRecord(slot, KESTO_NEW(MaterialPropertyBlock, kMemDynamicArray)());
}

// Takes void* because it is passed as a callback to ReleaseNativeRecordOnMainThread. The count
// rises only after the block is gone, so it never includes one still waiting.
void DeleteBlock(void* record)
{
    MaterialPropertyBlock* block = static_cast<MaterialPropertyBlock*>(record);
    KESTO_DELETE(block, kMemDynamicArray);
    s_FreedBlocks.fetch_add(1, std::memory_order_relaxed);
}

// The finalizer's call, on the collector's thread.
void MaterialPropertyBlock_DestroyBlock(MonoObject* self)
{
    // Only the release is requested here; the block itself is deleted later by DeleteBlock, off
    // this thread.
    ReleaseNativeRecordOnMainThread(BlockSlot(self), &DeleteBlock);
}

void MaterialPropertyBlock_AddFloat(MonoObject* self, int name, float value)
{
    // The numbers after the pointer give the shape: 1 by 1 for a float, 1 by 4 for a vector or
    // colour, 4 by 4 for a matrix. The pointer is to a parameter, valid only during this call.
    if (MaterialPropertyBlock* block = BlockOrRaise(self))
        block->AddProperty(name, &value, 1, 1, 1);
}

void MaterialPropertyBlock_INTERNAL_CALL_AddVector(MonoObject* self, int name, const Vector4f* value)
{
    // Passes x as the start of four floats, which relies on x, y, z and w lying next to each other
    // in Vector4f.
    if (MaterialPropertyBlock* block = BlockOrRaise(self))
        block->AddProperty(name, &value->x, 1, 4, 1);
}

// The colour's floats as they are, without colour-space conversion.
void MaterialPropertyBlock_INTERNAL_CALL_AddColor(MonoObject* self, int name, const ColorRGBA* value)
{
    if (MaterialPropertyBlock* block = BlockOrRaise(self))
    {
        // The local array fixes the order as r, g, b, a, whatever the layout of ColorRGBA.
        const float values[4] = { value->r, value->g, value->b, value->a };
        block->AddProperty(name, values, 1, 4, 1);
    }
}

void MaterialPropertyBlock_INTERNAL_CALL_AddMatrix(MonoObject* self, int name, const Matrix4x4f* value)
{
    // The 16 floats go in the matrix's own storage order; nothing is transposed here.
    if (MaterialPropertyBlock* block = BlockOrRaise(self))
        block->AddProperty(name, value->GetPtr(), 4, 4, 1);
}

void MaterialPropertyBlock_Clear(MonoObject* self)
{
    // Empties the block but keeps it in its slot, so the managed object can be filled again
    // without another InitBlock.
    if (MaterialPropertyBlock* block = BlockOrRaise(self))
        block->Clear();
}

// Graphics.

void QueueMeshDraw(const Matrix4x4f& matrix, int layer, int submeshIndex, int32_t castShadows, int32_t receiveShadows,
    MonoObject* properties, MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    Camera* target = ScriptingObjectToObject<Camera>(camera);
    Material* drawn = ScriptingObjectToObject<Material>(material);
    IntermediateRenderer* renderer = IntermediateRenderer::CreateFromMesh(matrix, ScriptingObjectToObject<Mesh>(mesh),
        PPtr<Material>(drawn), layer, castShadows != 0, receiveShadows != 0,
        submeshIndex);
    // No renderer means there is nothing to draw, so the call ends without queuing anything.
    if (renderer == nullptr)
        return;
    // The renderer takes the properties as they are now, before it is queued. Managed code can
    // therefore clear and refill one block between draws, giving each queued draw its own values.
    if (const MaterialPropertyBlock* block = BlockOf(properties))
        renderer->SetPropertyBlock(*block);
    AddIntermediateRenderer(renderer, target);
}

// The arguments come as one struct through a pointer, so the field order and sizes of the managed
// struct must match the native one.
void Graphics_Internal_DrawMeshTR(const ScriptingDrawMeshTRArguments* arguments, MonoObject* properties, MonoObject* material,
    MonoObject* mesh, MonoObject* camera)
{
    Matrix4x4f matrix;
    // Built from position and rotation alone; a scaled mesh has to come through
    // Internal_DrawMeshMatrix.
    matrix.SetTR(arguments->position, arguments->rotation);
    QueueMeshDraw(matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows, arguments->receiveShadows,
        properties, material, mesh, camera);
}

void Graphics_Internal_DrawMeshMatrix(const ScriptingDrawMeshMatrixArguments* arguments, MonoObject* properties,
    MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    QueueMeshDraw(arguments->matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows,
        arguments->receiveShadows, properties, material, mesh, camera);
}

// The channels of the last Material.SetPass while its shader still exists; logs otherwise.
const ChannelAssigns* LastPassChannels()
{
    const ChannelAssigns* channels = nullptr;
    // Both the returned pass and the channel pointer are tested, because the draw needs the
    // channels even when a pass is found.
    if (GetLastMaterialPass(&channels) == nullptr || channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return nullptr;
    }
    return channels;
}

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow1(MonoObject* meshObject, const Vector3f* position, const Quaternionf* rotation,
    int submeshIndex)
{
    // The mesh is checked before the pass, so a missing mesh does not also log the message about
    // SetPass.
    Mesh* mesh = ScriptingObjectToObjectChecked<Mesh>(meshObject);
    if (mesh == nullptr)
        return;
    if (const ChannelAssigns* channels = LastPassChannels())
        DrawMeshTR(*channels, *mesh, *position, *rotation, submeshIndex);
}

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(MonoObject* meshObject, const Matrix4x4f* matrix, int submeshIndex)
{
    Mesh* mesh = ScriptingObjectToObjectChecked<Mesh>(meshObject);
    if (mesh == nullptr)
        return;
    // The matrix is not examined: it is declared as non-uniformly scaled whatever it holds, which
    // covers one that scales by (1, 2, 1). The position and rotation variant needs no such hint.
    if (const ChannelAssigns* channels = LastPassChannels())
        DrawMeshWithMatrix(*channels, *mesh, *matrix, submeshIndex, kNonUniformScaleTransform);
}

void Graphics_DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    // No mesh is involved, so the channels of the last pass are not asked for. The topology is
    // cast without a check, and the managed numbers must equal those of GfxPrimitiveType.
    DrawProcedural(GfxPrimitiveType(topology), vertexCount, instanceCount);
}

void Graphics_DrawProceduralIndirect(int topology, MonoObject* buffer, int argumentsOffset)
{
    // The offset becomes unsigned, so it must be zero or more; -1 would turn into 4294967295.
    DrawProceduralIndirect(GfxPrimitiveType(topology), GetScriptingComputeBuffer(buffer), uint32_t(argumentsOffset));
}

void Graphics_DrawTexture(const ScriptingDrawTextureArguments* arguments)
{
    // The struct holds managed references for the texture and material, which are converted here;
    // the borders go in the order left, right, top, bottom.
    DrawGUITexture(arguments->screenRect, ScriptingObjectToObject<Texture>(arguments->texture), arguments->sourceRect,
        arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder, arguments->color,
        ScriptingObjectToObject<Material>(arguments->material));
}

void Graphics_Blit(MonoObject* source, MonoObject* destination)
{
    ImageFilters::Blit(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination));
}

void Graphics_Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* material, int pass,
    ScriptingBool setRenderTarget)
{
    Material* blit = ScriptingObjectToObject<Material>(material);
    // Checked before the blit starts, so a null material is logged and no render target is
    // touched. Source and destination are passed on without such a check.
    if (blit == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    ImageFilters::BlitMaterial(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination),
        blit, pass, ScriptingBoolToBool(setRenderTarget));
}

void Graphics_Internal_BlitMultiTap(MonoObject* source, MonoObject* destination, MonoObject* material, MonoArray* offsets)
{
    Material* blit = ScriptingObjectToObject<Material>(material);
    if (blit == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    // Starts at zero so that the tap count is defined even if no array elements are found.
    size_t count = 0;
    const Vector2f* taps = static_cast<const Vector2f*>(ValueArrayElements(offsets, sizeof(Vector2f), &count));
    ImageFilters::BlitMultiTap(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination),
        blit, int(count), taps);
}

void Graphics_Internal_SetRT(MonoObject* texture)
{
    RenderTexture::SetActive(ScriptingObjectToObject<RenderTexture>(texture), -1, 0);
}

// Both from render textures, both the screen, or both one display's; a mix is refused.
bool CheckBufferPair(const ResolvedRenderBuffer& color, const ResolvedRenderBuffer& depth)
{
    // Compares where the two buffers come from, not whether they belong to the same texture:
    // colour from one render texture and depth from another pass.
    if (color.texture != nullptr && depth.texture == nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from the screen.");
        return false;
    }
    if (color.texture == nullptr && depth.texture != nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from the screen.");
        return false;
    }
    // By now neither buffer has a texture. The comparison is true when exactly one surface is
    // null, that is, one display's buffer paired with the screen's; both null (the screen) and
    // both set (a display) pass.
    if (color.texture == nullptr && (color.surface == nullptr) != (depth.surface == nullptr))
    {
        ErrorString("SetRenderTarget can only take the color & depth buffers of one display.");
        return false;
    }
    return true;
}

void SetBuffers(int count, const ScriptingRenderBuffer* colors, const ScriptingRenderBuffer* depth)
{
    // Everything is resolved into locals first and nothing is bound until all checks pass. Only
    // the first colour buffer is checked against the depth buffer.
    ResolvedRenderBuffer resolved[kMaxColorBuffers];
    ResolvedRenderBuffer depthBuffer;
    for (int i = 0; i < count; ++i)
        if (!ResolveScriptingRenderBuffer(colors[i], true, resolved[i]))
            return;
    if (!ResolveScriptingRenderBuffer(*depth, false, depthBuffer) || !CheckBufferPair(resolved[0], depthBuffer))
        return;
    // A first buffer without a surface selects the screen; further colour buffers are then
    // ignored.
    if (resolved[0].surface == nullptr)
    {
        RenderTexture::SetActive(nullptr, -1, 0);
        return;
    }
    // Zero-initialised, so the entries beyond count are empty handles.
    RenderSurfaceHandle colorHandles[kMaxColorBuffers] = {};
    for (int i = 0; i < count; ++i)
        colorHandles[i] = resolved[i].surface;
    // The first colour buffer alone decides the size, from its texture or, for a display, from the
    // device. For a texture SetActiveSurfaces handles the viewport; for a display it is told not
    // to, and the viewport is set below only if the surfaces were accepted.
    RenderTexture* first = resolved[0].texture;
    int width = 0, height = 0;
    if (first != nullptr)
    {
        width = first->GetWidth();
        height = first->GetHeight();
    }
    else
        GetGfxDevice().GetRenderSurfaceSize(colorHandles[0], &width, &height);
    // A display's surfaces take their own size as the viewport, as a texture's do.
    if (RenderTexture::SetActiveSurfaces(count, colorHandles, depthBuffer.surface, first, width, height, -1,
            first != nullptr ? 0 : RenderTexture::kFlagDontSetViewport) && first == nullptr)
        GetGfxDevice().SetViewport(0, 0, width, height);
}

void Graphics_Internal_SetRTBuffer(const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth)
{
    // The single buffer is passed as an array of one, so both managed forms share the same checks.
    SetBuffers(1, color, depth);
}

void Graphics_Internal_SetRTBuffers(MonoArray* colors, const ScriptingRenderBuffer* depth)
{
    size_t count = 0;
    const ScriptingRenderBuffer* buffers =
        static_cast<const ScriptingRenderBuffer*>(ValueArrayElements(colors, sizeof(ScriptingRenderBuffer), &count));
    // Covers a null array as well as a bad length, and comes before the count is narrowed to int;
    // 5 buffers are refused rather than cut to 4.
    if (buffers == nullptr || count < 1 || count > kMaxColorBuffers)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    SetBuffers(int(count), buffers, depth);
}

void ActiveBuffer(bool color, ScriptingRenderBuffer* out)
{
    // Cleared first, so the early return reports ID 0 and a null pointer when no render texture is
    // active or there is no device.
    out->renderTextureInstanceID = 0;
    out->bufferPtr = nullptr;
    RenderTexture* active = RenderTexture::GetActive();
    if (active == nullptr || !HasGfxDevice())
        return;
    out->renderTextureInstanceID = active->GetInstanceID();
    // Only colour slot 0 is reported, even when several colour buffers are bound.
    out->bufferPtr = color ? GetGfxDevice().GetActiveRenderColorSurface(0) : GetGfxDevice().GetActiveRenderDepthSurface();
}

void Graphics_GetActiveColorBuffer(ScriptingRenderBuffer* out)
{
    ActiveBuffer(true, out);
}

void Graphics_GetActiveDepthBuffer(ScriptingRenderBuffer* out)
{
    ActiveBuffer(false, out);
}

void Graphics_ClearRandomWriteTargets()
{
    // Without a graphics device the call does nothing, as with the two setters below.
    if (HasGfxDevice())
        GetGfxDevice().ClearRandomWriteTargets();
}

void Graphics_Internal_SetRandomWriteTargetRT(int index, MonoObject* texture)
{
    RenderTexture* target = ScriptingObjectToObject<RenderTexture>(texture);
    // A null texture is accepted and binds texture ID 0, whereas the buffer variant below raises
    // an exception for a missing buffer.
    if (HasGfxDevice())
        GetGfxDevice().SetRandomWriteTargetTexture(index, target != nullptr ? target->GetTextureID() : TextureID(0));
}

void Graphics_Internal_SetRandomWriteTargetBuffer(int index, MonoObject* buffer)
{
    const uint32_t handle = ScriptingComputeBufferHandle(buffer);
    // Tested before the device, so a missing buffer raises even when there is no device to bind it
    // to.
    if (handle == 0)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    if (HasGfxDevice())
        GetGfxDevice().SetRandomWriteTargetBuffer(index, handle);
}

void Graphics_SetupVertexLights(MonoArray* lights)
{
    // A null array counts as no lights; the call still goes through and applies the ambient
    // colour.
    const uintptr_t count = lights != nullptr ? mono_array_length(lights) : 0;
    std::vector<Light*> list(count, nullptr);
    // Null lights keep their place rather than being skipped: { A, null, B } gives a count of 3
    // with a null in the middle.
    for (uintptr_t i = 0; i < count; ++i)
        list[i] = ScriptingObjectToObject<Light>(mono_array_get(lights, MonoObject*, i));
    RenderSettings* settings = GetRenderSettingsPtr();
    // Without render settings the ambient colour is zero in all four channels.
    const ColorRGBA ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    ApplyVertexLightsWithAmbient(int(count), list.data(), ambient);
}

bool RegisterGraphicsBindings()
{
    // Names and functions are matched by hand, since the cast hides the signatures; an entry must
    // change together with its managed declaration.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.MaterialPropertyBlock::InitBlock", (const void*)&MaterialPropertyBlock_InitBlock },
        { "KestoEngine.MaterialPropertyBlock::DestroyBlock", (const void*)&MaterialPropertyBlock_DestroyBlock },
        { "KestoEngine.MaterialPropertyBlock::AddFloat", (const void*)&MaterialPropertyBlock_AddFloat },
        { "KestoEngine.MaterialPropertyBlock::INTERNAL_CALL_AddVector", (const void*)&MaterialPropertyBlock_INTERNAL_CALL_AddVector },
        { "KestoEngine.MaterialPropertyBlock::INTERNAL_CALL_AddColor", (const void*)&MaterialPropertyBlock_INTERNAL_CALL_AddColor },
        { "KestoEngine.MaterialPropertyBlock::INTERNAL_CALL_AddMatrix", (const void*)&MaterialPropertyBlock_INTERNAL_CALL_AddMatrix },
        { "KestoEngine.MaterialPropertyBlock::Clear", (const void*)&MaterialPropertyBlock_Clear },
        { "KestoEngine.Graphics::Internal_DrawMeshTR", (const void*)&Graphics_Internal_DrawMeshTR },
        { "KestoEngine.Graphics::Internal_DrawMeshMatrix", (const void*)&Graphics_Internal_DrawMeshMatrix },
        { "KestoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow1", (const void*)&Graphics_INTERNAL_CALL_Internal_DrawMeshNow1 },
        { "KestoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2", (const void*)&Graphics_INTERNAL_CALL_Internal_DrawMeshNow2 },
        { "KestoEngine.Graphics::DrawProcedural", (const void*)&Graphics_DrawProcedural },
        { "KestoEngine.Graphics::DrawProceduralIndirect", (const void*)&Graphics_DrawProceduralIndirect },
        { "KestoEngine.Graphics::DrawTexture", (const void*)&Graphics_DrawTexture },
        { "KestoEngine.Graphics::Blit", (const void*)&Graphics_Blit },
        { "KestoEngine.Graphics::Internal_BlitMaterial", (const void*)&Graphics_Internal_BlitMaterial },
        { "KestoEngine.Graphics::Internal_BlitMultiTap", (const void*)&Graphics_Internal_BlitMultiTap },
        { "KestoEngine.Graphics::Internal_SetRT", (const void*)&Graphics_Internal_SetRT },
        { "KestoEngine.Graphics::Internal_SetRTBuffer", (const void*)&Graphics_Internal_SetRTBuffer },
        { "KestoEngine.Graphics::Internal_SetRTBuffers", (const void*)&Graphics_Internal_SetRTBuffers },
        { "KestoEngine.Graphics::GetActiveColorBuffer", (const void*)&Graphics_GetActiveColorBuffer },
        { "KestoEngine.Graphics::GetActiveDepthBuffer", (const void*)&Graphics_GetActiveDepthBuffer },
        { "KestoEngine.Graphics::ClearRandomWriteTargets", (const void*)&Graphics_ClearRandomWriteTargets },
        { "KestoEngine.Graphics::Internal_SetRandomWriteTargetRT", (const void*)&Graphics_Internal_SetRandomWriteTargetRT },
        { "KestoEngine.Graphics::Internal_SetRandomWriteTargetBuffer", (const void*)&Graphics_Internal_SetRandomWriteTargetBuffer },
        { "KestoEngine.Graphics::SetupVertexLights", (const void*)&Graphics_SetupVertexLights },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddGraphicsBindingsRegistration()
{
    // Guards against adding the registration twice; the flag is not synchronised, so calls must
    // come one at a time.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterGraphicsBindings);
    }
}

// Deletion happens after the finalizer's request, so this number can lag behind the count of
// blocks already finalized.
uint64_t GetFreedMaterialPropertyBlockCount()
{
    return s_FreedBlocks.load(std::memory_order_relaxed);
}
