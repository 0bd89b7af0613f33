/*
 * Checks the ribbon maths on its own, then the line and trail renderers in a small scene. The
 * LineBuilder tests call BuildLineStrip and EvaluateLineGradient directly and compare vertices and
 * colours. The LineRendererTest fixture installs a recording device, registers the classes and
 * makes a scene, so that a test can create objects, call Render and read back the calls and the
 * vertex bytes of the last chunk. Objects made through the fixture's helpers are noted by instance
 * ID and destroyed in TearDown.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/RendererClassesTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
std::vector<LineVertex> Build(const LineParameters& base, const std::vector<Vector3f>& points, MinMaxAABB* bounds = nullptr)
{
    // BuildLineStrip writes through a bare pointer without a size, so the vector must have two
    // vertices per point before the call. The parameters are copied, leaving the caller's set free
    // of pointers into this vector.
    std::vector<LineVertex> out(points.size() * 2);
    LineParameters p = base;
    p.outVertices = out.data();
    p.bounds = bounds;
    BuildLineStrip(p, points.data(), int(points.size()));
    return out;
}
}

TEST(LineBuilder, TheRibbonWidensInTheViewPlaneWithItsWidthsAndUVs)
{
    // Along x at depth -5 (the view matrix is the identity): the side runs along y.
    LineParameters p;
    p.startWidth = 2.0f;
    p.endWidth = 0.0f;
    p.startColor = ColorRGBA32(255, 0, 0, 255);
    p.endColor = ColorRGBA32(0, 0, 255, 51);
    MinMaxAABB bounds;
    const std::vector<LineVertex> v = Build(p, { Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5) }, &bounds);
    // The absolute value leaves open which side comes first; the next check only asks that the two
    // vertices lie opposite each other.
    EXPECT_FLOAT_EQ(1.0f, std::fabs(v[0].position.y)) << "2 units wide at the first point";
    EXPECT_FLOAT_EQ(-v[0].position.y, v[1].position.y);
    EXPECT_FLOAT_EQ(0.5f, std::fabs(v[2].position.y)) << "halfway, half as wide";
    EXPECT_FLOAT_EQ(0.0f, v[4].position.y) << "a point at the last";
    EXPECT_FLOAT_EQ(-5.0f, v[2].position.z);
    const float uv[6][2] = { { 0, 1 }, { 0, 0 }, { 0.5f, 1 }, { 0.5f, 0 }, { 1, 1 }, { 1, 0 } };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(uv[i][0], v[size_t(i)].u);
        EXPECT_FLOAT_EQ(uv[i][1], v[size_t(i)].v);
    }
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), v[0].color);
    // Red is 0.5 x 255 + 0.5 = 128, cut to a whole number. Alpha goes from 1.0 to 0.2, so halfway
    // it is 0.6, or 153.
    EXPECT_EQ(ColorRGBA32(128, 0, 128, 153), v[2].color) << "mixed at t = 0.5 and rounded";
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 51), v[5].color);
    // The bounds take the input points, not the widened vertices: y stays 0 although the ribbon
    // reaches one unit to either side.
    EXPECT_EQ(Vector3f(0, 0, -5), bounds.GetMin());
    EXPECT_EQ(Vector3f(2, 0, -5), bounds.GetMax());

    // Seen end-on (along the view direction) the side vector is zero: the ribbon collapses.
    const std::vector<LineVertex> endOn = Build(p, { Vector3f(0, 0, -2), Vector3f(0, 0, -4) });
    // Here p is (0, 0, -2) and the direction (0, 0, 2), so both side terms are 0. The builder then
    // skips the division by the length, which would otherwise give NaN positions.
    for (const LineVertex& vertex : endOn)
    {
        EXPECT_EQ(0.0f, vertex.position.x);
        EXPECT_EQ(0.0f, vertex.position.y);
    }
}

TEST(LineBuilder, TheGradientEndsAlmostAtItsFifthColour)
{
    const ColorRGBA32 gradient[5] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255),
        ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 0) };
    EXPECT_EQ(gradient[0], EvaluateLineGradient(gradient, 0.0f));
    // t = 1: 255/256 of the way from the fourth colour to the fifth.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 0), EvaluateLineGradient(gradient, 1.0f));
    // The falling alpha above reaches 0 because the shift rounds down: -255 x 255 / 256 becomes
    // -255. Rising channels show the missing step instead: 255 x 255 / 256 gives 254, and 128 x
    // 255 / 256 gives 127.
    const ColorRGBA32 up[5] = { ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0),
        ColorRGBA32(255, 128, 0, 255) };
    EXPECT_EQ(ColorRGBA32(254, 127, 0, 254), EvaluateLineGradient(up, 1.0f));
    // A quarter is 65535 / 65536 of the first segment: 255/256 of the way to the second colour.
    EXPECT_EQ(ColorRGBA32(0, 254, 0, 255), EvaluateLineGradient(gradient, 0.25f));
    // 0.2501 x 262143 is 65561 once cut, 25 past the start of segment 1. That is less than one
    // step of 256, so the second colour comes out exactly.
    EXPECT_EQ(gradient[1], EvaluateLineGradient(gradient, 0.2501f));
}

namespace
{
// Gives each test its own recording device and a fresh scene. The device is a member, so it must
// be taken out of use in TearDown before the fixture goes away.
class LineRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        RegisterRenderingTestClasses();
        CleanupMessageHandler();
        InitializeMessageHandler();
        // The class initialisers run after InitializeMessageHandler and before
        // BuildMessageHandlerTables, so that callbacks they register are there when the tables are
        // built.
        Renderer::InitializeClass();
        TrailRenderer::InitializeClass();
        BuildMessageHandlerTables();
        DestroyScene();
        CreateScene();
        // The identity transform may be left from an earlier test, so it is made only when there
        // is none.
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
    }
    void TearDown() override
    {
        // The current camera may be one of the objects destroyed below, so the render manager has
        // to let go of it first.
        GetRenderManager().SetCurrentCamera(nullptr);
        // Objects go in the reverse order of their making. Looking each one up by ID skips those a
        // test or the engine has already destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::FindByInstanceID(*it))
                DestroyObjectImmediate(object);
        m_Made.clear();
        // Pending updates are flushed while the scene still exists, so none is left over for the
        // next test.
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    template<class T>
    T& New(const char* className, const Vector3f& position)
    {
        // The class name and T must mean the same class: the component is looked up by T's ID and
        // used without a null check.
        Kesto::GameObject& go = CreateGameObjectWithComponents("Line", "Transform", className, nullptr);
        m_Made.push_back(go.GetInstanceID());
        static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
        return *static_cast<T*>(go.QueryComponentExactClass(T::GetClassIDStatic()));
    }

    Camera& NewCamera()
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        m_Made.push_back(go.GetInstanceID());
        Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        // LineRenderer::Render returns without drawing when there is no current camera, so a test
        // that draws a line needs this call first.
        GetRenderManager().SetCurrentCamera(&camera);
        return camera;
    }

    // The camera-space vertices of the last ribbon drawn.
    std::vector<LineVertex> LastRibbon() const
    {
        const dynamic_array<uint8_t>& bytes = m_Device.GetLastChunkVertices();
        // The recorded chunk is plain bytes, 24 to a vertex, so copying them into LineVertex
        // objects avoids any question of alignment.
        std::vector<LineVertex> out(bytes.size() / sizeof(LineVertex));
        if (!out.empty())
            memcpy(out.data(), bytes.data(), out.size() * sizeof(LineVertex));
        return out;
    }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
};
}

TEST_F(LineRendererTest, CountsAndIndicesAreCheckedWithTheirMessages)
{
    LineRenderer& line = New<LineRenderer>("LineRenderer", Vector3f(0, 0, 0));
    ASSERT_EQ(2u, line.GetPositions().size()) << "reset gives two points";
    LogCapture log;
    line.SetVertexCount(-4);
    EXPECT_TRUE(log.Contains("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"));
    EXPECT_EQ(0u, line.GetPositions().size());
    EXPECT_FALSE(line.IsRenderable());
    line.SetVertexCount(3);
    EXPECT_TRUE(line.IsRenderable());
    // With three points the valid indices are 0 to 2, so -1 and 3 are the nearest values outside
    // on either side.
    for (int index : { -1, 3 })
    {
        log.clear();
        line.SetPosition(index, Vector3f(9, 9, 9));
        EXPECT_TRUE(log.Contains("LineRenderer.SetPosition index out of bounds!")) << index;
    }
    line.SetPosition(2, Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(1, 2, 3), line.GetPositions()[2]);
    EXPECT_EQ(Vector3f(0, 0, 0), line.GetPositions()[1]);
}

TEST_F(LineRendererTest, ALineIsDrawnInCameraSpaceFromOneStripChunk)
{
    Camera& camera = NewCamera();
    // The object stands at y = 5, but Reset turned world space on, so the first draw must ignore
    // that position.
    LineRenderer& line = New<LineRenderer>("LineRenderer", Vector3f(0, 5, 0));
    line.SetVertexCount(2);
    line.SetPosition(0, Vector3f(-1, 0, 3));
    line.SetPosition(1, Vector3f(1, 0, 3));
    line.SetWidth(0.5f, 0.5f);
    ChannelAssigns channels;
    // Creating and setting up the line may have reached the device too; clearing the record lets
    // the counts below cover this Render alone.
    m_Device.ClearCalls();
    line.Render(0, channels);
    // The numbers follow Render's arguments: the channel mask, two vertices for each of two
    // points, no indices, and the strip mode.
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::AcquireChunk 13 4 0 1"));
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::SubmitChunk 4 0"));
    std::vector<LineVertex> world = LastRibbon();
    ASSERT_EQ(4u, world.size());
    // The recorded vertices are in camera space, so they are taken back to world space before
    // being compared with the positions set above.
    const Matrix4x4f toWorld = camera.GetCameraToWorldMatrix();
    EXPECT_NEAR(-1.0f, toWorld.MultiplyPoint3(world[0].position).x, 1e-5f);
    EXPECT_NEAR(3.0f, toWorld.MultiplyPoint3(world[0].position).z, 1e-5f);
    EXPECT_NEAR(0.25f, std::fabs(toWorld.MultiplyPoint3(world[0].position).y), 1e-5f) << "world positions as given";

    // The same numbers local to the object move the line with it.
    line.SetUseWorldSpace(false);
    line.Render(0, channels);
    world = LastRibbon();
    // The centre line is now at y = 5 and half the width is 0.25, so a tolerance of 0.26 accepts
    // either edge of the ribbon.
    EXPECT_NEAR(5.0f, std::fabs(toWorld.MultiplyPoint3(world[0].position).y), 0.26f);
    line.UpdateTransformInfoAndClearDirty();
    EXPECT_NEAR(5.0f, line.GetTransformInfo().worldAABB.GetCenter().y, 1e-5f);

    // One point: nothing.
    line.SetVertexCount(1);
    // Without this the chunks of the two earlier draws would still be counted.
    m_Device.ClearCalls();
    line.Render(0, channels);
    EXPECT_EQ(0, m_Device.CountCalls("DynamicVBO::AcquireChunk"));
}

TEST_F(LineRendererTest, TrailPointsFollowDistanceAndExpireByTime)
{
    NewCamera();
    TrailRenderer& trail = New<TrailRenderer>("TrailRenderer", Vector3f(0, 0, 0));
    trail.SetStartWidth(0.2f);
    trail.SetEndWidth(0.2f);
    Transform& transform = trail.GetTransform();
    trail.UpdateSceneRegistration();
    ASSERT_EQ(1u, trail.GetPoints().size()) << "reset leaves a point pending";
    // Moves shorter than the minimum distance add nothing; the ribbon head still follows.
    transform.SetPosition(Vector3f(0.05f, 0, 0));
    trail.UpdateSceneRegistration();
    EXPECT_EQ(1u, trail.GetPoints().size());
    transform.SetPosition(Vector3f(1, 0, 0));
    trail.UpdateSceneRegistration();
    ASSERT_EQ(2u, trail.GetPoints().size());
    EXPECT_EQ(Vector3f(1, 0, 0), trail.GetPoints().front().position) << "newest first";
    EXPECT_TRUE(trail.WasVisible());
    // The point at x = 1 is widened by half of the 0.2 width, which puts the edge of the box at
    // 1.1.
    EXPECT_NEAR(1.1f, trail.GetBounds().GetMax().x, 1e-6f);

    // The object moves without a scene update, so Render still has two recorded points to draw,
    // hence four vertices.
    transform.SetPosition(Vector3f(1.05f, 0, 0));
    ChannelAssigns channels;
    trail.Render(0, channels);
    const std::vector<LineVertex> ribbon = LastRibbon();
    ASSERT_EQ(4u, ribbon.size());
    // The default colours: white at the object, the tail almost transparent.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), ribbon[0].color);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 0), ribbon[3].color);

    // A lifetime below the game time's distance (which stands at 0 here): every old point goes
    // at the next update; the move since the last one adds the only point left, and without a
    // move the next update leaves none.
    trail.SetTime(-1.0f);
    trail.UpdateSceneRegistration();
    ASSERT_EQ(1u, trail.GetPoints().size());
    EXPECT_EQ(Vector3f(1.05f, 0, 0), trail.GetPoints().front().position);
    trail.UpdateSceneRegistration();
    EXPECT_EQ(0u, trail.GetPoints().size());
}

TEST_F(LineRendererTest, AutoDestructWaitsForATrailThatWasVisible)
{
    TrailRenderer& trail = New<TrailRenderer>("TrailRenderer", Vector3f(0, 0, 0));
    trail.SetAutodestruct(true);
    trail.SetTime(-1.0f);
    // Nothing moves the object between these updates, so no second point appears. The check after
    // the loop reads the trail itself and so relies on the object still being alive.
    for (int i = 0; i < 3; ++i)
        trail.UpdateSceneRegistration();
    EXPECT_FALSE(trail.WasVisible()) << "never two points: the object stays";
}
