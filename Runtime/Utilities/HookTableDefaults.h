#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Every table of installable hooks, service entries or single hook slots registers a lister
// that names its entries still at their default (nothing installed). The start-up path fills
// them; a check on that path asks the registry which are left.
typedef void HookTableDefaultsLister(dynamic_array<const char*>& entriesAtDefault);

void RegisterHookTable(const char* tableName, HookTableDefaultsLister* lister);

// "Table.entry" for every entry of every registered table still at its default.
dynamic_array<EngineString> CollectDefaultHookEntries();

struct HookTableRegistrar
{
    HookTableRegistrar(const char* tableName, HookTableDefaultsLister* lister) { RegisterHookTable(tableName, lister); }
};

// Registers a table from the file that owns it.
#define KESTO_REGISTER_HOOK_TABLE(tableName, lister) \
    static HookTableRegistrar s_HookTableRegistrar_##tableName(#tableName, lister)

// Adds the entry's name when the entry equals its default.
#define KESTO_HOOK_AT_DEFAULT(out, table, defaults, entry) \
    do { \
        if ((table).entry == (defaults).entry) \
            (out).push_back(#entry); \
    } while (0)
