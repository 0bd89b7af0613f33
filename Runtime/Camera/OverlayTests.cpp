/*
 * Checks halos, lens flares, GUI textures, GUI text and GUI layer hit tests against a recording
 * graphics device. Tests on the fixture build their objects through Make, NewGUITexture or
 * CreateGameObjectWithComponents and note the instance IDs in m_Made, which TearDown uses to
 * destroy them. Classes are registered once per process, while the shader services and the
 * GUILayer statics are set up and cleaned up around each test. The flare manager comes from
 * FlareManager::Get() and not from the fixture, so a test that adds a camera to it also removes
 * it.
 */
#include <gtest/gtest.h>
#include <string>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    class OverlayTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            // GUITexture stands for the whole set: when its class info is found, an earlier test
            // in this process has done the registration. Inside the block the overlay and camera
            // classes are installed before RegisterAllClasses runs, and the classes are
            // initialised after it.
            if (Object::FindClassInfo(GUITexture::GetClassIDStatic()) == nullptr)
            {
                InstallOverlayClassImplementations();
                InstallCameraClassImplementation();
                RegisterAllClasses();
                Object::InitializeAllClasses();
                Object::CallInitializeClasses();
                InstallComponentRequirementHooks();
            }
            GUILayer::InitializeClass();
            ShaderLang::InstallShaderLangServices();
            ShaderLang::InitShaderLang();
        }
        void TearDown() override
        {
            // IDs are kept instead of pointers because a test may already have destroyed an
            // object; the lookup then gives null and the loop moves on. The objects go before
            // GUILayer::CleanupClass, and the device is detached last.
            for (int id : m_Made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            m_Made.clear();
            GUILayer::CleanupClass();
            ShaderLang::CleanupShaderLang();
            SetGfxDevice(nullptr);
        }

        // The object is created through the class table by its ID, so T has to be registered
        // first. Reset then gives it its default values before the test sees it.
        template<class T>
        T* Make()
        {
            T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            object->Reset();
            m_Made.push_back(object->GetInstanceID());
            return object;
        }

        // A GUI texture at a position and scale, with an inset.
        GUITexture& NewGUITexture(const Vector3f& position, const Vector3f& scale, const Rectf& inset, int layer = 0)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("GUI", "Transform", "GUITexture", nullptr);
            // Recording the game object is enough, as its Transform and GUITexture are destroyed
            // with it.
            m_Made.push_back(go.GetInstanceID());
            go.SetLayer(layer);
            Transform* transform = QueryTransform(go);
            transform->SetPosition(position);
            transform->SetLocalScale(scale);
            GUITexture& texture = *static_cast<GUITexture*>(go.QueryComponentExactClass(GUITexture::GetClassIDStatic()));
            texture.GetPixelInset() = inset;
            return texture;
        }

        RecordingGfxDevice m_Device;
        std::vector<int> m_Made;
    };
}

// A new handle is the last record's handle plus one, not the number of records plus one. After 1,
// 2, 3 and the deletion of 2, two records are left and the next handle is 4; going by the count
// would give 3 a second time. Deleting the unknown handle 7 changes nothing.
TEST_F(OverlayTest, HaloHandlesGrowFromTheLastRecordAndDeletingKeepsTheOthersInOrder)
{
    HaloManager& manager = *Make<HaloManager>();
    EXPECT_EQ(1, manager.AddHalo());
    EXPECT_EQ(2, manager.AddHalo());
    EXPECT_EQ(3, manager.AddHalo());
    manager.DeleteHalo(2);
    manager.DeleteHalo(7);
    ASSERT_EQ(2u, manager.GetHalos().size());
    EXPECT_EQ(1, manager.GetHalos()[0].handle);
    EXPECT_EQ(3, manager.GetHalos()[1].handle);
    EXPECT_EQ(4, manager.AddHalo());
    // No record has handle 99, so the update is dropped and the third record, handle 4, still has
    // the size 1 it was added with.
    manager.UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 9.0f, 1);
    EXPECT_EQ(1.0f, manager.GetHalos()[2].size);
}

TEST_F(OverlayTest, HalosNearTheCameraFadeAndThoseReachingItOrOnOtherLayersAreLeftOut)
{
    HaloManager& manager = *Make<HaloManager>();
    const struct
    {
        float depth, size;
        int layerMask;
        bool drawn;
        int red;
    } kCases[] = {
        { -3, 2, 1, true, (200 * 129) >> 8 }, // k = 128: the colour scaled by 129/256
        { -10, 2, 1, true, 200 },             // far enough: no fade
        { -1, 2, 1, false, 0 },               // reaches the camera plane
        { -10, 2, 4, false, 0 },              // on a layer the camera leaves out
    };
    for (const auto& c : kCases)
        manager.UpdateHalo(manager.AddHalo(), Vector3f(0, 0, c.depth), ColorRGBA32(200, 100, 50, 255), c.size, c.layerMask);

    // There is room for all four halos though two are expected, so one let through by mistake
    // fails the count instead of writing past the end.
    std::vector<HaloManager::Vertex> strip(4 * HaloManager::kVerticesPerHalo);
    // The camera mask is 3, so a halo with mask 1 passes and one with mask 4 does not (4 & 3 = 0).
    // The two drawn halos are the first two cases, so a case's index is also its place in the
    // strip.
    ASSERT_EQ(2u, manager.WriteHalos(Matrix4x4f::identity, 3, strip.data()));
    // The faded red is 200 * 129 = 25800, and 25800 >> 8 = 100, about half of the original.
    EXPECT_EQ(kCases[0].red, strip[0].color.r);
    EXPECT_EQ(kCases[1].red, strip[HaloManager::kVerticesPerHalo].color.r);

    // The strip: centre raised by a third of the size, then the west point, each joined to it.
    const HaloManager::Vertex* halo = &strip[HaloManager::kVerticesPerHalo];
    // Size is the distance from the centre to the rim: with size 2 the west point is at x = -2 and
    // the point at index 4 is at y = -2. The centre is lifted from -10 to -9.334, while the rim
    // stays at -10.
    EXPECT_FLOAT_EQ(-10 + 0.333f * 2, halo[0].position.z);
    EXPECT_FLOAT_EQ(0.5f, halo[0].u);
    EXPECT_FLOAT_EQ(-2, halo[2].position.x);
    EXPECT_FLOAT_EQ(0, halo[2].u);
    EXPECT_FLOAT_EQ(0.5f, halo[2].v);
    EXPECT_FLOAT_EQ(-2, halo[4].position.y);
    EXPECT_FLOAT_EQ(-10, halo[4].position.z);
    EXPECT_EQ(halo[0].position.z, halo[20].position.z);
}

TEST_F(OverlayTest, OnlyTheFirstHalosUpToTheStripLimitAreConsidered)
{
    HaloManager& manager = *Make<HaloManager>();
    // The strip test reads vertex 20, so a halo has at least 21 vertices. The 65535 bound below
    // then allows at most 3120 halos, and 4000 is sure to pass the limit.
    for (int i = 0; i < 4000; ++i)
        manager.UpdateHalo(manager.AddHalo(), Vector3f(0, 0, -10), ColorRGBA32(255, 255, 255, 255), 1.0f, 1);
    // The buffer holds exactly the limit, so drawing even one halo more would write past its end.
    std::vector<HaloManager::Vertex> strip(HaloManager::kMaxHalos * HaloManager::kVerticesPerHalo);
    EXPECT_EQ(uint32_t(HaloManager::kMaxHalos), manager.WriteHalos(Matrix4x4f::identity, 1, strip.data()));
    EXPECT_LE(HaloManager::kMaxHalos * HaloManager::kVerticesPerHalo, 65535);
}

TEST_F(OverlayTest, GUITextureRectanglesFollowTheTransformInViewportUnitsPlusTheInset)
{
    const Rectf camera(0, 0, 480, 320);
    // The position is the centre of the scaled part, and the inset is added to it. In the first
    // case x = 0.5 * 480 - 32 = 208 and y = 0.5 * 320 - 32 = 128, with zero scale leaving the
    // inset's own 64 by 64. In the second, full scale around position 0 starts at -480 / 2 = -240.
    const struct
    {
        Vector3f position, scale;
        Rectf inset, expected;
    } kCases[] = {
        { Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), Rectf(-32, -32, 64, 64), Rectf(208, 128, 64, 64) },
        { Vector3f(0, 0, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0), Rectf(-240, -160, 480, 320) },
        { Vector3f(0, 0, 0), Vector3f(0, 0, 1), Rectf(16, 16, 96, 96), Rectf(16, 16, 96, 96) },
    };
    for (const auto& c : kCases)
    {
        GUITexture& texture = NewGUITexture(c.position, c.scale, c.inset);
        const Rectf r = texture.GetScreenRect(camera);
        EXPECT_FLOAT_EQ(c.expected.x, r.x);
        EXPECT_FLOAT_EQ(c.expected.y, r.y);
        EXPECT_FLOAT_EQ(c.expected.width, r.width);
        EXPECT_FLOAT_EQ(c.expected.height, r.height);
    }
}

TEST_F(OverlayTest, HitTestsTakeTheLeftAndBottomEdgesAndMissTheRightAndTop)
{
    GUITexture& texture = NewGUITexture(Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0, 1), Rectf(-32, -32, 64, 64));
    const Rectf camera(0, 0, 480, 320);
    // The rectangle runs from 208 to 272 across and from 128 to 192 up. Because the far edges do
    // not count, two textures placed side by side do not both claim a point on their shared edge.
    const struct
    {
        Vector2f point;
        bool hit;
    } kCases[] = {
        { Vector2f(208, 128), true }, { Vector2f(271.9f, 191.9f), true }, { Vector2f(272, 150), false },
        { Vector2f(230, 192), false }, { Vector2f(207.9f, 150), false },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.hit, texture.HitTest(c.point, camera)) << c.point.x << "," << c.point.y;
}

TEST_F(OverlayTest, PendingChangesApplyInOrderSoAnElementEnabledAndDisabledIsNotRegistered)
{
    GUIElementRegistry& registry = *GetGUIElementRegistry();
    GUITexture& kept = NewGUITexture(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0));
    GUITexture& dropped = NewGUITexture(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0));
    dropped.SetEnabled(false);
    // Creating a texture queues its registration and SetEnabled(false) queues the removal behind
    // it. Applied in that order the pair leaves the element out; reversed, it would stay
    // registered.
    registry.ApplyPendingChanges();
    EXPECT_EQ(1u, registry.GetElements().count(kept.GetInstanceID()));
    EXPECT_EQ(0u, registry.GetElements().count(dropped.GetInstanceID()));
}

TEST_F(OverlayTest, TheGUILayerHitsTheHighestZAndTheLowerInstanceIDAtEqualZButNeverLayerTwo)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", "GUILayer", nullptr);
    m_Made.push_back(go.GetInstanceID());
    GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    GUILayer& layer = *static_cast<GUILayer*>(go.QueryComponentExactClass(GUILayer::GetClassIDStatic()));

    const Rectf inset(-32, -32, 64, 64);
    GUITexture& first = NewGUITexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, 1), inset);
    GUITexture& second = NewGUITexture(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, 1), inset);
    GetGUIElementRegistry()->ApplyPendingChanges();
    // Both textures have z = 1 and the same rectangle, so the instance ID decides. The IDs are
    // compared here because the texture made first need not have the lower one.
    EXPECT_EQ(first.GetInstanceID() < second.GetInstanceID() ? &first : &second, layer.HitTest(Vector2f(240, 160)));

    GUITexture& top = NewGUITexture(Vector3f(0.5f, 0.5f, 2), Vector3f(0, 0, 1), inset);
    GUITexture& ignored = NewGUITexture(Vector3f(0.5f, 0.5f, 3), Vector3f(0, 0, 1), inset, 2);
    // The two new textures are still pending, and the hit test works from the registered elements,
    // so this has to come first.
    GetGUIElementRegistry()->ApplyPendingChanges();
    EXPECT_EQ(&top, layer.HitTest(Vector2f(240, 160)));
    EXPECT_NE(&ignored, layer.HitTest(Vector2f(240, 160)));
    // x = 500 is outside the 480-wide window. The point (10, 10) is inside it, but the textures
    // cover only 208 to 272 by 128 to 192.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(500, 160)));
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(10, 10)));
}

TEST_F(OverlayTest, FlareImageCellsFollowTheTextureLayout)
{
    // The insets pull a cell's edges inwards, which keeps texture filtering from picking up the
    // neighbouring image. They differ so that a mix-up of the two axes shows.
    const float hx = 0.01f, hy = 0.02f;
    // Layout 0 has one full-width image over the first half of the height, then two columns of
    // quarter-height cells. Image 3 is the third of these small cells, so it falls in the first
    // column of the second row: 0 to 0.5 by 0.75 to 1. Layouts 2, 3 and 4 are grids of one, two
    // and three cells a side, so image 4 of layout 4 is the middle cell.
    const struct
    {
        int layout;
        uint32_t image;
        float x0, y0, x1, y1;
    } kCases[] = {
        { 0, 0, hx, hy, 1 - hx, 0.5f - hy },
        { 0, 2, 0.5f + hx, 0.5f + hy, 1 - hx, 0.75f - hy },
        { 0, 3, hx, 0.75f + hy, 0.5f - hx, 1 - hy },
        { 1, 2, 0, 0.75f, 0.5f - hx, 1 - hy },
        { 1, 4, 0.75f + hx, 0.5f + hy, 1 - hx, 0.625f - hy },
        { 2, 0, hx, hy, 1 - hx, 1 - hy },
        { 3, 3, 0.5f + hx, 0.5f + hy, 1 - hx, 1 - hy },
        { 4, 4, 1 / 3.0f + hx, 1 / 3.0f + hy, 2 / 3.0f - hx, 2 / 3.0f - hy },
    };
    for (const auto& c : kCases)
    {
        float cell[4];
        Flare::ImageCell(c.layout, c.image, hx, hy, cell);
        EXPECT_FLOAT_EQ(c.x0, cell[0]) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.y0, cell[1]) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.x1, cell[2]) << c.layout << "/" << c.image;
        EXPECT_FLOAT_EQ(c.y1, cell[3]) << c.layout << "/" << c.image;
    }
}

// A flare's handle is also its index in the entries and in each camera's brightness list, so the
// two must keep the same length. A freed slot is given out again before the list grows, and its
// brightness has to be back at 0 or the new flare would start with the glow of the old one.
TEST_F(OverlayTest, FreedFlareSlotsAreReusedWithTheirBrightnessResetForEveryCamera)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(go.GetInstanceID());
    Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    FlareManager& manager = FlareManager::Get();
    const int a = manager.AddFlare();
    const int b = manager.AddFlare();
    manager.AddCamera(camera);
    // This has to be an ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(nullptr, manager.GetBrightness(camera));
    EXPECT_EQ(manager.GetEntries().size(), manager.GetBrightness(camera)->size());
    manager.DeleteFlare(a);
    EXPECT_EQ(a, manager.AddFlare());
    EXPECT_EQ(0.0f, (*manager.GetBrightness(camera))[a]);
    // Slot a is taken again and no other is free, so the list grows by one past b.
    EXPECT_EQ(b + 1, manager.AddFlare());
    EXPECT_EQ(manager.GetEntries().size(), manager.GetBrightness(camera)->size());
    manager.RemoveCamera(camera);
    EXPECT_EQ(nullptr, manager.GetBrightness(camera));
}

TEST_F(OverlayTest, DrawGUITextureRefusesANullTextureAndUsesNineCellsOnlyWithBorders)
{
    {
        LogCapture log;
        // A null texture is reported in the log instead of being drawn. The capture ends with this
        // block, before the real draws.
        DrawGUITextureSimple(Rectf(0, 0, 10, 10), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
        EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
    }
    Texture2D& texture = *Make<Texture2D>();
    texture.InitTexture(32, 32, kTexFormatRGBA32, 0, 1, 0);
    // Clears what the texture setup may have recorded, so that the chunks counted below come from
    // the two draws alone.
    m_Device.ClearCalls();
    DrawGUITextureSimple(Rectf(0, 0, 100, 100), &texture, ColorRGBA32(255, 255, 255, 255), nullptr);
    DrawGUITextureWithBorders(Rectf(0, 0, 100, 100), &texture, 8, 8, 8, 8, ColorRGBA32(255, 255, 255, 255), nullptr);
    const std::vector<std::string> chunks = m_Device.CallsStartingWith("DynamicVBO::SubmitChunk");
    ASSERT_EQ(2u, chunks.size());
    // Without borders one quad is enough: 4 vertices and 6 indices. With them a grid of 4 by 4
    // vertices makes nine cells, and 9 * 6 = 54 indices.
    EXPECT_EQ("DynamicVBO::SubmitChunk 4 6", chunks[0]);
    EXPECT_EQ("DynamicVBO::SubmitChunk 16 54", chunks[1]);
    const dynamic_array<uint16_t>& indices = m_Device.GetLastDrawnIndices();
    ASSERT_EQ(54u, indices.size());
    // Vertices are numbered in rows of four, so the first cell has the corners 0, 1, 4 and 5 and
    // splits into the triangles 0-4-1 and 1-4-5. The next cell adds one to each number, and the
    // very last index, 15, is the far corner of the grid.
    const uint16_t kStart[] = { 0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(kStart[i], indices[i]);
    EXPECT_EQ(15, indices[53]);
}

TEST(GUITextureBorders, BordersWiderThanTheTextureShareItInTheirProportion)
{
    // span, first, second -> first, second (texture coordinates)
    const struct { float span, first, second, fitFirst, fitSecond; } cases[] = {
        { 1.0f, 0.25f, 0.25f, 0.25f, 0.25f },   // they fit: unchanged
        { 1.0f, 1.0f, 1.0f, 0.5f, 0.5f },       // 8 + 8 texels of an 8-texel texture
        { 1.0f, 1.0f, 2.25f, 1.0f / 3.25f, 2.25f / 3.25f }, // 8 and 18 over 8 texels
        { 0.5f, 0.5f, 0.5f, 0.25f, 0.25f },     // a source rectangle of half the texture
        { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    };
    // Borders that together exceed the span are both scaled by span / (first + second). For 1 and
    // 2.25 the sum is 3.25, which gives 1 / 3.25 and 2.25 / 3.25. Two zero borders must stay zero,
    // although their sum could not serve as a divisor.
    for (const auto& c : cases)
    {
        // FitBordersInto writes its results into its arguments, so it gets copies and the case
        // keeps its input for the failure message.
        float first = c.first, second = c.second;
        FitBordersInto(c.span, first, second);
        EXPECT_FLOAT_EQ(c.fitFirst, first) << c.first << " " << c.second;
        EXPECT_FLOAT_EQ(c.fitSecond, second) << c.first << " " << c.second;
        // The small tolerance allows for rounding in the two scaled values.
        EXPECT_LE(first + second, c.span + 1e-6f);
    }
}

TEST_F(OverlayTest, AGUITextWithoutAnyFontReportsTheMissingDefaultFontAndHasNoRectangle)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Text", "Transform", "GUIText", nullptr);
    m_Made.push_back(go.GetInstanceID());
    GUIText& text = *static_cast<GUIText*>(go.QueryComponentExactClass(GUIText::GetClassIDStatic()));
    const Rectf camera(0, 0, 480, 320);
    // This call is made before any text is set and before the log capture starts, so the message
    // checked below has to come from the second call.
    EXPECT_EQ(0.0f, text.GetScreenRect(camera).width);

    text.m_Text = "Kesto";
    LogCapture log;
    const Rectf r = text.GetScreenRect(camera);
    EXPECT_TRUE(log.Contains("Couldn't load default font!"));
    EXPECT_EQ(0.0f, r.x);
    EXPECT_EQ(0.0f, r.width);
    EXPECT_EQ(0.0f, r.height);
}

namespace
{
    // The time manager takes a plain function pointer, so the clock's value lives outside the
    // test, which moves it by hand.
    double s_FlareClock = 0.0;
    double FlareClock() { return s_FlareClock; }
}

TEST_F(OverlayTest, AVisibleFlareFadesInOverFourTenthSecondFramesAndAHiddenOneLosesHalfAsMuchPerFrame)
{
    TimeManager::SetRealTimeFunction(&FlareClock);
    s_FlareClock = 10.0;
    TimeManager* time = Make<TimeManager>();
    Object* previousTime = GetManagerByIndex(kTimeManager);
    SetManagerByIndex(kTimeManager, time);
    // The clock stands still between these two updates, so the first step the flares see is the
    // 0.1 seconds added in the loop.
    time->Update();
    time->Update();

    Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    m_Made.push_back(go.GetInstanceID());
    Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    GetRenderManager().SetCurrentCamera(&camera);

    FlareManager& manager = FlareManager::Get();
    const int visible = manager.AddFlare();
    manager.UpdateFlare(visible, 0, Vector3f(0, 0, 5), false, 1, ColorRGBA(1, 1, 1, 1), 1, 6);
    // On layer 1, which the default ignore mask leaves out: never faded in.
    const int ignored = manager.AddFlare();
    // The layer mask 2 shares a bit with the ignore mask 6, while the visible flare's mask 1
    // shares none (1 & 6 = 0).
    manager.UpdateFlare(ignored, 0, Vector3f(0, 0, 5), false, 1, ColorRGBA(1, 1, 1, 1), 2, 6);
    manager.AddCamera(camera);

    // Each frame of 0.1 seconds adds 0.3, so the fourth would reach 1.2 and is held at 1.
    const float kFadeIn[] = { 0.3f, 0.6f, 0.9f, 1.0f };
    for (float expected : kFadeIn)
    {
        s_FlareClock += 0.1;
        time->Update();
        manager.Update();
        EXPECT_NEAR(expected, (*manager.GetBrightness(camera))[visible], 1e-4f);
    }
    // Beyond the far plane: it fades out though nothing blocks it.
    manager.UpdateFlare(visible, 0, Vector3f(0, 0, camera.GetFar() + 10), false, 1, ColorRGBA(1, 1, 1, 1), 1, 6);
    s_FlareClock += 0.1;
    time->Update();
    manager.Update();
    // Fading out takes 0.15 per frame, half the fade-in step, so one frame brings 1 down to 0.85.
    EXPECT_NEAR(0.85f, (*manager.GetBrightness(camera))[visible], 1e-4f);
    EXPECT_EQ(0.0f, (*manager.GetBrightness(camera))[ignored]);

    // The camera and the time manager made here are destroyed in TearDown, so the flare manager,
    // the render manager and the manager table have to let go of them first.
    manager.RemoveCamera(camera);
    manager.DeleteFlare(visible);
    manager.DeleteFlare(ignored);
    GetRenderManager().SetCurrentCamera(nullptr);
    SetManagerByIndex(kTimeManager, previousTime);
    TimeManager::SetRealTimeFunction(nullptr);
}
