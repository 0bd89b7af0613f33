/*
 * Connects two script calls to the activity indicator. Starting looks up the main display's view
 * and passes null when there is no manager or no display; the spinner is then created without a
 * parent.
 */
#include "Classes/ActivityIndicatorBindings.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"

void Handheld_StartActivityIndicator()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    ShowActivityIndicatorFromSettings(main != nullptr ? main->GetView() : nullptr);
}

void Handheld_StopActivityIndicator()
{
    HideActivityIndicator();
}

bool RegisterActivityIndicatorBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.Handheld::StartActivityIndicator", (const void*)&Handheld_StartActivityIndicator);
    // The call stands before && ok so that it still runs when the first registration failed.
    return RegisterInternalCall("KestoEngine.Handheld::StopActivityIndicator", (const void*)&Handheld_StopActivityIndicator) && ok;
}

void AddActivityIndicatorBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterActivityIndicatorBindings);
    s_Added = true;
}
