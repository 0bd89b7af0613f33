// One camera culling and rendering (the loop seam only) over 1,000 renderers that all lie behind
// it, against the same camera over 1,000 renderers that it all sees.
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Times whole camera frames, a cull followed by a render, with all the renderers on one side
    // of the camera and then on the other. The renderers have fixed bounds, no materials and an
    // empty Render, so they add no drawing work of their own. TimeFrames builds a scene for one
    // depth, keeps the best of five rounds of 200 frames, reads the visible count and takes the
    // scene down again. Main calls it once per depth with the same camera and turns the round
    // times into time per frame.
    class BenchRenderer : public BaseRenderer
    {
    public:
        explicit BenchRenderer(const Vector3f& centre) : BaseRenderer(kRendererMesh)
        {
            m_TransformInfo.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
            m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
            m_TransformInfo.worldMatrix.SetTranslate(centre);
            // UpdateTransformInfo does nothing here, so the values set above are final and are
            // marked as up to date.
            m_TransformDirty = m_BoundsDirty = false;
        }
        void Render(int, const ChannelAssigns&) override {}
        void UpdateTransformInfo() override {}
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 0; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(); }
    };

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Fills the scene with 1,000 boxes at the given depth and times frames of the camera.
    double TimeFrames(Camera& camera, float z, size_t& visible)
    {
        CreateScene();
        std::vector<BenchRenderer*> renderers;
        for (int i = 0; i < 1000; ++i)
        {
            // A grid of 40 columns and 25 rows, half a unit apart and centred on the z axis to
            // within a step: renderer 41 has x = -9.5 and y = -5.5.
            renderers.push_back(new BenchRenderer(Vector3f(float(i % 40) * 0.5f - 10.0f, float(i / 40) * 0.5f - 6.0f, z)));
            GetScene().AddNode(renderers.back(), renderers.back()->GetTransformInfo().worldAABB, 0);
        }
        double best = 1e30;
        for (int round = 0; round < 5; ++round)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < 200; ++frame)
            {
                camera.CustomCull(camera, true, false);
                camera.Render(kRenderFlagStandalone, nullptr, EngineString());
            }
            const double seconds = Seconds(start);
            best = seconds < best ? seconds : best;
        }
        // Must be read before the scene is destroyed; it is the result of the last frame's cull.
        visible = camera.GetVisibleNodes().size();
        // The scene was given pointers to the renderers, so it goes before they are deleted.
        DestroyScene();
        for (BenchRenderer* renderer : renderers)
            delete renderer;
        return best;
    }
}

int main()
{
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    RecordingGfxDevice device(640, 960);
    SetGfxDevice(&device);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    Camera* camera = static_cast<Camera*>(Object::CreateByClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    camera->Reset();
    // Both depths used below, 30 units behind and 30 in front, are nearer than this far distance,
    // so it is not what culls the boxes.
    camera->SetFar(100.0f);
    camera->ResetAspect();
    size_t culledVisible = 0, shownVisible = 0;
    // The camera sits at the origin looking along +z.
    const double culled = TimeFrames(*camera, -30.0f, culledVisible);
    const double shown = TimeFrames(*camera, 30.0f, shownVisible);
    // A round is 200 frames: 0.01 s for a round prints as 50 us per frame.
    printf("1,000 renderers behind the camera: %.2f us per frame (%zu visible)\n", culled / 200.0 * 1e6, culledVisible);
    printf("1,000 renderers in view:           %.2f us per frame (%zu visible)\n", shown / 200.0 * 1e6, shownVisible);
    printf("ratio culled out / all visible: %.2f\n", culled / shown);
    SetGfxDevice(nullptr);
    return 0;
}
