#pragma once

#include "Runtime/Utilities/EngineString.h"

// The URL without the user name and password of its authority ("scheme://user:pass@host/..."
// becomes "scheme://host/..."), for messages.
EngineString StripURLCredentials(const char* url);
