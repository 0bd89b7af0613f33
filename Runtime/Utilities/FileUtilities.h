#pragma once

#include <cstddef>
#include <cstdio>
#include <set>
#include "Runtime/Utilities/EngineString.h"

// Whole-file and folder helpers. Paths are resolved with PathToAbsolutePath; failures return
// false (or 0, or null) without messages unless noted.

FILE* OpenFile(const EngineString& path, int permission);
// The first length bytes; false when the file cannot be opened or is shorter.
bool ReadFromFile(const EngineString& path, void* buffer, size_t length);
bool ReadStringFromFile(EngineString* out, const EngineString& path);
bool WriteBytesToFile(const void* data, size_t length, const EngineString& path);
// The size in bytes; 0 when the file cannot be opened (sizes beyond the int range give INT_MAX).
int GetFileLength(const EngineString& path);

bool IsFileCreated(const EngineString& path);
bool IsDirectoryCreated(const EngineString& path);
bool CreateDirectory(const EngineString& path);
bool CreateDirectoryRecursive(const EngineString& path);
// Deletes a file, or a folder with everything in it; symbolic links are removed, not followed.
bool DeleteFileOrDirectory(const EngineString& path);

// Empty, starting with ".", "cvs" in any case, ending with "~" or with ".tmp" in any case.
bool IsHiddenOrTemporaryName(const char* name);
// The folder's entries (folder + "/" + name) without hidden and temporary names, ordered by name.
bool GetFolderContentsAtPath(const EngineString& folder, std::set<EngineString>& paths);
// A folder is in use when anything in it is; a file when it cannot be opened for reading or an
// exclusive advisory lock (flock) on it is refused.
bool IsFileOrDirectoryInUse(const EngineString& path);
