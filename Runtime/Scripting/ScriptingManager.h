#pragma once

#include <set>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class IScriptingMethodFactory;
class IScriptingTypeProvider;

// Stands for the script record class in references to it (its own class lives with the script
// records).
struct MonoScriptReference
{
    static int GetClassIDStatic() { return 115; }
    static const char* GetClassStringStatic() { return "MonoScript"; }
};

// The runtime-neutral part of the scripting manager, the global manager at ManagerIndex 5: the
// scripts of the build, the common classes, the two-way table between native ClassIDs and
// managed classes, and the method and type tables. The runtime's manager derives from it.
class ScriptingManager : public GlobalGameManager
{
public:
    typedef std::set<PPtr<MonoScriptReference> > ScriptSet;

    // Takes the factory; the provider must outlive the manager. Stores itself at ManagerIndex 5.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider, IScriptingMethodFactory* factory);
    ~ScriptingManager() override;

    ScriptSet& GetScripts() { return m_Scripts; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    ScriptingMethodTable& GetScriptingMethodTable() { return *m_MethodTable; }
    ScriptingTypeTable& GetScriptingTypeTable() { return *m_TypeTable; }

    // The managed class that stands for the native class (its nearest ancestor's when it has
    // none of its own); null for an ID outside the table.
    ScriptingClassPtr GetScriptingClassForClassID(int classID) const;
    // The ClassID whose managed counterpart is exactly this class; -1 otherwise.
    int GetClassIDForScriptingClass(ScriptingClassPtr klass) const;
    // A new managed object of the class, constructor not run; null for null.
    ScriptingObjectPtr CreateInstanceOfClass(ScriptingClassPtr klass);

    // Fills both class tables from the loaded assemblies.
    virtual void BuildClassIDTables();

protected:
    // The native classes the tables cover: IDs below the count, and each one's name ("" when
    // there is none). The object registry's by default.
    virtual int GetEngineClassIDCount() const;
    virtual const char* GetEngineClassName(int classID) const;
    // A class of namespace "KestoEngine", quietly; through the type table by default.
    virtual ScriptingClassPtr FindEngineClassQuiet(const char* name);
    void ClearClassIDTables();
    size_t GetClassIDTableSize() const { return m_ClassIDToClass.size(); }

    // Serialized by the runtime's manager.
    ScriptSet m_Scripts;

private:
    struct ClassIDPair
    {
        ScriptingClassPtr klass;
        int classID;
        bool operator<(const ClassIDPair& other) const { return klass < other.klass; }
    };

    CommonScriptingClasses m_CommonClasses;
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass;
    // Sorted by class, searched by bisection.
    dynamic_array<ClassIDPair> m_ClassIDByClass;
    IScriptingMethodFactory* m_MethodFactory;
    ScriptingTypeTable* m_TypeTable;
    ScriptingMethodTable* m_MethodTable;
};

// The manager at ManagerIndex 5, or null before it exists (scripting is not set up then).
ScriptingManager* GetScriptingManagerPtr();
ScriptingManager& GetScriptingManager();
// The current manager's method table, or null.
ScriptingMethodTable* GetScriptingMethodTable();
