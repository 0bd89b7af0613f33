#pragma once

class KestoView;

// The player in a desktop window: without -batchmode, when an X display answers, the game view
// is shown in one window. The mouse is a finger on the touch screen (Platform::PointerFingers),
// keys type into the on-screen keyboard's text while it is open, a resize changes the view's
// bounds and the screen size (the surface follows at the next tick), and closing the window, or
// losing the display, quits the player the way a script's quit does.

// Opens the display unless in batch mode (where no display is ever opened). Prints "No display:
// running without a window" when none can be opened.
// True when the player runs in a window.
bool OpenDesktopDisplay(bool batchMode);
bool IsDesktopWindowMode();
// Shows the view in the window (made on the first call, of the view's pixel size and titled
// with the product name of the player settings).
void ShowGameViewInDesktopWindow(KestoView& view);
// The window's events as the window delivers them (tests drive them without a display).
void HandleDesktopWindowResize(KestoView& view, int width, int height);
void HandleDesktopWindowKey(int key, const char* text);
void HandleDesktopWindowClose(KestoView& view);
void HandleDesktopDisplayLost(KestoView& view);
// Closes the window and the display, and forgets the mode (tests).
void CloseDesktopWindow();
