// The forward loop of one camera over 1,000 objects that batch (statically batched, one material)
// against 1,000 that cannot (a material each); it prints both times, their ratio and the draw
// counts of each.
#include <chrono>
#include <cstdio>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchSmoke.h"

namespace
{
    // Times a camera's forward frames over the same grid of objects, once set up to batch and once
    // not, and counts the draws that result. The counter here is fed from two places: a renderer's
    // own Render, for an object drawn alone, and CountBatch, which main installs as the device
    // service that receives mesh batches. TimeFrames clears it at the start of each frame, so main
    // has to install the service before the first call. Nothing is really drawn, so the times are
    // those of the loop and not of a mesh.
    long s_Draws = 0;

    class BenchRenderer : public BaseRenderer
    {
    public:
        BenchRenderer(const Vector3f& centre, Kesto::Material* material, int staticBatchIndex)
            : BaseRenderer(kRendererMesh), m_Material(material), m_StaticBatchIndex(staticBatchIndex)
        {
            m_TransformInfo.worldAABB = AABB(centre, Vector3f(0.2f, 0.2f, 0.2f));
            m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f(0.2f, 0.2f, 0.2f));
            m_TransformInfo.worldMatrix.SetTranslate(centre);
            m_TransformInfo.invScale = 1.0f;
            // With an empty UpdateTransformInfo nothing fills these values in later, so the
            // constructor sets them all and marks them clean.
            m_TransformDirty = m_BoundsDirty = false;
        }
        void Render(int, const ChannelAssigns&) override { ++s_Draws; }
        void UpdateTransformInfo() override {}
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 1; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(m_Material); }
        // TimeFrames passes 1 for every object that should batch, which puts them in the same
        // static batch, and 0 for the others.
        int GetStaticBatchIndex() const override { return m_StaticBatchIndex; }

    private:
        Kesto::Material* m_Material;
        int m_StaticBatchIndex;
    };

    // One draw per batch handed to the mesh batcher.
    void CountBatch(const BatchRendererEntry*, int, const ChannelAssigns&)
    {
        ++s_Draws;
    }

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Best time of a camera frame over the 1,000 objects, and the draws of one frame.
    double TimeFrames(Camera& camera, const std::vector<Kesto::Material*>& materials, bool batchable, long& draws)
    {
        CreateScene();
        std::vector<BenchRenderer*> renderers;
        for (int i = 0; i < 1000; ++i)
        {
            // Objects that batch all take the first material. The others take one by index, and
            // with 1,000 materials for 1,000 objects no two share one; the remainder keeps the
            // index in range for a shorter list, which must not be empty.
            Kesto::Material* material = materials[batchable ? 0 : size_t(i) % materials.size()];
            renderers.push_back(new BenchRenderer(Vector3f(float(i % 40) * 0.5f - 10.0f, float(i / 40) * 0.5f - 6.0f, 30.0f),
                material, batchable ? 1 : 0));
            GetScene().AddNode(renderers.back(), renderers.back()->GetTransformInfo().worldAABB, 0);
        }
        double best = 1e30;
        for (int round = 0; round < BenchCount(5, 1); ++round)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < BenchCount(50, 2); ++frame)
            {
                // Cleared for each frame and copied out after it, so the caller gets the draws of
                // the last frame and not a total.
                s_Draws = 0;
                camera.CustomCull(camera, true, false);
                camera.Render(kRenderFlagStandalone, nullptr, EngineString());
                draws = s_Draws;
            }
            const double seconds = Seconds(start) / 50.0;
            best = seconds < best ? seconds : best;
        }
        // The scene goes before the renderers it was given pointers to. The materials stay, as the
        // next call uses them again.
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
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    // Installed before any shader is made, ahead of the script text that is set further down.
    ShaderLang::InstallShaderLangServices();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    InitializeMessageHandler();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    // Objects share their light blocks (here without lights) only with a light manager.
    CreateLightManager();
    RecordingGfxDevice device(640, 960);
    SetGfxDevice(&device);
    // Takes a copy of the current services, changes the one entry and sets the whole back, so the
    // other services stay as they were.
    GfxDeviceServices services = GetGfxDeviceServices();
    services.meshRenderBatch = &CountBatch;
    SetGfxDeviceServices(services);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 960));

    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    shader->Reset();
    // A single pass that outputs a constant colour, without lighting, is enough here.
    shader->SetScriptText(EngineString("Shader \"Bench/Unlit\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }"
                                       " SubShader { Pass { SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }"));
    std::vector<Kesto::Material*> materials;
    // All the materials come from one shader, so the objects that cannot batch differ in their
    // material object and not in their shader. They are made once, before any timing.
    for (int i = 0; i < 1000; ++i)
        materials.push_back(Kesto::Material::CreateMaterial(*shader, 13));

    Camera* camera = static_cast<Camera*>(Object::CreateByClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    camera->Reset();
    camera->SetFar(100.0f);
    // Chooses the forward path explicitly, since its loop is what is being timed.
    camera->SetRenderingPath(kRenderPathForward);
    camera->ResetAspect();
    long batchedDraws = 0, separateDraws = 0;
    const double batched = TimeFrames(*camera, materials, true, batchedDraws);
    const double separate = TimeFrames(*camera, materials, false, separateDraws);
    printf("1,000 objects that batch:      %.2f us per frame, %ld draws\n", batched * 1e6, batchedDraws);
    printf("1,000 objects that cannot:     %.2f us per frame, %ld draws\n", separate * 1e6, separateDraws);
    // The slower case is expected on top: 600 us against 200 us prints 3.00, and a value below 1
    // would mean that batching cost time.
    printf("ratio cannot batch / batch: %.2f\n", separate / batched);
    // Drops the global pointer before the local device goes out of scope.
    SetGfxDevice(nullptr);
    return 0;
}
