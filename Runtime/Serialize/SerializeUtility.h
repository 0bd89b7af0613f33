#pragma once

#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class TypeTree;

// One object's serialized fields into a byte array and back, through memory streams.
void WriteObjectToVector(Object& object, dynamic_array<uint8_t>* data, int transferFlags = 0);
// The object is not awakened.
void ReadObjectFromVector(Object* object, const dynamic_array<uint8_t>& data, int transferFlags = 0);

// Copies every serialized field of source into destination (same class), leaving the hierarchy
// links out, then awakens the destination as created or copied.
void CopySerializedData(Object& source, Object& destination);

// The node reached from tree by a "."-separated field path (e.g. "m_Color.r"), or null.
const TypeTree* FindTypeTreeChild(const TypeTree& tree, const char* path);
TypeTree* FindTypeTreeChild(TypeTree& tree, const char* path);

// A value of the system's monotonic clock in nanoseconds. The clock already counts in
// nanoseconds, so the timebase is 1/1.
uint64_t AbsoluteTimeToNanoseconds(uint64_t absoluteTime);
// The monotonic clock now, in its own units.
uint64_t GetAbsoluteTime();
