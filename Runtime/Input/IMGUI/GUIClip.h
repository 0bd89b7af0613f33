#pragma once

// The GUI clip stack: scroll views, groups and windows push a clip rectangle with a scroll
// offset, and everything drawn or hit-tested inside is offset and clipped by it. The state also
// holds the GUI matrix, keeps the event's mouse position and delta in local coordinates and, on
// repaint, computes the device's viewport, projection and clip texture matrix.
#include <cstdint>
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

// Event types the clip stack looks at.
enum
{
    kGUIClipEventScrollWheel = 6,
    kGUIClipEventRepaint = 7,
    kGUIClipEventIgnore = 11,
    kGUIClipEventUsed = 12,
};

// One level of the stack.
struct GUIClipEntry
{
    Rectf visibleRect;         // absolute GUI coordinates, already cut by the enclosing clip
    Rectf pushedRect;          // as pushed, in the enclosing clip's local coordinates
    Vector2f scrollOffset;     // as pushed, less what the cut removed on the left and top
    Vector2f globalScrollOffset;
    Vector2f renderOffset;     // subtracted from absolute coordinates to get target pixels
};
static_assert(sizeof(GUIClipEntry) == 14 * sizeof(float), "fourteen floats");

// What a repaint hands to the graphics device.
struct GUIClipDeviceState
{
    Rectf viewport;
    Matrix4x4f projection;     // the view matrix is identity
    Rectf clipRect;            // the current GUI clip rectangle for text drawing
    Matrix4x4f clipTextureMatrix;
};

// The device side of a repaint, installed by the graphics layer. With no hooks, or when the
// screen is the target, the target size comes from the screen manager.
struct GUIClipDeviceHooks
{
    // True and the size when a render texture is active.
    bool (*getActiveRenderTextureSize)(int& width, int& height) = nullptr;
    void (*apply)(const GUIClipDeviceState& state) = nullptr;
};
void SetGUIClipDeviceHooks(const GUIClipDeviceHooks* hooks); // null removes them

class GUIClipState
{
public:
    GUIClipState();

    // Before every OnGUI and around window drawing: mouse from the event, identity matrix,
    // the stack holding only the root entry.
    void BeginOnGUI(InputEvent& event);
    // Checks the balance, removes the top entry and restores the event's absolute mouse.
    void EndOnGUI(InputEvent& event);
    // Empties the stack without checks, after a script threw inside OnGUI.
    void EndOnGUIFromException();

    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool resetOffset);
    void Pop(InputEvent& event);
    // Applies the top entry again; nothing when the stack is empty.
    void Reapply(InputEvent& event);

    // A matrix without an inverse is refused and the previous one stays.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    // Local to absolute and back; all zero when the stack is empty. The rectangle forms ignore
    // the GUI matrix.
    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& point) const;
    Rectf Unclip(const Rectf& rect) const;
    Rectf Clip(const Rectf& rect) const;

    Rectf GetTopRect() const;      // the top entry's pushed rect
    Rectf GetTopmostRect() const;  // the top entry's visible rect
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool GetEnabled() const { return m_Enabled; }
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    const Vector2f& GetAbsoluteLastMousePosition() const { return m_AbsoluteLastMousePosition; }

    size_t GetDepth() const { return m_Stack.size(); }
    const GUIClipEntry& GetEntry(size_t index) const { return m_Stack[index]; }
    // The state computed by the last repaint apply.
    const GUIClipDeviceState& GetLastDeviceState() const { return m_LastDeviceState; }

    static GUIClipEntry MakeRootEntry();

private:
    void Apply(InputEvent& event);
    void ApplyToDevice(const GUIClipEntry& top);

    dynamic_array<GUIClipEntry> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    // True while nothing clips: before the first OnGUI and once the stack is empty again.
    bool m_Enabled = true;
    GUIClipDeviceState m_LastDeviceState;
};

// Maps the rectangle onto the clip texture's inner pixels; a width or height of 0 or less gives
// an infinite scale on that axis.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);

// The 16 x 16 one-byte clip texture: border pixels 0, the inner 14 x 14 pixels 255.
enum { kGUIClipTextureSize = 16 };
void BuildGUIClipTexturePixels(uint8_t pixels[kGUIClipTextureSize * kGUIClipTextureSize]);
