/*
 * Keeps a process-wide list of named listers and, when asked, runs each to gather the hooks still
 * at their default as "Table.entry" names.
 */
#include "Runtime/Utilities/HookTableDefaults.h"
#include <cstdio>

namespace
{
    struct HookTable
    {
        const char* name;
        HookTableDefaultsLister* lister;
    };

    // Filled during static initialisation, before the memory manager is set up: a fixed table.
    const int kMaxHookTables = 64;
    // Needs no constructor to run, so registrars in other files may come first.
    HookTable s_Tables[kMaxHookTables];
    int s_TableCount = 0;
}

void RegisterHookTable(const char* tableName, HookTableDefaultsLister* lister)
{
    if (tableName == nullptr || lister == nullptr)
        return;
    // The lister identifies a table, so a repeat under another name keeps the first name.
    for (int i = 0; i < s_TableCount; ++i)
        if (s_Tables[i].lister == lister)
            return;
    if (s_TableCount == kMaxHookTables)
    {
        fprintf(stderr, "Too many hook tables: %s is not checked\n", tableName);
        return;
    }
    // The name is kept as a pointer and must outlive the table; the macro passes a literal.
    s_Tables[s_TableCount++] = HookTable { tableName, lister };
}

dynamic_array<EngineString> CollectDefaultHookEntries()
{
    dynamic_array<EngineString> result;
    for (int i = 0; i < s_TableCount; ++i)
    {
        const HookTable& table = s_Tables[i];
        dynamic_array<const char*> entries;
        table.lister(entries);
        for (const char* entry : entries)
        {
            EngineString name(table.name);
            name += ".";
            name += entry;
            result.push_back(name);
        }
    }
    return result;
}
