/*
 * Keeps the argument array in file-level state and answers each flag or value query by scanning it
 * again. SetupArgv must run first; until then the count is zero and nothing is found. The two run
 * modes are looked up once there and cached.
 */
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    int gArgc = 0;
    const char** gArgv = nullptr;
    bool gIsBatchmode = false;
    bool gIsAutomated = false;

    bool IsFlag(const char* argument, const char* name)
    {
        return argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
    }
}

void SetupArgv(int argc, const char** argv)
{
    // A null array forces the count to zero, so the loops never index it.
    gArgc = argv != nullptr && argc > 0 ? argc : 0;
    gArgv = argv;
    // These lookups read gArgc and gArgv, so they must follow both assignments.
    gIsBatchmode = HasARGV("batchmode");
    gIsAutomated = HasARGV("automated");
}

int GetArgc() { return gArgc; }
const char** GetArgv() { return gArgv; }

bool HasARGV(const char* name)
{
    for (int i = 0; i < gArgc; ++i)
        if (IsFlag(gArgv[i], name))
            return true;
    return false;
}

dynamic_array<EngineString> GetValuesForARGV(const char* name)
{
    dynamic_array<EngineString> values(kMemUtility);
    bool found = false;
    for (int i = 0; i < gArgc; ++i)
    {
        const char* argument = gArgv[i];
        if (argument == nullptr)
            continue;
        // A repeated flag also ends the run: "-foo a -FOO z" yields only "a".
        if (!found)
            found = IsFlag(argument, name);
        else if (argument[0] == '-')
            break;
        else
            values.emplace_back(argument);
    }
    return values;
}

EngineString GetFirstValueForARGV(const char* name)
{
    dynamic_array<EngineString> values = GetValuesForARGV(name);
    return values.empty() ? EngineString() : values[0];
}

bool IsBatchmode() { return gIsBatchmode; }
bool IsAutomatedRun() { return gIsAutomated; }
bool IsInteractiveRun() { return !gIsBatchmode && !gIsAutomated; }
