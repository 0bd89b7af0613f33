#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class RenderTexture;
namespace Kesto { class GameObject; }

// The atlas of tree pictures for distant billboards: one slot per prototype in a single row,
// rendered by a hidden orthographic camera from the viewing camera's pitch and yaw, again only
// when those moved by a tenth of a degree or more.
class TreeImposterTexture
{
public:
    enum { kHeight = 256, kMaxWidth = 2048 };

    explicit TreeImposterTexture(TreeDatabase& database);
    ~TreeImposterTexture();
    TreeImposterTexture(const TreeImposterTexture&) = delete;
    TreeImposterTexture& operator=(const TreeImposterTexture&) = delete;

    // The atlas width and the inset slots (normalized) for prototypes of these aspect ratios.
    static int LayoutSlots(const dynamic_array<float>& aspects, dynamic_array<Rectf>& areas);

    void UpdateImposters(Camera& camera);
    void RenderPrototype(const Rectf& area, const TreeDatabase::Prototype& prototype);
    // (1 - cos pitch, the billboards' upward squash) from the stored pitch.
    void GetViewAngleFactors(float& out1, float& out2) const { ViewAngleFactors(m_AngleX, out1, out2); }
    static void ViewAngleFactors(float pitch, float& out1, float& out2);
    void Invalidate();

    RenderTexture* GetTexture() const;
    const dynamic_array<Rectf>& GetAreas() const { return m_Areas; }
    // A prototype added after the layout has no slot: drawn as a mesh only.
    bool HasSlot(int prototype) const { return prototype >= 0 && size_t(prototype) < m_Areas.size(); }
    bool IsSupported() const { return m_Supported; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    Camera* GetCamera() const;
    float GetAngleX() const { return m_AngleX; }
    float GetAngleY() const { return m_AngleY; }
    int GetRenderCount() const { return m_RenderCount; }

private:
    TreeDatabase* m_Database;
    dynamic_array<Rectf> m_Areas;
    OwnedObject<Kesto::GameObject> m_CameraObject;
    OwnedObject<RenderTexture> m_Texture;
    bool m_Supported;
    float m_AngleX, m_AngleY;
    Matrix4x4f m_CameraToWorld;
    int m_RenderCount;
};

// Imposters can be drawn: render textures and vertex programs are there.
bool AreTreeImpostersSupported();
