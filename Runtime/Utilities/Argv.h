#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The process's command line. The argument array is kept, not copied; it must outlive its use.
void SetupArgv(int argc, const char** argv);
int GetArgc();
const char** GetArgv();

// Some argument equals "-" + name, compared without letter case.
bool HasARGV(const char* name);
// The arguments after the first "-" + name up to the next argument starting with "-".
dynamic_array<EngineString> GetValuesForARGV(const char* name);
EngineString GetFirstValueForARGV(const char* name);

bool IsBatchmode();
bool IsAutomatedRun();
// Neither batch mode nor an automated run.
bool IsInteractiveRun();
