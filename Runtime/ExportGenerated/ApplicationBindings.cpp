/*
 * Implements the internal calls behind the managed Application class, mostly as thin functions
 * that convert strings and booleans, forward to an engine manager or setting, and wrap the result
 * for managed code. RegisterApplicationBindings hands them to the runtime by name from one table.
 * The state kept here belongs to the log hook: Application_SetLogCallbackDefined puts
 * ApplicationLogEntryHook in place of the current hook and remembers that one, and the hook first
 * passes an entry on to it and then calls the managed handler. Where a manager is fetched as a
 * pointer, its absence gives false, zero, an empty string or no action.
 */
#include "Runtime/ExportGenerated/ApplicationBindings.h"

#include <atomic>
#include <cstdlib>
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
const int kPlatformCode = 8;

// The log hook that was installed before the managed handler's; it gets the entries back when
// the handler goes, and meanwhile still sees those logged on the main thread.
std::atomic<LogEntryHook> s_PreviousLogHook{ nullptr };
// What the last installation asked for, cleared on removal. It means something only while the hook
// is the current one, which IsApplicationLogHookThreaded checks first.
std::atomic<bool> s_LogHookThreaded{ false };

MonoString* NewString(const EngineString& text)
{
    return CreateScriptingStringFromStdString(text);
}

// Levels.

MonoObject* Application_LoadLevelAsync(MonoString* name, int index, MonoBoolean additive, MonoBoolean mustCompleteNextFrame)
{
    // The managed object takes over the reference that comes with the operation. A null operation
    // becomes a null managed object, which is how a script sees that the load was refused.
    PreloadLevelOperation* operation =
        LoadLevelAsync(ScriptingStringToStdString(name), index, additive != 0, mustCompleteNextFrame != 0);
    return CreateScriptingAsyncOperation(operation);
}

int Application_get_loadedLevel() { return GetLoadedLevel(); }
MonoString* Application_get_loadedLevelName() { return NewString(GetLoadedLevelName()); }

MonoBoolean Application_get_isLoadingLevel()
{
    // Having no manager counts as not loading.
    PreloadManager* manager = GetPreloadManagerPtr();
    return manager != nullptr && manager->IsLoadingOrQueued();
}

int Application_get_levelCount() { return GetLevelCount(); }

float Application_GetStreamProgressForLevel(int index)
{
    // A level is either wholly there or unknown, so progress has two values: with three levels,
    // indices 0 to 2 give 1, while -1 and 3 give 0.
    return index >= 0 && index < GetLevelCount() ? 1.0f : 0.0f;
}

// The name is not looked at, so an unknown level also reports full progress.
float Application_GetStreamProgressForLevelByName(MonoString*) { return 1.0f; }
int Application_get_streamedBytes() { return 0; }

MonoBoolean Application_CanStreamedLevelBeLoaded(int index)
{
    return index >= 0 && index < GetLevelCount();
}

MonoBoolean Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    return CanStreamedLevelBeLoadedByName(ScriptingStringToStdString(name));
}

void Application_DontDestroyOnLoad(MonoObject* target)
{
    // A wrapper whose native object has been destroyed converts to null, and the call is then
    // ignored without an exception.
    if (Object* object = ScriptingObjectToObject(target))
        DontDestroyOnLoad(object);
}

// Application state and platform.

void Application_Quit()
{
    // Raises a flag and returns, so the caller keeps running after Quit and CancelQuit can still
    // lower the flag until something acts on it.
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(true);
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(false);
}

// These answers are constants, so scripts see a running player that is neither the editor nor a
// web player.
MonoBoolean Application_get_isPlaying() { return true; }
MonoBoolean Application_get_isEditor() { return false; }
MonoBoolean Application_get_isWebPlayer() { return false; }
int Application_get_platform() { return kPlatformCode; }

MonoBoolean Application_get_runInBackground() { return GetPlayerRunInBackground(); }
void Application_set_runInBackground(MonoBoolean run) { SetPlayerRunInBackground(run != 0); }

void Application_CaptureScreenshot(MonoString* fileName, int superSize)
{
    RequestScreenshot(ScriptingStringToStdString(fileName), superSize);
}

MonoString* Application_get_dataPath() { return NewString(GetDataPath()); }
MonoString* Application_get_streamingAssetsPath() { return NewString(GetStreamingAssetsPath()); }
MonoString* Application_get_persistentDataPath() { return NewString(GetPersistentDataPath()); }
MonoString* Application_get_temporaryCachePath() { return NewString(GetTemporaryCachePath()); }

MonoString* Application_get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the script gets an empty string, not null. The same goes for the
    // absolute URL below.
    return NewString(settings != nullptr ? settings->GetSrcValue() : EngineString());
}

MonoString* Application_get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return NewString(settings != nullptr ? settings->GetAbsoluteURL() : EngineString());
}

MonoBoolean Application_get_webSecurityEnabled() { return false; }
MonoString* Application_get_webSecurityHostUrl() { return CreateScriptingStringOrEmpty(""); }
MonoString* Application_get_kestoVersion() { return CreateScriptingStringOrEmpty(GetEngineReleaseString()); }

int Application_GetBuildKestoVersion()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    // Zero stands for having no build settings.
    return settings != nullptr ? settings->GetVersionNumber() : 0;
}

int Application_GetNumericKestoVersion(MonoString* version)
{
    return int(ParseVersionNumber(ScriptingStringToStdString(version).c_str()));
}

void Application_Internal_ExternalCall(MonoString* script)
{
    // Nothing is executed: the script text just goes to the log, so "foo()" is logged as "External
    // Call: foo()".
    EngineString text = FormatString("External Call: %s", ScriptingStringToStdString(script).c_str());
    LogString(text.c_str());
}

// Debugging aid: ends the process on purpose. Mode 0 aborts instead of writing through a null
// pointer (undefined behaviour the compiler may drop).
void Application_CommitSuicide(int mode)
{
    // Modes 0 and 2 both abort, mode 0 after a console line. Mode 1 goes through the error log,
    // and other values do nothing.
    if (mode == 0)
    {
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        abort();
    }
    else if (mode == 1)
        ErrorString("Intentionally caused fatal error");
    else if (mode == 2)
        abort();
}

int Application_get_targetFrameRate() { return GetTargetFrameRate(); }
void Application_set_targetFrameRate(int rate) { SetTargetFrameRate(rate); }

int Application_get_backgroundLoadingPriority() { return GetPreloadManager().GetThreadPriority(); }
void Application_set_backgroundLoadingPriority(int priority) { GetPreloadManager().SetThreadPriority(priority); }

// The log hook.

// Hands the entry to Application.CallLogCallback. A thread that logs without being attached to
// the runtime is attached for the call and detached again.
void ApplicationLogEntryHook(const char* message, const char* stackTrace, LogType type)
{
    // Runs ahead of the early returns below, so the earlier hook still gets main-thread entries
    // while there is no managed side to call. The acquire load pairs with the release store made
    // on installation.
    LogEntryHook previous = s_PreviousLogHook.load(std::memory_order_acquire);
    if (previous != nullptr && Thread::CurrentThreadIsMainThread())
        previous(message, stackTrace, type);
    if (GetMonoManagerPtr() == nullptr)
        return;
    MonoDomain* domain = mono_get_root_domain();
    if (domain == nullptr)
        return;
    // Remembers whether this call did the attaching. A thread that was attached before must stay
    // so, since managed frames further up its stack may depend on it. If attaching fails, the
    // managed handler misses this entry.
    const bool attachHere = !IsScriptingThreadAttached();
    if (attachHere && AttachScriptingThread(domain) == 0)
        return;
    if (MonoMethod* method = FindEngineStaticMethod("Application", "CallLogCallback"))
    {
        // Null texts become empty strings, so the handler does not have to expect null.
        MonoString* messageString = CreateScriptingStringOrEmpty(message != nullptr ? message : "");
        MonoString* traceString = CreateScriptingStringOrEmpty(stackTrace != nullptr ? stackTrace : "");
        // The runtime's invoke takes reference arguments as the object pointer itself but value
        // types by address, hence the & on this one alone. The copy gives an int-sized slot
        // whatever type underlies the native enum.
        int typeValue = int(type);
        void* arguments[] = { messageString, traceString, &typeValue };
        // A handler's exception is logged, and the log's re-entry guard drops that entry.
        MonoException* exception = nullptr;
        InvokeStaticScriptingMethod(method, arguments, &exception);
    }
    // No return lies between the attach and this point, so the thread is detached even when the
    // managed method was not found. A new early return above would have to detach as well.
    if (attachHere)
        DetachScriptingThread();
}

// Installs or removes the managed handler's hook. Installing again while it is in place just
// updates the threaded setting.
void Application_SetLogCallbackDefined(MonoBoolean defined, MonoBoolean threaded)
{
    LogEntryHook current = GetLogEntryHook();
    if (defined != 0)
    {
        // On a repeated installation the current hook is this one already. Storing it as its own
        // predecessor would make the hook call itself without end.
        if (current != &ApplicationLogEntryHook)
            s_PreviousLogHook.store(current, std::memory_order_release);
        s_LogHookThreaded.store(threaded != 0, std::memory_order_release);
        // Comes after the two stores, so that the first entry to reach the new hook finds the
        // predecessor it has to pass on to.
        SetLogEntryHook(&ApplicationLogEntryHook, threaded != 0);
        return;
    }
    // If another hook is current there is nothing to remove, and the stored predecessor stays as
    // it is.
    if (current != &ApplicationLogEntryHook)
        return;
    // The previous hook's own thread-safety is not known: it gets main-thread entries only.
    LogEntryHook previous = s_PreviousLogHook.exchange(nullptr, std::memory_order_acq_rel);
    s_LogHookThreaded.store(false, std::memory_order_release);
    SetLogEntryHook(previous, false);
}

// User authorization.

MonoObject* Application_RequestUserAuthorization(int mode)
{
    return CreateScriptingAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

MonoBoolean Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

void Application_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetRequestedModes();
}
} // namespace

bool IsApplicationLogHookInstalled()
{
    // Asks the log itself instead of keeping a flag, so the answer turns false as soon as some
    // other hook takes over.
    return GetLogEntryHook() == &ApplicationLogEntryHook;
}

bool IsApplicationLogHookThreaded()
{
    // The installed check keeps a threaded flag left behind by a replaced hook from being
    // reported.
    return IsApplicationLogHookInstalled() && s_LogHookThreaded.load(std::memory_order_acquire);
}

bool RegisterApplicationBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
// Builds both halves of an entry from one word: Quit gives "KestoEngine.Application::Quit" and the
// address of Application_Quit. The cast drops the function's type, so nothing here checks its
// parameters against the managed declaration and the two have to be changed together. The name
// carries no signature either, which is why the variants taking a level name have names of their
// own ending in ByName.
#define KESTO_APPLICATION_CALL(name) { "KestoEngine.Application::" #name, (const void*)&Application_##name }
    static const Entry kEntries[] = {
        KESTO_APPLICATION_CALL(LoadLevelAsync),
        KESTO_APPLICATION_CALL(get_loadedLevel),
        KESTO_APPLICATION_CALL(get_loadedLevelName),
        KESTO_APPLICATION_CALL(get_isLoadingLevel),
        KESTO_APPLICATION_CALL(get_levelCount),
        KESTO_APPLICATION_CALL(GetStreamProgressForLevel),
        KESTO_APPLICATION_CALL(GetStreamProgressForLevelByName),
        KESTO_APPLICATION_CALL(get_streamedBytes),
        KESTO_APPLICATION_CALL(CanStreamedLevelBeLoaded),
        KESTO_APPLICATION_CALL(CanStreamedLevelBeLoadedByName),
        KESTO_APPLICATION_CALL(DontDestroyOnLoad),
        KESTO_APPLICATION_CALL(Quit),
        KESTO_APPLICATION_CALL(CancelQuit),
        KESTO_APPLICATION_CALL(get_isPlaying),
        KESTO_APPLICATION_CALL(get_isEditor),
        KESTO_APPLICATION_CALL(get_isWebPlayer),
        KESTO_APPLICATION_CALL(get_platform),
        KESTO_APPLICATION_CALL(get_runInBackground),
        KESTO_APPLICATION_CALL(set_runInBackground),
        KESTO_APPLICATION_CALL(CaptureScreenshot),
        KESTO_APPLICATION_CALL(get_dataPath),
        KESTO_APPLICATION_CALL(get_streamingAssetsPath),
        KESTO_APPLICATION_CALL(get_persistentDataPath),
        KESTO_APPLICATION_CALL(get_temporaryCachePath),
        KESTO_APPLICATION_CALL(get_srcValue),
        KESTO_APPLICATION_CALL(get_absoluteURL),
        KESTO_APPLICATION_CALL(get_webSecurityEnabled),
        KESTO_APPLICATION_CALL(get_webSecurityHostUrl),
        KESTO_APPLICATION_CALL(get_kestoVersion),
        KESTO_APPLICATION_CALL(GetBuildKestoVersion),
        KESTO_APPLICATION_CALL(GetNumericKestoVersion),
        KESTO_APPLICATION_CALL(Internal_ExternalCall),
        KESTO_APPLICATION_CALL(CommitSuicide),
        KESTO_APPLICATION_CALL(get_targetFrameRate),
        KESTO_APPLICATION_CALL(set_targetFrameRate),
        KESTO_APPLICATION_CALL(get_backgroundLoadingPriority),
        KESTO_APPLICATION_CALL(set_backgroundLoadingPriority),
        KESTO_APPLICATION_CALL(SetLogCallbackDefined),
        KESTO_APPLICATION_CALL(RequestUserAuthorization),
        KESTO_APPLICATION_CALL(HasUserAuthorization),
        KESTO_APPLICATION_CALL(ReplyToUserAuthorizationRequest),
        KESTO_APPLICATION_CALL(GetUserAuthorizationRequestMode_Internal),
    };
#undef KESTO_APPLICATION_CALL
    bool ok = true;
    // The call stands to the left of &&, so the remaining entries are still registered after one
    // has failed. With the operands swapped, the first failure would skip all that follow.
    for (const Entry& entry : kEntries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
