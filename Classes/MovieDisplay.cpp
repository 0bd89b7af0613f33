/*
 * Draws the full-screen movie and its controls through the engine's graphics device while a movie
 * is playing. Each call of DrawFullScreenMovieFrame polls the player, uploads the current frame if
 * it changed, draws it with the controls over it and presents. One texture, shared through
 * s_Movie, is reused from frame to frame and remade when the frame size or the device changes. The
 * same function also ends the movie and the engine when a quit is due.
 */
#include "Classes/MovieDisplay.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/Kesto/LowerResBlitTexture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Platform/Shell/DesktopWindow.h"
#include "Platform/Shell/MediaMovie.h"
#include "Platform/Shell/PlatformLog.h"
#include <cstring>
#include <vector>

using namespace Platform;

namespace
{
    // One device texture for the movie, sized by its frames and updated in place; the frame
    // last uploaded is kept so that an unchanged frame is not uploaded again.
    struct MovieTextureState
    {
        // Created once and kept. ReleaseFullScreenMovieTexture deletes the device texture behind
        // it but leaves this object for the next movie.
        LowerResBlitTexture* texture = nullptr;
        // The device the texture was made on: a replaced context makes it again.
        const GfxDevice* device = nullptr;
        // Zero means there is no usable device texture, which makes EnsureTexture build one.
        int width = 0, height = 0;
        // Compared by address only, to recognise a frame that is already on the device.
        const MediaFrame* uploaded = nullptr;
        // Keeps the uploaded frame alive. Otherwise a new frame could be allocated at the same
        // address and be mistaken for the old one.
        SampleBuffer held;
        std::vector<uint8_t> rows;   // for frames whose rows are padded
    };
    MovieTextureState s_Movie;

    const ColorRGBA32 kBarColor(0, 0, 0, 160);
    const ColorRGBA32 kButtonColor(255, 255, 255, 56);
    const ColorRGBA32 kInkColor(255, 255, 255, 255);
    const ColorRGBA32 kTrackColor(255, 255, 255, 90);

    // Turns view units into pixels: at scale 2, a rectangle at (10, 20) of 100x44 becomes (20, 40)
    // of 200x88.
    Rectf ToPixels(const ViewRect& r, float scale) { return Rectf(r.x * scale, r.y * scale, r.width * scale, r.height * scale); }

    // Makes sure a texture of this size exists on the current device. Answers false if no GL name
    // can be found for it, leaving the size at zero so that the next frame tries again.
    bool EnsureTexture(int width, int height)
    {
        GfxDevice& device = GetGfxDevice();
        if (s_Movie.texture == nullptr)
        {
            s_Movie.texture = KESTO_NEW(LowerResBlitTexture, kMemTexture)(kMemTexture, kRegisterNow);
            s_Movie.texture->AwakeAfterLoad(4);
            s_Movie.texture->SetHideFlags(13);
        }
        if (s_Movie.device == &device && s_Movie.width == width && s_Movie.height == height)
            return true;
        const TextureID id = s_Movie.texture->GetTextureID();
        // Deleted only on the device that made it; after a device change the old texture is not
        // the new device's to delete.
        if (s_Movie.device == &device && s_Movie.width != 0)
            device.DeleteTexture(id);
        // Reset before the upload, so a failure further down cannot leave a stale size that looks
        // valid. Clearing uploaded forces the next frame to be sent even if it is the same one.
        s_Movie.width = s_Movie.height = 0;
        s_Movie.uploaded = nullptr;
        // Four bytes per pixel, so 1280x720 takes 3686400. The casts do the multiplication in
        // size_t and not in int.
        const size_t bytes = (size_t)width * (size_t)height * 4;
        // The full image is allocated with zeroes here; movie frames later replace its contents
        // without allocating again.
        std::vector<uint8_t> black(bytes, 0);
        device.UploadTexture2D(id, kTexDim2D, black.data(), (int)bytes, width, height, kTexFormatBGRA32, 1, 1, 0, 0, 0);
        device.SetTextureParams(id, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
        unsigned name = 0;
        if (!FindTextureIDMapping(int(id), name))
            return false;
        s_Movie.texture->SetGLTexture(name, width, height);
        // Device and size are recorded only after success, since together they mark the texture as
        // ready.
        s_Movie.device = &device;
        s_Movie.width = width;
        s_Movie.height = height;
        return true;
    }

    // Uploads the frame when it is not the one the texture holds.
    bool UploadFrame(const SampleBuffer& frame)
    {
        // Rejects a missing or empty frame, rows shorter than their pixels and a buffer too small
        // for all rows. The copies below rely on this: a frame 100 wide needs at least 400 bytes
        // per row.
        if (!frame || frame->width <= 0 || frame->height <= 0 || frame->bytesPerRow < frame->width * 4 ||
            frame->pixels.size() < (size_t)frame->bytesPerRow * (size_t)frame->height)
            return false;
        // Has to come before the address check, because remaking the texture clears uploaded; the
        // other way round, an unchanged frame would leave a new texture black.
        if (!EnsureTexture(frame->width, frame->height))
            return false;
        if (s_Movie.uploaded == frame.get())
            return true;
        const size_t row = (size_t)frame->width * 4;
        const uint8_t* data = frame->pixels.data();
        // The upload is given no row stride, so padded rows are packed first. With 100 pixels and
        // 448 bytes per row, 400 bytes of each row are copied and 48 dropped.
        if ((size_t)frame->bytesPerRow != row)
        {
            s_Movie.rows.resize(row * (size_t)frame->height);
            for (int y = 0; y < frame->height; ++y)
                memcpy(&s_Movie.rows[row * y], data + (size_t)frame->bytesPerRow * y, row);
            data = s_Movie.rows.data();
        }
        GetGfxDevice().UploadTextureSubData2D(s_Movie.texture->GetTextureID(), data, int(row * frame->height), 0, 0, 0,
            frame->width, frame->height, kTexFormatBGRA32, 0);
        s_Movie.uploaded = frame.get();
        s_Movie.held = frame;
        return true;
    }

    void FillRect(const Rectf& rect, ColorRGBA32 color)
    {
        if (Texture2D* white = GetWhiteTexture())
            DrawGUITextureSimple(rect, white, color, GetGUIBlitMaterial());
    }

    void DrawLabel(const std::string& text, const Rectf& rect, int fontSize)
    {
        Font* font = GetBuiltinFont();
        if (font == nullptr)
            return;
        // Anchored at the rectangle's middle.
        if (CachedTextMesh* mesh = CachedTextMesh::Get(UTF16String(text.c_str()), font, 4, CachedTextMesh::kAlignmentFromAnchor,
                0.0f, 16.0f, 1.0f, false, true, kInkColor, fontSize, 1))
            DrawGUITextMesh(*mesh, rect);
    }

    // A play triangle, or the two bars of pause, inside the button.
    void DrawPlayPause(const Rectf& button, bool playing)
    {
        // The symbol is a square of half the button's shorter side, centred: a 60x40 button gives
        // 20, inset by 20 across and 10 down.
        const float size = std::min(button.width, button.height) * 0.5f;
        const float x = button.x + (button.width - size) * 0.5f, y = button.y + (button.height - size) * 0.5f;
        if (playing)
        {
            // Each bar takes 35 percent of the square and the gap 30: at size 20 they cover 0 to 7
            // and 13 to 20.
            FillRect(Rectf(x, y, size * 0.35f, size), kInkColor);
            FillRect(Rectf(x + size * 0.65f, y, size * 0.35f, size), kInkColor);
            return;
        }
        // The triangle as narrowing columns, each a pixel or two wide.
        const int steps = std::max(1, (int)size);
        for (int i = 0; i < steps; ++i)
        {
            const float f = (float)i / (float)steps;
            // Heights shrink towards the right, so the tip points right. At size 20, column 0 is
            // 20 high and column 10 is 10 high, starting 5 lower. The extra half pixel of width
            // makes neighbours overlap and leaves no seams.
            const float h = size * (1.0f - f);
            FillRect(Rectf(x + size * f, y + (size - h) * 0.5f, size / (float)steps + 0.5f, h), kInkColor);
        }
    }

    void DrawControls(MoviePlayerController& player, float width, float height, float scale)
    {
        const MovieControlLayout layout = MovieControlLayout::ForStyle(player.controlStyle, width, height);
        // A layout without a top bar has no controls to draw.
        if (layout.topBar.width <= 0.0f)
            return;
        // Adding 0.5 rounds to the nearest whole size: scale 1.5 gives 22.5, which becomes 23.
        const int fontSize = (int)(15.0f * scale + 0.5f);
        FillRect(ToPixels(layout.topBar, scale), kBarColor);
        FillRect(ToPixels(layout.bottomBar, scale), kBarColor);
        const Rectf done = ToPixels(layout.doneButton, scale);
        FillRect(done, kButtonColor);
        DrawLabel("Done", done, fontSize);
        const Rectf play = ToPixels(layout.playPauseButton, scale);
        FillRect(play, kButtonColor);
        DrawPlayPause(play, player.IsPlaying());
        // The position bar and the time label go together; a layout without the bar shows neither.
        if (layout.positionBar.width > 0.0f)
        {
            const Rectf bar = ToPixels(layout.positionBar, scale);
            const float track = 4.0f * scale;
            const Rectf line(bar.x, bar.y + (bar.height - track) * 0.5f, bar.width, track);
            FillRect(line, kTrackColor);
            const double duration = player.GetDuration();
            // Clamped to 0 to 1, and 0 while the duration is not positive, which also avoids
            // dividing by zero. 30 seconds of 120 give 0.25, so a 200 pixel line is filled for 50.
            const float f = duration > 0.0 ? (float)std::min(1.0, std::max(0.0, player.GetCurrentPlaybackTime() / duration)) : 0.0f;
            FillRect(Rectf(line.x, line.y, line.width * f, line.height), kInkColor);
            const float knob = 12.0f * scale;
            // The knob is centred on the end of the filled part, so at either end half of it
            // reaches past the line.
            FillRect(Rectf(line.x + line.width * f - knob * 0.5f, bar.y + (bar.height - knob) * 0.5f, knob, knob), kInkColor);
            DrawLabel(FormatMovieTime(player.GetCurrentPlaybackTime()), ToPixels(layout.timeLabel, scale), fontSize);
        }
    }

    void DrawMovie(MoviePlayerController& player, const ViewRect& bounds, int pixelWidth, int pixelHeight)
    {
        GfxDevice& device = GetGfxDevice();
        // Pixels per view unit, taken from the width and used for both axes: 960 pixels over 480
        // units give 2.
        const float scale = bounds.width > 0.0f ? (float)pixelWidth / bounds.width : 1.0f;
        GUIClipDeviceState clip;
        clip.viewport = Rectf(0, 0, (float)pixelWidth, (float)pixelHeight);
        // Top is 0 and bottom is the pixel height, so y grows downwards like the view's layout
        // rectangles.
        clip.projection.SetOrtho(0.0f, (float)pixelWidth, (float)pixelHeight, 0.0f, -1.0f, 100.0f);
        clip.clipRect = clip.viewport;
        ApplyGUIClipToDevice(clip);

        const float color[4] = { player.backgroundColor[0], player.backgroundColor[1], player.backgroundColor[2], player.backgroundColor[3] };
        // Wherever the movie does not cover the view, this background stays visible; it is also
        // what shows while there is no valid frame.
        device.Clear(7, color, 1.0f, 0);

        const SampleBuffer frame = player.CopyCurrentFrame();
        if (UploadFrame(frame))
        {
            // The movie's natural size decides the proportions, with the frame's pixel size
            // standing in when the player reports none.
            const float naturalW = player.GetNaturalWidth() > 0.0f ? player.GetNaturalWidth() : (float)frame->width;
            const float naturalH = player.GetNaturalHeight() > 0.0f ? player.GetNaturalHeight() : (float)frame->height;
            const ViewRect where = MovieFrameRect(player.scalingMode, naturalW, naturalH, bounds);
            // The frame's rows are stored top first: the source runs from the top down.
            // The plain blit material: texels as they are, blended by their alpha.
            DrawGUITexture(ToPixels(where, scale), s_Movie.texture, Rectf(0, 1, 1, -1), 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255),
                GetGUIBlitMaterial());
        }
        // Drawn last so that the controls lie over the movie, and drawn even when no frame could
        // be uploaded.
        DrawControls(player, bounds.width, bounds.height, scale);
    }
}

// Frees the movie's device texture and frame memory. The zeroed state makes the next movie build
// its texture anew.
void ReleaseFullScreenMovieTexture()
{
    // The device is checked for existence before it is fetched, and the texture is deleted only if
    // this device made it.
    if (s_Movie.texture != nullptr && s_Movie.width != 0 && HasGfxDevice() && s_Movie.device == &GetGfxDevice())
        GetGfxDevice().DeleteTexture(s_Movie.texture->GetTextureID());
    s_Movie.device = nullptr;
    s_Movie.width = s_Movie.height = 0;
    s_Movie.uploaded = nullptr;
    s_Movie.held.reset();
    // Swapping with an empty vector gives the memory back, which clear() is not required to do.
    std::vector<uint8_t>().swap(s_Movie.rows);
}

bool MovieWaitShouldEnd()
{
    // Close requests are handled first, so that one made by the window can already count in the
    // quit check below.
    if (Platform::DesktopWindow* window = Platform::DesktopWindow::Main())
        window->ProcessCloseRequests();
    return GetShellPlayer().isQuitRequested != nullptr && GetShellPlayer().isQuitRequested();
}

namespace
{
    void ListMovieWaitAtDefault(dynamic_array<const char*>& out)
    {
        // The entry is listed only while no interruption function is set, which is when the
        // default is in use.
        if (Platform::GetMovieWaitInterruption() == nullptr)
            out.push_back("interruption");
    }
    KESTO_REGISTER_HOOK_TABLE(MovieWait, ListMovieWaitAtDefault);
}

// Answers false without drawing when there is no playing movie, device, movie view or usable
// screen size, and true once a frame was presented.
bool DrawFullScreenMovieFrame()
{
    MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext();
    if (context == nullptr || context->moviePlayer == nullptr || context->movieController == nullptr || !HasGfxDevice())
        return false;
    context->moviePlayer->Poll();
    // The end may have finished the context.
    context = MoviePlayerContext::currentPlayingContext();
    if (context == nullptr || context->moviePlayer == nullptr || context->movieController == nullptr)
        return false;
    ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
    MoviePlayerView* view = context->movieController->GetMovieView();
    if (screen == nullptr || view == nullptr || screen->GetWidth() <= 0 || screen->GetHeight() <= 0)
        return false;

    // Begun only after the last early return, so each begun frame reaches its matching end.
    BeginHeadlessPlayerShellFrame();
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    DrawMovie(*context->moviePlayer, view->GetLayoutBounds(), screen->GetWidth(), screen->GetHeight());
    device.EndFrame();
    // The device's present is the main display's.
    device.PresentFrame();
    // The engine's own quit check does not run while it waits: the frames to quit after, or a
    // quit asked meanwhile (the window closed), end the movie and the player here.
    const bool framesDone = EndHeadlessPlayerShellFrame();
    if (framesDone || GetShellPlayer().isQuitRequested())
    {
        // The movie is stopped while the engine is still up; the engine is then shut down, and the
        // process leaves last.
        StopCurrentMovie();
        ShutdownEngine();
        Platform::Exit(0);
    }
    return true;
}
