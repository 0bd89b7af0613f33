/*
 * Joins the managed GameCenterPlatform class to the native Game Center layer in both directions.
 * Going down, internal calls registered by name turn managed strings and arrays into C++ values
 * and pass them to the native functions. Going up, a ScriptingCalls object finds a static managed
 * method by name, writes native records into stack buffers or managed arrays at the layout's
 * offsets, and invokes it. Both directions share the remembered domain, which lets a foreign
 * thread attach for a callback, and a table that pairs native images with their textures. Calls
 * that start a load or report store the domain first, so a completion can find it.
 */
#include "Runtime/iPhone/GameCenterBindings.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/ExportGenerated/GameCenterRecords.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/GameCenter.h"
#include "Runtime/iPhone/GameCenterScreens.h"

namespace
{
MonoDomain* s_Domain = nullptr;

// The domain of the first call from managed code; callbacks from other threads attach to it.
void RememberDomain()
{
    // The first domain stays; later calls from managed code leave it as it is.
    if (s_Domain == nullptr)
        s_Domain = mono_domain_get();
}

MonoDomain* Domain()
{
    // With no domain remembered yet, the root domain is taken and stored, so a later
    // RememberDomain does not replace it. Before the runtime has a root domain this stays null,
    // and the next call tries again.
    if (s_Domain == nullptr)
        s_Domain = mono_get_root_domain();
    return s_Domain;
}

// Attaches the current thread for the life of the object. A thread that already has a domain is
// left alone and is not detached at the end, so a callback made on the main thread keeps its
// attachment, and a nested object does not undo an outer one.
struct ThreadAttach
{
    // The tests run left to right: Domain() is asked for when the thread has no domain, and the
    // attach is tried when there is a domain to attach to.
    ThreadAttach() : attached(mono_domain_get() == nullptr && Domain() != nullptr && AttachScriptingThread(Domain()) != 0) {}
    ~ThreadAttach()
    {
        if (attached)
            DetachScriptingThread();
    }
    bool attached;
};

// Turns a null string into "", which keeps the rule that names and ids on the native side are
// never null.
std::string ToUTF8(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    char* utf8 = mono_string_to_utf8(text);
    // Mono hands the buffer to the caller, so the text is copied out before mono_free releases it.
    std::string result = utf8 != nullptr ? utf8 : "";
    mono_free(utf8);
    return result;
}

// Managed textures of native images, held while the image lives.
struct TextureEntry
{
    // Weak, so the table does not keep a native image alive; an expired pointer marks the entry
    // for removal.
    std::weak_ptr<GameCenterImage> image;
    // A strong GC handle: it keeps the texture from being collected until the entry is removed and
    // the handle freed.
    uint32_t handle;
};
// Guards s_Textures. It is not held while a texture is made, because that runs managed code, and a
// std::mutex locked again by the same thread on a way back into GameCenterImageToTexture would
// deadlock.
std::mutex s_TextureLock;
std::vector<TextureEntry> s_Textures;

// Builds a Texture2D through its two-argument constructor, then lets LoadImage decode the PNG
// bytes into it. Returns null when the engine image, the class or the constructor is not found, or
// when the constructor throws.
MonoObject* NewTexture(MonoDomain* domain, const GameCenterImage& image)
{
    const GameCenterRecordLayouts* layouts = GetGameCenterRecordLayouts();
    // The layouts already know the engine image; without them it is looked up by name among the
    // loaded images.
    MonoImage* engine = layouts != nullptr ? layouts->image : mono_image_loaded("KestoEngine");
    MonoClass* klass = engine != nullptr ? mono_class_from_name(engine, "KestoEngine", "Texture2D") : nullptr;
    MonoMethod* ctor = klass != nullptr ? mono_class_get_method_from_name(klass, ".ctor", 2) : nullptr;
    if (ctor == nullptr)
        return nullptr;
    MonoObject* texture = mono_object_new(domain, klass);
    int32_t width = image.width, height = image.height;
    // mono_runtime_invoke takes value types by address and references as the object pointer
    // itself, which is why width and height are passed with & and the byte array below is not.
    void* args[2] = {&width, &height};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(ctor, texture, args, &exception);
    if (exception != nullptr)
    {
        ErrorString("Game Center: the texture of an image could not be made");
        return nullptr;
    }
    // An image without PNG data keeps the constructed texture at width x height, with nothing
    // loaded into it.
    if (!image.png.empty())
    {
        if (MonoMethod* load = mono_class_get_method_from_name(klass, "LoadImage", 1))
        {
            MonoArray* bytes = mono_array_new(domain, mono_get_byte_class(), image.png.size());
            // The elements are single bytes, not references, so a plain memcpy into the array
            // needs no write barrier.
            std::memcpy(mono_array_addr_with_size(bytes, 1, 0), image.png.data(), image.png.size());
            void* loadArgs[1] = {bytes};
            mono_runtime_invoke(load, texture, loadArgs, &exception);
        }
    }
    return texture;
}

MonoArray* NewArray(MonoDomain* domain, MonoClass* klass, size_t count) { return mono_array_new(domain, klass, count); }

class ScriptingCalls : public GameCenterManagedCalls
{
public:
    // Adapts one int32 to what the managed method declares. Without parameters the argument is
    // ignored; with one parameter it is passed as a bool or as the integer; any other combination
    // is logged and the method is not run.
    void Call(const char* name, int32_t argument) override
    {
        // Has to come before Layouts(), which returns null on a thread without a domain. Being the
        // first local it is also destroyed last, after the managed call has returned.
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        uint32_t count = mono_signature_get_param_count(mono_method_signature(method));
        if (count == 0)
        {
            Invoke(method, nullptr);
            return;
        }
        // For example, a one-parameter method called with kGameCenterNoArgument (-1000) stops
        // here, so managed code never sees the marker as a value.
        if (argument == kGameCenterNoArgument || count != 1)
        {
            ErrorString(("Game Center: " + std::string(name) + " takes other arguments").c_str());
            return;
        }
        // Must start as null, which tells mono_signature_get_params to return the first parameter.
        void* iterator = nullptr;
        MonoType* type = mono_signature_get_params(mono_method_signature(method), &iterator);
        // A managed bool is one byte. Pointing it at the int32 would read one byte of it: 256 has
        // a low byte of 0 and would arrive as false, while the flag arrives as true.
        MonoBoolean flag = argument != 0;
        void* args[1] = {&argument};
        if (type != nullptr && mono_type_get_type(type) == MONO_TYPE_BOOLEAN)
            args[0] = &flag;
        Invoke(method, args);
    }

    // Fills the record in a local buffer and passes its address, as Mono expects for a struct
    // parameter; the index goes by address too.
    void CallWithProfile(const char* name, const GcUserProfile& record, int32_t index) override
    {
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        const GameCenterRecordLayouts::UserProfile& layout = layouts->userProfile;
        // On the C stack, which the collector scans conservatively.
        alignas(16) char data[kGameCenterMaxRecordSize] = {};
        // The second argument is false for records in these stack buffers and true for elements
        // inside managed arrays.
        GameCenterRecordWriter writer(data, false);
        MonoDomain* domain = mono_domain_get();
        writer.String(domain, layout.userName, record.userName);
        writer.String(domain, layout.userID, record.userID);
        writer.Int32(layout.isFriend, record.isFriend);
        // Making the texture can allocate and so start a collection. The strings written above
        // survive it because the buffer holding them is on the scanned stack. A record without an
        // image gets a null reference.
        writer.Reference(layout.image, GameCenterImageToTexture(record.image));
        void* args[2] = {data, &index};
        Invoke(method, args);
        // Tells the compiler that data is still read here, so it can neither drop the stores into
        // the buffer nor reuse its space before the managed call has returned.
        asm volatile("" : : "r"(data) : "memory");
    }

    void CallWithImage(const char* name, const GameCenterImagePtr& image, int32_t index) override
    {
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        // The texture is a reference and goes in directly, null included; the index is a value and
        // goes in by address.
        void* args[2] = {GameCenterImageToTexture(image), &index};
        Invoke(method, args);
    }

    // Works like CallWithProfile, with the description layout; the buffer again keeps the new
    // strings and the texture reachable until the call ends.
    void CallWithDescription(const char* name, const GcAchievementDescription& record, int32_t index) override
    {
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        const GameCenterRecordLayouts::AchievementDescription& layout = layouts->description;
        alignas(16) char data[kGameCenterMaxRecordSize] = {};
        GameCenterRecordWriter writer(data, false);
        MonoDomain* domain = mono_domain_get();
        writer.String(domain, layout.identifier, record.identifier);
        writer.String(domain, layout.title, record.title);
        writer.Reference(layout.image, GameCenterImageToTexture(record.image));
        writer.String(domain, layout.achievedDescription, record.achievedDescription);
        writer.String(domain, layout.unachievedDescription, record.unachievedDescription);
        writer.Int32(layout.hidden, record.hidden);
        writer.Int32(layout.points, record.points);
        void* args[2] = {data, &index};
        Invoke(method, args);
        asm volatile("" : : "r"(data) : "memory");
    }

    void CallWithAchievements(const char* name, const std::vector<GcAchievement>& records) override
    {
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        const GameCenterRecordLayouts::Achievement& layout = layouts->achievement;
        MonoDomain* domain = mono_domain_get();
        // No records give an array of length 0, and the managed method is still called, so it
        // learns that the load has ended.
        MonoArray* array = NewArray(domain, layouts->achievementClass, records.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            // The element size comes from the managed layout, not from sizeof(GcAchievement),
            // whose std::string member has no managed counterpart. Element i starts i * size bytes
            // into the array data.
            GameCenterRecordWriter writer(mono_array_addr_with_size(array, layout.size, i), true);
            writer.String(domain, layout.identifier, records[i].identifier);
            writer.Double(layout.percentComplete, records[i].percentComplete);
            writer.Int32(layout.completed, records[i].completed);
            writer.Int32(layout.hidden, records[i].hidden);
            writer.Int32(layout.lastReportedDate, records[i].lastReportedDate);
        }
        void* args[1] = {array};
        Invoke(method, args);
    }

    void CallWithScores(const char* name, const std::vector<GcScore>& records) override
    {
        ThreadAttach attach;
        const GameCenterRecordLayouts* layouts = Layouts();
        MonoMethod* method = layouts != nullptr ? Find(layouts, name) : nullptr;
        if (method == nullptr)
            return;
        MonoDomain* domain = mono_domain_get();
        MonoArray* array = NewArray(domain, layouts->scoreClass, records.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            // FillGameCenterScore takes its own value type, so each record is copied across field
            // by field; a field added to GcScore needs a line here to reach managed code.
            GameCenterScoreValues values;
            values.category = records[i].category;
            values.value = records[i].value;
            values.date = records[i].date;
            values.formattedValue = records[i].formattedValue;
            values.playerID = records[i].playerID;
            values.rank = records[i].rank;
            GameCenterRecordWriter writer(mono_array_addr_with_size(array, layouts->score.size, i), true);
            FillGameCenterScore(domain, layouts->score, writer, values);
        }
        void* args[1] = {array};
        Invoke(method, args);
    }

private:
    static const GameCenterRecordLayouts* Layouts()
    {
        // The thread may still have no domain, when there was none to attach to or the attach
        // failed. The callers then return and the callback is dropped.
        if (mono_domain_get() == nullptr)
            return nullptr;
        return GetGameCenterRecordLayouts();
    }

    static MonoMethod* Find(const GameCenterRecordLayouts* layouts, const char* name)
    {
        // -1 accepts any number of parameters; Call reads the real count from the signature
        // afterwards.
        MonoMethod* method = name != nullptr ? mono_class_get_method_from_name(layouts->platformClass, name, -1) : nullptr;
        if (method == nullptr)
            CallStaticMethodOfClass(layouts->platformClass, name, nullptr); // reports the missing method
        return method;
    }

    static void Invoke(MonoMethod* method, void** args)
    {
        MonoException* exception = nullptr;
        InvokeStaticScriptingMethod(method, args, &exception);
    }
};

ScriptingCalls s_Calls;

// Internal calls run on a thread with a current domain, so the domain is stored here, before the
// request whose completion may come on a thread that has none.
void GameCenterPlatform_Internal_Authenticate()
{
    RememberDomain();
    AuthenticateLocalUser();
}

MonoBoolean GameCenterPlatform_Internal_Authenticated() { return IsLocalUserAuthenticated(); }
MonoString* GameCenterPlatform_Internal_UserName() { return NewGameCenterString(mono_domain_get(), GetLocalUserName()); }
MonoString* GameCenterPlatform_Internal_UserID() { return NewGameCenterString(mono_domain_get(), GetLocalUserID()); }
MonoBoolean GameCenterPlatform_Internal_Underage() { return IsLocalUserUnderage(); }
MonoObject* GameCenterPlatform_Internal_UserImage() { return GameCenterImageToTexture(GetLocalUserImage()); }

void GameCenterPlatform_Internal_LoadFriends()
{
    RememberDomain();
    LoadFriends();
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    RememberDomain();
    LoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    RememberDomain();
    LoadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    RememberDomain();
    ReportProgress(ToUTF8(identifier), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, MonoString* category)
{
    RememberDomain();
    ReportScore(score, ToUTF8(category));
}

void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    RememberDomain();
    LoadScores(ToUTF8(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI() { ShowAchievementsUI(); }
void GameCenterPlatform_Internal_ShowLeaderboardUI() { ShowLeaderboardUI(); }

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* category, int32_t timeScope)
{
    ShowSpecificLeaderboardUI(ToUTF8(category), timeScope);
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    RememberDomain();
    std::vector<std::string> ids;
    // A null array becomes an empty list, and LoadUsers is still called; a null element becomes
    // "".
    if (userIDs != nullptr)
        for (uintptr_t i = 0; i < mono_array_length(userIDs); ++i)
            ids.push_back(ToUTF8(mono_array_get(userIDs, MonoString*, i)));
    LoadUsers(ids);
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    RememberDomain();
    ResetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(MonoBoolean value) { SetShowDefaultAchievementBanner(value != 0); }

void SocialLog_Internal_LogError(MonoString* message)
{
    std::string text = ToUTF8(message);
    ErrorString(text.c_str());
}
} // namespace

MonoObject* GameCenterImageToTexture(const GameCenterImagePtr& image)
{
    // No managed object can be made without a domain. This also ensures image is not null below,
    // so an expired entry, whose lock() gives null, cannot match it.
    if (!image || mono_domain_get() == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(s_TextureLock);
        // One walk both searches and cleans up. The index moves on when an entry is kept, since
        // erase shifts the next one into its place: with an expired A before the wanted B, A is
        // removed at 0, B moves to 0 and matches there. A match ends the walk, so expired entries
        // behind it wait for a later one.
        for (size_t i = 0; i < s_Textures.size();)
        {
            GameCenterImagePtr held = s_Textures[i].image.lock();
            if (held == image)
                return mono_gchandle_get_target(s_Textures[i].handle);
            if (!held)
            {
                // The handle goes before its entry, because the entry holds the sole copy of it;
                // without this the texture would stay alive for good.
                mono_gchandle_free(s_Textures[i].handle);
                s_Textures.erase(s_Textures.begin() + long(i));
            }
            else
                ++i;
        }
    }
    MonoObject* texture = NewTexture(mono_domain_get(), *image);
    // A failed creation is not stored, so the next request for the same image tries again.
    if (texture != nullptr)
    {
        std::lock_guard<std::mutex> guard(s_TextureLock);
        // false asks for an unpinned handle: the collector may move the texture, so it is fetched
        // through the handle each time.
        s_Textures.push_back(TextureEntry{image, mono_gchandle_new(texture, false)});
    }
    return texture;
}

GameCenterManagedCalls& GetGameCenterScriptingCalls() { return s_Calls; }

bool RegisterGameCenterPlatformBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    // The names must match the managed extern declarations. The casts to const void* hide the
    // signatures from the compiler, so a changed parameter has to be changed on both sides by
    // hand.
    static const Entry entries[] = {
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", (const void*)&GameCenterPlatform_Internal_Authenticate},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated", (const void*)&GameCenterPlatform_Internal_Authenticated},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName", (const void*)&GameCenterPlatform_Internal_UserName},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID", (const void*)&GameCenterPlatform_Internal_UserID},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage", (const void*)&GameCenterPlatform_Internal_Underage},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage", (const void*)&GameCenterPlatform_Internal_UserImage},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends", (const void*)&GameCenterPlatform_Internal_LoadFriends},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions", (const void*)&GameCenterPlatform_Internal_LoadAchievementDescriptions},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements", (const void*)&GameCenterPlatform_Internal_LoadAchievements},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress", (const void*)&GameCenterPlatform_Internal_ReportProgress},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore", (const void*)&GameCenterPlatform_Internal_ReportScore},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores", (const void*)&GameCenterPlatform_Internal_LoadScores},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI", (const void*)&GameCenterPlatform_Internal_ShowAchievementsUI},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI", (const void*)&GameCenterPlatform_Internal_ShowLeaderboardUI},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers", (const void*)&GameCenterPlatform_Internal_LoadUsers},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements", (const void*)&GameCenterPlatform_Internal_ResetAllAchievements},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner", (const void*)&GameCenterPlatform_Internal_ShowDefaultAchievementBanner},
        {"KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI", (const void*)&GameCenterPlatform_Internal_ShowSpecificLeaderboardUI},
    };
    bool ok = true;
    for (const Entry& entry : entries)
    {
        // The call stands before && so that one failed registration does not skip the rest; ok
        // stays false once any has failed.
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    }
    ok = RegisterInternalCall("KestoEngine.SocialPlatforms.SocialLog::Internal_LogError", (const void*)&SocialLog_Internal_LogError) && ok;
    return ok;
}

void InstallGameCenterPlatformBindings()
{
    static bool s_Installed = false;
    // A second call does nothing, so the registration is not added twice.
    if (s_Installed)
        return;
    s_Installed = true;
    AddInternalCallRegistration(RegisterGameCenterPlatformBindings);
    SetGameCenterManagedCalls(&s_Calls);
}
