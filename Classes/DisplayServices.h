#pragma once

class KestoView;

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
