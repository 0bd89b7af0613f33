#pragma once

#include "Runtime/Utilities/EngineString.h"

// Hands a script's URL to the system (http, https and mailto only); nothing is reported back.
void OpenURL(const EngineString& url);
