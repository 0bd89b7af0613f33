#pragma once

#include "Runtime/Math/Matrix4x4.h"

// A fixed-depth stack of matrices. Push stores the matrix in the current top and then grows the
// stack, so the new top is the slot above it (the identity unless an earlier push wrote it).
class MatrixStack
{
public:
    enum { kStackDepth = 16 };

    MatrixStack() { Reset(); }

    // Depth 1; every slot the identity.
    void Reset();
    // "Matrix stack full depth reached" at full depth.
    void Push(const Matrix4x4f& matrix);
    // "Matrix stack empty" at depth 1.
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kStackDepth];
    int m_Depth;
};
