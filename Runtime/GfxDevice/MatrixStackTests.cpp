/*
 * Tests the stack's unusual push, which saves into the current top and exposes the slot above, and
 * its refusal to move past either end. Matrices are told apart by their x translation.
 */
#include "Runtime/GfxDevice/MatrixStack.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    Matrix4x4f Translation(float x)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, 0, 0));
        return m;
    }
    // Element 12 is the x translation of a column-major matrix.
    float TopX(const MatrixStack& stack) { return stack.GetMatrix()[12]; }
}

TEST(MatrixStack, PopsRestoreWhatTheMatchingPushesSaved)
{
    MatrixStack stack;
    stack.Push(Translation(1));
    EXPECT_EQ(0.0f, TopX(stack)) << "the slot above the saved one starts as the identity";
    stack.Push(Translation(2));
    stack.Pop();
    EXPECT_EQ(2.0f, TopX(stack));
    stack.Pop();
    EXPECT_EQ(1.0f, TopX(stack));
    EXPECT_EQ(1, stack.GetDepth());
}

TEST(MatrixStack, LogsAtBothEndsAndKeepsItsState)
{
    LogCapture log;
    MatrixStack stack;
    stack.Pop();
    EXPECT_EQ(1, log.Count("Matrix stack empty"));
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_EQ(0, memcmp(stack.GetMatrix().GetPtr(), Matrix4x4f().GetPtr(), sizeof(float) * 16)) << "slot 0 still feeds the device";

    // The depth goes from 1 to 16 and slots 0 to 14 receive 1 to 15; slot 15 is the top and still
    // unwritten.
    for (int i = 1; i <= 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(0, log.Count("Matrix stack full depth reached"));
    EXPECT_EQ(16, stack.GetDepth());
    stack.Push(Translation(99));
    EXPECT_EQ(1, log.Count("Matrix stack full depth reached"));
    // Back at depth 15 the top is slot 14, which holds 15.
    stack.Pop();
    EXPECT_EQ(15.0f, TopX(stack)) << "the refused push wrote nothing";

    stack.Reset();
    EXPECT_EQ(1, stack.GetDepth());
    stack.Push(Translation(5));
    EXPECT_EQ(0.0f, TopX(stack)) << "reset makes every slot the identity again";
}
