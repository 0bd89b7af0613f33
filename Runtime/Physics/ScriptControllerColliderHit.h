#pragma once

#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class CharacterController;

// The script-side record of one hit of a controller's move; null without the managed class.
ScriptingObjectPtr CreateScriptControllerColliderHit(CharacterController& controller, const ControllerHitRecord& hit);
