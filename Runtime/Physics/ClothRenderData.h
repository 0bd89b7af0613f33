#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

// What the renderers read and write of the cloth components: the simulated mesh of an
// interactive cloth, the pause count, and the skinned vertices handed to a skinned cloth. The
// cloth components themselves come with the physics simulation; until then these records stand
// in for them, header only, so that the renderers below the physics library can use them.
namespace Kesto
{
class Cloth
{
public:
    // Raises (true) or lowers (false) the pause count; the simulation sleeps while it is not 0.
    static void SetPaused(Cloth& cloth, bool paused)
    {
        if (paused)
            ++cloth.m_PauseCount;
        else if (cloth.m_PauseCount > 0)
            --cloth.m_PauseCount;
    }
    int GetPauseCount() const { return m_PauseCount; }

protected:
    int m_PauseCount = 0;
};

// The render data of an interactive cloth: world-space vertices written by each simulation step.
class InteractiveCloth : public Cloth
{
public:
    dynamic_array<Vector3f> vertices = dynamic_array<Vector3f>(kMemPhysics);
    dynamic_array<Vector3f> normals = dynamic_array<Vector3f>(kMemPhysics);
    dynamic_array<Vector4f> tangents = dynamic_array<Vector4f>(kMemPhysics);
    dynamic_array<Vector2f> uv0 = dynamic_array<Vector2f>(kMemPhysics);
    dynamic_array<Vector2f> uv1 = dynamic_array<Vector2f>(kMemPhysics);
    dynamic_array<ColorRGBA32> colors = dynamic_array<ColorRGBA32>(kMemPhysics);
    dynamic_array<uint16_t> indices = dynamic_array<uint16_t>(kMemPhysics);
    // Vertices whose attributes are complete; those past it were added by tearing.
    uint32_t completeVertexCount = 0;
    // Vertices the last step wrote; 0 once the renderer has read them.
    uint32_t stepVertexCount = 0;
    uint32_t drawVertexCount = 0;
    uint32_t drawIndexCount = 0;
    // For each vertex added by tearing (from completeVertexCount on), the vertex it split from.
    dynamic_array<uint32_t> tornFrom = dynamic_array<uint32_t>(kMemPhysics);

    // Gives the vertices added by tearing the uv, colour and tangent of the vertex each was split
    // from, and counts them complete. Entries without a valid parent stay as they are.
    static void CompleteNewVertices(InteractiveCloth& cloth)
    {
        const uint32_t total = uint32_t(cloth.vertices.size());
        for (uint32_t v = cloth.completeVertexCount; v < total; ++v)
        {
            const uint32_t t = v - cloth.completeVertexCount;
            const uint32_t from = t < cloth.tornFrom.size() ? cloth.tornFrom[t] : v;
            if (from >= v)
                continue;
            CopyEntry(cloth.uv0, from, v);
            CopyEntry(cloth.uv1, from, v);
            CopyEntry(cloth.colors, from, v);
            CopyEntry(cloth.tangents, from, v);
        }
        cloth.completeVertexCount = total;
        cloth.tornFrom.clear();
    }

private:
    template<class T>
    static void CopyEntry(dynamic_array<T>& values, uint32_t from, uint32_t to)
    {
        if (to < values.size())
            values[to] = values[from];
    }
};

// A cloth driven by a skinned mesh renderer: it receives the renderer's skinned vertices.
class SkinnedCloth : public Cloth
{
public:
    static void SetSkinnedVertices(SkinnedCloth& cloth, const void* positions, const void* normals, const void* tangents, int stride)
    {
        cloth.m_Positions = positions;
        cloth.m_Normals = normals;
        cloth.m_Tangents = tangents;
        cloth.m_Stride = stride;
    }
    const void* GetSkinnedPositions() const { return m_Positions; }
    const void* GetSkinnedNormals() const { return m_Normals; }
    const void* GetSkinnedTangents() const { return m_Tangents; }
    int GetSkinnedStride() const { return m_Stride; }

private:
    const void* m_Positions = nullptr;
    const void* m_Normals = nullptr;
    const void* m_Tangents = nullptr;
    int m_Stride = 0;
};
}
