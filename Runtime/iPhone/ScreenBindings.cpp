#include "Runtime/iPhone/ScreenBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"

namespace
{
    int Screen_get_width()
    {
        ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
        return screen != nullptr ? screen->GetWidth() : 0;
    }

    int Screen_get_height()
    {
        ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
        return screen != nullptr ? screen->GetHeight() : 0;
    }

    int Screen_get_orientation()
    {
        ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
        return screen != nullptr ? screen->GetScreenOrientation() : 0;
    }

    // The shell's orientation check applies the request on the next tick.
    void Screen_set_orientation(int orientation)
    {
        if (ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr())
            if (orientation >= 0 && orientation <= 5)
                screen->SetRequestedOrientation(orientation);
    }
}

bool RegisterScreenBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.Screen::get_width", (const void*)&Screen_get_width);
    ok = RegisterInternalCall("KestoEngine.Screen::get_height", (const void*)&Screen_get_height) && ok;
    ok = RegisterInternalCall("KestoEngine.Screen::get_orientation", (const void*)&Screen_get_orientation) && ok;
    ok = RegisterInternalCall("KestoEngine.Screen::set_orientation", (const void*)&Screen_set_orientation) && ok;
    return ok;
}

void AddScreenBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterScreenBindings);
    s_Added = true;
}
