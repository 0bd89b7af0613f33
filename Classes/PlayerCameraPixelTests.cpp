// Cameras rendering through the device the player's start-up makes (StartEngine through
// CreateGfxDevice) into render textures, checked by their pixels.
#include "Classes/CameraPixelTestSupport.h"
#include "Runtime/Graphics/Cubemap.h"

namespace
{
    // One colour per cubemap face.
    const ColorRGBA kFaceColors[6] = { ColorRGBA(0.2f, 0.0f, 0.0f, 1.0f), ColorRGBA(0.0f, 0.4f, 0.0f, 1.0f),
        ColorRGBA(0.0f, 0.0f, 0.6f, 1.0f), ColorRGBA(0.8f, 0.8f, 0.0f, 1.0f), ColorRGBA(0.0f, 0.6f, 0.6f, 1.0f),
        ColorRGBA(1.0f, 0.0f, 1.0f, 1.0f) };
    const ColorRGBA kRed(1.0f, 0.0f, 0.0f, 1.0f);
    const ColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const ColorRGBA kBackground(0.2f, 0.4f, 0.6f, 1.0f);

    // Scales a 0..1 channel to 0..255; adding 0.5 before the cast rounds to nearest for
    // non-negative input. kBackground becomes (51, 102, 153, 255).
    Pixel FromColor(const ColorRGBA& c)
    {
        return Pixel { int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f), int(c.a * 255.0f + 0.5f) };
    }
}

// Runs the four clear flags against a target filled with red. Colour is judged from a pixel read
// straight after the render, depth from whether a probe drawn afterwards shows.
TEST_F(PlayerCameraPixels, ClearFlagsDecideWhatAScriptRenderClears)
{
    // Without a skybox material the skybox flag clears like a solid colour.
    struct Case { int flags; bool colorCleared, depthCleared; const char* what; };
    const Case cases[] = {
        { kCameraClearSkybox, true, true, "skybox without a material" },
        { kCameraClearSolidColor, true, true, "solid colour" },
        { kCameraClearDepth, false, true, "depth only" },
        { kCameraClearNothing, false, false, "nothing" },
    };
    for (const Case& c : cases)
    {
        RenderTexture* target = NewTarget();
        // Depth 0 is what hides the later probe: if the render leaves it in place, the white probe
        // does not appear.
        Fill(target, kRed, 0.0f);
        // With no render texture active, the camera has to bind its target itself; a render that
        // used whatever was bound would leave the red untouched.
        RenderTexture::SetActive(nullptr);
        Camera& camera = NewCamera(kBackground, c.flags);
        camera.SetTargetTexture(target);
        camera.RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());

        const Pixel kept = FromColor(kRed), cleared = FromColor(kBackground);
        // Read before the probe is drawn, because the probe writes colour too.
        ExpectNear(c.colorCleared ? cleared : kept, Read(*target, 5, 27), c.what);
        DrawDepthProbe(target, kWhite);
        const Pixel probe = FromColor(kWhite);
        // A hidden probe leaves the colour the render produced. For kCameraClearDepth the first
        // read is red and this one white; for kCameraClearNothing both are red.
        ExpectNear(c.depthCleared ? probe : (c.colorCleared ? cleared : kept), Read(*target, 20, 9),
            std::string(c.what) + ": the probe after the render");
    }
}

TEST_F(PlayerCameraPixels, AViewportRectClearsOnlyItsPartOfTheTarget)
{
    RenderTexture* target = NewTarget();
    Fill(target, kRed, 1.0f);
    Camera& camera = NewCamera(kBackground, kCameraClearSolidColor);
    camera.SetTargetTexture(target);
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.25f));
    camera.RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());

    // Rects count from the bottom-left: x 16..31, y 0..7.
    struct Case { int x, y; bool inside; };
    // The points sit on both sides of the edges: x 15 against 16 and y 7 against 8, so a rect that
    // is off by one pixel or counted from the top fails.
    for (const Case& c : { Case { 16, 0, true }, Case { 31, 7, true }, Case { 15, 0, false }, Case { 16, 8, false },
             Case { 31, 31, false }, Case { 0, 0, false } })
        ExpectNear(c.inside ? FromColor(kBackground) : FromColor(kRed), Read(*target, c.x, c.y),
            "at " + std::to_string(c.x) + ", " + std::to_string(c.y));
}

TEST_F(PlayerCameraPixels, CubemapRendersReachEachFaceAndOnlyTheMaskedOnes)
{
    RenderTexture* cube = NewTarget(kTexDimCUBE);
    Camera& camera = NewCamera(kRed, kCameraClearSolidColor);
    // 63 is binary 111111, one bit for each of the six faces. It paints them red, the known start
    // for the loop with single faces.
    ASSERT_TRUE(camera.RenderToCubemap(cube, 63));
    for (int face = 0; face < 6; ++face)
        ExpectNear(FromColor(kRed), Read(*cube, 7, 7, face), "face " + std::to_string(face) + " after all faces");

    // One face at a time, each its own colour: the others keep theirs.
    for (int face = 0; face < 6; ++face)
    {
        camera.SetBackgroundColor(kFaceColors[face]);
        ASSERT_TRUE(camera.RenderToCubemap(cube, 1 << face));
        // After face 2, faces 0 to 2 must show their own colours and 3 to 5 still red. No entry of
        // kFaceColors is pure red, so a face that was skipped cannot pass as rendered.
        for (int other = 0; other < 6; ++other)
            ExpectNear(other <= face ? FromColor(kFaceColors[other]) : FromColor(kRed), Read(*cube, 31, 0, other),
                "face " + std::to_string(other) + " after rendering face " + std::to_string(face));
    }
    EXPECT_EQ(nullptr, RenderTexture::GetActive()) << "the active target is put back";
}

// Sets up recognisable device state, renders a camera into another target, then compares the state
// with what was there before.
TEST_F(PlayerCameraPixels, AScriptRenderPutsBackMatricesViewportAndTarget)
{
    RenderTexture* before = NewTarget();
    RenderTexture* target = NewTarget();
    Fill(target, kRed, 1.0f);
    // Filled last on purpose: the fill leaves its target active, and the check after the render
    // expects this one. Swapping the two fills would make the camera's own target the active one.
    Fill(before, kRed, 1.0f);
    Matrix4x4f view, projection, world;
    view.SetTranslate(Vector3f(1, 2, 3));
    projection.SetOrtho(-2, 2, -2, 2, -1, 1);
    world.SetTranslate(Vector3f(7, 8, 9));
    // Four different numbers, none equal to the camera's own 16, 16, 16, 16, so a viewport left
    // over from the render or with swapped fields shows up.
    device->SetViewport(1, 2, 20, 24);
    device->SetViewMatrix(view.GetPtr());
    device->SetWorldMatrix(world.GetPtr());
    device->SetProjectionMatrix(projection.GetPtr());
    // GL is asked directly as well as the device, so a device that reports the old values while GL
    // holds others is caught.
    const GLint framebuffer = BoundFramebuffer();
    GLint glViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, glViewport);

    Camera& camera = NewCamera(kBackground, kCameraClearSolidColor);
    camera.SetTargetTexture(target);
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    camera.RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());

    // Pixel (24, 24) lies inside the camera's upper right quarter, x and y 16..31. The state
    // checks follow these reads, so Read must leave the state as it found it too.
    ExpectNear(FromColor(kBackground), Read(*target, 24, 24), "the camera drew into its own target");
    ExpectNear(FromColor(kRed), Read(*before, 24, 24), "the active target was not drawn into");
    EXPECT_EQ(before, RenderTexture::GetActive());
    EXPECT_EQ(framebuffer, BoundFramebuffer()) << "the GL binding is the active target's again";
    int viewport[4];
    device->GetViewport(viewport);
    GLint glViewportAfter[4] = {};
    glGetIntegerv(GL_VIEWPORT, glViewportAfter);
    const int expected[4] = { 1, 2, 20, 24 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], viewport[i]) << i;
        EXPECT_EQ(glViewport[i], glViewportAfter[i]) << i;
    }
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(view[i], device->GetViewMatrix()[i]) << i;
        EXPECT_FLOAT_EQ(world[i], device->GetWorldMatrix()[i]) << i;
        EXPECT_FLOAT_EQ(projection[i], device->GetProjectionMatrix()[i]) << i;
    }
    EXPECT_EQ(nullptr, GetRenderManager().GetCurrentCamera());
}

TEST_F(PlayerCameraPixels, CubemapTextureRendersReadEachFaceBack)
{
    Cubemap* cubemap = static_cast<Cubemap*>(Object::CreateByClassID(Cubemap::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    made.push_back(cubemap->GetInstanceID());
    ASSERT_TRUE(cubemap->InitCubemap(16, 16, Texture2D::kFormatARGB32, false));
    Camera& camera = NewCamera(kRed, kCameraClearSolidColor);
    for (int face = 0; face < 6; ++face)
    {
        camera.SetBackgroundColor(kFaceColors[face]);
        ASSERT_TRUE(camera.RenderToCubemap(cubemap, 1 << face));
    }
    // Read only after the six renders, so a later face that overwrote an earlier one is noticed.
    for (int face = 0; face < 6; ++face)
        for (const int corner : { 0, 15 })
        {
            // The two corners are opposite ones, (0, 15) and (15, 0), so a copy that covers just
            // part of the face fails.
            const ColorRGBA texel = cubemap->GetPixel(face, corner, 15 - corner);
            ExpectNear(FromColor(kFaceColors[face]), FromColor(texel), "face " + std::to_string(face));
        }
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
}
