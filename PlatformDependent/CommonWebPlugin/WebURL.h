#pragma once

#include "Runtime/Utilities/EngineString.h"

// The URL without the user name and password of its authority ("scheme://user:pass@host/..."
// becomes "scheme://host/..."), for messages.
EngineString StripURLCredentials(const char* url);

// The user information of the URL's authority: [start, at) is "user[:password]" and at is its
// '@' (the last one before the path, query or fragment). False when the URL has none.
bool FindURLUserInfo(const EngineString& url, size_t& start, size_t& at);
