#pragma once

// Managers of later subsystems that start-up must be able to create: concrete classes with the
// engine's ClassID and name, no serialized fields of their own and the default manager hooks.
// Each gives way to the real class when that subsystem registers its own implementation.

typedef void StandInRegisterFunction();

// Null for a ClassID that has no stand-in.
StandInRegisterFunction* GetStandInManagerStub(int classID);
StandInRegisterFunction* GetStandInManagerRegisterClass(int classID);
bool IsStandInManagerClass(int classID);
