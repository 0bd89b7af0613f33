/*
 * Checks the clip stack without a window or a real graphics device. Apart from the pixel test, the
 * tests send an InputEvent through BeginOnGUI and further calls on a GUIClipState, then read back
 * the event, the stack entries or the log. The device tests install hooks that record the last
 * applied state in static members and turn local points into pixels with it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// Fragments of the logged messages, just long enough to tell the two kinds of imbalance apart.
const char* kPushMore = "You are pushing more GUIClips than you are popping";
const char* kPopMore = "You are popping more GUIClips than you are pushing";

// The types 0, 2 and 8 used below are none of the four the clip stack singles out, so they take
// its plain path: delta recomputed, balance checked, nothing sent to the device.
InputEvent MakeEvent(int type, Vector2f mouse, Vector2f delta = Vector2f())
{
    InputEvent e;
    e.type = type;
    e.mousePosition = mouse;
    e.delta = delta;
    return e;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, and a mismatch does not stop the test, so
// all four members get reported.
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

// The z scale stays 1, so the matrix remains invertible for any non-zero sx and sy.
Vector2f Scale2D(float sx, float sy, Matrix4x4f& m)
{
    m.SetIdentity();
    m[0] = sx;
    m[5] = sy;
    return Vector2f(sx, sy);
}

// The members are static because the hooks are plain function pointers and carry no object.
struct DeviceCapture
{
    static GUIClipDeviceState last;
    static int applies;
    static int rtWidth, rtHeight;
    static bool GetRT(int& w, int& h)
    {
        // A width of 0 stands for no active render texture and sends the clip state to the screen
        // manager for the size.
        if (rtWidth <= 0)
            return false;
        w = rtWidth;
        h = rtHeight;
        return true;
    }
    static void Apply(const GUIClipDeviceState& s) { last = s; ++applies; }
};
GUIClipDeviceState DeviceCapture::last;
int DeviceCapture::applies = 0;
int DeviceCapture::rtWidth = 0;
int DeviceCapture::rtHeight = 0;

class GUIClipDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Statics outlive a test, so they are reset here. rtHeight may keep its old value, since
        // GetRT reads it only when rtWidth is positive.
        DeviceCapture::applies = 0;
        DeviceCapture::rtWidth = 0;
        GUIClipDeviceHooks hooks;
        hooks.getActiveRenderTextureSize = &DeviceCapture::GetRT;
        hooks.apply = &DeviceCapture::Apply;
        SetGUIClipDeviceHooks(&hooks);
    }
    // Without this, later tests that repaint would still call into DeviceCapture.
    void TearDown() override { SetGUIClipDeviceHooks(nullptr); }

    // Local point -> target pixel (y down) through the projection and a (0, 0, w, h) viewport.
    static Vector2f ToPixel(const GUIClipDeviceState& s, Vector2f q)
    {
        Vector3f ndc;
        EXPECT_TRUE(s.projection.PerspectiveMultiplyPoint3(Vector3f(q.x, q.y, 0.0f), ndc));
        // Normalized coordinates run from -1 to 1 with y up, so y is flipped. On a width of 800,
        // an x of -0.9125 gives 0.0875 * 0.5 * 800 = 35.
        return Vector2f((ndc.x + 1.0f) * 0.5f * s.viewport.width, (1.0f - ndc.y) * 0.5f * s.viewport.height);
    }
};
}

TEST(GUIClipTests, RootEntryKeepsLocalAndAbsoluteTogether)
{
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(120, 45), Vector2f(3, -2));
    clip.BeginOnGUI(e);
    ASSERT_EQ(1u, clip.GetDepth());
    EXPECT_EQ(Vector2f(120, 45), e.mousePosition);
    EXPECT_EQ(Vector2f(3, -2), e.delta);
    // The last position is mouse minus delta: 120 - 3 = 117 and 45 + 2 = 47.
    EXPECT_EQ(Vector2f(117, 47), clip.GetAbsoluteLastMousePosition());
    ExpectRect(Rectf(-10000, -10000, 40000, 40000), clip.GetTopRect());
    ExpectRect(Rectf(-10000, -10000, 40000, 40000), clip.GetVisibleRect());
    EXPECT_TRUE(clip.GetEnabled());

    // These values stay exact in a float after adding and removing 10000, so EXPECT_EQ can be
    // used.
    const Vector2f points[] = { Vector2f(0, 0), Vector2f(-37.5f, 12.25f), Vector2f(9000, -9000) };
    for (const Vector2f& p : points)
    {
        EXPECT_EQ(p, clip.Unclip(p));
        EXPECT_EQ(p, clip.Clip(clip.Unclip(p)));
    }
}

TEST(GUIClipTests, PushOffsetsMouseAndConversions)
{
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(50, 60), Vector2f(4, 4));
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(10, 20, 100, 80), Vector2f(-5, -7), Vector2f(), false);
    ASSERT_EQ(2u, clip.GetDepth());
    ExpectRect(Rectf(10, 20, 100, 80), clip.GetTopmostRect());
    ExpectRect(Rectf(10, 20, 100, 80), clip.GetTopRect());
    // The visible rect is in local coordinates and starts at minus the scroll, here (5, 7).
    ExpectRect(Rectf(5, 7, 100, 80), clip.GetVisibleRect());
    // Local = absolute - visible.xy - scroll.
    EXPECT_EQ(Vector2f(45, 47), e.mousePosition);
    // The push shifts the current and the last position alike, so their difference stays.
    EXPECT_EQ(Vector2f(4, 4), e.delta);
    EXPECT_EQ(Vector2f(50, 60), clip.Unclip(e.mousePosition));

    // Rectangles: unclip adds the entry's scroll, clip takes off the global scroll.
    clip.Push(e, Rectf(10, 12, 30, 30), Vector2f(-3, 0), Vector2f(), false);
    // The global scroll is the sum of both pushes, -5 - 3 = -8 and -7 + 0 = -7. The position is 10
    // + 10 - 5 = 15 and 12 + 20 - 7 = 25.
    const GUIClipEntry& top = clip.GetEntry(2);
    EXPECT_EQ(Vector2f(-8, -7), top.globalScrollOffset);
    ExpectRect(Rectf(15, 25, 30, 30), top.visibleRect);
    ExpectRect(Rectf(1 - 3 + 15, 2 + 0 + 25, 5, 5), clip.Unclip(Rectf(1, 2, 5, 5)));
    ExpectRect(Rectf(1 + 8 - 15, 2 + 7 - 25, 5, 5), clip.Clip(Rectf(1, 2, 5, 5)));

    // Two pops leave the root, which EndOnGUI then removes.
    clip.Pop(e);
    clip.Pop(e);
    EXPECT_EQ(Vector2f(50, 60), e.mousePosition);
    clip.EndOnGUI(e);
    EXPECT_EQ(0u, clip.GetDepth());
}

TEST(GUIClipTests, CutOnLeftAndTopKeepsContentInPlace)
{
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(0, 0));
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(10, 10, 100, 100), Vector2f(), Vector2f(), false);
    // Taken before the second push, because Unclip works on whichever entry is on top. It gives
    // (-10, 5).
    Vector2f uncutOrigin = clip.Unclip(Vector2f(-20, -5));
    clip.Push(e, Rectf(-20, -5, 50, 50), Vector2f(2, 3), Vector2f(), false);
    const GUIClipEntry& cut = clip.GetEntry(2);
    // Absolute x runs from -10 to 40 and loses 20 at the parent's edge of 10, leaving 30. Absolute
    // y runs from 5 to 55 and loses 5, leaving 45.
    ExpectRect(Rectf(10, 10, 30, 45), cut.visibleRect);
    EXPECT_EQ(Vector2f(2 - 20, 3 - 5), cut.scrollOffset);
    // pushedRect keeps the rect as passed in, without the cut.
    ExpectRect(Rectf(-20, -5, 50, 50), cut.pushedRect);
    // The child's local origin plus its own scroll lands where the uncut rectangle began.
    EXPECT_EQ(uncutOrigin + Vector2f(2, 3), clip.Unclip(Vector2f(0, 0)));
}

TEST(GUIClipTests, RectangleOutsideParentGivesEmptyVisibleRect)
{
    // The rects lie past the right and bottom, past the left, above, and above while spanning the
    // full width. The last keeps a width of 100 and only its height becomes 0, so the check below
    // accepts either side being empty.
    const Rectf outside[] = { Rectf(200, 200, 10, 10), Rectf(-50, 0, 10, 10), Rectf(0, -80, 10, 10), Rectf(-50, -50, 300, 5) };
    for (const Rectf& r : outside)
    {
        GUIClipState clip;
        InputEvent e = MakeEvent(0, Vector2f(0, 0));
        clip.BeginOnGUI(e);
        clip.Push(e, Rectf(10, 10, 100, 100), Vector2f(), Vector2f(), false);
        clip.Push(e, r, Vector2f(), Vector2f(), false);
        const Rectf& v = clip.GetTopmostRect();
        EXPECT_GE(v.width, 0.0f);
        EXPECT_GE(v.height, 0.0f);
        EXPECT_TRUE(v.width == 0.0f || v.height == 0.0f) << r.x << "," << r.y;
        EXPECT_FALSE(clip.GetEnabled());
    }
}

TEST(GUIClipTests, RenderOffsetAccumulatesOrResets)
{
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(0, 0));
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(10, 20, 100, 100), Vector2f(), Vector2f(1, 2), false);
    clip.Push(e, Rectf(5, 5, 50, 50), Vector2f(3, 4), Vector2f(10, 10), false);
    // Without a reset only the offsets add up, 1 + 10 and 2 + 10; rects and scrolls play no part.
    EXPECT_EQ(Vector2f(11, 12), clip.GetEntry(2).renderOffset);
    // With the reset the parent's (11, 12) drops out, and the clip's absolute origin plus its
    // scroll takes its place.
    clip.Push(e, Rectf(5, 5, 20, 20), Vector2f(-1, -1), Vector2f(7, 8), true);
    // x = 5 + 15 + 3 = 23, y = 5 + 25 + 4 = 34.
    EXPECT_EQ(Vector2f(23 - 1 + 7, 34 - 1 + 8), clip.GetEntry(3).renderOffset);
}

TEST(GUIClipTests, StackMisuseIsLoggedAndSkipped)
{
    LogCapture log;
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(5, 5));
    // Pushed before any BeginOnGUI, so there is no root to take a parent position from.
    clip.Push(e, Rectf(0, 0, 10, 10), Vector2f(), Vector2f(), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(0u, clip.GetDepth());
    // On an empty stack the conversions give zeros, not the input unchanged.
    EXPECT_EQ(Vector2f(), clip.Unclip(Vector2f(3, 3)));
    ExpectRect(Rectf(), clip.Clip(Rectf(1, 1, 1, 1)));
    ExpectRect(Rectf(), clip.GetTopRect());

    clip.BeginOnGUI(e);
    clip.Pop(e);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(1u, clip.GetDepth());
    clip.Reapply(e);
    clip.EndOnGUIFromException();
    EXPECT_EQ(0u, clip.GetDepth());
    // Reapply on an empty stack must return without touching a top entry; getting past this line
    // is the check.
    clip.Reapply(e);
}

TEST(GUIClipTests, EndOnGUIBalanceCheck)
{
    // depthAfter counts one removal from root plus pushes, so two extra pushes leave 3 - 1 = 2.
    // restores is false in the empty rows, where EndOnGUI returns before it writes to the event.
    struct Case { int type; int extraPushes; bool empty; const char* error; size_t depthAfter; bool restores; };
    const Case cases[] = {
        { 0, 0, false, nullptr, 0, true },
        { kGUIClipEventRepaint, 2, false, kPushMore, 2, true },
        { kGUIClipEventUsed, 1, false, nullptr, 1, true },
        { kGUIClipEventIgnore, 1, false, nullptr, 1, true },
        { 8, 0, true, kPopMore, 0, false },
        { kGUIClipEventUsed, 0, true, nullptr, 0, false },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        GUIClipState clip;
        InputEvent e = MakeEvent(c.type, Vector2f(40, 40), Vector2f(1, 2));
        clip.BeginOnGUI(e);
        for (int i = 0; i < c.extraPushes; ++i)
            clip.Push(e, Rectf(10, 10, 50, 50), Vector2f(), Vector2f(), false);
        // Emptying the stack early makes EndOnGUI meet the case of too many pops.
        if (c.empty)
            clip.EndOnGUIFromException();
        // Marker values: if they survive, EndOnGUI did not write to the event.
        e.mousePosition = Vector2f(-1, -1);
        e.delta = Vector2f(-1, -1);
        clip.EndOnGUI(e);
        EXPECT_EQ(c.depthAfter, clip.GetDepth()) << c.type;
        EXPECT_EQ(c.error != nullptr ? 1 : 0, int(log.entries().size())) << c.type;
        if (c.error != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.error));
        }
        EXPECT_EQ(c.restores ? Vector2f(40, 40) : Vector2f(-1, -1), e.mousePosition);
        EXPECT_EQ(c.restores ? Vector2f(1, 2) : Vector2f(-1, -1), e.delta);
    }
}

TEST(GUIClipTests, ScrollWheelKeepsItsDelta)
{
    GUIClipState clip;
    InputEvent e = MakeEvent(kGUIClipEventScrollWheel, Vector2f(50, 50), Vector2f(0, 3));
    clip.BeginOnGUI(e);
    EXPECT_EQ(Vector2f(0, 3), e.delta);
    Matrix4x4f m;
    Scale2D(2, 2, m);
    // The scale halves the mouse position to 25 while the wheel's 3 must not become 1.5.
    clip.SetMatrix(e, m);
    EXPECT_EQ(Vector2f(0, 3), e.delta);
    EXPECT_EQ(Vector2f(25, 25), e.mousePosition);

    InputEvent move = MakeEvent(2, Vector2f(50, 50), Vector2f(4, 6));
    clip.BeginOnGUI(move);
    clip.SetMatrix(move, m);
    // The last position was (46, 44). Halved, the difference is 25 - 23 = 2 and 25 - 22 = 3.
    EXPECT_EQ(Vector2f(2, 3), move.delta);
}

TEST(GUIClipTests, MatrixConversionsAndRefusal)
{
    LogCapture log;
    GUIClipState clip;
    InputEvent e = MakeEvent(0, Vector2f(100, 60));
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(10, 20, 300, 300), Vector2f(), Vector2f(), false);
    Matrix4x4f scale;
    Scale2D(2, 4, scale);
    clip.SetMatrix(e, scale);
    // The inverse scale comes first and the clip position second: 50 - 10 = 40 and 15 - 20 = -5.
    EXPECT_EQ(Vector2f(100 / 2.0f - 10, 60 / 4.0f - 20), e.mousePosition);
    EXPECT_EQ(Vector2f(2 * 7 + 10, 4 * 3 + 20), clip.Unclip(Vector2f(7, 3)));
    // The point forms apply the matrix before the offsets both ways, so they only round-trip
    // under an identity matrix or an empty offset.
    EXPECT_EQ(Vector2f(100 / 2.0f - 10, 60 / 4.0f - 20), clip.Clip(Vector2f(100, 60)));
    // Mouse at (100, 60) is (50, 15) unscaled: left of the visible rect's top edge at 20.
    EXPECT_FALSE(clip.GetEnabled());

    // A zero z scale would not matter to 2D points, but the full 4 x 4 matrix has no inverse and
    // is refused.
    Matrix4x4f flat;
    flat.SetIdentity();
    flat[10] = 0.0f;
    Matrix4x4f nan;
    // Not a number fails the finite check, so no inversion is tried.
    nan[0] = std::nanf("");
    for (const Matrix4x4f& bad : { flat, nan })
    {
        // Cleared in each round, so the second matrix has to log its own message.
        log.clear();
        clip.SetMatrix(e, bad);
        EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix"));
        EXPECT_TRUE(CompareApproximately(scale, clip.GetMatrix()));
        // Still the position under the old scale: the refused matrix changed neither the state nor
        // the event.
        EXPECT_EQ(Vector2f(40, -5), e.mousePosition);
    }

    // A projective matrix whose w vanishes maps to the origin.
    Matrix4x4f projective;
    projective.SetIdentity();
    projective[3] = 1.0f;    // w = x + 1
    clip.SetMatrix(e, projective);
    // At x = -1, w is 0 and the matrix step yields (0, 0). The clip's offset is still added, which
    // leaves (10, 20).
    EXPECT_EQ(Vector2f(10, 20), clip.Unclip(Vector2f(-1, 5)));
}

TEST(GUIClipTests, EnabledFollowsVisibleRectEdges)
{
    struct Case { Vector2f mouse; bool enabled; };
    // The left and top edges belong to the rect and the right and bottom ones do not: the far
    // edges lie at 10 + 100 = 110 and 20 + 80 = 100.
    const Case cases[] = {
        { Vector2f(10, 20), true }, { Vector2f(109.5f, 99.5f), true },
        { Vector2f(110, 50), false }, { Vector2f(50, 100), false }, { Vector2f(9.9f, 50), false },
    };
    for (const Case& c : cases)
    {
        GUIClipState clip;
        InputEvent e = MakeEvent(0, c.mouse);
        clip.BeginOnGUI(e);
        clip.Push(e, Rectf(10, 20, 100, 80), Vector2f(), Vector2f(), false);
        EXPECT_EQ(c.enabled, clip.GetEnabled()) << c.mouse.x << "," << c.mouse.y;
    }
}

// Outside OnGUI nothing clips: a new state, and one whose stack emptied again (also after an
// exception), reads as enabled even when the last clip left the mouse outside.
TEST(GUIClipTests, AnEmptyStackReadsAsEnabled)
{
    GUIClipState clip;
    EXPECT_TRUE(clip.GetEnabled());
    // Both ways of emptying the stack must raise the flag again after the clip lowered it.
    for (bool fromException : { false, true })
    {
        InputEvent e = MakeEvent(0, Vector2f(500, 500));
        clip.BeginOnGUI(e);
        clip.Push(e, Rectf(10, 20, 100, 80), Vector2f(), Vector2f(), false);
        ASSERT_FALSE(clip.GetEnabled());
        if (fromException)
            clip.EndOnGUIFromException();
        else
        {
            clip.Pop(e);
            clip.EndOnGUI(e);
        }
        EXPECT_TRUE(clip.GetEnabled()) << (fromException ? "after an exception" : "after EndOnGUI");
    }
}

TEST_F(GUIClipDeviceTest, RepaintMapsLocalPointsToTargetPixels)
{
    GUIClipState clip;
    // An event that is not a repaint must leave the device alone, even though the clip is pushed.
    InputEvent layout = MakeEvent(8, Vector2f());
    clip.BeginOnGUI(layout);
    clip.Push(layout, Rectf(30, 40, 200, 100), Vector2f(5, 6), Vector2f(), false);
    EXPECT_EQ(0, DeviceCapture::applies);

    DeviceCapture::rtWidth = 800;
    DeviceCapture::rtHeight = 600;
    InputEvent e = MakeEvent(kGUIClipEventRepaint, Vector2f());
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(30, 40, 200, 100), Vector2f(5, 6), Vector2f(), false);
    // BeginOnGUI applies the root once and Push applies the new clip, which makes two.
    ASSERT_EQ(2, DeviceCapture::applies);
    const GUIClipDeviceState& s = DeviceCapture::last;
    ExpectRect(Rectf(0, 0, 800, 600), s.viewport);
    ExpectRect(Rectf(-5, -6, 200, 100), s.clipRect);
    // (-5, -6) is the visible corner and lands on pixel (30, 40); the other points lie inside the
    // clip.
    const Vector2f points[] = { Vector2f(0, 0), Vector2f(-5, -6), Vector2f(100, 50), Vector2f(194, 93) };
    for (const Vector2f& q : points)
    {
        Vector2f pixel = ToPixel(s, q);
        EXPECT_NEAR(q.x + 30 + 5, pixel.x, 1e-3f);
        EXPECT_NEAR(q.y + 40 + 6, pixel.y, 1e-3f);
    }

    // The clip texture matrix puts the visible rect on the texture's inner pixels.
    Vector3f corner0 = s.clipTextureMatrix.MultiplyPoint3(Vector3f(-5, -6, 0));
    // The far corner is -5 + 200 = 195 and -6 + 100 = 94.
    Vector3f corner1 = s.clipTextureMatrix.MultiplyPoint3(Vector3f(195, 94, 0));
    EXPECT_NEAR(0.0625f, corner0.x, 1e-6f);
    EXPECT_NEAR(0.0625f, corner0.y, 1e-6f);
    EXPECT_NEAR(0.9375f, corner1.x, 1e-6f);
    EXPECT_NEAR(0.9375f, corner1.y, 1e-6f);

    // The screen manager gives the size without a render texture; the render offset moves pixels.
    DeviceCapture::rtWidth = 0;
    ScreenManager manager;
    manager.SetScreenSize(640, 960);
    SetScreenManager(&manager);
    // The clip lands at 10 + 30 + 5 = 45 and 10 + 40 + 6 = 56. The reset makes the render offset
    // (15, 16), so the clip starts at pixel (30, 40).
    clip.Push(e, Rectf(10, 10, 50, 50), Vector2f(), Vector2f(-30, -40), true);
    // The manager is a local object registered globally, so it is taken out before it goes out of
    // scope.
    SetScreenManager(nullptr);
    const GUIClipDeviceState& screen = DeviceCapture::last;
    ExpectRect(Rectf(0, 0, 640, 960), screen.viewport);
    Vector2f pixel = ToPixel(screen, Vector2f(3, 4));
    EXPECT_NEAR(3 + 30, pixel.x, 1e-2f);
    EXPECT_NEAR(4 + 40, pixel.y, 1e-2f);
}

TEST_F(GUIClipDeviceTest, EmptyClipStaysFinite)
{
    DeviceCapture::rtWidth = 320;
    DeviceCapture::rtHeight = 240;
    GUIClipState clip;
    InputEvent e = MakeEvent(kGUIClipEventRepaint, Vector2f());
    clip.BeginOnGUI(e);
    clip.Push(e, Rectf(10, 10, 100, 100), Vector2f(), Vector2f(), false);
    // Its absolute x of 510 lies beyond the parent's right edge at 110, so the width becomes 0.
    clip.Push(e, Rectf(500, 10, 20, 20), Vector2f(), Vector2f(), false);
    const GUIClipDeviceState& s = DeviceCapture::last;
    EXPECT_EQ(0.0f, s.clipRect.width);
    // An infinite scale is expected in the clip texture matrix only; the projection must stay
    // finite because its width is held at 1 or more.
    EXPECT_TRUE(std::isinf(s.clipTextureMatrix[0]));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(s.projection[i])) << i;
}

TEST(GUIClipTests, ClipTexturePixels)
{
    uint8_t pixels[kGUIClipTextureSize * kGUIClipTextureSize];
    BuildGUIClipTexturePixels(pixels);
    int inner = 0;
    for (int y = 0; y < kGUIClipTextureSize; ++y)
        for (int x = 0; x < kGUIClipTextureSize; ++x)
        {
            bool border = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(border ? 0 : 255, pixels[y * kGUIClipTextureSize + x]);
            inner += border ? 0 : 1;
        }
    // Counting the inner pixels separately ties the border condition above to a one-pixel frame,
    // 196 of 256 pixels.
    EXPECT_EQ(14 * 14, inner);
}
