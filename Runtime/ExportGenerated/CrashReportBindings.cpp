/*
 * Lets scripts list the stored crash reports by name, then read or remove one by that name. The
 * ids travel as managed strings and come back through ReportName, which turns them into UTF-8 and
 * refuses those that cannot name a report.
 */
#include "Runtime/ExportGenerated/CrashReportBindings.h"

#include <cstring>
#include "Runtime/Mono/CrashReporter.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// The name as UTF-8; false when it holds a NUL (which would cut the name short).
bool ReportName(MonoString* id, EngineString& name)
{
    if (id == nullptr)
        return false;
    name = ScriptingStringToStdString(id);
    // strlen stops at the first NUL while size counts past it: five characters with a NUL in third
    // place give 2 against 5, so the id is refused.
    return std::strlen(name.c_str()) == name.size();
}

MonoArray* CrashReport_GetReports()
{
    dynamic_array<EngineString> names;
    ListCrashReports(names);
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    for (size_t i = 0; i < names.size(); i++)
        mono_array_setref(array, i, CreateScriptingStringOrEmpty(names[i].c_str()));
    return array;
}

void CrashReport_GetReportData(MonoString* id, double* secondsSinceEpoch, MonoString** text)
{
    EngineString name;
    double time = 0.0;
    EngineString report;
    // On failure neither output is written, so the caller's own initial values stay in place.
    if (!ReportName(id, name) || !LoadCrashReport(name.c_str(), time, report))
        return;
    if (secondsSinceEpoch != nullptr)
        *secondsSinceEpoch = time;
    // Storing a managed reference through a pointer needs the write barrier, which tells the
    // collector about it.
    if (text != nullptr)
        mono_gc_wbarrier_generic_store(text, (MonoObject*)CreateScriptingStringOrEmpty(report.c_str()));
}

MonoBoolean CrashReport_RemoveReport(MonoString* id)
{
    EngineString name;
    return ReportName(id, name) && RemoveCrashReport(name.c_str());
}
} // namespace

bool RegisterCrashReportBindings()
{
    // Putting ok last makes each registration run even after an earlier one has failed.
    bool ok = RegisterInternalCall("KestoEngine.CrashReport::GetReports", (const void*)&CrashReport_GetReports);
    ok = RegisterInternalCall("KestoEngine.CrashReport::GetReportData", (const void*)&CrashReport_GetReportData) && ok;
    ok = RegisterInternalCall("KestoEngine.CrashReport::RemoveReport", (const void*)&CrashReport_RemoveReport) && ok;
    return ok;
}
