#pragma once

// The GUI state lives with the immediate-mode GUI.
#include "Runtime/IMGUI/GUIState.h"
