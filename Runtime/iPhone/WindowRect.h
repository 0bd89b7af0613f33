#pragma once

// The render manager's window rectangle, kept here until the render manager exists: the screen
// manager and the graphics start-up write it, the cameras will read it. A hook lets the render
// manager take the writes over.
struct ShellWindowRect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

typedef void (*WindowRectHook)(const ShellWindowRect& rect);

void SetShellWindowRect(const ShellWindowRect& rect);
ShellWindowRect GetShellWindowRect();
void SetWindowRectHook(WindowRectHook hook);
