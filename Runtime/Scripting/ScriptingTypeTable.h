#pragma once

#include <map>
#include <utility>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class IScriptingTypeProvider;

// Classes by (namespace, name) and type records by class, resolved once per domain. Misses are
// remembered until the table is cleared.
class ScriptingTypeTable
{
public:
    explicit ScriptingTypeTable(IScriptingTypeProvider* provider);

    ScriptingTypePtr GetTypeByName(const char* nameSpace, const char* name);
    ScriptingTypePtr GetType(ScriptingClassPtr klass);
    // The type record behind a System.Type object; null for null.
    ScriptingTypePtr GetTypeOfSystemType(MonoReflectionType* systemType);
    void Clear();

private:
    typedef std::pair<EngineString, EngineString> QualifiedName;
    std::map<QualifiedName, ScriptingTypePtr> m_ClassesByName;
    std::map<ScriptingClassPtr, ScriptingTypePtr> m_TypesByClass;
    IScriptingTypeProvider* m_Provider;
};
