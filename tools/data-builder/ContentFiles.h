#pragma once

// The content's files: paths relative to its folders, read within them.

#include <cstdint>
#include <string>
#include "Runtime/Utilities/dynamic_array.h"

// A content-relative path that stays inside the content folders: in the first folder that holds
// it, else in the first folder (where reading it then fails). False for an absolute path, one
// that leaves the folder, or when there is no content folder.
bool ContentPath(const std::string& relative, std::string& path);
// The text of a content-relative file; false when it is outside the content folder or unreadable.
bool ReadContentText(const std::string& relative, std::string& text);
// The bytes of a file; false, with the reason, when it is unreadable, empty or larger than any
// asset the tool makes.
bool ReadFileBytes(const std::string& path, dynamic_array<uint8_t>& bytes, std::string& error);
// The same of a content-relative file, which must lie inside the content folder.
bool ReadContentBytes(const std::string& relative, dynamic_array<uint8_t>& bytes, std::string& error);
// An asset's name: its file's name without the extension.
std::string AssetName(const std::string& relative);
