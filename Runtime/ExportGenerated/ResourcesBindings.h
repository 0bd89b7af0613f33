#pragma once

#include <cstddef>

// The internal calls of the managed Resources: loads by path through the resource manager,
// object searches, the built-in resources and unloading.
bool RegisterResourcesBindings();

// The path rule of LoadAll: entry (lower case) passes for a query (lower case) that is empty, equal,
// a prefix ending in '/', or a prefix followed by '/' in the entry.
bool ResourcePathMatchesFolder(const char* entry, size_t entryLength, const char* query, size_t queryLength);
