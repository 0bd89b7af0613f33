/*
 * Opens serialized files, ties the objects in them to instance IDs, and loads them on the spot or
 * on a loading thread. A path name gives a file index, which picks a stream and its two file-ID
 * tables; the remapper joins a file index and local ID to an instance ID. Threaded loading queues
 * a node in m_ThreadedAwake, reads the object and marks the node completed; the main thread then
 * registers and awakes it, in timed steps or all at once. m_Mutex guards files and IDs;
 * m_IntegrationMutex guards the awake list and is taken alone or inside m_Mutex.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectTableBatch.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/IntegrationClock.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

const char* const kBuiltinResourcesPathName = "library/kesto default resources";
const char* const kBuiltinOldWebResourcesPathName = "library/kesto_web_old";

namespace
{
PersistentManager* s_PersistentManager = nullptr;

enum
{
    kFileBlockSize = 7168,
    kReservedInstanceIDs = 10000,
};

bool IsRegularFile(const EngineString& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A path name met in a file may only name something below the data folder.
bool IsSafeReferencedPathName(const EngineString& pathName)
{
    if (pathName.empty() || pathName[0] == '/' || pathName[0] == '~')
        return false;
    size_t start = 0;
    // Walks the components between slashes and refuses one that is exactly two dots. In a/../b the
    // spans are 0 to 1 and then 2 to 4, which is refused; a..b is one component of four characters
    // and passes.
    while (start <= pathName.size())
    {
        size_t end = pathName.find('/', start);
        if (end == EngineString::npos)
            end = pathName.size();
        if (end - start == 2 && pathName[start] == '.' && pathName[start + 1] == '.')
            return false;
        start = end + 1;
    }
    return true;
}

// Orders m_PathRemaps for the binary searches. It must ignore case just as the equality tests
// after each search do, or a name in other capitals would be missed.
bool RemapLess(const std::pair<EngineString, EngineString>& a, const EngineString& name)
{
    return StrICmp(a.first, name) < 0;
}

// How many objects ahead integration asks the object table to fetch a bucket.
const size_t kPrefetchAhead = 3;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The manager whose main mutex the calling thread holds for a whole load: references resolved
// meanwhile (one per stored reference) look the remapper up without locking it again.
thread_local const PersistentManager* t_LoadingUnderMainMutex = nullptr;

// Marks this thread as holding the manager's main mutex for the length of a scope. Declare it
// after the Mutex::AutoLock: locals are destroyed in reverse order, so the mark is gone before the
// mutex is released and no reference is resolved without the lock.
class LoadingUnderMainMutex
{
public:
    // Keeps the previous mark, since one load can lead to another on the same thread and the inner
    // scope must not clear the outer mark.
    explicit LoadingUnderMainMutex(const PersistentManager* manager) : m_Previous(t_LoadingUnderMainMutex) { t_LoadingUnderMainMutex = manager; }
    ~LoadingUnderMainMutex() { t_LoadingUnderMainMutex = m_Previous; }
    LoadingUnderMainMutex(const LoadingUnderMainMutex&) = delete;
    LoadingUnderMainMutex& operator=(const LoadingUnderMainMutex&) = delete;

private:
    const PersistentManager* m_Previous;
};

// Under the main mutex, so one thread at a time counts: a plain store of the next value, not an
// atomic add per object. Readers on other threads see each count whole.
void CountProgress(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->doneItems.store(progress->doneItems.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
} // namespace

// The main mutex, then the integration mutex, then the object table's; the stream-name mutex last
// and alone (the engine's lock order is written at the object table's mutex, BaseObject.cpp).
PersistentManager::PersistentManager(int maxCachedBlocks)
    : m_Remapper(KESTO_NEW(Remapper, kMemSerialization)()), m_MaxCachedBlocks(maxCachedBlocks), m_IntegrationAllowed(false),
      m_ThreadedAwake(kMemSerialization)
{
    // Publishes this manager from the base constructor, when the derived part is not built yet, so
    // nothing may use it through these pointers until construction ends.
    s_PersistentManager = this;
    SetPersistentManagerInterface(this);
    RegisterPersistentManagerTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        for (size_t i = 0; i < m_Streams.size(); ++i)
            CloseStream(int(i));
        KESTO_DELETE(m_Remapper, kMemSerialization);
        ClearTransferNameConversions();
    }
    // Cleared only if it still names this manager, because one made later has put itself there.
    if (s_PersistentManager == this)
        s_PersistentManager = nullptr;
    if (GetPersistentManagerInterface() == this)
        SetPersistentManagerInterface(nullptr);
}

PersistentManager& GetPersistentManager()
{
    return *s_PersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

void InitPersistentManager()
{
    // A second call does nothing. The constructor stores the new manager in s_PersistentManager,
    // so the result needs no storing here.
    if (s_PersistentManager == nullptr)
        KESTO_NEW(PathNamePersistentManager, kMemSerialization)(2);
}

void CleanupPersistentManager()
{
    PersistentManager* manager = s_PersistentManager;
    KESTO_DELETE(manager, kMemSerialization);
    s_PersistentManager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Streams and path names

void PersistentManager::AddStream()
{
    // The three tables share one file index and must grow together, as PostLoadStreamNameSpace and
    // CloseStream use an index in all of them.
    m_Streams.push_back(StreamRecord());
    m_GlobalToLocal.push_back(std::map<int, int>());
    m_LocalToGlobal.push_back(std::map<int, int>());
}

void PersistentManager::SetReferencedOnly(int fileIndex, bool referencedOnly)
{
    if (IsValidFileIndex(fileIndex))
        m_Streams[fileIndex].referencedOnly = referencedOnly;
}

void PersistentManager::SetPathRemap(const EngineString& pathName, const EngineString& absolutePath)
{
    // New entries go in at their lower bound, which keeps the list sorted for the same search in
    // RemapToAbsolutePath and ResolvePathForOpening.
    auto at = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), pathName, RemapLess);
    bool exists = at != m_PathRemaps.end() && StrICmp(at->first, pathName) == 0;
    if (absolutePath.empty())
    {
        if (exists)
            m_PathRemaps.erase(at);
        return;
    }
    if (!exists)
        m_PathRemaps.insert(at, std::make_pair(pathName, absolutePath));
}

EngineString PersistentManager::RemapToAbsolutePath(const EngineString& pathName)
{
    auto at = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), pathName, RemapLess);
    if (at != m_PathRemaps.end() && StrICmp(at->first, pathName) == 0)
        return at->second;
    return PathToAbsolutePath(pathName);
}

bool PersistentManager::IsBuiltinResourcesPathName(const EngineString& pathName) const
{
    return StrICmp(pathName.c_str(), kBuiltinResourcesPathName) == 0 || StrICmp(pathName.c_str(), kBuiltinOldWebResourcesPathName) == 0;
}

// A remap is taken before the check on referenced names, so a remapped name is opened even if only
// other files brought it in. fileIndex must be valid.
bool PersistentManager::ResolvePathForOpening(int fileIndex, const EngineString& pathName, EngineString& absolutePath)
{
    auto at = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), pathName, RemapLess);
    if (at != m_PathRemaps.end() && StrICmp(at->first, pathName) == 0)
    {
        absolutePath = at->second;
        return true;
    }
    // Names that only files brought in are resolved below the data folder and nowhere else.
    if (m_Streams[fileIndex].referencedOnly && !IsSafeReferencedPathName(pathName))
    {
        // GetStream comes back here on each attempt to open the file, so the error is logged once
        // per file index.
        if (!m_Streams[fileIndex].refusalReported)
        {
            m_Streams[fileIndex].refusalReported = true;
            std::string message = "Refusing to open the external reference '";
            message.append(pathName.data(), pathName.size());
            message += "': only relative paths inside the data folder may be referenced.";
            ErrorString(message.c_str());
        }
        return false;
    }
    absolutePath = PathToAbsolutePath(pathName);
    return true;
}

// Returns the open file or opens it at first use. A failure leaves the stream null, so the next
// call tries again. Callers such as GetSerializedFile already hold m_Mutex when they come here, so
// the mutex must let the same thread lock it twice.
SerializedFile* PersistentManager::GetStream(int fileIndex)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!IsValidFileIndex(fileIndex))
        return nullptr;
    if (m_Streams[fileIndex].stream != nullptr)
        return m_Streams[fileIndex].stream;

    EngineString pathName = PathIDToPathName(fileIndex);
    if (pathName.empty())
        return nullptr;
    EngineString absolutePath;
    if (!ResolvePathForOpening(fileIndex, pathName, absolutePath) || !IsRegularFile(absolutePath))
        return nullptr;

    const bool builtin = IsBuiltinResourcesPathName(pathName);
    // Each image is a file beside the main one, named by its path, a dot and the extension. A
    // missing one stays null and is no error.
    SerializedResourceImage* images[kResourceImageCount] = { nullptr, nullptr, nullptr };
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        EngineString imagePath = absolutePath;
        imagePath += ".";
        imagePath += kResourceImageExtensions[i];
        if (IsRegularFile(imagePath))
            images[i] = KESTO_NEW(SerializedResourceImage, kMemResource)(imagePath, i == kResourceImageStreamed);
    }

    SerializedFile* file = KESTO_NEW(SerializedFile, kMemSerialization)();
    if (!file->InitializeRead(absolutePath, images, kFileBlockSize, size_t(m_MaxCachedBlocks), builtin ? kSerializedFileBuiltinResources : 0, 0))
    {
        KESTO_DELETE(file, kMemSerialization);
        return nullptr;
    }
    // Must be set before the next call, which reads the file back from the stream record.
    m_Streams[fileIndex].stream = file;
    PostLoadStreamNameSpace(fileIndex);
    return file;
}

// Builds the tables between the file IDs used inside this file and the manager's file indices. For
// file index 4 with two externals that get indices 7 and 9, file IDs 1 and 2 lead to 7 and 9, and
// file ID 0 leads to 4 itself.
void PersistentManager::PostLoadStreamNameSpace(int fileIndex)
{
    SerializedFile& file = *m_Streams[fileIndex].stream;
    m_Streams[fileIndex].highestLocalID = std::max(m_Streams[fileIndex].highestLocalID, file.GetHighestID());

    // Inserting a path name may add a file index and grow the tables: index them afresh.
    const dynamic_array<FileIdentifier>& externals = file.GetExternalRefs();
    for (size_t j = 0; j < externals.size(); ++j)
    {
        int global = InsertReferencedPathName(externals[j].path.c_str());
        // An external without an index leaves a gap: the next one keeps its own ID, and references
        // through the gap resolve to instance ID 0.
        if (global < 0)
            continue;
        m_GlobalToLocal[fileIndex][global] = int(j + 1);
        m_LocalToGlobal[fileIndex][int(j + 1)] = global;
    }
    // Written after the externals, so a file that lists itself still gets file ID 0 and not that
    // entry's ID.
    m_GlobalToLocal[fileIndex][fileIndex] = 0;
    m_LocalToGlobal[fileIndex][0] = fileIndex;
}

// Closes the file but keeps its index and the remapper's instance IDs, so GetStream can open it
// again under the same identifiers. The tables describe the closed file's externals and are
// rebuilt on opening. The caller holds m_Mutex.
void PersistentManager::CloseStream(int fileIndex)
{
    if (!IsValidFileIndex(fileIndex))
        return;
    KESTO_DELETE(m_Streams[fileIndex].stream, kMemSerialization);
    m_GlobalToLocal[fileIndex].clear();
    m_LocalToGlobal[fileIndex].clear();
}

SerializedFile* PersistentManager::GetSerializedFile(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    return GetStream(FindFileIndex(pathName));
}

bool PersistentManager::IsStreamLoaded(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindFileIndex(pathName);
    return IsValidFileIndex(index) && m_Streams[index].stream != nullptr;
}

void PersistentManager::AddStreamName(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_StreamNameMutex);
    m_StreamNames.insert(pathName);
}

void PersistentManager::RemoveStreamName(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_StreamNameMutex);
    m_StreamNames.erase(pathName);
}

// Takes only the stream-name mutex, so it needn't wait for a load that holds m_Mutex.
bool PersistentManager::IsExternalStream(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_StreamNameMutex);
    return m_StreamNames.count(pathName) != 0;
}

// Replaces a file already open under the name. The old one is closed before the new path is
// checked, so a failure leaves the name with no open file.
bool PersistentManager::LoadExternalStream(const EngineString& pathName, const EngineString& absolutePath)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    if (!IsValidFileIndex(index))
        return false;
    if (m_Streams[index].stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        // The old file goes first: its tables and ID pairs would otherwise describe the new one.
        dynamic_array<int32_t> removed(kMemSerializationTemp);
        m_Remapper->RemoveCompleteFile(index, &removed);
        for (int32_t id : removed)
            if (Object* alive = Object::FindByInstanceIDLocked(id))
                alive->SetIsPersistent(false);
        CloseStream(index);
    }
    if (!IsRegularFile(absolutePath))
        return false;

    SerializedFile* file = KESTO_NEW(SerializedFile, kMemSerialization)();
    if (!file->InitializeRead(absolutePath, nullptr, kFileBlockSize, size_t(m_MaxCachedBlocks), kSerializedFileFromPlayerFile, 0))
    {
        KESTO_DELETE(file, kMemSerialization);
        return false;
    }
    file->SetFromStream(true);
    m_Streams[index].stream = file;
    PostLoadStreamNameSpace(index);
    AddStreamName(pathName);
    return true;
}

// Unlike the overload above, this one refuses a name whose file is open and leaves that file
// alone.
bool PersistentManager::LoadExternalStream(const EngineString& pathName, const EngineString& absolutePath, int options, uint64_t baseOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    if (!IsValidFileIndex(index) || m_Streams[index].stream != nullptr || !IsRegularFile(absolutePath))
        return false;

    SerializedFile* file = KESTO_NEW(SerializedFile, kMemSerialization)();
    if (!file->InitializeRead(absolutePath, nullptr, kFileBlockSize, size_t(m_MaxCachedBlocks), options, baseOffset))
    {
        KESTO_DELETE(file, kMemSerialization);
        return false;
    }
    file->SetFromStream(true);
    m_Streams[index].stream = file;
    PostLoadStreamNameSpace(index);
    AddStreamName(pathName);
    return true;
}

bool PersistentManager::LoadStreamFromMemory(const EngineString& pathName, uint8_t** blocks, uint64_t baseOffset, size_t fileLength)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    if (!IsValidFileIndex(index) || m_Streams[index].stream != nullptr)
        return false;

    const int options = IsBuiltinResourcesPathName(pathName) ? kSerializedFileBuiltinResources | kSerializedFileFromPlayerFile : kSerializedFileFromPlayerFile;
    SerializedFile* file = KESTO_NEW(SerializedFile, kMemSerialization)();
    if (!file->InitializeMemoryBlocks(RemapToAbsolutePath(pathName), blocks, fileLength, baseOffset, options))
    {
        KESTO_DELETE(file, kMemSerialization);
        return false;
    }
    m_Streams[index].stream = file;
    PostLoadStreamNameSpace(index);
    AddStreamName(pathName);
    return true;
}

void PersistentManager::UnloadStream(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindFileIndex(pathName);
    if (!IsValidFileIndex(index) || m_Streams[index].stream == nullptr)
        return;
    CloseStream(index);
    RemoveStreamName(pathName);
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].stream;
        if (file == nullptr)
            continue;
        // GetStream could not bring these back as they were: it opens by path name and knows
        // neither their memory blocks nor the options they were opened with.
        if (file->IsFromMemory() || file->IsFromStream())
        {
            ++kept;
            continue;
        }
        CloseStream(int(i));
        ++unloaded;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", unloaded, kept, 0);
}

void PersistentManager::PushLoadingFile(int fileIndex)
{
    Mutex::AutoLock lock(m_Mutex);
    PushLoading(fileIndex);
}

void PersistentManager::PopLoadingFile()
{
    Mutex::AutoLock lock(m_Mutex);
    PopLoading();
}

// An entry's position is its file ID, with the file itself at 0. A table holding IDs 0 and 2 gives
// three names, the middle one empty. A closed file gives an empty list, as its table has been
// cleared.
void PersistentManager::GetReferencedPathNames(int fileIndex, std::vector<EngineString>& pathNames)
{
    Mutex::AutoLock lock(m_Mutex);
    pathNames.clear();
    if (!IsValidFileIndex(fileIndex))
        return;
    for (const auto& entry : m_LocalToGlobal[fileIndex])
    {
        if (pathNames.size() <= size_t(entry.first))
            pathNames.resize(size_t(entry.first) + 1);
        pathNames[size_t(entry.first)] = PathIDToPathName(entry.second);
    }
}

// ---------------------------------------------------------------------------------------------
// Identifiers

int32_t PersistentManager::GetInstanceIDForPath(const EngineString& pathName, int32_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    return m_Remapper->GetOrCreateInstanceID(SerializedObjectIdentifier(index, localID));
}

int PersistentManager::GetClassIDFromPathAndFileID(const EngineString& pathName, int32_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetStream(FindFileIndex(pathName));
    if (file == nullptr || !file->IsAvailable(localID))
        return -1;
    return file->GetClassID(localID);
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int32_t& instanceID)
{
    instanceID = 0;
    if (local.localIdentifierInFile == 0)
        return;
    // True only on the thread that took the main mutex for a load, since the marker is
    // thread-local. Other callers take the lock below.
    if (t_LoadingUnderMainMutex == this)
    {
        // A reference into the file being read (file ID 0) is the usual one.
        if (local.localSerializedFileIndex == 0 && IsValidFileIndex(m_LoadingTop))
            instanceID = m_Remapper->GetOrCreateInstanceID(SerializedObjectIdentifier(m_LoadingTop, local.localIdentifierInFile));
        else
            LocalIdentifierToInstanceIDLocked(local, instanceID);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    LocalIdentifierToInstanceIDLocked(local, instanceID);
}

// Needs m_Mutex and an instanceID already set to 0, as the early returns leave it untouched. With
// file 4 on top and file ID 1 leading to index 7, the reference (1, 25) becomes the identifier (7,
// 25).
void PersistentManager::LocalIdentifierToInstanceIDLocked(const LocalSerializedObjectIdentifier& local, int32_t& instanceID)
{
    int top = TopOfLoadingStack();
    if (!IsValidFileIndex(top))
        return;
    int global = top;
    if (local.localSerializedFileIndex != 0)
    {
        const std::map<int, int>& table = m_LocalToGlobal[top];
        auto found = table.find(local.localSerializedFileIndex);
        if (found == table.end())
            return;
        global = found->second;
    }
    instanceID = m_Remapper->GetOrCreateInstanceID(SerializedObjectIdentifier(global, local.localIdentifierInFile));
}

// Expresses an instance ID as seen from the file on top of the loading stack. ID 0, an ID the
// remapper doesn't know and an empty stack all give the null reference, 0 and 0.
void PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& local)
{
    local.localSerializedFileIndex = 0;
    local.localIdentifierInFile = 0;
    if (instanceID == 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return;
    int top = TopOfLoadingStack();
    if (!IsValidFileIndex(top) || !IsValidFileIndex(identifier.serializedFileIndex))
        return;

    std::map<int, int>& globalToLocal = m_GlobalToLocal[top];
    auto found = globalToLocal.find(identifier.serializedFileIndex);
    int fileID;
    if (found != globalToLocal.end())
        fileID = found->second;
    else if (identifier.serializedFileIndex == top)
    {
        fileID = 0;
        globalToLocal[top] = 0;
        m_LocalToGlobal[top][0] = top;
    }
    else
    {
        // A new external reference of the file being written.
        std::map<int, int>& localToGlobal = m_LocalToGlobal[top];
        // Finds the highest file ID in use. With 0, 1 and 2 taken it is 2; adding the reference
        // makes the file's list three long, 3 - 1 is 2 again, and the new ID is 3. The list
        // decides where an external without an index made it longer than the table.
        int externals = 0;
        for (const auto& entry : localToGlobal)
            externals = std::max(externals, entry.first);
        if (SerializedFile* file = m_Streams[top].stream)
        {
            FileIdentifier reference;
            reference.path = PathIDToPathName(identifier.serializedFileIndex);
            file->GetExternalRefs().push_back(reference);
            externals = std::max(externals, int(file->GetExternalRefs().size()) - 1);
        }
        fileID = externals + 1;
        globalToLocal[identifier.serializedFileIndex] = fileID;
        localToGlobal[fileID] = identifier.serializedFileIndex;
    }
    local.localSerializedFileIndex = fileID;
    local.localIdentifierInFile = identifier.localIdentifierInFile;
}

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier);
}

bool PersistentManager::RemoveObjectsFromPath(const EngineString& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindFileIndex(pathName);
    if (index < 0)
        return false;
    m_Remapper->RemoveCompleteFile(index, nullptr);
    return true;
}

void PersistentManager::AssignObjectToPath(int32_t instanceID, const EngineString& pathName, int32_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    m_Remapper->Assign(SerializedObjectIdentifier(index, localID), instanceID);
}

// Adds to ids without clearing it. The remapper's list includes objects that aren't loaded, and
// the object table picks out those alive.
void PersistentManager::GetLoadedInstanceIDsAtPath(const EngineString& pathName, std::set<int32_t>& ids)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindFileIndex(pathName);
    if (index < 0)
        return;
    dynamic_array<int32_t> all(kMemSerializationTemp);
    m_Remapper->GetAllInstanceIDsOfFile(index, all);
    LockObjectTable();
    for (int32_t id : all)
        if (Object::FindByInstanceID(id) != nullptr)
            ids.insert(id);
    UnlockObjectTable();
}

void PersistentManager::ReserveInstanceIDs()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Remapper->RaiseHighestInstanceID(kReservedInstanceIDs);
    Object::LowerRunTimeInstanceIDCounter();
}

// Cuts the tie between an object and its file. Mode 1 also calls DestroyObject on the file,
// opening it if need be. An ID with no living object still loses its mapping, but a living object
// that isn't persistent ends the call at once.
void PersistentManager::MakeObjectNonPersistent(int32_t instanceID, int mode)
{
    Object* alive = Object::FindByInstanceIDLocked(instanceID);
    if (alive != nullptr && !alive->IsPersistent())
        return;

    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        if (mode == 1)
            if (SerializedFile* file = GetStream(identifier.serializedFileIndex))
                file->DestroyObject(identifier.localIdentifierInFile);
        m_Remapper->Remove(instanceID);
    }
    if (alive != nullptr)
        alive->SetIsPersistent(false);
}

// ---------------------------------------------------------------------------------------------
// Main-thread loading

void PersistentManager::AwakeLoadedObject(Object& object, int mode)
{
    // The repair comes first, so AwakeAfterLoad sees the repaired object. Mode 3 is passed for
    // objects from the awake list, mode 1 for those read on the spot.
    RepairLoadedGameObject(object);
    object.AwakeAfterLoad(mode);
}

// Tries three sources in turn: a completed node in the awake list, a living object, and the file.
// A completed node without an object gives null and no second read.
Object* PersistentManager::LoadObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    LoadingUnderMainMutex held(this);

    m_IntegrationMutex.Lock();
    if (AwakeNode* waiting = FindThreadedAwake(instanceID))
    {
        if (waiting->data.completed)
        {
            // Copied out first, because taking the node can drop it and waiting points into the
            // list.
            Object* object = waiting->data.object;
            TakeThreadedAwake(instanceID);
            // Registered before the mutex is released, so a thread holding it can't find the
            // object missing from both the awake list and the object table.
            if (object != nullptr)
                Object::RegisterInstanceID(object);
            m_IntegrationMutex.Unlock();
            if (object != nullptr)
                AwakeLoadedObject(*object, 3);
            return object;
        }
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
    }
    m_IntegrationMutex.Unlock();

    // Already alive (a caller raced us to it): never make a second object under one ID.
    if (Object* alive = Object::FindByInstanceIDLocked(instanceID))
        return alive;

    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;

    Object* object = nullptr;
    // File ID 0 in a reference means the file on top of this stack, so the file must be there
    // while the object is read.
    PushLoading(identifier.serializedFileIndex);
    file->ReadObject(identifier.localIdentifierInFile, instanceID, kRegisterNow, true, &object);
    PopLoading();
    if (object != nullptr)
        AwakeLoadedObject(*object, 1);
    return object;
}

// Reads the stored data again for a living object under its own ID and awakes it. Null gives false
// without an error message.
bool PersistentManager::ReloadObjectFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    PushLoading(identifier.serializedFileIndex);
    file->ReadObject(identifier.localIdentifierInFile, object->GetInstanceID(), kRegisterNow, true, &object);
    PopLoading();
    AwakeLoadedObject(*object, 1);
    return true;
}

// The awake list is asked first and its mutex released again, which keeps the lock order. A load
// can hold m_Mutex for its whole batch, and an ID in flight is answered here without waiting for
// that.
bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (m_ThreadedAwakeMap.Contains(instanceID) || m_InFlightGone.count(instanceID) != 0)
            return true;
    }
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return false;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    const ClassInfo* info = Object::FindClassInfo(file->GetClassID(identifier.localIdentifierInFile));
    return info != nullptr && !info->isAbstract && info->factory != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Loading-thread loading

Object* PersistentManager::ReadAndQueueThreaded(int fileIndex, int32_t localID, int32_t instanceID, bool persistent, LoadProgress* progress,
    InFlightSkip skip, PendingCompletion* pending)
{
    // The caller holds m_Mutex and has the file open. The node is queued first, then the object is
    // made, read and awoken for this thread, and the node is completed last, so integration stops
    // at it until the object is ready.
    SerializedFile* file = m_Streams[fileIndex].stream;
    uint64_t sequence;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (pending != nullptr)
            CompletePending(*pending);
        // Queueing the node puts the ID in flight. The map is probed once: an ID already waiting
        // is in flight when its node came after the set was last cleared.
        if (skip != kReadEvenInFlight && !m_InFlightGone.empty() && m_InFlightGone.count(instanceID) != 0)
        {
            CountProgress(progress);
            return nullptr;
        }
        // A node that cannot be stored leaves the object unread.
        if (!m_ThreadedAwake.reserve_one())
        {
            CountProgress(progress);
            return nullptr;
        }
        // A node keeps its sequence while the front moves. With front 100 and 5 nodes the next
        // sequence is 105; once two nodes have left the front it is 102, and 105 is found at place
        // 3.
        sequence = m_ThreadedAwakeFront + m_ThreadedAwake.size();
        bool added = false;
        uint64_t* placed = m_ThreadedAwakeMap.FindOrAdd(instanceID, added);
        // For an ID already in the map, kSkipInFlightOrWaiting skips it in any case,
        // kSkipReadThisBatch only if its node is not older than m_InFlightFrom.
        if (placed == nullptr || (!added && (skip == kSkipInFlightOrWaiting || (skip == kSkipReadThisBatch && *placed >= m_InFlightFrom))))
        {
            CountProgress(progress);
            return nullptr;
        }
        *placed = sequence;
        // Room was reserved before the ID went into the map, so the map doesn't name a node that
        // could not be added.
        m_ThreadedAwake.emplace_back();
        m_ThreadedAwake.back().data.instanceID = instanceID;
        ++m_ThreadedAwakeWaiting;
    }

    // Made before its data is read, so that a read this one leads to finds it.
    Object* object = file->ProduceObject(localID, instanceID, kRegisterLater);
    if (object != nullptr)
    {
        // The list was unlocked meanwhile and may have been emptied, which moves the front past
        // this sequence; the range test catches that.
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (sequence >= m_ThreadedAwakeFront && sequence - m_ThreadedAwakeFront < m_ThreadedAwake.size())
            m_ThreadedAwake[size_t(sequence - m_ThreadedAwakeFront)].data.reading = object;
    }
    // A batch of one file has it on top already.
    const bool push = TopOfLoadingStack() != fileIndex;
    if (push)
        PushLoading(fileIndex);
    if (object != nullptr)
        file->ReadObject(localID, instanceID, kRegisterLater, persistent, &object);
    if (push)
        PopLoading();
    // Runs before the node is completed, so integration can't awake the object on the main thread
    // at the same time.
    if (object != nullptr)
        object->AwakeOnLoadingThread();
    CountProgress(progress);

    // Leaves the completion to the next object or the end of the batch, which saves a lock; until
    // then integration stalls at this node.
    if (pending != nullptr)
    {
        pending->sequence = sequence;
        pending->object = object;
        pending->pending = true;
        return object;
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    CompleteThreadedAwake(sequence, object);
    return object;
}

// Needs the integration mutex. A null object is completed too, so a failed read doesn't block the
// nodes behind it.
void PersistentManager::CompleteThreadedAwake(uint64_t sequence, Object* object)
{
    // Integration leaves a node in the list until it is completed; only emptying the whole list
    // (moving it to an awake queue) drops it earlier.
    if (sequence >= m_ThreadedAwakeFront && sequence - m_ThreadedAwakeFront < m_ThreadedAwake.size())
    {
        ThreadedAwakeData& data = m_ThreadedAwake[size_t(sequence - m_ThreadedAwakeFront)].data;
        data.object = object;
        data.completed = true;
    }
}

// Remembers an ID whose node left the list since the in-flight set was cleared, so a batch can
// still skip it.
void PersistentManager::NoteLeftAwakeList(int32_t instanceID, uint64_t sequence)
{
    if (sequence >= m_InFlightFrom)
        m_InFlightGone.insert(instanceID);
}

// Starts a new in-flight period. With front 40 and 10 nodes in the list the mark becomes 50: those
// still waiting count as older, and the next one queued is the first inside.
void PersistentManager::ClearInFlight()
{
    m_InFlightGone.clear();
    m_InFlightFrom = m_ThreadedAwakeFront + m_ThreadedAwake.size();
}

void PersistentManager::CompletePending(PendingCompletion& pending)
{
    if (!pending.pending)
        return;
    CompleteThreadedAwake(pending.sequence, pending.object);
    pending.pending = false;
}

// Needs the integration mutex; the pointer holds until the list changes. A node's place is its
// sequence's distance from the front.
PersistentManager::AwakeNode* PersistentManager::FindThreadedAwake(int32_t instanceID)
{
    const uint64_t* sequence = m_ThreadedAwakeMap.Find(instanceID);
    if (sequence == nullptr)
        return nullptr;
    return &m_ThreadedAwake[size_t(*sequence - m_ThreadedAwakeFront)];
}

// Takes a node from anywhere in the list. It is only marked, because removing it from the middle
// would shift the nodes behind it away from their sequences.
void PersistentManager::TakeThreadedAwake(int32_t instanceID)
{
    const uint64_t* found = m_ThreadedAwakeMap.Find(instanceID);
    if (found == nullptr)
        return;
    // Copied, since found points into the map entry erased below.
    const uint64_t sequence = *found;
    AwakeNode& node = m_ThreadedAwake[size_t(sequence - m_ThreadedAwakeFront)];
    NoteLeftAwakeList(instanceID, sequence);
    m_ThreadedAwakeMap.Erase(instanceID);
    if (!node.taken)
    {
        node.taken = true;
        --m_ThreadedAwakeWaiting;
    }
    TrimThreadedAwake();
}

// Needs a front node that isn't taken, which TrimThreadedAwake ensures while the list isn't empty.
void PersistentManager::TakeFirstThreadedAwake()
{
    AwakeNode& node = m_ThreadedAwake.front();
    NoteLeftAwakeList(node.data.instanceID, m_ThreadedAwakeFront);
    m_ThreadedAwakeMap.Erase(node.data.instanceID);
    node.taken = true;
    --m_ThreadedAwakeWaiting;
    TrimThreadedAwake();
}

void PersistentManager::TrimThreadedAwake()
{
    // With nothing waiting the whole list goes. Otherwise some node isn't taken, which ends the
    // loop below without a test for an empty list: taken, taken, waiting, taken becomes waiting,
    // taken, and the front rises by 2.
    if (m_ThreadedAwakeWaiting == 0)
    {
        m_ThreadedAwakeFront += m_ThreadedAwake.size();
        m_ThreadedAwake.clear();
        return;
    }
    while (m_ThreadedAwake.front().taken)
    {
        m_ThreadedAwake.pop_front();
        ++m_ThreadedAwakeFront;
    }
}

void PersistentManager::ClearThreadedAwake()
{
    // Nodes queued since the in-flight set was cleared stay in flight (taken ones already are).
    for (uint64_t sequence = std::max(m_InFlightFrom, m_ThreadedAwakeFront); sequence - m_ThreadedAwakeFront < m_ThreadedAwake.size(); ++sequence)
    {
        const AwakeNode& node = m_ThreadedAwake[size_t(sequence - m_ThreadedAwakeFront)];
        if (!node.taken)
            m_InFlightGone.insert(node.data.instanceID);
    }
    // Puts the front past the dropped nodes, so a read still going on finds its sequence out of
    // range and leaves the list alone.
    m_ThreadedAwakeFront += m_ThreadedAwake.size();
    m_ThreadedAwake.clear();
    m_ThreadedAwakeWaiting = 0;
    m_ThreadedAwakeMap.clear();
    m_ThreadedAwakeEmptied.Wake();
}

void PersistentManager::ReserveThreadedAwake(size_t count)
{
    // Growing the list one object at a time copies it again and again during a big load.
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_ThreadedAwake.reserve(count);
}

// Returns the object for an ID, reading it if it is neither waiting nor alive. A node still being
// read gives its unfinished object, which ends the circle when reads lead to each other.
Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    LoadingUnderMainMutex held(this);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        if (AwakeNode* waiting = FindThreadedAwake(instanceID))
            return waiting->data.completed ? waiting->data.object : waiting->data.reading;
        // Asked under the integration mutex: a timed step takes a node and registers its object in
        // one hold, so one of the two lookups finds it.
        if (Object* alive = Object::FindByInstanceIDLocked(instanceID))
            return alive;
    }

    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    if (StreamUnderMainMutex(identifier.serializedFileIndex) == nullptr)
        return nullptr;
    const bool persistent = !m_Remapper->IsPreallocatedID(instanceID);
    return ReadAndQueueThreaded(identifier.serializedFileIndex, identifier.localIdentifierInFile, instanceID, persistent, nullptr);
}

// Loads IDs that may belong to different files. It works on a copy in which IDs to pass over
// become 0, so the caller's array isn't changed.
void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    LoadingUnderMainMutex held(this);

    dynamic_array<int32_t> ids(kMemSerializationTemp);
    ids.assign(instanceIDs, instanceIDs + count);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (int32_t& id : ids)
            if (m_ThreadedAwakeMap.Contains(id))
                id = 0;
        LockObjectTable();
        Object::ClearLoadedInstanceIDs(ids.data(), ids.size());
        UnlockObjectTable();
    }
    ReserveThreadedAwake(ids.size());

    // One hold of the integration mutex an object: the in-flight test is made where the node is
    // queued, and the main mutex held for the batch is not taken again for the object's file.
    PendingCompletion pending;
    for (int32_t id : ids)
    {
        if (id == 0)
            continue;
        SerializedObjectIdentifier identifier;
        if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(id, identifier) || StreamUnderMainMutex(identifier.serializedFileIndex) == nullptr)
        {
            CountProgress(progress);
            continue;
        }
        // An earlier read in this batch may have led to this object already, so the test is made
        // again as it is queued.
        ReadAndQueueThreaded(identifier.serializedFileIndex, identifier.localIdentifierInFile, id, true, progress, kSkipInFlightOrWaiting, &pending);
    }

    Mutex::AutoLock integration(m_IntegrationMutex);
    // The last object read has no successor to complete it.
    CompletePending(pending);
    ClearInFlight();
}

// Loads the given local IDs of one file, or all of them for a count of -1, when the caller's
// arrays are not used. Otherwise instanceIDs receives the IDs; without preallocation, an object
// already waiting or alive gets 0 and isn't read.
void PersistentManager::LoadFileCompletelyThreaded(const EngineString& pathName, int32_t* localIDs, int32_t* instanceIDs, int count,
    bool preallocateIDs, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    LoadingUnderMainMutex held(this);
    int fileIndex = InsertPathName(pathName, true);
    SerializedFile* file = GetStream(fileIndex);
    if (file == nullptr)
        return;

    dynamic_array<int32_t> allLocalIDs(kMemSerializationTemp);
    dynamic_array<int32_t> allInstanceIDs(kMemSerializationTemp);
    if (count == -1)
    {
        file->GetAllFileIDs(allLocalIDs);
        count = int(allLocalIDs.size());
        if (progress != nullptr)
            progress->totalItems.fetch_add(count, std::memory_order_relaxed);
        allInstanceIDs.resize_initialized(allLocalIDs.size(), 0);
        localIDs = allLocalIDs.data();
        instanceIDs = allInstanceIDs.data();
    }
    if (count <= 0 || localIDs == nullptr || instanceIDs == nullptr)
        return;

    bool preallocated = false;
    if (preallocateIDs)
    {
        int32_t largest = 0;
        bool positive = true;
        for (int i = 0; i < count; ++i)
        {
            largest = std::max(largest, localIDs[i]);
            positive = positive && localIDs[i] > 0;
        }
        // A range that would leave the 32-bit IDs, or local IDs the range can't hold, falls back
        // to one ID per object.
        preallocated = positive && m_Remapper->PreallocateIDs(fileIndex, largest);
        // IDs in the range lie two apart for neighbouring local IDs: with a start of 20000, local
        // IDs 1 and 3 give 20002 and 20006.
        if (preallocated)
            for (int i = 0; i < count; ++i)
                instanceIDs[i] = m_Remapper->GetPreallocatedStart() + 2 * localIDs[i];
    }
    if (!preallocated)
    {
        m_Remapper->GetOrCreateInstanceIDs(fileIndex, localIDs, instanceIDs, size_t(count));
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
            if (m_ThreadedAwakeMap.Contains(instanceIDs[i]))
                instanceIDs[i] = 0;
        LockObjectTable();
        Object::ClearLoadedInstanceIDs(instanceIDs, size_t(count));
        UnlockObjectTable();
    }
    ReserveThreadedAwake(size_t(count));

    // Pushed once for the batch, so ReadAndQueueThreaded finds the file on top and needn't push it
    // each time.
    PushLoading(fileIndex);
    file->BeginBatch();
    PendingCompletion pending;
    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] == 0)
        {
            // Passed-over items count as done too, or the count would stay below the total.
            CountProgress(progress);
            continue;
        }
        // An object the batch names twice is read once.
        ReadAndQueueThreaded(fileIndex, localIDs[i], instanceIDs[i], !preallocated, progress, kSkipReadThisBatch, &pending);
    }

    // A read may have closed the file (its blocks went with it).
    if (m_Streams[fileIndex].stream == file)
        file->EndBatch();
    PopLoading();
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        CompletePending(pending);
        ClearInFlight();
    }
    // Given back only after the last read, because ReadObjectThreaded asks meanwhile whether an ID
    // is in the range.
    if (preallocated)
        m_Remapper->ClearPreallocatedIDs();
}

// The wake is called under the mutex that SetIntegrationAllowedWake also takes, so once that
// method has replaced the pointer, the old one is no longer used.
void PersistentManager::SetIntegrationAllowed(bool allowed)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_IntegrationAllowed.store(allowed);
    if (allowed && m_IntegrationAllowedWake != nullptr)
        m_IntegrationAllowedWake->Wake();
}

void PersistentManager::SetIntegrationAllowedWake(WakeableSleep* wake)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_IntegrationAllowedWake = wake;
}

// Blocks until the list is empty. The thread that integrates mustn't call it, as it would then
// wait for its own work.
void PersistentManager::AllowIntegrationAndWait()
{
    SetIntegrationAllowed(true);
    for (;;)
    {
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            if (m_ThreadedAwake.empty())
                break;
        }
        // A poll every 0.1 s, cut short when integration empties the list.
        m_ThreadedAwakeEmptied.Sleep(0.1);
    }
    SetIntegrationAllowed(false);
}

// The caller takes over registering and awaking. Copying and clearing share one hold of the mutex,
// so no node queued in between is lost.
void PersistentManager::ExtractThreadedObjects(dynamic_array<ThreadedAwakeData>& out)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    for (const AwakeNode& node : m_ThreadedAwake)
        if (!node.taken)
            out.push_back(node.data);
    ClearThreadedAwake();
}

// ---------------------------------------------------------------------------------------------
// Integration on the main thread

void PersistentManager::IntegrateThreadedObjects(float timeLimitSeconds)
{
    // TryLock keeps the main thread from waiting while another thread has the list; the step is
    // left out instead.
    if (!m_IntegrationAllowed.load() || !m_IntegrationMutex.TryLock())
        return;
    if (!m_IntegrationAllowed.load())
    {
        m_IntegrationMutex.Unlock();
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    ReserveObjectTableRoom(m_ThreadedAwakeWaiting);

    // The clock is read after the first object, then every few objects while they are cheap.
    double lastRead = 0.0;
    int integratedSinceRead = 0;
    int objectsUntilRead = 1;
    while (!m_ThreadedAwake.empty())
    {
        // Taken nodes never stay at the front.
        const ThreadedAwakeData& first = m_ThreadedAwake.front().data;
        if (!first.completed)
        {
            LogString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        Object* object = first.object;
        TakeFirstThreadedAwake();
        if (object != nullptr)
        {
            // The object table fetches the bucket of one a few places on while this one awakes,
            // and that object comes over from the loading thread's cache.
            const ThreadedAwakeData* upcoming = m_ThreadedAwake.size() > kPrefetchAhead ? &m_ThreadedAwake[kPrefetchAhead].data : nullptr;
            RegisterInstanceIDPrefetching(object, upcoming != nullptr ? upcoming->instanceID : 0);
            if (upcoming != nullptr && upcoming->object != nullptr)
                __builtin_prefetch(upcoming->object);
        }
        // AwakeAfterLoad may take long or load further objects, so it runs with the mutex free and
        // the loading thread can keep queuing.
        m_IntegrationMutex.Unlock();

        if (object != nullptr)
            AwakeLoadedObject(*object, 3);

        if (!m_IntegrationAllowed.load() || !m_IntegrationMutex.TryLock())
        {
            // Without the mutex the list can't be tested here. It may just have been emptied, so a
            // thread in AllowIntegrationAndWait is woken to look for itself.
            m_ThreadedAwakeEmptied.Wake();
            return;
        }
        ++integratedSinceRead;
        if (--objectsUntilRead > 0)
            continue;
        // Tested after an object has been awoken, so even a limit of 0 lets a step that started
        // make progress.
        const double elapsed = SecondsSince(start);
        if (elapsed > double(timeLimitSeconds))
            break;
        objectsUntilRead = ObjectsUntilNextClockRead((elapsed - lastRead) / integratedSinceRead);
        lastRead = elapsed;
        integratedSinceRead = 0;
    }
    // The loop ends with the mutex held; once it is released the loading thread may queue more.
    const bool emptied = m_ThreadedAwake.empty();
    m_IntegrationMutex.Unlock();
    if (emptied)
        m_ThreadedAwakeEmptied.Wake();
}

// Spaces clock readings by time. An object costing a quarter of kClockReadSpacingSeconds gives 4
// if the upper limit is above that; one costing more than the spacing gives 0, raised to 1. A cost
// of 0 meets the first test and doesn't reach the division.
int ObjectsUntilNextClockRead(double secondsPerObject)
{
    if (secondsPerObject * kMaxObjectsBetweenClockReads <= kClockReadSpacingSeconds)
        return kMaxObjectsBetweenClockReads;
    return std::max(1, int(kClockReadSpacingSeconds / secondsPerObject));
}

bool PersistentManager::HasThreadedObjectsToIntegrate()
{
    // Only what a step could integrate now: while the loading thread still reads (integration not
    // allowed) or the next object's loading-thread awake is not done, a waiting main thread sleeps.
    if (!m_IntegrationAllowed.load())
        return false;
    // The test above costs no lock; here permission and list are read together, so the answer fits
    // one moment.
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_IntegrationAllowed.load() && !m_ThreadedAwake.empty() && m_ThreadedAwake.front().data.completed;
}

void PersistentManager::CopyToAwakeQueue(ObjectAwakeQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    queue.Reserve(m_ThreadedAwakeWaiting);
    for (const AwakeNode& node : m_ThreadedAwake)
        if (!node.taken && node.data.object != nullptr)
            queue.Add(*node.data.object);
    ClearThreadedAwake();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // Works without a time limit and without asking whether integration is allowed. All objects
    // are registered before the first is awoken, so an AwakeAfterLoad can find the others by ID.
    ObjectAwakeQueue queue(kMemSerializationTemp);
    CopyToAwakeQueue(queue);
    queue.RegisterAll();
    queue.AwakeAll(3);
}
