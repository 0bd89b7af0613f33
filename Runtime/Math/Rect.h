/*
 * Holds an axis-aligned rectangle as a corner and a size, with the far edges computed on demand,
 * and offers a point test, intersection and serialisation.
 */
#pragma once

#include "Runtime/Math/Vector2.h"

// Width and height may go negative; only Clamp keeps them non-negative.
struct Rectf
{
    float x, y, width, height;

    Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    Rectf(float inX, float inY, float w, float h) : x(inX), y(inY), width(w), height(h) {}

    void Reset() { x = y = width = height = 0.0f; }
    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    Vector2f GetPosition() const { return Vector2f(x, y); }
    Vector2f GetSize() const { return Vector2f(width, height); }
    Vector2f GetCenter() const { return Vector2f(x + width * 0.5f, y + height * 0.5f); }
    // The near edges belong to the rectangle, the far ones do not, so adjoining rectangles never
    // share a point. A zero or negative size contains nothing.
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }

    // Intersection with r; an empty intersection gives width and height 0.
    void Clamp(const Rectf& r)
    {
        // The far edges must be taken before x and y are overwritten. Clamping (0, 0, 10, 10) to
        // (5, 5, 10, 10): right = 10, x = 5, width = 5.
        float right = x + width < r.x + r.width ? x + width : r.x + r.width;
        float bottom = y + height < r.y + r.height ? y + height : r.y + r.height;
        x = x > r.x ? x : r.x;
        y = y > r.y ? y : r.y;
        width = right - x > 0.0f ? right - x : 0.0f;
        height = bottom - y > 0.0f ? bottom - y : 0.0f;
    }

    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};
