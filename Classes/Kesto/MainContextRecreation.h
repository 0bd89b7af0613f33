#pragma once

// Replaces the main display's GL context by a new one of the same API, as when the system takes
// the context away: the old context is destroyed with every object in it, the graphics device
// makes its objects again in the new one (GfxDevice::ReloadResources) and the display's
// framebuffers are built anew with the sizes and formats they had. False (logged) when there is no
// main display context or no new one could be made; the old context then stays.
bool RecreateMainDisplayContext();
