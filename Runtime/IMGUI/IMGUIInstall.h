#pragma once

// The immediate-mode GUI in the player: the GUI manager made and destroyed by the engine's core
// start-up and clean-up, the repaint after the cameras, what script components ask of the GUI
// around OnGUI, the clip stack's device side and the authorization dialog's game object.
void InstallIMGUI();
