#include "Runtime/iPhone/WindowRect.h"

namespace
{
    ShellWindowRect s_Rect;
    WindowRectHook s_Hook = nullptr;
}

void SetShellWindowRect(const ShellWindowRect& rect)
{
    s_Rect = rect;
    if (s_Hook != nullptr)
        s_Hook(rect);
}

ShellWindowRect GetShellWindowRect() { return s_Rect; }
void SetWindowRectHook(WindowRectHook hook) { s_Hook = hook; }
