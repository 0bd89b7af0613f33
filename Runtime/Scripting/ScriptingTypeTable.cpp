/*
 * Finds type records by name or by class and keeps each answer in one of two maps. A lookup by
 * name asks the provider for the class and hands it to GetType, so both routes end in the same
 * record.
 */
#include "Runtime/Scripting/ScriptingTypeTable.h"

#include "Runtime/Scripting/IScriptingTypeProvider.h"

ScriptingTypeTable::ScriptingTypeTable(IScriptingTypeProvider* provider)
    : m_Provider(provider)
{
}

ScriptingTypePtr ScriptingTypeTable::GetTypeByName(const char* nameSpace, const char* name)
{
    QualifiedName key(nameSpace != nullptr ? nameSpace : "", name != nullptr ? name : "");
    auto found = m_ClassesByName.find(key);
    if (found != m_ClassesByName.end())
        return found->second;

    ScriptingClassPtr klass = m_Provider != nullptr ? m_Provider->FindClass(key.first.c_str(), key.second.c_str()) : nullptr;
    ScriptingTypePtr type = klass != nullptr ? GetType(klass) : nullptr;
    // A null type is stored too, so a name that was not found does not reach the provider again
    // before Clear.
    m_ClassesByName.emplace(std::move(key), type);
    return type;
}

ScriptingTypePtr ScriptingTypeTable::GetType(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    auto found = m_TypesByClass.find(klass);
    if (found != m_TypesByClass.end())
        return found->second;
    // Without a provider the class is its own record, which works because both typedefs are
    // MonoClass*.
    ScriptingTypePtr type = m_Provider != nullptr ? m_Provider->ProduceType(klass) : klass;
    m_TypesByClass.emplace(klass, type);
    return type;
}

ScriptingTypePtr ScriptingTypeTable::GetTypeOfSystemType(MonoReflectionType* systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(systemType);
    return type != nullptr ? GetType(mono_class_from_mono_type(type)) : nullptr;
}

void ScriptingTypeTable::Clear()
{
    m_ClassesByName.clear();
    m_TypesByClass.clear();
}
