/*
 * Hands every caller one shared GUIState, built on first call.
 */
#include "Runtime/Input/GUIState.h"

GUIState& GetGUIState()
{
    static GUIState s_State;
    return s_State;
}
