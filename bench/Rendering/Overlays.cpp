// 200 GUI textures drawn through a GUI layer against 200 direct DrawGUITexture calls of the same
// rectangles (both on a recording device), and the halo strip of 3,120 halos against 10. Prints
// the time of each and their ratios.
#include <chrono>
#include <cstdio>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
const int kTextures = 200;
const int kRounds = 50;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Returns the total for all rounds, not the mean, so a caller has to divide by the same count it
// passed in. There is no warm-up call: first-use costs of f land in the total.
template<class F>
double Time(int rounds, F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return Seconds(start, std::chrono::steady_clock::now());
}
} // namespace

int main()
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallOverlayClassImplementations();
    InstallCameraClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();

    // Objects are created by class ID or component name from here on, so the registration and
    // initialisation above have to be finished first.
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    texture->Reset();
    texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0);
    // The list of component names ends with nullptr. The query result below is dereferenced
    // without a check, so GUILayer has to stay in this list.
    Kesto::GameObject& cameraObject = CreateGameObjectWithComponents("Camera", "Transform", "Camera", "GUILayer", nullptr);
    GUILayer& layer = *static_cast<GUILayer*>(cameraObject.QueryComponentExactClass(GUILayer::GetClassIDStatic()));
    std::vector<Rectf> rects;
    for (int i = 0; i < kTextures; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("GUI", "Transform", "GUITexture", nullptr);
        // Lays the elements out in 20 columns and 10 rows whose steps equal the scale set below,
        // so neighbours meet without overlapping. For example, i = 47 is column 7, row 2, at
        // (0.35, 0.2). The z value is i itself, so no two elements share a depth.
        QueryTransform(go)->SetPosition(Vector3f(float(i % 20) / 20.0f, float(i / 20) / 10.0f, float(i)));
        QueryTransform(go)->SetLocalScale(Vector3f(0.05f, 0.1f, 1));
        GUITexture& element = *static_cast<GUITexture*>(go.QueryComponentExactClass(GUITexture::GetClassIDStatic()));
        element.SetTexture(texture);
        // Worked out once, outside the timing, so the direct loop only issues draws with ready
        // rectangles.
        rects.push_back(element.GetScreenRect(Rectf(0, 0, 640, 960)));
    }

    // No element is passed to the layer, so whatever it does to get from the scene to the draws
    // counts in its time.
    const double throughLayer = Time(kRounds, [&] {
        layer.RenderGUILayer();
        device.ClearCalls();
    });
    const double direct = Time(kRounds, [&] {
        for (const Rectf& r : rects)
            DrawGUITextureSimple(r, texture, ColorRGBA32(128, 128, 128, 128), nullptr);
        // Cleared inside the timed body on both sides, so the cost weighs on both and one round's
        // recording does not pile up into the next.
        device.ClearCalls();
    });
    printf("GUI layer, %d textures: %.3f ms; direct DrawGUITexture: %.3f ms; ratio %.2f\n", kTextures,
        1000.0 * throughLayer / kRounds, 1000.0 * direct / kRounds, throughLayer / direct);

    HaloManager* many = static_cast<HaloManager*>(Object::CreateByClassID(HaloManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    HaloManager* few = static_cast<HaloManager*>(Object::CreateByClassID(HaloManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // A grid 50 halos wide: with 3,120 halos the last index, 3119, lands at x = 19, y = 62.
    for (int i = 0; i < HaloManager::kMaxHalos; ++i)
        many->UpdateHalo(many->AddHalo(), Vector3f(float(i % 50), float(i / 50), -20), ColorRGBA32(255, 200, 100, 255), 1, 1);
    for (int i = 0; i < 10; ++i)
        few->UpdateHalo(few->AddHalo(), Vector3f(float(i), 0, -20), ColorRGBA32(255, 200, 100, 255), 1, 1);
    // Sized for the full manager. Both managers write from its start, so one buffer serves both
    // timings.
    std::vector<HaloManager::Vertex> strip(HaloManager::kMaxHalos * HaloManager::kVerticesPerHalo);
    uint32_t written = 0;
    const double manyTime = Time(kRounds, [&] { written += many->WriteHalos(Matrix4x4f::identity, 1, strip.data()); });
    // Runs 5,000 rounds instead of 50, because one pass over ten halos is very short to time.
    const double fewTime = Time(kRounds * 100, [&] { written += few->WriteHalos(Matrix4x4f::identity, 1, strip.data()); });
    // The round counts differ, so each total is divided by its own before the ratio is taken.
    // 3,120 is 312 times 10: a ratio near 312 means the cost grows in step with the halos, a lower
    // one that a fixed cost per call shows.
    printf("halo strip, 3120 halos: %.3f ms; 10 halos: %.4f ms; ratio %.1f (%u written)\n", 1000.0 * manyTime / kRounds,
        1000.0 * fewTime / (kRounds * 100), (manyTime / kRounds) / (fewTime / (kRounds * 100)), written);
    return 0;
}
