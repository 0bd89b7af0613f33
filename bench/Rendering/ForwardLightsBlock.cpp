// Builds the forward lights block of one renderer lit by eight point lights and by one, and
// prints the time per block of each and their ratio (eight / one).
#include <chrono>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"

namespace
{
    // Measures how the cost of building a renderer's light block grows from one light to eight.
    // Main makes eight lights and one visible node at the origin, and a small lambda decides how
    // many of the lights are in the manager's active list. TimePerBlock then builds the same block
    // over and over from that list and returns the best average of five rounds. The list has to be
    // filled before each call, since the timing function only reads it.
    const int kBlocks = 20000;

    class BenchRenderer : public BaseRenderer
    {
    public:
        BenchRenderer() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelAssigns&) override {}
        void UpdateTransformInfo() override {}
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 1; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(); }
    };

    double TimePerBlock(LightManager& manager, const VisibleNode& node)
    {
        // The stream and the scratch records are kept over all the blocks, so they are not set up
        // anew for each one.
        LightStream stream;
        ObjectLightRecords scratch;
        double best = 1e30;
        for (int round = 0; round < 5; ++round)
        {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kBlocks; ++i)
            {
                // Empties the stream at every 256th block, starting with block 0, so it never
                // holds more than 256 blocks and a round starts without those of the round before.
                if ((i & 255) == 0)
                    stream.resize_uninitialized(0);
                BuildForwardLightsBlock(manager, node, false, false, false, 4, false, ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f), stream, scratch);
            }
            auto t1 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / kBlocks);
        }
        return best;
    }
}

int main()
{
    Light::RegisterClassStatic();
    Object::InitializeAllClasses();
    CreateLightManager();
    LightManager& manager = GetLightManager();
    BenchRenderer renderer;
    VisibleNode node;
    node.renderer = &renderer;
    node.transformInfo.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    node.transformInfo.localAABB = node.transformInfo.worldAABB;
    std::vector<Light*> lights;
    for (int i = 0; i < 8; ++i)
    {
        Light* light = static_cast<Light*>(Object::CreateByClassID(Light::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        light->Reset();
        // Gives each light a different intensity, from 1.0 for the first to 1.7 for the eighth.
        light->SetIntensity(1.0f + 0.1f * float(i));
        light->SetRange(20.0f);
        lights.push_back(light);
    }
    // Replaces the active list with the first count lights; count may not exceed the eight that
    // exist. Emptying it first means that activate(8) after activate(1) leaves eight entries, not
    // nine.
    auto activate = [&](int count) {
        manager.GetActiveLights().resize_uninitialized(0);
        for (int i = 0; i < count; ++i)
            manager.GetActiveLights().push_back(ActiveLight { lights[i], true, true, 0.0f, Vector3f(0, 0, 0), Vector3f(20, 20, 20) });
    };
    activate(1);
    const double one = TimePerBlock(manager, node);
    activate(8);
    const double eight = TimePerBlock(manager, node);
    printf("BuildForwardLightsBlock: one light %.1f ns, eight lights %.1f ns\n", one * 1e9, eight * 1e9);
    printf("ratio (eight / one): %.2f\n", eight / one);
    // Empties the list and frees its memory while the manager that holds it still exists.
    manager.GetActiveLights().clear_dealloc();
    DestroyLightManager();
    return 0;
}
