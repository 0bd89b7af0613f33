/*
 * Checks the viewport rounding and mirroring, the pixel and full-screen projections, the clip
 * planes and the saved matrix states against a recording device. Functions that look up the
 * current device need one installed through SetGfxDevice(), which the fixture does for its tests
 * and the half-texel test does by hand. The screen manager, the current device and the window
 * rectangle are global, so tests that change them put them back before they end.
 */
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include <gtest/gtest.h>

namespace
{
    // A device that stores its back buffer upside down and wants half-texel offsets.
    class DirectXStyleDevice : public RecordingGfxDevice
    {
    public:
        DirectXStyleDevice()
        {
            // These two flags select the branches under test: the first lets FlipViewportY()
            // mirror, the second switches the half-texel offsets on.
            m_UsesOpenGLTextureCoords = false;
            m_UsesHalfTexelOffset = true;
        }
    };

    class CameraUtilTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SetGfxDevice(&device); }
        // The device is a member of the fixture and dies with it, so the global pointer is cleared
        // first.
        void TearDown() override { SetGfxDevice(nullptr); }
        RecordingGfxDevice device;
    };

    Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, y, z));
        return m;
    }
}

// The cases sit on the borders of the rounding: -0.6 shifts to -0.1 and floors to -1, -2.5 shifts
// to exactly -2 and stays there, 0.49 stays below one and gives 0, and a height of -3 is clamped
// to 0.
TEST(CameraUtil, RectfToViewportRoundsHalvesUpAndClampsSizes)
{
    struct Case { Rectf rect; int x, y; unsigned width, height; };
    const Case cases[] = {
        { Rectf(-0.6f, 2.5f, 10.4f, -3.0f), -1, 3, 10, 0 },
        { Rectf(-0.5f, -1.5f, 0.5f, 0.49f), 0, -1, 1, 0 },  // -1.5 + 0.5 is an exact integer
        { Rectf(-2.5f, -0.5f, 0.0f, 0.0f), -2, 0, 0, 0 },
        { Rectf(1.49f, 7.0f, 640.0f, 960.5f), 1, 7, 640, 961 },
    };
    for (const Case& c : cases)
    {
        IntViewport v = RectfToViewport(c.rect);
        EXPECT_EQ(c.x, v.x) << c.rect.x;
        EXPECT_EQ(c.y, v.y) << c.rect.y;
        EXPECT_EQ(c.width, v.width) << c.rect.width;
        EXPECT_EQ(c.height, v.height) << c.rect.height;
    }
}

TEST(CameraUtil, FlipViewportYOnlyMirrorsOnDevicesThatStoreTheBackBufferFlipped)
{
    // No current device is installed: FlipViewportY() reads only the device it is given and the
    // screen manager.
    ScreenManager screen;
    screen.SetScreenSize(100, 200);
    SetScreenManager(&screen);
    IntViewport v;
    v.x = 5;
    v.y = 10;
    v.width = 50;
    v.height = 30;

    RecordingGfxDevice gles;
    IntViewport same = v;
    FlipViewportY(gles, same);
    EXPECT_EQ(10, same.y);
    EXPECT_EQ(30u, same.height);

    DirectXStyleDevice flipped;
    IntViewport mirrored = v;
    // The top edge is 200 - 10 = 190 and the bottom edge 190 - 30 = 160, which becomes the new y;
    // x and the height stay.
    FlipViewportY(flipped, mirrored);
    EXPECT_EQ(160, mirrored.y);
    EXPECT_EQ(30u, mirrored.height);
    EXPECT_EQ(5, mirrored.x);

    // FlipViewportY() only compares the pointer with null, so any non-null address can stand for a
    // texture.
    flipped.SetActiveRenderTexture(reinterpret_cast<RenderTexture*>(&flipped));
    IntViewport intoTexture = v;
    FlipViewportY(flipped, intoTexture);
    EXPECT_EQ(10, intoTexture.y);
    flipped.SetActiveRenderTexture(nullptr);
    // The screen manager is a local object, so the global pointer must not outlive this test.
    SetScreenManager(nullptr);
}

TEST_F(CameraUtilTest, PixelMatricesMapTheRectangleOntoClipSpace)
{
    Matrix4x4f m = CalcPixelOrthoMatrix(Rectf(10, 20, 100, 50));
    // With near -1 and far 100 the depth range is 101: the z scale is -2 / 101 and the z
    // translation -(100 - 1) / 101.
    EXPECT_FLOAT_EQ(-2.0f / 101.0f, m[10]);
    EXPECT_FLOAT_EQ(-99.0f / 101.0f, m[14]);
    // The right edge is 10 + 100 = 110 and the bottom edge 20, so this corner lands on (1, -1).
    Vector3f corner = m.MultiplyPoint3(Vector3f(110, 20, 0));
    EXPECT_FLOAT_EQ(1.0f, corner.x);
    EXPECT_FLOAT_EQ(-1.0f, corner.y);

    // A view other than the identity shows whether LoadPixelMatrix() touches it: the x translation
    // of 1 must survive here and be 0 after SetupPixelCorrectWindow().
    device.SetViewMatrix(Translation(1, 2, 3).GetPtr());
    LoadPixelMatrix(Rectf(0, 0, 64, 32), device, false, 0);
    EXPECT_EQ(1.0f, device.GetViewMatrix()[12]) << "the view stays without the identity flag";
    EXPECT_FLOAT_EQ(2.0f / 64.0f, device.GetProjectionMatrix()[0]);
    EXPECT_FLOAT_EQ(CalcPixelOrthoMatrix(Rectf(0, 0, 64, 32))[12], device.GetProjectionMatrix()[12])
        << "no half-texel offset on this device";

    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 32));
    SetupPixelCorrectWindow();
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(64, viewport[2]);
    EXPECT_EQ(32, viewport[3]);
    EXPECT_EQ(0.0f, device.GetViewMatrix()[12]);

    // This device wants no half-texel offset, so the far corner (1, 1) of the unit square maps
    // exactly onto (1, 1) in clip space.
    LoadFullScreenOrthoMatrix(-1, 100, false);
    Vector3f unit = Matrix4x4f(device.GetProjectionMatrix()).MultiplyPoint3(Vector3f(1, 1, 0));
    EXPECT_FLOAT_EQ(1.0f, unit.x);
    EXPECT_FLOAT_EQ(1.0f, unit.y);
    // The render manager keeps its window rectangle beyond this test, so an empty one is put back.
    GetRenderManager().SetWindowRect(Rectf());
}

TEST(CameraUtil, HalfTexelOffsetsMoveTheProjectionOnDevicesThatAskForThem)
{
    DirectXStyleDevice device;
    SetGfxDevice(&device);
    Matrix4x4f projection = CalcPixelOrthoMatrix(Rectf(0, 0, 4, 4));
    const float m12 = projection[12], m13 = projection[13];
    ApplyHalfTexelOffset(0, projection);
    // The scale is 2 / 4 = 0.5, so x moves from -1 to -1.25, and y, with its sign turned for the
    // back buffer, from -1 to -0.75.
    EXPECT_FLOAT_EQ(m12 - 0.5f * projection[0], projection[12]);
    EXPECT_FLOAT_EQ(m13 + 0.5f * projection[5], projection[13]) << "the back buffer: oy is -0.5";
    device.SetViewport(0, 0, 4, 8);
    LoadFullScreenOrthoMatrix(-1, 100, false);
    // On a 4 by 8 viewport the offsets are 0.5 / 4 = 0.125 and 0.5 / 8 = 0.0625, the second
    // negated for the back buffer; that point is the lower left corner of the projection.
    Vector3f origin = Matrix4x4f(device.GetProjectionMatrix()).MultiplyPoint3(Vector3f(0.125f, -0.0625f, 0));
    EXPECT_NEAR(-1.0f, origin.x, 1e-6f);
    EXPECT_NEAR(-1.0f, origin.y, 1e-6f);
    SetGfxDevice(nullptr);
}

TEST(CameraUtil, ProjectionPlanesOfTheIdentityAreTheUnitCube)
{
    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(Matrix4x4f(), planes);
    const float expected[kPlaneFrustumCount][4] = {
        { 1, 0, 0, 1 }, { -1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, -1, 0, 1 }, { 0, 0, 1, 1 }, { 0, 0, -1, 1 },
    };
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i][0], planes[i].normal.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], planes[i].normal.y) << i;
        EXPECT_FLOAT_EQ(expected[i][2], planes[i].normal.z) << i;
        EXPECT_FLOAT_EQ(expected[i][3], planes[i].distance) << i;
    }
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));
    ExtractProjectionPlanes(scaled, planes);
    // The left plane is (2, 0, 0, 1) before its division by the length 2, so the distance has to
    // shrink along with the normal.
    EXPECT_FLOAT_EQ(0.5f, planes[kPlaneFrustumLeft].distance) << "normalized by the normal's length";
}

TEST_F(CameraUtilTest, SavedMatricesComeBackInOrderAndPublishTheClipPlanes)
{
    // The view is set before the world matrix because setting it resets the world; the other way
    // round, the saved world would be the identity.
    device.SetViewMatrix(Translation(0, 0, -5).GetPtr());
    device.SetWorldMatrix(Translation(1, 0, 0).GetPtr());
    device.SetProjectionMatrix(Matrix4x4f().GetPtr());
    DeviceMVPMatricesState saved;
    DeviceViewProjMatricesState savedViewProj;

    device.SetViewMatrix(Matrix4x4f().GetPtr());
    device.SetWorldMatrix(Translation(7, 0, 0).GetPtr());
    device.SetProjectionMatrix(CalcPixelOrthoMatrix(Rectf(0, 0, 8, 8)).GetPtr());
    saved.Restore();
    EXPECT_EQ(1.0f, device.GetWorldMatrix()[12]) << "the world survives the view being set first";
    EXPECT_EQ(-5.0f, device.GetViewMatrix()[14]);
    EXPECT_EQ(1.0f, device.GetProjectionMatrix()[0]);

    int first = -1;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("kesto_CameraWorldClipPlanes0", &first));
    // The near plane of the identity projection after the view moves the world by -5 in z.
    const BuiltinShaderVector& nearPlane = device.GetBuiltinParamValues().GetVector(first + kPlaneFrustumNear);
    // Row 2 of projection times view is (0, 0, 1, -5); adding row 3, (0, 0, 0, 1), gives a
    // distance of -4.
    EXPECT_FLOAT_EQ(1.0f, nearPlane.z);
    EXPECT_FLOAT_EQ(-4.0f, nearPlane.w);

    device.SetProjectionMatrix(CalcPixelOrthoMatrix(Rectf(0, 0, 8, 8)).GetPtr());
    device.SetWorldMatrix(Translation(3, 0, 0).GetPtr());
    savedViewProj.Restore();
    EXPECT_EQ(1.0f, device.GetProjectionMatrix()[0]);
    // The translation of 3 is gone as well: restoring the view resets the world matrix, and this
    // state has nothing to put in its place.
    EXPECT_EQ(0.0f, device.GetWorldMatrix()[12]) << "only view and projection are kept";
}
