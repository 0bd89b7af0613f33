#pragma once

#include <cstddef>
#include <cstdint>

struct ColorRGBA32;
struct Vector2f;
struct Vector3f;
struct Vector4f;

// One array of a cloth's render mesh; empty when the cloth's mesh has none.
template<class T>
struct ClothArray
{
    const T* data = nullptr;
    size_t size = 0;

    bool empty() const { return size == 0; }
    const T& operator[](size_t i) const { return data[i]; }
};

// What a cloth simulation gives its renderer to draw, in world space, until it steps again.
struct ClothRenderMesh
{
    ClothArray<Vector3f> positions;
    ClothArray<Vector3f> normals;
    ClothArray<uint16_t> indices;
    ClothArray<Vector2f> uv;
    ClothArray<Vector2f> uv2;
    ClothArray<ColorRGBA32> colors;
    ClothArray<Vector4f> tangents;
    // Vertices whose attributes are complete, and the indices to draw.
    int vertexCount = 0;
    uint32_t indexCount = 0;
    // Vertices written by the simulation since the renderer last took them.
    uint32_t steppedVertexCount = 0;
};

// A cloth simulation that deforms a renderer's mesh, as the renderers see it: the skinned mesh
// renderer hands it the skinned vertices, the cloth renderer draws what it produced, and both put
// it to sleep while they are not seen. The physics components implement it; the renderers know
// the cloth through this alone.
class ClothDeformer
{
public:
    // Outstanding suspensions; the simulation sleeps while there is one.
    virtual void SetSuspended(bool suspend) = 0;
    virtual int GetSuspendCount() const = 0;

    // Main thread, once a frame after the renderer skinned its vertices (normals and tangents may
    // be null). A cloth that is not skinned ignores them.
    virtual void SetSkinnedVertices(void* positions, void* normals, void* tangents, int stride) = 0;

    // Completes the attributes of the vertices the simulation added; then the renderer marks the
    // step's data as taken.
    virtual void UpdateRenderMesh() = 0;
    virtual void ClearKitVertexCount() = 0;
    virtual ClothRenderMesh GetRenderMesh() const = 0;

protected:
    ~ClothDeformer() = default;
};
