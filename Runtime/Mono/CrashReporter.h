#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// Crash reports: at a native crash the reporter writes one report file into the folder
// "CrashReports" of the user's caches folder; scripts list, read and remove the stored ones.
//
// A report is text: the line "KestoCrashReport 1", then "time <seconds since 1970>" (optional),
// "signal <number>", "address <hex>", and the crash log text after an empty line.

// <caches folder>/CrashReports, or the folder set for tests.
EngineString GetCrashReportsFolder();
// Null or empty restores the default folder.
void SetCrashReportsFolder(const char* folder);

// Installs the crash handlers. Call it before the scripting runtime starts: the runtime is told
// to chain its own signal handlers to these (so managed null references stay exceptions and
// real crashes still reach the reporter). False when a handler could not be installed.
bool InstallCrashReporter();

// The names of the folder's reports in listing order; a missing folder gives none.
void ListCrashReports(dynamic_array<EngineString>& names);
// Reads a stored report: its time (0 without one) and its text. False, with outputs untouched,
// for a name that is not a plain file name, an unreadable file or an invalid report.
bool LoadCrashReport(const char* name, double& time, EngineString& text);
// Removes a stored report; false for a name that is not a plain file name or a failed removal.
bool RemoveCrashReport(const char* name);

// A name that stays inside the folder: not empty, no '/', not "." or "..".
bool IsPlainCrashReportName(const char* name);
