#pragma once

#include <cstdint>

class BaseRenderer;
class ChannelAssigns;
struct BatchRendererEntry;
struct SkinMeshInfo;
struct VertexUploadInfo;
class Texture;
struct FastPropertyName;
namespace ShaderLang { class PropertySheet; class TexEnv; }

// What the device base reaches of the libraries above it (meshes, particles, shaders, textures).
// Each subsystem fills its entries when it is built; while an entry is empty the device does the
// least it can without it (see each entry).
struct GfxDeviceServices
{
    // Filled by the mesh batching: draws a run of mesh-renderer entries, batching where it can.
    // Empty: each entry is drawn on its own.
    void (*meshRenderBatch)(const BatchRendererEntry* entries, int count, const ChannelAssigns& channels);
    // Filled by the particle systems: the same for particle-system renderers.
    void (*particleRenderBatch)(const BatchRendererEntry* entries, int count, const ChannelAssigns& channels);
    // Filled by the particle systems: the render mode of a particle-system renderer. Empty: 0.
    int (*particleRenderMode)(const BaseRenderer& renderer);
    // Filled by the mesh batching: writes vertexCount vertices of the source from firstVertex on, transformed by the
    // matrix, packed with the channels of channelMask (positions, normals and tangents by the matrix; other channels
    // copied); false when the source cannot be read so. Empty: dynamic batches are refused.
    bool (*transformVerticesForBatch)(const float matrix[16], const VertexUploadInfo& source, uint32_t channelMask,
        uint32_t firstVertex, uint32_t vertexCount, void* destination);
    // Filled by the skinned meshes: deforms one skinning request on a worker thread. Empty:
    // SkinMesh refuses.
    int (*deformSkinnedMeshJob)(SkinMeshInfo& info);
    // Filled by the shader language: property-sheet reads of the *FromProperties operations: a float and four-float values.
    // Empty: 0 and zero vectors.
    const float* (*lookupFloat)(const ShaderLang::PropertySheet* sheet, const FastPropertyName& name);
    const float* (*lookupVector)(const ShaderLang::PropertySheet* sheet, const FastPropertyName& name);
    // Filled by the shader language: destroys one of the device's built-in texture environments.
    void (*destroyTexEnv)(ShaderLang::TexEnv* texEnv);
    // Filled by the shader language: binds a texture to the named global texture property.
    // Empty: nothing is bound.
    void (*setGlobalTexture)(const char* name, Texture* texture);
    // Filled by textures, shaders and render textures: the steps of ReloadDeviceResources.
    void (*reloadAllTextures)(bool unload, bool upload, bool forceUnloadAll);
    void (*rebuildAllShaderPrograms)();
    void (*releaseAllRenderTextures)();
    // After the textures' reload: the textures whose pixels only the lost context held.
    void (*restoreLostTextures)();
    // Filled by the meshes: after the buffers were made again, the meshes whose vertices or
    // indices only their stored file holds are read again from it.
    void (*restoreLostMeshes)();
    // Filled at start-up by the shell: physical memory in megabytes, 0 when unknown.
    int (*getPhysicalMemoryMB)();
    // Filled at start-up by the shell: the player settings' colour space
    // (PlayerSettings::GetActiveColorSpace), or -1 when no player settings exist.
    int (*getPlayerSettingsColorSpace)();
    // Filled at start-up by the shell: seconds since start-up.
    double (*getTimeSinceStartup)();
    // Filled by the cameras: the pixel rectangle (x, y, width, height) of the render manager's
    // current camera; false when no camera is current. Empty: no camera.
    bool (*getCurrentCameraPixelRect)(float rect[4]);
};

GfxDeviceServices& GetGfxDeviceServices();
// Copies the non-null entries.
void SetGfxDeviceServices(const GfxDeviceServices& services);
void ResetGfxDeviceServices();
