#pragma once

#include "Platform/Shell/PlatformValue.h"
#include "Runtime/Mono/MonoIncludes.h"

// Conversions of notification user information between platform values and managed values.
// Failures set the managed exception "Invalid key/value type." (KestoException) as the pending
// exception and answer false; the caller then returns at once. Exceptions thrown by the managed
// collections themselves are passed on the same way. Main thread, runtime attached.

// Ticks of 2001-01-01 00:00:00 counted from 0001-01-01.
const int64_t kReferenceDateTicks = 631139040000000000LL;
// Collections nested deeper than this are refused (a dictionary holding itself would never end).
const int kMaxUserInfoDepth = 64;

// A platform dictionary (or none) as a new Hashtable; none gives an empty table.
bool ConvertUserInfoToManaged(const Platform::PlatformValue& userInfo, MonoObject** out);
// Any platform value; *out stays null for a value that converts to nothing.
bool PlatformValueToManagedValue(const Platform::PlatformValue& value, MonoObject** out, int depth = 0);

// A managed IDictionary as a platform dictionary; null gives none.
bool ConvertUserInfoFromManaged(MonoObject* dictionary, Platform::PlatformValue& out);
// Any managed value; out stays none for null.
bool ManagedValueToPlatformValue(MonoObject* value, Platform::PlatformValue& out, int depth = 0);
