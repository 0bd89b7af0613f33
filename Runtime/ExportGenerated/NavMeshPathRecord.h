#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

// The slot of a managed NavMeshPath's record pointer (its first field); null for a null object.
NavMeshPathData** GetNavMeshPathSlot(MonoObject* path);
// The record of a path argument: a null path raises a null reference "(null)", a path without a
// record (freed, or never made) one with an empty message; null then, and the caller returns.
NavMeshPathData* PathRecordOrRaise(MonoObject* path);
