#pragma once

#include <map>
#include <vector>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class IScriptingMethodFactory;
class ScriptingTypeTable;

// Method records by class and name, and by runtime method, resolved once per domain. A null
// record under a name is a remembered miss.
class ScriptingMethodTable
{
public:
    ScriptingMethodTable(IScriptingMethodFactory* factory, ScriptingTypeTable* typeTable);
    ~ScriptingMethodTable();

    ScriptingMethodPtr GetMethod(const char* nameSpace, const char* className, const char* methodName, int flags);
    ScriptingMethodPtr GetMethodOfClass(ScriptingClassPtr klass, const char* methodName, int flags);
    ScriptingMethodPtr GetMethodForRuntimeMethod(BackendMethod method);
    // Every method of the class that passes the flags, then (unless DeclaredOnly) its bases'.
    void GetMethodsOfClass(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& out, int flags);
    // Releases every record once and empties both maps.
    void Clear();

    ScriptingTypeTable* GetTypeTable() const { return m_TypeTable; }

private:
    ScriptingMethodPtr Intern(ScriptingMethodPtr method);

    typedef std::vector<ScriptingMethodPtr> MethodList;
    typedef std::map<EngineString, MethodList> MethodsByName;
    std::map<ScriptingClassPtr, MethodsByName> m_MethodsByClass;
    std::map<BackendMethod, ScriptingMethodPtr> m_MethodsByRuntimeMethod;
    IScriptingMethodFactory* m_Factory;
    ScriptingTypeTable* m_TypeTable;
};
