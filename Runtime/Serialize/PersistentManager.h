#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Serialize/FlatIDTables.h"
#include "Runtime/Serialize/PagedIDTables.h"
#include "Runtime/Serialize/FlatQueue.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/WakeableSleep.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class ObjectAwakeQueue;
class SerializedFile;

// Progress of a batch of threaded loads: every object handled adds 1 to the done count.
struct LoadProgress
{
    std::atomic<int> totalItems{ 0 };
    std::atomic<int> doneItems{ 0 };
};

// One object read on the loading thread and waiting for integration on the main thread.
struct ThreadedAwakeData
{
    int32_t instanceID = 0;
    Object* object = nullptr;
    // The object while its data is read: a read it leads to that refers back to it (two
    // behaviours naming each other) finds it here.
    Object* reading = nullptr;
    bool completed = false;
};

// Owner of every open serialized file and the one place where (file, local ID) meets InstanceID.
// Lock order: the main mutex, then the integration mutex, then the object table; the stream-name
// mutex is taken last and alone. The main thread takes the integration mutex only by try-lock.
class PersistentManager : public PersistentManagerInterface
{
public:
    explicit PersistentManager(int maxCachedBlocks);
    virtual ~PersistentManager();

    // Path names <-> file indices (the derived class keeps the index).
    virtual int InsertPathName(const char* pathName, bool create) = 0;
    int InsertPathName(const EngineString& pathName, bool create = true) { return InsertPathName(pathName.c_str(), create); }
    virtual EngineString PathIDToPathName(int fileIndex) = 0;

    void SetPathRemap(const EngineString& pathName, const EngineString& absolutePath);
    EngineString RemapToAbsolutePath(const EngineString& pathName);

    // Identifiers.
    int32_t GetInstanceIDForPath(const EngineString& pathName, int32_t localID);
    int GetClassIDFromPathAndFileID(const EngineString& pathName, int32_t localID);
    void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int32_t& instanceID) override;
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& local) override;
    bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier);
    bool RemoveObjectsFromPath(const EngineString& pathName);
    // Gives a live object its place in a file: from then on its ID stands for (pathName, localID).
    // Writers of serialized data use it before they write the objects' references.
    void AssignObjectToPath(int32_t instanceID, const EngineString& pathName, int32_t localID);
    void GetLoadedInstanceIDsAtPath(const EngineString& pathName, std::set<int32_t>& ids);
    void ReserveInstanceIDs();
    void MakeObjectNonPersistent(int32_t instanceID, int mode) override;

    // Main-thread loading.
    Object* LoadObject(int32_t instanceID) override;
    bool ReloadObjectFromDisk(Object* object);
    bool IsObjectAvailable(int32_t instanceID) override;

    // Loading-thread loading (each holds the main mutex for its whole run).
    Object* ReadObjectThreaded(int32_t instanceID) override;
    void LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress* progress);
    // count -1 loads every object of the file (localIDs and instanceIDs may then be null).
    void LoadFileCompletelyThreaded(const EngineString& pathName, int32_t* localIDs, int32_t* instanceIDs, int count,
        bool preallocateIDs, LoadProgress* progress);
    // Sets integration allowed and waits until the main thread has integrated everything.
    void AllowIntegrationAndWait();
    void SetIntegrationAllowed(bool allowed);
    // Woken whenever integration becomes allowed, so that a main thread sleeping between its
    // integration steps starts at once (null: none).
    void SetIntegrationAllowedWake(WakeableSleep* wake);
    bool IsIntegrationAllowed() const { return m_IntegrationAllowed.load(); }
    // Moves every waiting object out (in read order) and empties the list.
    void ExtractThreadedObjects(dynamic_array<ThreadedAwakeData>& out);
    // The same into an awake queue (objects that could not be read are dropped).
    void CopyToAwakeQueue(ObjectAwakeQueue& queue);

    // Main-thread integration.
    void IntegrateThreadedObjects(float timeLimitSeconds);
    // Whether a step could integrate an object now: integration is allowed and the first waiting
    // object has finished its loading-thread awake.
    bool HasThreadedObjectsToIntegrate();
    void IntegrateAllThreadedObjects();

    // Streams.
    SerializedFile* GetStream(int fileIndex);
    SerializedFile* GetSerializedFile(const EngineString& pathName);
    bool IsStreamLoaded(const EngineString& pathName);
    bool LoadExternalStream(const EngineString& pathName, const EngineString& absolutePath);
    bool LoadExternalStream(const EngineString& pathName, const EngineString& absolutePath, int options, uint64_t baseOffset);
    bool LoadStreamFromMemory(const EngineString& pathName, uint8_t** blocks, uint64_t baseOffset, size_t fileLength);
    bool IsExternalStream(const EngineString& pathName);
    void UnloadStream(const EngineString& pathName);
    void UnloadUnusedStreams();

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // The file whose objects are being read or written is on top of the loading stack; PPtr file
    // IDs are relative to it. Writers of serialized data push the file they write.
    void PushLoadingFile(int fileIndex);
    void PopLoadingFile();
    // Path names of the files a file refers to, by file ID (entry 0 is the file itself).
    void GetReferencedPathNames(int fileIndex, std::vector<EngineString>& pathNames);

    Remapper& GetRemapper() { return *m_Remapper; }
    int GetMaxCachedBlocks() const { return m_MaxCachedBlocks; }
    size_t GetStreamCount() const { return m_Streams.size(); }

    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

protected:
    // One empty stream record and empty tables for a new file index.
    void AddStream();
    // Inserts a path name met as an external reference of a file.
    virtual int InsertReferencedPathName(const char* pathName) = 0;
    // Marks whether a file index is only known from external references of files.
    void SetReferencedOnly(int fileIndex, bool referencedOnly);

private:
    // A loaded game object's component list is repaired before it awakes.
    static void AwakeLoadedObject(Object& object, int mode);

    struct StreamRecord
    {
        SerializedFile* stream = nullptr;
        int32_t highestLocalID = 0;
        bool referencedOnly = false;   // its name came only from external references
        bool refusalReported = false;  // an unsafe name was reported once
    };
    // A node of the awake list; taken when the main thread loaded it out of order (the slot
    // stays until it reaches the front, so the others keep their sequence numbers).
    struct AwakeNode
    {
        ThreadedAwakeData data;
        bool taken = false;
    };
    // The awake list in read order. Sequence numbers count every node ever appended; the node
    // with sequence number s sits at s - m_ThreadedAwakeFront.
    typedef FlatQueue<AwakeNode> AwakeList;

    int FindFileIndex(const EngineString& pathName) { return InsertPathName(pathName.c_str(), false); }
    bool IsValidFileIndex(int fileIndex) const { return fileIndex >= 0 && size_t(fileIndex) < m_Streams.size(); }
    void PostLoadStreamNameSpace(int fileIndex);
    void CloseStream(int fileIndex);
    bool IsBuiltinResourcesPathName(const EngineString& pathName) const;
    bool ResolvePathForOpening(int fileIndex, const EngineString& pathName, EngineString& absolutePath);
    int TopOfLoadingStack() const { return m_LoadingTop; }
    void PushLoading(int fileIndex)
    {
        m_LoadingStack.push_back(fileIndex);
        m_LoadingTop = fileIndex;
    }
    void PopLoading()
    {
        if (m_LoadingStack.empty())
            return;
        m_LoadingStack.pop_back();
        m_LoadingTop = m_LoadingStack.empty() ? -1 : m_LoadingStack.back();
    }
    // Under the main mutex.
    void LocalIdentifierToInstanceIDLocked(const LocalSerializedObjectIdentifier& local, int32_t& instanceID);

    // A node of a batch read on the loading thread, marked read at the batch's next hold of the
    // integration mutex (the next object's queueing or the batch's end) instead of in a hold of
    // its own.
    struct PendingCompletion
    {
        uint64_t sequence = 0;
        Object* object = nullptr;
        bool pending = false;
    };

    // Which objects a threaded read leaves unread (they only count as done).
    enum InFlightSkip
    {
        kReadEvenInFlight,      // none: the caller has looked
        kSkipReadThisBatch,     // one read since the in-flight set was last cleared
        kSkipInFlightOrWaiting, // one in the in-flight set or waiting from any batch
    };
    // Under the main mutex: reads one object on the loading thread into a new awake node. The
    // in-flight test is made in the same hold of the integration mutex that queues the node.
    // With a pending completion, the node read before is completed in that hold too, and this
    // one is left pending in its place.
    Object* ReadAndQueueThreaded(int fileIndex, int32_t localID, int32_t instanceID, bool persistent, LoadProgress* progress,
        InFlightSkip skip = kReadEvenInFlight, PendingCompletion* pending = nullptr);
    // Under the main mutex: the file's stream, opened if needed (an open one without locking
    // again).
    SerializedFile* StreamUnderMainMutex(int fileIndex)
    {
        if (IsValidFileIndex(fileIndex) && m_Streams[fileIndex].stream != nullptr)
            return m_Streams[fileIndex].stream;
        return GetStream(fileIndex);
    }
    // Under the integration mutex: marks a node read, if the list still holds it.
    void CompleteThreadedAwake(uint64_t sequence, Object* object);
    // Under the integration mutex: an ID is in flight when it was queued since the in-flight set
    // was last cleared. An ID still waiting answers from the awake map (its node's sequence
    // number); one that left the list since then is kept in m_InFlightGone.
    void NoteLeftAwakeList(int32_t instanceID, uint64_t sequence);
    void ClearInFlight();
    void CompletePending(PendingCompletion& pending);
    // Room in the awake and in-flight tables for count more objects of one batch.
    void ReserveThreadedAwake(size_t count);
    // Under the integration mutex: the waiting node of an ID, or null.
    AwakeNode* FindThreadedAwake(int32_t instanceID);
    // Under the integration mutex: takes a waiting node out of the list and the map.
    void TakeThreadedAwake(int32_t instanceID);
    void TakeFirstThreadedAwake();
    // Under the integration mutex: drops taken nodes from the front; empties the list when no
    // node is left waiting.
    void TrimThreadedAwake();
    void ClearThreadedAwake();
    void AddStreamName(const EngineString& pathName);
    void RemoveStreamName(const EngineString& pathName);

    std::vector<StreamRecord> m_Streams;
    std::vector<std::map<int, int> > m_GlobalToLocal; // file index -> file ID, per file
    std::vector<std::map<int, int> > m_LocalToGlobal; // file ID -> file index, per file
    Remapper* m_Remapper;
    std::vector<std::pair<EngineString, EngineString> > m_PathRemaps; // sorted by path name, case folded
    int m_MaxCachedBlocks;
    std::deque<int> m_LoadingStack;
    int m_LoadingTop = -1; // the stack's top, -1 when empty

    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_StreamNameMutex;
    std::atomic<bool> m_IntegrationAllowed;
    // Ends the loading thread's poll in AllowIntegrationAndWait once the threaded-awake list is empty.
    WakeableSleep m_ThreadedAwakeEmptied;
    WakeableSleep* m_IntegrationAllowedWake = nullptr;

    AwakeList m_ThreadedAwake;
    uint64_t m_ThreadedAwakeFront = 0;  // sequence number of the list's first node
    size_t m_ThreadedAwakeWaiting = 0;  // nodes not taken
    PagedIDMap<uint64_t, kInstanceIDStepShift> m_ThreadedAwakeMap; // instance ID -> sequence number of its node
    std::set<EngineString> m_StreamNames;
    // The in-flight set: every node from this sequence number on was queued since the set was
    // last cleared, plus the IDs of such nodes that have left the list.
    uint64_t m_InFlightFrom = 0;
    FlatIDSet<kInstanceIDStepShift> m_InFlightGone;
};

PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
// Start-up: the path-name manager with two cached blocks per file.
void InitPersistentManager();
void CleanupPersistentManager();

// Path names of the built-in resources files (matched without case).
extern const char* const kBuiltinResourcesPathName;
extern const char* const kBuiltinOldWebResourcesPathName;
