#include "Runtime/iPhone/WindowRect.h"

#include "Runtime/Utilities/HookTableDefaults.h"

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

namespace
{
    void ListWindowRectSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (s_Hook == nullptr)
            out.push_back("windowRect");
    }
    KESTO_REGISTER_HOOK_TABLE(WindowRectSlots, ListWindowRectSlotsAtDefault);
}
