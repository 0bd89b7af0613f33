#include "Classes/Kesto/VideoPlayerTexture.h"
#include "Classes/MovieEndToEndTestSupport.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include <gtest/gtest.h>
#include <algorithm>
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
    // The texture's v at the face's middle: the material's tiling and offset of the middle.
    float s_FaceV = 0.5f;

    // A movie file for the cube, its natural size, the frame the run ends at, and the rows of its
    // upright picture at that time: red above `limeFrom`, lime above `blueFrom`, blue below.
    struct CubeMovie
    {
        const char* name;
        std::string url;
        int width, height;
        int frames;
        int limeFrom, blueFrom;
    };
    const CubeMovie* s_Movie = nullptr;

    // The tree's H.264 fixture as a file URL: red for its first second, lime for the next, 160 x 90.
    std::string FixtureURL() { return "file://" + MovieEndToEnd::FixturePath("colours-h264-aac.mp4"); }

    std::string PutTheMovieOnTheCube()
    {
        Kesto::Material* material = FindLoadedObject<Kesto::Material>("Sample Lit Material");
        Camera* second = FindLoadedObject<Camera>("Second Camera");
        Transform* cube = FindLoadedObject<Transform>("Sample Lit Cube");
        if (material == nullptr || second == nullptr || cube == nullptr)
            return "the lit cube, its material or the second camera is missing";
        Platform::MediaURL url;
        Platform::MediaURL::Parse(s_Movie->url, url);
        s_Texture = VideoPlayerTexture::Create();
        if (!s_Texture->Load(url))
            return "the movie did not load to a texture";
        s_Texture->Play();
        material->SetTexture(ShaderPropertyID("_MainTex"), s_Texture);
        s_FaceV = 0.5f * material->GetTextureScale(ShaderPropertyID("_MainTex")).y + material->GetTextureOffset(ShaderPropertyID("_MainTex")).y;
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
        const int w = s_Movie->width, h = s_Movie->height;
        if (s_Texture == nullptr || s_Texture->GetDataWidth() != w || s_Texture->GetDataHeight() != h)
            return "the video texture does not have the movie's size";
        float naturalW = 0, naturalH = 0;
        s_Texture->GetPlayer().videoSize(naturalW, naturalH);
        if (naturalW != w || naturalH != h)
            return "the player's natural size is not the movie's upright size";
        if (s_Texture->GetUVScaleX() != (float)w / s_Texture->GetGLWidth() || s_Texture->GetUVScaleY() != (float)h / s_Texture->GetGLHeight())
            return "the UV scale is not the frame's part of the texture";
        const std::string log = ReadTextFile(SamplePlayerLogPath(s_Movie->name));
        return SamplePlayerLogProblem(log, {}, { "stopped:", "cannot be played", "Error" });
    }

    std::string CheckTheFace(const RGBFile& shot)
    {
        if (s_FaceX < 0 || s_FaceY < 0 || s_FaceX >= (int)shot.width || s_FaceY >= (int)shot.height)
            return "the face's pixel is outside the frame";
        const uint8_t* p = &shot.pixels[((size_t)s_FaceY * shot.width + s_FaceX) * 3];
        fprintf(stderr, "e2e: the face at (%d, %d) is (%d, %d, %d)\n", s_FaceX, s_FaceY, p[0], p[1], p[2]);
        // The texture keeps the bottom row first, and clamps: the face's middle shows the upright
        // picture's row height - 1 - v * GL height.
        const int row = std::max(0, std::min(s_Movie->height - 1, s_Movie->height - 1 - (int)(s_FaceV * s_Texture->GetGLHeight())));
        const int lead = row < s_Movie->limeFrom ? 0 : (row < s_Movie->blueFrom ? 1 : 2);
        for (int channel = 0; channel < 3; ++channel)
            if (channel != lead && (p[lead] < 60 || p[lead] < p[channel] + 40))
                return std::string("the face does not show the movie's ") + (lead == 0 ? "red" : lead == 1 ? "lime" : "blue") + " at its row " +
                    std::to_string(row);
        return "";
    }

    void RunTheMovieOnTheCube(const CubeMovie& movie)
    {
        s_Movie = &movie;
        RunCheckedSamplePlayer({ .name = movie.name, .frames = movie.frames, .extraArgs = SampleSteppedClockArguments(),
            .steps = { { 2, &PutTheMovieOnTheCube } }, .atExit = &CheckTheTexture, .checkScreenshot = &CheckTheFace,
            .passLine = "e2e: the movie shows on the cube" });
    }
}

TEST(PlayerVideoPlayerTextureEndToEnd, TheCubeShowsTheMoviesFrameOfEachSecond)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Frame 20 is half a second in, frame 50 one and a half.
    const CubeMovie red { "e2e-video-surface-red", FixtureURL(), 160, 90, 20, 90, 90 };
    const CubeMovie lime { "e2e-video-surface-lime", FixtureURL(), 160, 90, 50, 0, 90 };
    EXPECT_EXIT(RunTheMovieOnTheCube(red), ::testing::ExitedWithCode(0), "e2e: the movie shows on the cube");
    EXPECT_EXIT(RunTheMovieOnTheCube(lime), ::testing::ExitedWithCode(0), "e2e: the movie shows on the cube");
}

TEST(PlayerVideoPlayerTextureEndToEnd, APortraitAndATurnedMovieFillTheTextureUpright)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string portrait = ::testing::TempDir() + "e2e-video-surface-portrait.mp4";
    ASSERT_TRUE(MovieTesting::MakeColourMovie(portrait, 360, 640, "0x0000FF", 2.0, false));
    // Upright, 360 x 640: red above lime; stored turned, 640 x 360.
    const std::string turned = ::testing::TempDir() + "e2e-video-surface-turned.mp4";
    ASSERT_TRUE(MovieTesting::MakeTurnedMovie(turned, "color=c=red:s=360x640:r=30,drawbox=x=0:y=320:w=360:h=320:color=lime:t=fill", 90, 2.0));
    const CubeMovie movies[] = { { "e2e-video-surface-portrait", "file://" + portrait, 360, 640, 20, 0, 0 },
        { "e2e-video-surface-turned", "file://" + turned, 360, 640, 20, 320, 640 } };
    for (const CubeMovie& movie : movies)
        EXPECT_EXIT(RunTheMovieOnTheCube(movie), ::testing::ExitedWithCode(0), "e2e: the movie shows on the cube") << movie.name;
}
