/*
 * Connects the managed leaderboard object to a table of native leaderboard services. A load call
 * drops the previous handle, creates a target that can call back into the managed object, starts
 * the service and stores the new handle in the object's m_InternalLeaderboard field. Results
 * return through the target, which attaches the calling thread if needed and invokes the managed
 * setters. Release clears the field at once and queues the native cleanup for the main thread. The
 * service table must be installed before a load can do anything.
 */
#include "Runtime/ExportGenerated/GcLeaderboardBindings.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kNamespace = "KestoEngine.SocialPlatforms.GameCenter";

MonoClassField* HandleField(MonoObject* self)
{
    return mono_class_get_field_from_name(mono_object_get_class(self), "m_InternalLeaderboard");
}

// A null object, a class without the field and a field still holding zero all give null, so
// callers need one test only.
void* GetHandle(MonoObject* self)
{
    MonoClassField* field = self != nullptr ? HandleField(self) : nullptr;
    if (field == nullptr)
        return nullptr;
    void* value = nullptr;
    mono_field_get_value(self, field, &value);
    return value;
}

void SetHandle(MonoObject* self, void* handle)
{
    if (MonoClassField* field = HandleField(self))
    {
        // Mono takes the address of a value-type field's new value, not the value itself, hence
        // the local. The managed field has to be pointer-sized.
        void* value = handle;
        mono_field_set_value(self, field, &value);
    }
}

std::string ToUTF8(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    // Mono allocates this buffer, so it is copied into the string and then released with
    // mono_free.
    char* utf8 = mono_string_to_utf8(text);
    std::string result = utf8 != nullptr ? utf8 : "";
    mono_free(utf8);
    return result;
}

// Calls the managed handle's setters; holds it weakly, so a collected handle is skipped.
class ManagedLeaderboardTarget : public GcLeaderboardManagedTarget
{
public:
    // The weak handle lets the managed object be collected while a load is still running. The
    // target takes no part in keeping it alive.
    ManagedLeaderboardTarget(MonoObject* self) : m_Domain(mono_object_get_domain(self)), m_Handle(mono_gchandle_new_weakref(self, false))
    {
        MonoClass* klass = mono_object_get_class(self);
        // Layouts come from the image of the object's own class and are kept per target, so this
        // path does not depend on the shared cache. If they are invalid the score setters do
        // nothing, while SetMaxRange and SetTitle still work.
        m_Valid = LoadGameCenterRecordLayouts(mono_class_get_image(klass), m_Layouts);
    }
    ~ManagedLeaderboardTarget() override { mono_gchandle_free(m_Handle); }

    void SetScores(const std::vector<GcLeaderboardScoreRecord>& scores) override
    {
        // Must come before Target(), which gives null on a thread without a Mono domain. Being a
        // local, it detaches only after the last managed call.
        Attached attach(m_Domain);
        MonoObject* self = Target();
        if (self == nullptr || !m_Valid)
            return;
        const GameCenterRecordLayouts::Score& layout = m_Layouts.score;
        // The elements are structs stored inline in the array, so the array is created once and
        // filled in place.
        MonoArray* array = mono_array_new(m_Domain, m_Layouts.scoreClass, scores.size());
        for (size_t i = 0; i < scores.size(); ++i)
        {
            // Elements lie layout.size bytes apart: with a size of 56, element 2 starts 112 bytes
            // after the first. The flag is true because the record is inside a heap object and its
            // references need the write barrier.
            GameCenterRecordWriter writer(mono_array_addr_with_size(array, layout.size, i), true);
            FillGameCenterScore(m_Domain, layout, writer, scores[i]);
        }
        void* args[1] = {array};
        Invoke(self, "SetScores", args);
    }

    void SetLocalScore(const GcLeaderboardScoreRecord& score) override
    {
        Attached attach(m_Domain);
        MonoObject* self = Target();
        if (self == nullptr || !m_Valid)
            return;
        // On the C stack, which the collector scans conservatively.
        alignas(16) char record[kGameCenterMaxRecordSize] = {};
        // The buffer always suffices, since valid layouts have no record above
        // kGameCenterMaxRecordSize. False selects plain stores, as this record is not in the
        // managed heap.
        GameCenterRecordWriter writer(record, false);
        FillGameCenterScore(m_Domain, m_Layouts.score, writer, score);
        // For a struct parameter mono_runtime_invoke expects a pointer to the raw data, so the
        // unboxed record is passed as it is.
        void* args[1] = {record};
        Invoke(self, "SetLocalScore", args);
        // Emits no instructions but counts as a use of the buffer, so the compiler must keep the
        // record and the references in it until the call has returned.
        asm volatile("" : : "r"(record) : "memory");
    }

    void SetMaxRange(uint32_t maxRange) override
    {
        Attached attach(m_Domain);
        if (MonoObject* self = Target())
        {
            void* args[1] = {&maxRange};
            Invoke(self, "SetMaxRange", args);
        }
    }

    void SetTitle(const std::string& title) override
    {
        Attached attach(m_Domain);
        if (MonoObject* self = Target())
        {
            // A string is a reference, so the object pointer itself is the argument, whereas
            // SetMaxRange passes the address of its number.
            void* args[1] = {NewGameCenterString(m_Domain, title)};
            Invoke(self, "SetTitle", args);
        }
    }

private:
    // Attaches only a thread that has no domain, and undoes only its own attachment. A thread that
    // was attached before stays so afterwards.
    struct Attached
    {
        explicit Attached(MonoDomain* domain) : attached(mono_domain_get() == nullptr && AttachScriptingThread(domain) != 0) {}
        ~Attached()
        {
            if (attached)
                DetachScriptingThread();
        }
        bool attached;
    };

    // No current domain here means that attaching failed; null then keeps the setters away from
    // Mono.
    MonoObject* Target() const { return mono_domain_get() != nullptr ? mono_gchandle_get_target(m_Handle) : nullptr; }

    // Finds the setter by name with exactly one parameter, and skips the call if there is none. A
    // managed exception is caught in the local and logged, so it does not travel into the service
    // that delivered the result.
    void Invoke(MonoObject* self, const char* name, void** args)
    {
        MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(self), name, 1);
        if (method == nullptr)
            return;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, self, args, &exception);
        if (exception != nullptr)
            ErrorString("GcLeaderboard: a managed exception was raised while filling the leaderboard");
    }

    MonoDomain* m_Domain;
    uint32_t m_Handle;
    GameCenterRecordLayouts m_Layouts;
    bool m_Valid = false;
};

GcLeaderboardServices s_Services = {};

// All four functions must be set; a partly filled table counts as no service at all.
bool HasServices() { return s_Services.loadScores && s_Services.loadScoresWithUsers && s_Services.isLoading && s_Services.dispose; }

// What m_InternalLeaderboard points to. It owns the target, while the leaderboard belongs to the
// service and is given back through dispose.
struct ManagedHandle
{
    void* leaderboard = nullptr;
    ManagedLeaderboardTarget* target = nullptr;
};

void DisposeManagedHandle(void* handle)
{
    ManagedHandle* managed = static_cast<ManagedHandle*>(handle);
    // The leaderboard goes first because the service was given the target's pointer and may use it
    // until dispose. If the services have been removed meanwhile, only the target and the handle
    // are freed.
    if (managed->leaderboard != nullptr && HasServices())
        s_Services.dispose(managed->leaderboard);
    delete managed->target;
    delete managed;
}

// The wrapper lets go of its handle at once; the leaderboard, which the service may still be
// loading, is disposed of on the main thread (the finalizer calls this on the collector's).
void ReleaseManagedHandle(MonoObject* self)
{
    ManagedHandle* managed = static_cast<ManagedHandle*>(GetHandle(self));
    if (managed == nullptr)
        return;
    // Cleared before queueing, so a second release, such as a finalizer after an explicit Dispose,
    // finds null and does not queue the same handle twice.
    SetHandle(self, nullptr);
    ReleaseOnMainThread(&DisposeManagedHandle, managed);
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int playerScope, int timeScope)
{
    // Each load replaces the previous one. This runs before the service test, so without services
    // the object ends up with no handle and Loading reports false.
    ReleaseManagedHandle(self);
    if (!HasServices())
        return;
    ManagedHandle* managed = new ManagedHandle();
    managed->target = new ManagedLeaderboardTarget(self);
    // A null result is still stored with its target: Loading then reports false, and disposal
    // frees the target without calling the service.
    managed->leaderboard = s_Services.loadScores(managed->target, ToUTF8(category), from, count, playerScope, timeScope);
    SetHandle(self, managed);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope, MonoArray* userIDs)
{
    ReleaseManagedHandle(self);
    if (!HasServices())
        return;
    // A null array becomes an empty list, and a null element becomes an empty string through
    // ToUTF8, so positions in the list match the managed array.
    std::vector<std::string> ids;
    if (userIDs != nullptr)
        for (uintptr_t i = 0; i < mono_array_length(userIDs); ++i)
            ids.push_back(ToUTF8(mono_array_get(userIDs, MonoString*, i)));
    ManagedHandle* managed = new ManagedHandle();
    managed->target = new ManagedLeaderboardTarget(self);
    managed->leaderboard = s_Services.loadScoresWithUsers(managed->target, ToUTF8(category), timeScope, ids);
    SetHandle(self, managed);
}

MonoBoolean GcLeaderboard_Loading(MonoObject* self)
{
    ManagedHandle* managed = static_cast<ManagedHandle*>(GetHandle(self));
    return managed != nullptr && managed->leaderboard != nullptr && HasServices() && s_Services.isLoading(managed->leaderboard);
}

void GcLeaderboard_Dispose(MonoObject* self) { ReleaseManagedHandle(self); }
} // namespace

void SetGcLeaderboardServices(const GcLeaderboardServices* services)
{
    // The table is copied, so the caller need not keep its own. Null restores the empty state, in
    // which HasServices is false.
    s_Services = services != nullptr ? *services : GcLeaderboardServices{};
}

bool RegisterGcLeaderboardBindings()
{
    // Each call stands before "&& ok", so a failed registration does not stop the later ones, yet
    // still makes the final result false.
    bool ok = true;
    ok = RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
        (const void*)&GcLeaderboard_Internal_LoadScores) && ok;
    ok = RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
        (const void*)&GcLeaderboard_Internal_LoadScoresWithUsers) && ok;
    ok = RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", (const void*)&GcLeaderboard_Loading) && ok;
    ok = RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", (const void*)&GcLeaderboard_Dispose) && ok;
    return ok;
}

void AddGcLeaderboardBindingsRegistration()
{
    // Remembers that the registration was handed over, so repeated calls do not add it twice.
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterGcLeaderboardBindings);
    s_Added = true;
}

namespace
{
    void ListGcLeaderboardServicesAtDefault(dynamic_array<const char*>& out)
    {
        // The default is the empty table, the same state s_Services starts in and returns to after
        // SetGcLeaderboardServices(nullptr). A function added to the table needs its own line
        // below to be covered.
        const GcLeaderboardServices defaults{};
        KESTO_HOOK_AT_DEFAULT(out, s_Services, defaults, loadScores);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, defaults, loadScoresWithUsers);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, defaults, isLoading);
        KESTO_HOOK_AT_DEFAULT(out, s_Services, defaults, dispose);
    }
    KESTO_REGISTER_HOOK_TABLE(GcLeaderboardServices, ListGcLeaderboardServicesAtDefault);
}
