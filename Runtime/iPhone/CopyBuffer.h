#pragma once

#include "Runtime/Utilities/EngineString.h"

// The immediate-mode GUI's text copy buffer: one process-wide string, not the system clipboard.
void GetCopyBuffer(EngineString& out);
void SetCopyBuffer(const EngineString& text);
