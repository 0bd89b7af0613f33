#include "Classes/Kesto/VideoPlayerTexture.h"
#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

// Through the real player entry, on the stepped clock: the shell's video player plays a movie into
// a video texture that the lit cube's material shows; the player's video-texture step uploads the
// frame due at each time, so the cube's face turns from the movie's red second to its lime one.
// The movie is the tree's H.264 fixture, played from its file.

namespace
{
    VideoPlayerTexture* s_Texture = nullptr;
    int s_FaceX = -1, s_FaceY = -1;
    bool s_ExpectLime = false;

    // The tree's H.264 fixture as a file URL: red for its first second, lime for the next, 160 x 90.
    std::string MovieURL() { return "file://" + MovieEndToEnd::FixturePath("colours-h264-aac.mp4"); }

    std::string PutTheMovieOnTheCube()
    {
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Lit Material");
        Camera* second = FindLoadedObject<Camera>("Second Camera");
        Transform* cube = FindLoadedObject<Transform>("Sample Lit Cube");
        if (material == nullptr || second == nullptr || cube == nullptr)
            return "the lit cube, its material or the second camera is missing";
        Platform::MediaURL url;
        Platform::MediaURL::Parse(MovieURL(), url);
        s_Texture = VideoPlayerTexture::Create();
        if (!s_Texture->Load(url))
            return "the movie did not load to a texture";
        s_Texture->Play();
        material->SetTexture(ShaderPropertyID("_MainTex"), s_Texture);
        bool onScreen = false;
        const Vector3f screen = second->WorldToScreenPoint(cube->GetPosition() + cube->TransformDirection(Vector3f(0, 0, -0.5f)), &onScreen);
        if (!onScreen)
            return "the cube's face is not in front of the second camera";
        s_FaceX = int(screen.x);
        s_FaceY = 959 - int(screen.y);
        return "";
    }

    std::string CheckTheTexture()
    {
        if (s_Texture == nullptr || s_Texture->GetDataWidth() != 160 || s_Texture->GetDataHeight() != 90)
            return "the video texture does not have the movie's size";
        if (s_Texture->GetUVScaleX() != 160.0f / s_Texture->GetGLWidth() || s_Texture->GetUVScaleY() != 90.0f / s_Texture->GetGLHeight())
            return "the UV scale is not the frame's part of the texture";
        return "";
    }

    std::string CheckTheFace(const RGBFile& shot)
    {
        if (s_FaceX < 0 || s_FaceY < 0 || s_FaceX >= (int)shot.width || s_FaceY >= (int)shot.height)
            return "the face's pixel is outside the frame";
        const uint8_t* p = &shot.pixels[((size_t)s_FaceY * shot.width + s_FaceX) * 3];
        fprintf(stderr, "e2e: the face at (%d, %d) is (%d, %d, %d)\n", s_FaceX, s_FaceY, p[0], p[1], p[2]);
        const int lead = s_ExpectLime ? p[1] : p[0], other = s_ExpectLime ? p[0] : p[1];
        if (lead < 60 || lead < other + 40 || p[2] > lead / 2)
            return std::string("the face does not show the movie's ") + (s_ExpectLime ? "lime" : "red") + " frame";
        return "";
    }

    void RunTheMovieOnTheCube(int frames, bool lime)
    {
        s_ExpectLime = lime;
        RunCheckedSamplePlayer({ .name = lime ? "e2e-video-surface-lime" : "e2e-video-surface-red", .frames = frames,
            .extraArgs = SampleSteppedClockArguments(), .steps = { { 2, &PutTheMovieOnTheCube } },
            .atExit = &CheckTheTexture, .checkScreenshot = &CheckTheFace, .passLine = "e2e: the movie shows on the cube" });
    }
}

TEST(PlayerVideoPlayerTextureEndToEnd, TheCubeShowsTheMoviesFrameOfEachSecond)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Frame 20 is half a second in, frame 50 one and a half.
    EXPECT_EXIT(RunTheMovieOnTheCube(20, false), ::testing::ExitedWithCode(0), "e2e: the movie shows on the cube");
    EXPECT_EXIT(RunTheMovieOnTheCube(50, true), ::testing::ExitedWithCode(0), "e2e: the movie shows on the cube");
}
