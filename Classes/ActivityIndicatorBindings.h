#pragma once

// KestoEngine.Handheld::StartActivityIndicator and ::StopActivityIndicator: the activity
// indicator over the main display's view, with the player setting's style.
void Handheld_StartActivityIndicator();
void Handheld_StopActivityIndicator();
bool RegisterActivityIndicatorBindings();
// Adds the registration once; call before the runtime starts.
void AddActivityIndicatorBindingsRegistration();
