#include "Runtime/GfxDevice/ImmediateShape.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Four rows in a run make one face, in the order a quad needs, so rows must not be reordered
    // singly. The entries are signs that get multiplied by the size.
    const signed char kCubeCorners[24][3] = {
        { 1, -1, -1 }, { -1, -1, -1 }, { -1, 1, -1 }, { 1, 1, -1 },
        { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 },
        { -1, 1, -1 }, { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 },
        { 1, -1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { 1, -1, 1 },
        { -1, -1, -1 }, { 1, -1, -1 }, { 1, -1, 1 }, { -1, -1, 1 },
        { 1, 1, -1 }, { -1, 1, -1 }, { -1, 1, 1 }, { 1, 1, 1 },
    };

    // A regular dodecahedron of circumradius 1.
    const float kDodecahedron[20][3] = {
        { 0.607f, 0.0f, 0.795f }, { 0.188f, 0.577f, 0.795f }, { -0.491f, 0.357f, 0.795f }, { -0.491f, -0.357f, 0.795f },
        { 0.188f, -0.577f, 0.795f }, { 0.982f, 0.0f, 0.188f }, { 0.795f, 0.577f, -0.188f }, { 0.304f, 0.934f, 0.188f },
        { -0.304f, 0.934f, -0.188f }, { -0.795f, 0.577f, 0.188f }, { -0.982f, 0.0f, -0.188f }, { -0.795f, -0.577f, 0.188f },
        { -0.304f, -0.934f, -0.188f }, { 0.304f, -0.934f, 0.188f }, { 0.795f, -0.577f, -0.188f }, { 0.491f, 0.357f, -0.795f },
        { -0.188f, 0.577f, -0.795f }, { -0.607f, 0.0f, -0.795f }, { -0.188f, -0.577f, -0.795f }, { 0.491f, -0.357f, -0.795f },
    };
    // Each pentagon is a fan of three triangles, 12 faces giving 36 rows. The first three rows
    // share corner 0 and cover the face 0, 1, 2, 3, 4.
    const unsigned char kDodecahedronTriangles[36][3] = {
        { 0, 1, 2 }, { 0, 2, 3 }, { 0, 3, 4 }, { 0, 5, 6 }, { 0, 6, 7 }, { 0, 7, 1 }, { 1, 7, 8 }, { 1, 8, 9 }, { 1, 9, 2 },
        { 2, 9, 10 }, { 2, 10, 11 }, { 2, 11, 3 }, { 3, 11, 12 }, { 3, 12, 13 }, { 3, 13, 4 }, { 4, 13, 14 }, { 4, 14, 5 },
        { 4, 5, 0 }, { 15, 16, 8 }, { 15, 8, 7 }, { 15, 7, 6 }, { 16, 17, 10 }, { 16, 10, 9 }, { 16, 9, 8 }, { 17, 18, 12 },
        { 17, 12, 11 }, { 17, 11, 10 }, { 18, 19, 14 }, { 18, 14, 13 }, { 18, 13, 12 }, { 19, 15, 6 }, { 19, 6, 5 },
        { 19, 5, 14 }, { 15, 19, 18 }, { 15, 18, 17 }, { 15, 17, 16 },
    };
    // Its faces then enclose the unit sphere.
    const float kCircumradius = 1.258408f;
}

void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape)
{
    if (shape == kImmediateShapeCube)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        // With x 10 and size 2, the first corner (1, -1, -1) gets x 12, so the full edge length is
        // 4.
        for (const signed char* c : kCubeCorners)
            device.ImmediateVertex(x + c[0] * size, y + c[1] * size, z + c[2] * size);
        device.ImmediateEnd();
    }
    else if (shape == kImmediateShapeSphere)
    {
        device.ImmediateBegin(kPrimitiveTriangles);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        // The table's top face lies at z 0.795; times 1.258408 that is about 1.0004, so even the
        // face centres reach the radius asked for.
        const float scale = kCircumradius * size;
        for (const unsigned char* triangle : kDodecahedronTriangles)
            for (int k = 0; k < 3; ++k)
            {
                const float* p = kDodecahedron[triangle[k]];
                device.ImmediateVertex(x + scale * p[0], y + scale * p[1], z + scale * p[2]);
            }
        device.ImmediateEnd();
    }
    else
        ErrorString("Unknown ImmediateShape");
}
