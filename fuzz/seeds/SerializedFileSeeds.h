#pragma once

// Seeds of the serialized-file target: a stored hierarchy, whole, cut, damaged and with stored
// loops, time settings that would keep the fixed step running, a default object of every class.
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// A root with two children, one with a child of its own, written to a file at path.
TestSerializedFile HierarchyFile(const char* path);
void SerializedFileSeeds();
