/*
 * Keeps the depth between 1 and 16, so depth minus one is a valid slot.
 */
#include "Runtime/GfxDevice/MatrixStack.h"
#include "Runtime/Utilities/LogAssert.h"

void MatrixStack::Reset()
{
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetIdentity();
    m_Depth = 1;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kStackDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    // The slot left above keeps its matrix and shows again after a push.
    --m_Depth;
}
