/*
 * Connects the managed PlayerPrefs class to the engine's player preferences. Each call converts
 * its managed strings to engine strings, forwards to the matching PlayerPrefs function and
 * converts the result back where there is one. No state is kept here; the values live in the store
 * behind PlayerPrefs.
 */
#include "Runtime/ExportGenerated/PlayerPrefsBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
// A null key or value reads as the empty string.
MonoBoolean PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    // The store's answer goes back as a flag, so a refused write is reported to the managed caller
    // and no exception is raised at this point.
    return PlayerPrefs::SetInt(ScriptingStringToStdString(key), value);
}

MonoBoolean PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    return PlayerPrefs::SetFloat(ScriptingStringToStdString(key), value);
}

// The doubled Set belongs to the name registered below, which has to agree with the managed
// declaration.
MonoBoolean PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    return PlayerPrefs::SetString(ScriptingStringToStdString(key), ScriptingStringToStdString(value));
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefs::GetInt(ScriptingStringToStdString(key), defaultValue);
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(ScriptingStringToStdString(key), defaultValue);
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    EngineString value;
    // A null default has become an empty string by now, so a missing key with a null default does
    // not give the script null.
    PlayerPrefs::GetString(value, ScriptingStringToStdString(key), ScriptingStringToStdString(defaultValue));
    return CreateScriptingStringFromStdString(value);
}

MonoBoolean PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(ScriptingStringToStdString(key));
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    PlayerPrefs::DeleteKey(ScriptingStringToStdString(key));
}

void PlayerPrefs_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

void PlayerPrefs_Save()
{
    // Save is the managed name for the engine's Sync; the script gets no result from it.
    PlayerPrefs::Sync();
}
} // namespace

bool RegisterPlayerPrefsBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    const Entry entries[] = {
        { "KestoEngine.PlayerPrefs::TrySetInt", (const void*)&PlayerPrefs_TrySetInt },
        { "KestoEngine.PlayerPrefs::TrySetFloat", (const void*)&PlayerPrefs_TrySetFloat },
        { "KestoEngine.PlayerPrefs::TrySetSetString", (const void*)&PlayerPrefs_TrySetSetString },
        { "KestoEngine.PlayerPrefs::GetInt", (const void*)&PlayerPrefs_GetInt },
        { "KestoEngine.PlayerPrefs::GetFloat", (const void*)&PlayerPrefs_GetFloat },
        { "KestoEngine.PlayerPrefs::GetString", (const void*)&PlayerPrefs_GetString },
        { "KestoEngine.PlayerPrefs::HasKey", (const void*)&PlayerPrefs_HasKey },
        { "KestoEngine.PlayerPrefs::DeleteKey", (const void*)&PlayerPrefs_DeleteKey },
        { "KestoEngine.PlayerPrefs::DeleteAll", (const void*)&PlayerPrefs_DeleteAll },
        { "KestoEngine.PlayerPrefs::Save", (const void*)&PlayerPrefs_Save },
    };
    bool ok = true;
    // The registration stands to the left of &&, so it runs even after an earlier one has failed.
    // One failure makes the final result false, yet the remaining calls are still registered.
    for (const Entry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
