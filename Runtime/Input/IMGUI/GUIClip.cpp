/*
 * Keeps a stack of clip rectangles, each cut to its parent, and converts the mouse and the drawing
 * target to the coordinates of the top one. BeginOnGUI stores the absolute mouse and pushes a root
 * entry; Push, Pop and SetMatrix change the state and, like Reapply, go through Apply, which
 * rewrites the event from the stored mouse. On a repaint Apply also has ApplyToDevice compute the
 * projection and clip texture matrix for the installed hook. EndOnGUI closes what BeginOnGUI
 * opened and gives the event its absolute mouse back.
 */
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
GUIClipDeviceHooks g_DeviceHooks;

// m applied to (p, 0, 1) with the divide by w; a w of magnitude 1e-7 or less gives (0, 0).
Vector2f TransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    // Elements are stored column by column: m[12] and m[13] are the translation, and m[3], m[7]
    // and m[15] belong to the bottom row.
    float w = m[3] * p.x + m[7] * p.y + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector2f();
    float x = m[0] * p.x + m[4] * p.y + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[13];
    return Vector2f(x / w, y / w);
}

// Halves go up for both signs, 2.5 to 3 and -2.5 to -2, where std::round would turn the latter
// into -3.
float RoundHalfUp(float v)
{
    return std::floor(v + 0.5f);
}

bool IsFinite(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}
}

// Each axis gets a scale and an offset that send the near edge to 1/16 and the far edge to 15/16.
// With x = -5 and width 200 the scale is 0.004375 and the offset 0.084375, so -5 gives 0.0625 and
// 195 gives 0.9375.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& r)
{
    const float kInfinity = std::numeric_limits<float>::infinity();
    Matrix4x4f m;
    if (r.width > 0.0f)
    {
        m[0] = 0.875f / r.width;
        m[12] = 0.0625f - 0.875f * r.x / r.width;
    }
    else
    {
        m[0] = kInfinity;
        // The offset stays finite: with a width of 0 the formula above would divide by zero.
        m[12] = 0.0625f;
    }
    if (r.height > 0.0f)
    {
        m[5] = 0.875f / r.height;
        m[13] = 0.0625f - 0.875f * r.y / r.height;
    }
    else
    {
        m[5] = kInfinity;
        m[13] = 0.0625f;
    }
    return m;
}

// The table is copied, so the caller's may be a local variable.
void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks)
{
    g_DeviceHooks = hooks != nullptr ? *hooks : GUIClipDeviceHooks();
}

// Position and scroll cancel out (-10000 + 10000 = 0), so local coordinates in the root equal
// absolute ones.
GUIClipEntry GUIClipState::MakeRootEntry()
{
    GUIClipEntry root;
    root.visibleRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    root.pushedRect = root.visibleRect;
    root.scrollOffset = Vector2f(10000.0f, 10000.0f);
    return root;
}

GUIClipState::GUIClipState()
{
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    // Both positions must be read before Apply overwrites the event with local values.
    m_AbsoluteMousePosition = event.mousePosition;
    m_AbsoluteLastMousePosition = event.mousePosition - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    m_Stack.push_back(MakeRootEntry());
    Apply(event);
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    bool check = event.type != kGUIClipEventIgnore && event.type != kGUIClipEventUsed;
    if (m_Stack.size() == 0)
    {
        if (check)
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        return;
    }
    if (check && m_Stack.size() > 1)
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    // One entry goes even when extra pushes remain, so m_Enabled is raised here only if the stack
    // really emptied. The next BeginOnGUI clears leftovers.
    m_Stack.pop_back();
    if (m_Stack.size() == 0)
        m_Enabled = true;
    event.mousePosition = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsoluteLastMousePosition;
}

void GUIClipState::EndOnGUIFromException()
{
    m_Stack.clear();
    m_Enabled = true;
}

// Places the rect in absolute GUI coordinates from the parent's position and scroll, without the
// GUI matrix, then cuts it to the parent's visible rect.
void GUIClipState::Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Stack.size() == 0)
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry& parent = m_Stack.back();
    const Rectf& pv = parent.visibleRect;
    Vector2f scroll = scrollOffset;

    float x = screenRect.x + pv.x + parent.scrollOffset.x;
    float y = screenRect.y + pv.y + parent.scrollOffset.y;
    float right = screenRect.x + screenRect.width + pv.x + parent.scrollOffset.x;
    float bottom = screenRect.y + screenRect.height + pv.y + parent.scrollOffset.y;

    // What the cut removes on the left and top comes off the scroll offset, so content stays.
    if (x < pv.x)
    {
        // Parent at x 100, pushed x -30, width 60, no scroll: x is 70 and right 130. The cut sets
        // scroll.x to -30 and x to 100, leaving a width of 30, and local 30 still lies at absolute
        // 100.
        scroll.x += x - pv.x;
        x = pv.x;
    }
    if (y < pv.y)
    {
        scroll.y += y - pv.y;
        y = pv.y;
    }
    bottom = std::min(bottom, pv.y + pv.height);
    right = std::min(right, pv.x + pv.width);
    // Must follow the cut to the parent's far edges: a rect wholly outside then has its far edge
    // before its near one, and this makes the size 0 instead of negative.
    bottom = std::max(bottom, y);
    right = std::max(right, x);

    GUIClipEntry entry;
    entry.visibleRect = Rectf(x, y, right - x, bottom - y);
    entry.pushedRect = screenRect;
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = parent.globalScrollOffset + scroll;
    // A reset starts from this clip's own content origin and drops what the parents accumulated.
    if (resetOffset)
        entry.renderOffset = Vector2f(x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y);
    else
        entry.renderOffset = parent.renderOffset + renderOffset;

    // parent refers into m_Stack and growing the array may move the entries, so it must not be
    // read after this.
    m_Stack.push_back(entry);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root entry cannot be popped here; only EndOnGUI and EndOnGUIFromException take it away.
    if (m_Stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

void GUIClipState::Reapply(InputEvent& event)
{
    if (m_Stack.size() != 0)
        Apply(event);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // The inverse goes into a local first, so a refused matrix leaves both members untouched and
    // still matching.
    Matrix4x4f inverse;
    if (!IsFinite(matrix) || !Matrix4x4f::InvertFull(matrix, inverse) || !IsFinite(inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (m_Stack.size() != 0)
        Apply(event);
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Stack.size() == 0)
        return Vector2f();
    const GUIClipEntry& top = m_Stack.back();
    return TransformPoint(m_Matrix, point) + top.scrollOffset + top.visibleRect.GetPosition();
}

Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    if (m_Stack.size() == 0)
        return Vector2f();
    const GUIClipEntry& top = m_Stack.back();
    return TransformPoint(m_InverseMatrix, point) - top.scrollOffset - top.visibleRect.GetPosition();
}

Rectf GUIClipState::Unclip(const Rectf& rect) const
{
    if (m_Stack.size() == 0)
        return Rectf();
    const GUIClipEntry& top = m_Stack.back();
    return Rectf(rect.x + top.scrollOffset.x + top.visibleRect.x, rect.y + top.scrollOffset.y + top.visibleRect.y, rect.width, rect.height);
}

Rectf GUIClipState::Clip(const Rectf& rect) const
{
    if (m_Stack.size() == 0)
        return Rectf();
    const GUIClipEntry& top = m_Stack.back();
    return Rectf(rect.x - top.globalScrollOffset.x - top.visibleRect.x, rect.y - top.globalScrollOffset.y - top.visibleRect.y, rect.width, rect.height);
}

Rectf GUIClipState::GetTopRect() const
{
    return m_Stack.size() != 0 ? m_Stack.back().pushedRect : Rectf();
}

Rectf GUIClipState::GetTopmostRect() const
{
    return m_Stack.size() != 0 ? m_Stack.back().visibleRect : Rectf();
}

// Needs a non-empty stack, which the callers ensure. Values come from the stored absolute
// positions and not from the event's current ones, so repeated calls do not add up.
void GUIClipState::Apply(InputEvent& event)
{
    const GUIClipEntry& top = m_Stack.back();

    Vector2f local = Clip(m_AbsoluteMousePosition);
    event.mousePosition = local;
    // visibleRect is in GUI space before the matrix, so the mouse is taken back through the
    // inverse for the hit test.
    Vector2f unscaled = TransformPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    m_Enabled = top.visibleRect.Contains(unscaled.x, unscaled.y);
    // A scroll wheel event carries its scroll amount in delta, which a mouse difference would
    // overwrite.
    if (event.type != kGUIClipEventScrollWheel)
        event.delta = local - Clip(m_AbsoluteLastMousePosition);

    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.visibleRect.width, top.visibleRect.height);

    if (event.type == kGUIClipEventRepaint)
        ApplyToDevice(top);
}

void GUIClipState::ApplyToDevice(const GUIClipEntry& top)
{
    // The clip rect and its matrix are stored before the target size is known, so they change even
    // when the early return below skips the hook.
    GUIClipDeviceState& state = m_LastDeviceState;
    state.clipRect = m_VisibleRect;
    state.clipTextureMatrix = MakeGUIClipTextureMatrix(m_VisibleRect);

    float px = RoundHalfUp(top.visibleRect.x - top.renderOffset.x);
    float py = RoundHalfUp(top.visibleRect.y - top.renderOffset.y);
    float pw = RoundHalfUp(std::max(0.0f, top.visibleRect.width));
    float ph = RoundHalfUp(std::max(0.0f, top.visibleRect.height));

    int targetWidth = 0, targetHeight = 0;
    if (g_DeviceHooks.getActiveRenderTextureSize == nullptr || !g_DeviceHooks.getActiveRenderTextureSize(targetWidth, targetHeight))
    {
        targetWidth = GetScreenManager().GetWidth();
        targetHeight = GetScreenManager().GetHeight();
    }
    // Without a target there is nothing to map onto; keep the previous device state.
    if (targetWidth <= 0 || targetHeight <= 0)
        return;
    float tw = float(targetWidth), th = float(targetHeight);
    state.viewport = Rectf(0.0f, 0.0f, tw, th);

    // Under an identity matrix the steps below put local q at pixel q + p + scroll. For x with
    // target 800, clip at 30, width 200, scroll 5 and q = 100: m1 gives (100 + 30) * 0.25 = 32.5,
    // left is -1.25, and (32.5 + 1.25) / 200 * 800 = 135.
    Vector2f gp = TransformPoint(m_Matrix, Vector2f(px, py));
    Matrix4x4f m1;
    m1.SetIdentity();
    m1[0] = pw / tw;
    m1[5] = ph / th;
    m1[12] = gp.x * pw / tw;
    m1[13] = gp.y * ph / th;

    Vector2f gs = TransformPoint(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    // An empty clip still gets a finite projection; the clip texture cuts everything then.
    float fw = std::max(1.0f, RoundHalfUp(top.visibleRect.width));
    float fh = std::max(1.0f, RoundHalfUp(top.visibleRect.height));
    float left = gs.x * pw / tw;
    float bottom = gs.y * ph / th + fh;
    Matrix4x4f ortho;
    // The larger y is passed as bottom, so y grows downwards on the target.
    ortho.SetOrtho(left, left + fw, bottom, bottom - fh, -1.0f, 100.0f);
    state.projection = ortho * m1 * m_Matrix;

    if (g_DeviceHooks.apply != nullptr)
        g_DeviceHooks.apply(state);
}

// The zero border is one pixel wide, 1/16 of the texture, which is why MakeGUIClipTextureMatrix
// puts the rect's edges at 1/16 and 15/16.
void BuildGUIClipTexturePixels(uint8_t pixels[kGUIClipTextureSize * kGUIClipTextureSize])
{
    for (int y = 0; y < kGUIClipTextureSize; ++y)
        for (int x = 0; x < kGUIClipTextureSize; ++x)
        {
            bool border = x == 0 || y == 0 || x == kGUIClipTextureSize - 1 || y == kGUIClipTextureSize - 1;
            pixels[y * kGUIClipTextureSize + x] = border ? 0 : 255;
        }
}

namespace
{
    // A hook added to GUIClipDeviceHooks needs its own line here to be listed.
    void ListGUIClipDeviceHooksAtDefault(dynamic_array<const char*>& out)
    {
        const GUIClipDeviceHooks defaults;
        KESTO_HOOK_AT_DEFAULT(out, g_DeviceHooks, defaults, getActiveRenderTextureSize);
        KESTO_HOOK_AT_DEFAULT(out, g_DeviceHooks, defaults, apply);
    }
    KESTO_REGISTER_HOOK_TABLE(GUIClipDeviceHooks, ListGUIClipDeviceHooksAtDefault);
}
