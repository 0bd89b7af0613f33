#include "Runtime/ExportGenerated/GcLeaderboardBindings.h"

#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kNamespace = "KestoEngine.SocialPlatforms.GameCenter";

MonoClassField* HandleField(MonoObject* self)
{
    return mono_class_get_field_from_name(mono_object_get_class(self), "m_InternalLeaderboard");
}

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
        void* value = handle;
        mono_field_set_value(self, field, &value);
    }
}

MonoString* NewString(MonoDomain* domain, const std::string& text)
{
    MonoString* s = mono_string_new_len(domain, text.data(), unsigned(text.size()));
    return s != nullptr ? s : mono_string_new(domain, "");
}

std::string ToUTF8(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    char* utf8 = mono_string_to_utf8(text);
    std::string result = utf8 != nullptr ? utf8 : "";
    mono_free(utf8);
    return result;
}

// The managed GcScoreData layout, taken from the struct itself: references are 8 bytes here
// and the object header is not part of a value type's fields.
struct ScoreDataLayout
{
    MonoClass* klass = nullptr;
    int size = 0;
    int category = 0, value = 0, date = 0, formatted = 0, player = 0, rank = 0;

    bool Load(MonoImage* image)
    {
        klass = mono_class_from_name(image, kNamespace, "GcScoreData");
        if (klass == nullptr)
            return false;
        size = mono_class_value_size(klass, nullptr);
        int header = int(sizeof(MonoObject));
        const char* names[6] = {"m_Category", "m_Value", "m_Date", "m_FormattedValue", "m_PlayerID", "m_Rank"};
        int* offsets[6] = {&category, &value, &date, &formatted, &player, &rank};
        for (int i = 0; i < 6; ++i)
        {
            MonoClassField* field = mono_class_get_field_from_name(klass, names[i]);
            if (field == nullptr)
                return false;
            *offsets[i] = int(mono_field_get_offset(field)) - header;
        }
        return true;
    }

    // Fills one element in place; reference stores go through the write barrier.
    void Fill(MonoDomain* domain, char* element, const GcLeaderboardScoreRecord& score, bool onHeap) const
    {
        auto storeRef = [onHeap](char* at, MonoObject* object) {
            if (onHeap)
                mono_gc_wbarrier_generic_store(at, object);
            else
                std::memcpy(at, &object, sizeof(object));
        };
        storeRef(element + category, reinterpret_cast<MonoObject*>(NewString(domain, score.category)));
        std::memcpy(element + value, &score.value, sizeof(score.value));
        std::memcpy(element + date, &score.date, sizeof(score.date));
        storeRef(element + formatted, reinterpret_cast<MonoObject*>(NewString(domain, score.formattedValue)));
        storeRef(element + player, reinterpret_cast<MonoObject*>(NewString(domain, score.playerID)));
        std::memcpy(element + rank, &score.rank, sizeof(score.rank));
    }
};

// Calls the managed handle's setters; holds it weakly, so a collected handle is skipped.
class ManagedLeaderboardTarget : public GcLeaderboardManagedTarget
{
public:
    ManagedLeaderboardTarget(MonoObject* self) : m_Domain(mono_object_get_domain(self)), m_Handle(mono_gchandle_new_weakref(self, false))
    {
        MonoClass* klass = mono_object_get_class(self);
        m_Valid = m_Layout.Load(mono_class_get_image(klass));
    }
    ~ManagedLeaderboardTarget() override { mono_gchandle_free(m_Handle); }

    void SetScores(const std::vector<GcLeaderboardScoreRecord>& scores) override
    {
        Attached attach(m_Domain);
        MonoObject* self = Target();
        if (self == nullptr || !m_Valid)
            return;
        MonoArray* array = mono_array_new(m_Domain, m_Layout.klass, scores.size());
        for (size_t i = 0; i < scores.size(); ++i)
            m_Layout.Fill(m_Domain, mono_array_addr_with_size(array, m_Layout.size, i), scores[i], true);
        void* args[1] = {array};
        Invoke(self, "SetScores", args);
    }

    void SetLocalScore(const GcLeaderboardScoreRecord& score) override
    {
        Attached attach(m_Domain);
        MonoObject* self = Target();
        if (self == nullptr || !m_Valid)
            return;
        // On the stack, which the collector scans conservatively.
        std::vector<char> record(size_t(m_Layout.size), 0);
        m_Layout.Fill(m_Domain, record.data(), score, false);
        MonoObject* pinned[3];
        std::memcpy(&pinned[0], record.data() + m_Layout.category, sizeof(MonoObject*));
        std::memcpy(&pinned[1], record.data() + m_Layout.formatted, sizeof(MonoObject*));
        std::memcpy(&pinned[2], record.data() + m_Layout.player, sizeof(MonoObject*));
        void* args[1] = {record.data()};
        Invoke(self, "SetLocalScore", args);
        asm volatile("" : : "r"(pinned) : "memory");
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
            void* args[1] = {NewString(m_Domain, title)};
            Invoke(self, "SetTitle", args);
        }
    }

private:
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

    MonoObject* Target() const { return mono_domain_get() != nullptr ? mono_gchandle_get_target(m_Handle) : nullptr; }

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
    ScoreDataLayout m_Layout;
    bool m_Valid = false;
};

GcLeaderboardServices s_Services = {};

bool HasServices() { return s_Services.loadScores && s_Services.loadScoresWithUsers && s_Services.isLoading && s_Services.dispose; }

struct ManagedHandle
{
    void* leaderboard = nullptr;
    ManagedLeaderboardTarget* target = nullptr;
};

void ReleaseManagedHandle(MonoObject* self)
{
    ManagedHandle* managed = static_cast<ManagedHandle*>(GetHandle(self));
    if (managed == nullptr)
        return;
    SetHandle(self, nullptr);
    if (managed->leaderboard != nullptr && HasServices())
        s_Services.dispose(managed->leaderboard);
    delete managed->target;
    delete managed;
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int playerScope, int timeScope)
{
    ReleaseManagedHandle(self);
    if (!HasServices())
        return;
    ManagedHandle* managed = new ManagedHandle();
    managed->target = new ManagedLeaderboardTarget(self);
    managed->leaderboard = s_Services.loadScores(managed->target, ToUTF8(category), from, count, playerScope, timeScope);
    SetHandle(self, managed);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope, MonoArray* userIDs)
{
    ReleaseManagedHandle(self);
    if (!HasServices())
        return;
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
    s_Services = services != nullptr ? *services : GcLeaderboardServices{};
}

bool RegisterGcLeaderboardBindings()
{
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
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterGcLeaderboardBindings);
    s_Added = true;
}
