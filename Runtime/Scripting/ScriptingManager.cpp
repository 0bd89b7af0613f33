/*
 * Creates and tears down the scripting manager with its type and method tables, and builds the
 * two-way map between native ClassIDs and managed classes. Each constructed manager takes the
 * kMonoManager slot and joins the list of live managers, whose newest member supplies the current
 * common classes. The ClassID lookups answer null or -1 until BuildClassIDTables has run, which by
 * default finds classes by name through the type table.
 */
#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Scripting/IScriptingMethodFactory.h"
#include "Runtime/Scripting/IScriptingTypeProvider.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
const char kEngineNamespace[] = "KestoEngine";

// The live managers, oldest first: the common classes are the newest one's. A manager made
// for a while beside the running one (a test's, a copy's) hands them back when it goes.
dynamic_array<ScriptingManager*> s_LiveManagers(kMemMono);

// Has to run after every change to the list: the published pointer reaches into a manager and must
// not outlast it.
void PointCommonClassesAtNewestManager()
{
    SetCurrentCommonScriptingClasses(s_LiveManagers.empty() ? nullptr : &s_LiveManagers.back()->GetCommonClasses());
}
}

ScriptingManager* GetScriptingManagerPtr()
{
    // The slot may hold a stand-in of the same ClassID in builds without this bridge.
    return dynamic_cast<ScriptingManager*>(GetManagerPtrByIndex(kMonoManager));
}

// Needs a ScriptingManager in the slot; code that may run before one exists has to test
// GetScriptingManagerPtr instead.
ScriptingManager& GetScriptingManager() { return *GetScriptingManagerPtr(); }

ScriptingMethodTable* GetScriptingMethodTable()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetScriptingMethodTable() : nullptr;
}

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider, IScriptingMethodFactory* factory)
    : GlobalGameManager(label, mode), m_CommonClasses(), m_ClassIDToClass(kMemMono), m_ClassIDByClass(kMemMono), m_MethodFactory(factory)
{
    m_TypeTable = KESTO_NEW(ScriptingTypeTable, kMemMono)(provider);
    // The type table has to exist by now, since the method table is given its pointer for lookups
    // by class name.
    m_MethodTable = KESTO_NEW(ScriptingMethodTable, kMemMono)(m_MethodFactory, m_TypeTable);
    s_LiveManagers.push_back(this);
    PointCommonClassesAtNewestManager();
    SetManagerByIndex(kMonoManager, this);
}

ScriptingManager::~ScriptingManager()
{
    // A manager already replaced in the slot by a newer one leaves that registration alone.
    if (GetManagerPtrByIndex(kMonoManager) == this)
        SetManagerByIndex(kMonoManager, nullptr);
    s_LiveManagers.erase(std::remove(s_LiveManagers.begin(), s_LiveManagers.end(), this), s_LiveManagers.end());
    PointCommonClassesAtNewestManager();
    KESTO_DELETE(m_TypeTable, kMemMono);
    // Clear hands each record back to the factory, so the factory is deleted last.
    m_MethodTable->Clear();
    KESTO_DELETE(m_MethodTable, kMemMono);
    KESTO_DELETE(m_MethodFactory, kMemMono);
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    if (classID < 0 || (size_t)classID >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[classID];
}

int ScriptingManager::GetClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    // Pairs compare by class alone, so the 0 is only filler. lower_bound gives the first entry not
    // below the class, which may be the end or another class, hence both checks.
    ClassIDPair key = { klass, 0 };
    const ClassIDPair* at = std::lower_bound(m_ClassIDByClass.begin(), m_ClassIDByClass.end(), key);
    return at != m_ClassIDByClass.end() && at->klass == klass ? at->classID : -1;
}

ScriptingObjectPtr ScriptingManager::CreateInstanceOfClass(ScriptingClassPtr klass)
{
    return klass != nullptr ? NewScriptingObject(klass) : nullptr;
}

int ScriptingManager::GetEngineClassIDCount() const
{
    return kClassCount;
}

const char* ScriptingManager::GetEngineClassName(int classID) const
{
    return Object::IsClassRegistered(classID) ? Object::GetClassNameByID(classID).c_str() : "";
}

ScriptingClassPtr ScriptingManager::FindEngineClassQuiet(const char* name)
{
    return m_TypeTable->GetTypeByName(kEngineNamespace, name);
}

void ScriptingManager::ClearClassIDTables()
{
    m_ClassIDToClass.clear_dealloc();
    m_ClassIDByClass.clear_dealloc();
}

void ScriptingManager::BuildClassIDTables()
{
    const int count = GetEngineClassIDCount();
    ClearClassIDTables();
    m_ClassIDToClass.resize_initialized(count, nullptr);
    ScriptingClassPtr engineObject = FindEngineClassQuiet("Object");
    for (int classID = 0; classID < count; classID++)
    {
        const char* name = GetEngineClassName(classID);
        ScriptingClassPtr own = name != nullptr && name[0] != 0 ? FindEngineClassQuiet(name) : nullptr;
        m_ClassIDToClass[classID] = own;
        // A registered class without a managed class of its own takes its nearest ancestor's.
        if (own == nullptr && engineObject != nullptr && Object::IsClassRegistered(classID))
        {
            int ancestor = classID;
            // The climb ends after ID 0 has been tried. The depth limit stops it even if the
            // superclass chain never reaches 0.
            for (int depth = 0; ancestor != 0 && depth < count; depth++)
            {
                ancestor = Object::GetSuperClassID(ancestor);
                const char* ancestorName = GetEngineClassName(ancestor);
                ScriptingClassPtr klass = ancestorName != nullptr && ancestorName[0] != 0 ? FindEngineClassQuiet(ancestorName) : nullptr;
                // A class that merely shares the ancestor's name, without deriving from the
                // engine's Object, is passed over and the climb goes on.
                if (klass != nullptr && (klass == engineObject || mono_class_is_subclass_of(klass, engineObject, false)))
                {
                    m_ClassIDToClass[classID] = klass;
                    break;
                }
            }
        }
        // Only exact counterparts go into the reverse table: the class carries the native
        // class's own name.
        if (own == nullptr || !Object::IsClassRegistered(classID) || Object::GetClassNameByID(classID) != mono_class_get_name(own))
            continue;
        ClassIDPair pair = { own, classID };
        // Inserting at the lower bound keeps the array sorted for GetClassIDForScriptingClass:
        // with classes at 0x100 and 0x300, one at 0x200 goes to index 1. A class already present
        // takes the later ID instead of a second entry.
        ClassIDPair* at = std::lower_bound(m_ClassIDByClass.begin(), m_ClassIDByClass.end(), pair);
        if (at != m_ClassIDByClass.end() && at->klass == own)
            at->classID = classID;
        else
            m_ClassIDByClass.insert(at, pair);
    }
}
