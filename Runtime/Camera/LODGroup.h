#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Renderer;
struct MessageData;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(renderer, "renderer"); }
};

// One level: the renderers shown while the object's screen-relative height is above the next
// level's.
struct LOD
{
    float screenRelativeHeight = 0.0f;
    dynamic_array<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

// Levels of detail of one object. While it is awake on an active game object it is registered:
// its renderers are linked to it and, when enabled, it has an entry in the LOD group manager
// that picks the shown level for every camera.
class LODGroup : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(LODGroup, Kesto::Component, 205, false)
public:
    typedef dynamic_array<LOD> LODArray;

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void Deactivate(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);
    const LODArray& GetLODs() const { return m_LODs; }
    void SetLODs(const LODArray& lods);
    int GetLODCount() const { return int(m_LODs.size()); }
    LOD& GetLOD(int index) { return m_LODs[size_t(index)]; }
    const LOD& GetLOD(int index) const { return m_LODs[size_t(index)]; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // The largest absolute component of the transform's world scale (1 without one).
    float GetWorldSpaceScale();
    Vector3f GetWorldReferencePoint();

    // -1 not registered; 0 registered while disabled; otherwise the manager entry.
    int GetLODGroupManagerIndex() const { return m_LODGroupManagerIndex; }
    // Also rewrites the group index in the scene nodes of its renderers.
    void SetLODGroupIndex(int index);
    // The group's index and the levels (bit i for level i below 32) that list the renderer.
    void GetLODGroupIndexAndMask(Renderer* renderer, int& index, uint32_t& mask) const;
    // A destroyed renderer leaves the registered list; the last entry takes its place.
    void RemoveRenderer(Renderer* renderer);
    const dynamic_array<Renderer*>& GetRegisteredRenderers() const { return m_RegisteredRenderers; }

    void RegisterWithManager();
    void UnregisterFromManager();
    void Refresh();
    void TransformChanged(MessageData& data);

    static void InitializeClass();
    static void CleanupClass();

private:
    void RegisterRenderers();
    void ClearRenderers();

    Vector3f m_LocalReferencePoint;
    float m_Size;
    float m_ScreenRelativeTransitionHeight;
    LODArray m_LODs;
    bool m_Enabled;
    int m_LODGroupManagerIndex;
    dynamic_array<Renderer*> m_RegisteredRenderers;
};

template<class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

void RegisterClass_LODGroup();
