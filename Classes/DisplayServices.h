#pragma once

class KestoView;
class KestoDefaultViewController;

// Puts the views, display manager, surfaces, orientation, splash screen, activity indicator and
// touch table behind the shell's service entries, and adds the Display bindings to the runtime's
// registrations. Called once by the process entry before the application launches.
void InstallDisplayServices();
// Back to the headless defaults; the display manager and views are released (tests).
void UninstallDisplayServices();

// The main display's present, for the graphics device's present: nothing while the application
// is paused or a surface recreation renders its frame.
void PresentMainDisplay();
// The game view the display manager's main display shows (made on first use).
KestoView* GetShellGameView();
// The root view controller of the main window, hosting the game view (made on first use).
KestoDefaultViewController& GetShellRootViewController();
// Whether view animations are on (the controller switches them off during the launch).
bool AreViewAnimationsEnabled();
// What the system does when the device turns: the root controller is rotated to the device
// orientation when it auto-rotates and permits that orientation. True when it turned.
bool RotateRootControllerToDeviceOrientation();
// The full-screen movie's host: presented over the main window, the keyboard hidden first.
void InstallMovieHostServices();
