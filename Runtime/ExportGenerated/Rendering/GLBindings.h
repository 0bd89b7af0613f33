#pragma once

// The internal calls of the managed GL: immediate-mode primitives, the device's view, world and
// projection matrices with their save stacks, the viewport, clears and device flags.
void AddGLBindingsRegistration();

// The three save stacks are process-wide; tests put them back to depth 1 with identity entries.
void ResetGLMatrixStacks();
// The depths of the view, world and projection stacks.
void GetGLMatrixStackDepths(int depths[3]);
