/*
 * Finds managed methods by class and name, or by runtime method, and keeps one record for each
 * runtime method. A name lookup tries the list cached for the class and name, then the factory,
 * then the base classes, and stores a miss as a null record. The map by runtime method serves both
 * kinds of lookup and keeps the records unique. Records belong to the table until Clear gives them
 * back to the factory, so pointers handed out must not be used after that.
 */
#include "Runtime/Scripting/ScriptingMethodTable.h"

#include <set>
#include "Runtime/Mono/MonoRuntimeCallScope.h"
#include "Runtime/Scripting/IScriptingMethodFactory.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"

static bool MethodPassesFlags(const ScriptingMethod* method, int flags)
{
    int parameterCount = (int)mono_signature_get_param_count(mono_method_signature(method->monoMethod));
    return ScriptingMethodPassesFlags(method->isInstance, parameterCount, flags);
}

ScriptingMethodTable::ScriptingMethodTable(IScriptingMethodFactory* factory, ScriptingTypeTable* typeTable)
    : m_Factory(factory), m_TypeTable(typeTable)
{
}

ScriptingMethodTable::~ScriptingMethodTable()
{
    // Releases through the factory, which therefore has to outlive any table that still holds
    // records.
    Clear();
}

ScriptingMethodPtr ScriptingMethodTable::GetMethod(const char* nameSpace, const char* className, const char* methodName, int flags)
{
    ScriptingClassPtr klass = m_TypeTable != nullptr ? m_TypeTable->GetTypeByName(nameSpace, className) : nullptr;
    if (klass == nullptr)
        return nullptr;
    return GetMethodOfClass(klass, methodName, flags);
}

ScriptingMethodPtr ScriptingMethodTable::Intern(ScriptingMethodPtr method)
{
    // One record per runtime method: a record made by name joins the by-method map, so that it
    // is released by Clear even when no name list keeps it.
    if (method == nullptr)
        return nullptr;
    auto inserted = m_MethodsByRuntimeMethod.emplace(method->monoMethod, method);
    if (!inserted.second && inserted.first->second != method)
    {
        // The factory made a second record for a known method. It goes back, and the first, which
        // callers may already hold, stays in use.
        m_Factory->Release(method);
        return inserted.first->second;
    }
    return method;
}

ScriptingMethodPtr ScriptingMethodTable::GetMethodOfClass(ScriptingClassPtr klass, const char* methodName, int flags)
{
    if (klass == nullptr || methodName == nullptr)
        return nullptr;

    auto classEntry = m_MethodsByClass.find(klass);
    if (classEntry != m_MethodsByClass.end())
    {
        auto nameEntry = classEntry->second.find(EngineString(methodName));
        if (nameEntry != classEntry->second.end())
        {
            for (ScriptingMethodPtr method : nameEntry->second)
            {
                // Null is a remembered miss and ends the search whatever the flags. A record that
                // fails the flags does not: a cached static method asked for with instance-only
                // (1) leads on to the factory.
                if (method == nullptr || MethodPassesFlags(method, flags))
                    return method;
            }
        }
    }

    ScriptingMethodPtr result = Intern(m_Factory->Produce(klass, methodName, flags));
    if (result == nullptr && (flags & kScriptingMethodDeclaredOnly) == 0)
    {
        // The recursive call fills the parent's list too. Its result, found or null, is then
        // stored for this class as well, so the next lookup need not climb.
        MonoClass* parent = mono_class_get_parent(klass);
        if (parent != nullptr)
            result = GetMethodOfClass(parent, methodName, flags);
    }

    // A name that already has a list (from a lookup with other flags) keeps it unchanged.
    MethodsByName& byName = m_MethodsByClass[klass];
    EngineString key(methodName);
    if (byName.find(key) == byName.end())
        byName.emplace(std::move(key), MethodList(1, result));
    return result;
}

ScriptingMethodPtr ScriptingMethodTable::GetMethodForRuntimeMethod(BackendMethod method)
{
    if (method == nullptr)
        return nullptr;
    auto found = m_MethodsByRuntimeMethod.find(method);
    if (found != m_MethodsByRuntimeMethod.end())
        return found->second;
    ScriptingMethodPtr record = m_Factory->Produce(method);
    if (record != nullptr)
        m_MethodsByRuntimeMethod.emplace(method, record);
    return record;
}

void ScriptingMethodTable::GetMethodsOfClass(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& out, int flags)
{
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        MonoRuntimeCallScope unsafeState;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // The record is made and cached before the flags are tested, so even filtered methods
            // stay in the map until Clear.
            ScriptingMethodPtr record = GetMethodForRuntimeMethod(method);
            if (record != nullptr && MethodPassesFlags(record, flags))
                out.push_back(record);
        }
        if (flags & kScriptingMethodDeclaredOnly)
            break;
    }
}

void ScriptingMethodTable::Clear()
{
    // A record can sit in the name lists of several classes and in the map by runtime method; the
    // set makes sure it is released once.
    std::set<ScriptingMethodPtr> records;
    for (auto& classEntry : m_MethodsByClass)
    {
        for (auto& nameEntry : classEntry.second)
        {
            for (ScriptingMethodPtr method : nameEntry.second)
            {
                if (method != nullptr)
                    records.insert(method);
            }
        }
    }
    for (auto& entry : m_MethodsByRuntimeMethod)
        records.insert(entry.second);
    // Emptied before the releases, so no entry points to a released record and a second Clear
    // releases nothing.
    m_MethodsByClass.clear();
    m_MethodsByRuntimeMethod.clear();
    for (ScriptingMethodPtr method : records)
        m_Factory->Release(method);
}
