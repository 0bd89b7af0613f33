#pragma once

#include <cstddef>

// Process-wide tables of renames between older serialized data and the current classes: which
// stored type names may be read as which current type names, and which old field names a
// class's current field had. The binary reader matches fields by position, so nothing in the
// player consults them; they are kept for tools and type-tree comparisons.
//
// The tables keep the pointers given to them (string literals); nothing is copied.

void RegisterAllowTypeNameConversion(const char* oldTypeName, const char* newTypeName);
void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName);
void ClearTransferNameConversions();

// Whether a stored type name was registered as readable as the new type name.
bool IsTypeNameConversionAllowed(const char* oldTypeName, const char* newTypeName);
// Whether oldFieldName was registered as an old name of (className, newFieldName).
bool IsOldFieldName(const char* className, const char* newFieldName, const char* oldFieldName);

size_t GetTypeNameConversionCount();
size_t GetFieldRenameCount();

// The type conversions the persistent manager registers when it is made.
void RegisterPersistentManagerTypeNameConversions();

// Registers the engine's known renames owned by one class, its field renames and any type
// conversion it brings (each class's initialisation calls this with its registered name);
// returns the number of entries registered.
int RegisterBuiltinNameConversions(const char* className);
