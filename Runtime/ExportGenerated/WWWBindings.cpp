/*
 * Internal calls behind the managed WWW, Caching and KestoLogWriter classes. A managed WWW object
 * holds a raw native pointer: InitWWW or the cached constructor stores it, the accessors read it
 * through GetScriptDownload, which raises when there is none, and DestroyWWW clears and releases
 * it. Accessors that expose content add their own tests for a cached download, for cross-domain
 * access or for completion. The Caching calls forward to the caching manager or its current cache.
 * RegisterWWWBindings ties the functions to their managed names.
 */
#include "Runtime/ExportGenerated/WWWBindings.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include "PlatformDependent/CommonWebPlugin/WebURL.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/ScreenReadPermission.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Mono/MonoIncludes.h"
#include <mono/utils/mono-error.h>
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kDisposed = "WWW class has already been disposed.";
const char* const kDataOnlyAsBundle = "WWWCached data can only be accessed using the assetBundle property!";
const char* const kNoCrossDomainAccess = "No valid crossdomain policy available to allow access";

// The managed download's pointer field (the first and only field of the sealed class). The
// finalizer thread reads it too.
MonoClassField* PointerField(MonoObject* self)
{
    // The field is looked up once and shared by all download objects, which works because the
    // class is sealed. Acquire and release make the stored pointer usable on the finalizer thread
    // without a lock; if two threads race, both find the same field and store the same value.
    static std::atomic<MonoClassField*> s_Field{ nullptr };
    MonoClassField* field = s_Field.load(std::memory_order_acquire);
    if (field == nullptr)
    {
        // A failed lookup stores null, which counts as "not looked up yet", so the next call tries
        // again.
        field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
        s_Field.store(field, std::memory_order_release);
    }
    return field;
}

// Gives null for a null object, a missing field or a disposed download, and never raises. Disposal
// depends on that; accessors use GetScriptDownload, which adds the exception.
WWW* ReadPointer(MonoObject* self)
{
    MonoClassField* field = self != nullptr ? PointerField(self) : nullptr;
    if (field == nullptr)
        return nullptr;
    void* pointer = nullptr;
    // Mono copies the field's value into the address it is given, so it needs the address of a
    // local pointer.
    mono_field_get_value(self, field, &pointer);
    return static_cast<WWW*>(pointer);
}

void WritePointer(MonoObject* self, WWW* download)
{
    if (MonoClassField* field = self != nullptr ? PointerField(self) : nullptr)
    {
        // For a field that is not a reference, Mono expects the address of the value, so the
        // pointer goes through a local. Passing download itself would store the first bytes of the
        // native object instead.
        void* pointer = download;
        mono_field_set_value(self, field, &pointer);
    }
}

// Short local names for the two exported functions defined after this namespace, so the bindings
// here and callers elsewhere share the same checks and messages.
WWW* GetDownload(MonoObject* self) { return GetScriptDownload(self); }
bool RefusedAsCached(WWW& download) { return RefusedAsCachedDownload(download); }

// Raises (and answers true) when the data may not be handed to scripts.
bool RefusedBySecurity(WWW& download)
{
    if (download.HasCrossDomainAccess())
        return false;
    // The text goes in as an argument to "%s", not as the format. The exception is now set, so
    // callers must return without handing over data.
    RaiseSecurityException("%s", kNoCrossDomainAccess);
    return true;
}

// Accepts visible ASCII other than the separators of an HTTP token: "X-Id" passes, while "X Id"
// and "X:Id" fail. The parameter is unsigned so that bytes of multi-byte UTF-8 characters count as
// 128 or more and are refused by the range test.
bool IsHeaderTokenCharacter(unsigned char c)
{
    if (c <= 32 || c >= 127)
        return false;
    return std::strchr("()<>@,;:\\\"/[]?={}", c) == nullptr;
}

bool IsValidHeaderName(const EngineString& name)
{
    // Without this an empty name would pass the loop and produce a line that starts with the
    // colon.
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!IsHeaderTokenCharacter(c))
            return false;
    return true;
}

// Values are held to less than names: spaces, separators and non-ASCII bytes pass, and so does an
// empty value. CR and LF would start a new header line, and NUL would cut off the text, which
// InitWWW hands on as a C string.
bool IsValidHeaderValue(const EngineString& value)
{
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// The flat name, value, ... array as "name: value\n" lines; a trailing unpaired name is
// ignored and a later duplicate replaces the earlier value. An entry that could break the line
// format (CR, LF or NUL, a name that is no token) is dropped with an error that leaves out
// the value.
EngineString HeaderArrayToText(MonoArray* headers)
{
    // The map gives the last duplicate its effect and also sorts the lines by name, so the order
    // the script used is not kept.
    std::map<EngineString, EngineString> map;
    const size_t count = headers != nullptr ? mono_array_length(headers) : 0;
    // Comparing i + 1 with the count avoids computing count - 1, which would wrap to a huge number
    // for an empty array. With five entries the pairs start at 0 and 2, and the name at index 4 is
    // left out.
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        EngineString name = ScriptingStringToStdString(mono_array_get(headers, MonoString*, i));
        EngineString value = ScriptingStringToStdString(mono_array_get(headers, MonoString*, i + 1));
        if (!IsValidHeaderName(name) || !IsValidHeaderValue(value))
        {
            ErrorString("WWW: a request header with an invalid name or value was dropped");
            continue;
        }
        map[name] = value;
    }
    EngineString text;
    for (const auto& entry : map)
    {
        text += entry.first;
        text += ": ";
        text += entry.second;
        text += "\n";
    }
    // Empty when there were no headers or all were dropped; InitWWW then passes null instead of an
    // empty text.
    return text;
}

MonoArray* NewByteArray(const uint8_t* data, size_t size)
{
    // New managed arrays start zeroed, and a size of 0 gives an empty array, not null. Callers use
    // that to tell "nothing yet" from "refused".
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    if (array != nullptr && size > 0 && data != nullptr)
        std::memcpy(mono_array_addr(array, uint8_t, 0), data, size);
    return array;
}

// Keeps null apart from empty text, so a script can test the error property against null to see
// whether anything went wrong.
MonoString* NewStringOrNull(const char* text)
{
    return text != nullptr ? CreateScriptingStringOrEmpty(text) : nullptr;
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    // Releases queued by the finalizer are carried out here, on the thread that starts a new
    // download. The cached constructor and GetURL do the same.
    WWW::ReleaseQueued();
    EngineString urlText = ScriptingStringToStdString(url);
    EngineString headerText = HeaderArrayToText(headers);
    // This points into the managed array itself; no copy is made here. No post data gives a null
    // body with length 0, while an empty array gives length 0 with the array's own address.
    const void* body = postData != nullptr ? mono_array_addr(postData, uint8_t, 0) : nullptr;
    const size_t bodyLength = postData != nullptr ? mono_array_length(postData) : 0;
    // A script download: not cached, version 0, no CRC.
    WWW* download = CreateWWW(urlText.c_str(), body, bodyLength, headerText.empty() ? nullptr : headerText.c_str(), false, 0, 0);
    // If no download could be created, null is stored, and later accessors treat the object as one
    // already disposed.
    WritePointer(self, download);
}

void WWW_CtorCached(MonoObject* self, MonoString* url, int version, uint32_t crc)
{
    WWW::ReleaseQueued();
    EngineString urlText = ScriptingStringToStdString(url);
    // The managed object now holds this download until DestroyWWW. Its type is what makes
    // RefusedAsCachedDownload refuse raw bytes and textures later.
    WritePointer(self, new WWWCached(urlText.c_str(), version, crc));
}

// The pointer is cleared before the release, so a second disposal finds nothing. The finalizer
// calls this on the collector's thread: the release is then queued for the main thread.
void WWW_DestroyWWW(MonoObject* self, bool cancel)
{
    // ReadPointer is used instead of GetDownload because disposing twice, or finalizing an object
    // that was already disposed, must pass quietly and not raise.
    WWW* download = ReadPointer(self);
    if (download == nullptr)
        return;
    WritePointer(self, nullptr);
    // Cancelling has to come before the release, since the download may no longer exist after it.
    if (cancel)
        download->Cancel();
    download->ReleaseFromAnyThread();
}

bool WWW_get_isDone(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr && download->IsDone();
}

float WWW_get_progress(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? download->GetProgress() : 0.0f;
}

float WWW_get_uploadProgress(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? download->GetUploadProgress() : 0.0f;
}

MonoString* WWW_get_error(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? NewStringOrNull(download->GetError()) : nullptr;
}

MonoString* WWW_get_url(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? CreateScriptingStringOrEmpty(download->GetUrl()) : nullptr;
}

MonoString* WWW_get_responseHeadersString(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? CreateScriptingStringFromStdString(download->GetResponseHeaders()) : nullptr;
}

int WWW_get_size(MonoObject* self)
{
    WWW* download = GetDownload(self);
    // The size reads as 0 until the transfer is over, so scripts never see a partial count.
    if (download == nullptr || !download->IsDownloadingDone())
        return 0;
    return int(download->GetSize());
}

MonoArray* WWW_get_bytes(MonoObject* self)
{
    WWW* download = GetDownload(self);
    // The tests stop at the first refusal, so a script gets one message: the logged error for a
    // cached download, or else the security exception.
    if (download == nullptr || RefusedAsCached(*download) || RefusedBySecurity(*download))
        return nullptr;
    // An unfinished download gives an empty array, never partial data. Null is kept for the
    // refusals above.
    if (!download->IsDownloadingDone())
        return NewByteArray(nullptr, 0);
    return NewByteArray(download->GetData(), download->GetSize());
}

// The finished download's bytes for the image decoder; none (the error image) when they do not fit
// its int size.
void DownloadedImage(WWW& download, const void*& data, int& size)
{
    // The outputs are cleared first, so the early return leaves a matching null and 0 pair.
    // Callers pass it to the decoder unchanged and get its error image.
    data = nullptr;
    size = 0;
    if (!download.IsDownloadingDone() || download.GetSize() > size_t(INT32_MAX))
        return;
    data = download.GetData();
    size = int(download.GetSize());
}

// Data that may not reach scripts gives a texture scripts cannot read.
void ApplySecurityToTexture(WWW& download, Texture2D& texture)
{
    if (download.HasCrossDomainAccess())
        return;
    texture.SetIsReadable(false);
    texture.SetReadAllowed(false);
    // This one reaches beyond the texture: once its pixels can be drawn, reading the screen back
    // would reveal them, so screen reads are turned off as well. Nothing here turns them on again.
    SetScreenReadAllowed(false);
}

// A new texture holding the downloaded image; the decoder's error image until the download is
// finished or when its bytes are no image.
MonoObject* WWW_GetTexture(MonoObject* self, MonoBoolean markNonReadable)
{
    WWW* download = GetDownload(self);
    // There is no RefusedBySecurity test, unlike in get_bytes: an image without cross-domain
    // access may still be shown, and ApplySecurityToTexture takes away the means to read it.
    if (download == nullptr || RefusedAsCached(*download))
        return nullptr;
    Object* created = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    // Creation returns a plain Object, so its type is confirmed before the cast. An object of
    // another type is destroyed below, because nothing else holds it.
    Texture2D* texture = created != nullptr && created->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(created) : nullptr;
    if (texture == nullptr)
    {
        if (created != nullptr)
            DestroySingleObject(created);
        return nullptr;
    }
    // Reset and the awake step come before the decoder writes into the texture.
    texture->Reset();
    texture->AwakeAfterLoad(4);
    const void* data = nullptr;
    int size = 0;
    DownloadedImage(*download, data, size);
    // The false says not to keep a compressed format: a texture made just now has none chosen by
    // the script. LoadImageIntoTexture below works that argument out from the script's own
    // texture.
    LoadImageIntoTexture(*texture, data, size, false, markNonReadable != 0 ? 1 : 0);
    // Applied after the decode, so the restrictions land on the texture in its loaded state.
    ApplySecurityToTexture(*download, *texture);
    return ScriptingObjectOfObject(texture);
}

// Decodes the finished download into the script's texture; nothing before the end.
void WWW_LoadImageIntoTexture(MonoObject* self, MonoObject* textureObject)
{
    WWW* download = GetDownload(self);
    if (download == nullptr || RefusedAsCached(*download) || !download->IsDownloadingDone())
        return;
    // The texture is looked up last, so a call made before the download has finished returns
    // without examining this argument at all.
    Texture2D* texture = ScriptingObjectToObjectChecked<Texture2D>(textureObject);
    if (texture == nullptr)
        return;
    const void* data = nullptr;
    int size = 0;
    DownloadedImage(*download, data, size);
    // The format is read as an argument, before the decode can change it. A DXT1, DXT3 or DXT5
    // texture asks to stay compressed, and any other format does not.
    LoadImageIntoTexture(*texture, data, size, ImageLoadKeepsCompression(texture->GetTextureFormat()), 0);
    ApplySecurityToTexture(*download, *texture);
}

MonoObject* WWW_get_assetBundle(MonoObject* self)
{
    WWW* download = GetDownload(self);
    if (download == nullptr)
        return nullptr;
    // There is no cached-download test here, because this property is the one route to the content
    // of a cached download.
    AssetBundle* bundle = download->GetAssetBundle();
    return bundle != nullptr ? ScriptingObjectOfObject(bundle) : nullptr;
}

void WWW_LoadKestoWeb(MonoObject* self)
{
    WWW* download = GetDownload(self);
    if (download == nullptr || !download->IsDone() || RefusedBySecurity(*download))
        return;
    // The address is about to be written to the log, so any user name and password in it are
    // removed first.
    EngineString url = StripURLCredentials(download->GetUrl());
    LogString(FormatString("Requested loading kesto web file %s. This will only be loaded in the web player.", url.c_str()).c_str());
}

int WWW_get_threadPriority(MonoObject* self)
{
    WWW* download = GetDownload(self);
    return download != nullptr ? download->GetThreadPriority() : 0;
}

void WWW_set_threadPriority(MonoObject* self, int priority)
{
    if (WWW* download = GetDownload(self))
        download->SetThreadPriority(priority);
}

MonoString* WWW_GetURL(MonoString* url)
{
    WWW::ReleaseQueued();
    EngineString urlText = ScriptingStringToStdString(url);
    // No managed object ever holds this download, so this function must release it itself.
    WWW* download = CreateWWW(urlText.c_str(), nullptr, 0, nullptr, false, 0, 0);
    if (download == nullptr)
        return CreateScriptingStringOrEmpty("");
    MonoString* result = nullptr;
    if (!RefusedBySecurity(*download))
    {
        // The length is passed explicitly, so the text is not cut at a NUL byte and the data needs
        // no terminator. A download that is not done gives an empty string; null is returned only
        // after a security refusal.
        if (download->IsDone())
            result = CreateScriptingStringWithLength(reinterpret_cast<const char*>(download->GetData()), download->GetSize());
        else
            result = CreateScriptingStringOrEmpty("");
    }
    // Reached on the refusal path too, which is why that path does not return early.
    download->Release();
    return result;
}
// A cache name from a script names a folder below the cache root: only a plain folder name.
bool IsPlainCacheName(MonoString* name, EngineString& out)
{
    if (name == nullptr)
        return false;
    out = ScriptingStringToStdString(name);
    // Comparing strlen with the size refuses a name with a NUL inside, which would be checked as
    // one name and used as a shorter one. "my.cache" passes, while "..", "a/b" and an empty name
    // do not.
    return !out.empty() && out != "." && out != ".." && std::strlen(out.c_str()) == out.size() && out.find('/') == EngineString::npos &&
           out.find('\\') == EngineString::npos;
}

bool Caching_CleanCache()
{
    return GetCachingManager().GetCurrentCache().Clean();
}

bool Caching_CleanNamedCache(MonoString* name)
{
    EngineString folder;
    if (!IsPlainCacheName(name, folder))
    {
        ErrorString("Caching: a cache name must be a plain folder name");
        return false;
    }
    // CleanCache works on the current cache through the manager; this deletes a folder by name, so
    // it must stay behind the name test above.
    return DeleteCacheFolder(folder);
}

bool Caching_DeleteFromCache(MonoString*) { return false; }
int Caching_GetVersionFromCache(MonoString*) { return -1; }

bool Caching_IsVersionCached(MonoString* url, int version)
{
    return GetCachingManager().IsVersionCached(ScriptingStringToStdString(url), version);
}

bool Caching_MarkAsUsed(MonoString* url, int version)
{
    return GetCachingManager().MarkAsUsed(ScriptingStringToStdString(url), version);
}

// The offset of a field inside an unboxed value of its class; -1 when missing.
int ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
    // Mono counts a field's offset from the start of the boxed object, header included, but array
    // elements are stored without a header. With a 16-byte header, a field reported at offset 16
    // lies at 0 in the element.
    return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
}

MonoArray* Caching_get_index()
{
    MonoClass* klass = GetCommonScriptingClasses().cacheIndex;
    // When the table of common classes has no entry, the class is looked up by name in the engine
    // image, provided that image is loaded.
    if (klass == nullptr)
        if (MonoImage* engine = mono_image_loaded("KestoEngine"))
            klass = mono_class_from_name(engine, "KestoEngine", "CacheIndex");
    if (klass == nullptr)
        return nullptr;
    const int nameOffset = ValueFieldOffset(klass, "name");
    const int bytesOffset = ValueFieldOffset(klass, "bytesUsed");
    const int expiresOffset = ValueFieldOffset(klass, "expires");
    const std::vector<Cache*>& caches = GetCachingManager().GetCacheIndex();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, caches.size());
    // If a field is missing, the array still has the right length but its elements stay zeroed,
    // which is better than writing at an offset of -1.
    if (array == nullptr || nameOffset < 0 || bytesOffset < 0 || expiresOffset < 0)
        return array;
    // The elements are stored inline, so the step between them is the size of the whole value and
    // must come from the array's class.
    const int elementSize = mono_array_element_size(mono_object_get_class((MonoObject*)array));
    for (size_t i = 0; i < caches.size(); ++i)
    {
        char* element = mono_array_addr_with_size(array, elementSize, i);
        // Only the low 32 bits are kept: 5 GiB (5368709120) becomes 1073741824. Going through
        // unsigned types makes the cut explicit.
        const int32_t bytesUsed = int32_t(uint32_t(uint64_t(caches[i]->GetBytesUsed())));
        const int32_t expires = int32_t(caches[i]->GetExpirationTime());
        std::memcpy(element + bytesOffset, &bytesUsed, sizeof(bytesUsed));
        std::memcpy(element + expiresOffset, &expires, sizeof(expires));
        // The name is a managed reference, so it goes in through the write barrier to let the
        // collector know about it. The two integers hold no references and can be copied as plain
        // bytes.
        mono_gc_wbarrier_generic_store(element + nameOffset, (MonoObject*)CreateScriptingStringFromStdString(caches[i]->GetFolderName()));
    }
    return array;
}

int64_t Caching_get_spaceFree() { return GetCachingManager().GetCurrentCache().GetBytesAvailable(); }
int64_t Caching_get_spaceOccupied() { return GetCachingManager().GetCurrentCache().GetBytesUsed(); }
// The 32-bit form of spaceFree, cut to the low 32 bits as in the index above; spaceUsed is the
// same for spaceOccupied. Only the 64-bit pair holds for sizes of 2 GiB and more.
int32_t Caching_get_spaceAvailable() { return int32_t(uint32_t(uint64_t(Caching_get_spaceFree()))); }
int32_t Caching_get_spaceUsed() { return int32_t(uint32_t(uint64_t(Caching_get_spaceOccupied()))); }
int64_t Caching_get_maximumAvailableDiskSpace() { return GetCachingManager().GetCurrentCache().GetMaximumDiskSpace(); }
void Caching_set_maximumAvailableDiskSpace(int64_t bytes) { GetCachingManager().GetCurrentCache().SetMaximumDiskSpace(bytes); }
int Caching_get_expirationDelay() { return GetCachingManager().GetCurrentCache().GetExpirationDelay(); }
void Caching_set_expirationDelay(int seconds) { GetCachingManager().GetCurrentCache().SetExpirationDelay(seconds); }
// The enabled switch belongs to the manager as a whole, while the size, expiry and ready calls
// around it concern only the current cache.
bool Caching_get_enabled() { return GetCachingManager().GetEnabled(); }
void Caching_set_enabled(bool enabled) { GetCachingManager().SetEnabled(enabled); }
bool Caching_get_ready() { return GetCachingManager().GetCurrentCache().IsReady(); }

void Caching_SetNoBackupFlag(MonoString* url, int version)
{
    GetCachingManager().SetNoBackupFlag(ScriptingStringToStdString(url), version);
}

void Caching_ResetNoBackupFlag(MonoString* url, int version)
{
    GetCachingManager().ResetNoBackupFlag(ScriptingStringToStdString(url), version);
}

// The script console's output on the engine console, with no line break added.
void KestoLogWriter_WriteStringToKestoLog(MonoString* text)
{
    if (text == nullptr)
        return;
    // The checked conversion reports bad text through this error object instead of raising. Such
    // text is dropped, and the error must be cleaned up before returning.
    MonoError error;
    mono_error_init(&error);
    char* utf8 = mono_string_to_utf8_checked(text, &error);
    if (!mono_error_ok(&error))
    {
        mono_error_cleanup(&error);
        return;
    }
    // The text is an argument to "%s", so percent signs written by a script are printed and not
    // read as format codes.
    PrintConsole("%s", utf8);
    // Mono allocated this buffer, so it must go back through mono_free.
    mono_free(utf8);
}
} // namespace

// A null object and a disposed one give the same exception. The function still returns after
// raising, so callers have to test for null and leave at once.
WWW* GetScriptDownload(MonoObject* self)
{
    WWW* download = ReadPointer(self);
    if (download == nullptr)
        RaiseNullReferenceException("%s", kDisposed);
    return download;
}

// Logs an error instead of raising, so the script runs on and simply receives null or an untouched
// texture. The asset bundle stays available.
bool RefusedAsCachedDownload(WWW& download)
{
    if (download.GetType() != WWW::kWWWTypeCached)
        return false;
    ErrorString(kDataOnlyAsBundle);
    return true;
}

bool ImageLoadKeepsCompression(int textureFormat)
{
    return textureFormat == kTexFormatDXT1 || textureFormat == kTexFormatDXT3 || textureFormat == kTexFormatDXT5;
}

bool RegisterWWWBindings()
{
    struct Entry { const char* name; const void* function; };
    // The casts drop the signatures, so parameter and return types must be kept in step with the
    // managed declarations by hand. The cached constructor is itself an internal call, hence the
    // name ".ctor".
    static const Entry kEntries[] = {
        { "KestoEngine.WWW::InitWWW", (const void*)&WWW_InitWWW },
        { "KestoEngine.WWW::.ctor", (const void*)&WWW_CtorCached },
        { "KestoEngine.WWW::DestroyWWW", (const void*)&WWW_DestroyWWW },
        { "KestoEngine.WWW::get_isDone", (const void*)&WWW_get_isDone },
        { "KestoEngine.WWW::get_progress", (const void*)&WWW_get_progress },
        { "KestoEngine.WWW::get_uploadProgress", (const void*)&WWW_get_uploadProgress },
        { "KestoEngine.WWW::get_error", (const void*)&WWW_get_error },
        { "KestoEngine.WWW::get_url", (const void*)&WWW_get_url },
        { "KestoEngine.WWW::get_responseHeadersString", (const void*)&WWW_get_responseHeadersString },
        { "KestoEngine.WWW::get_size", (const void*)&WWW_get_size },
        { "KestoEngine.WWW::get_bytes", (const void*)&WWW_get_bytes },
        { "KestoEngine.WWW::GetTexture", (const void*)&WWW_GetTexture },
        { "KestoEngine.WWW::LoadImageIntoTexture", (const void*)&WWW_LoadImageIntoTexture },
        { "KestoEngine.WWW::get_assetBundle", (const void*)&WWW_get_assetBundle },
        { "KestoEngine.WWW::LoadKestoWeb", (const void*)&WWW_LoadKestoWeb },
        { "KestoEngine.WWW::get_threadPriority", (const void*)&WWW_get_threadPriority },
        { "KestoEngine.WWW::set_threadPriority", (const void*)&WWW_set_threadPriority },
        { "KestoEngine.WWW::GetURL", (const void*)&WWW_GetURL },
        { "KestoEngine.Caching::CleanCache", (const void*)&Caching_CleanCache },
        { "KestoEngine.Caching::CleanNamedCache", (const void*)&Caching_CleanNamedCache },
        { "KestoEngine.Caching::DeleteFromCache", (const void*)&Caching_DeleteFromCache },
        { "KestoEngine.Caching::GetVersionFromCache", (const void*)&Caching_GetVersionFromCache },
        { "KestoEngine.Caching::IsVersionCached", (const void*)&Caching_IsVersionCached },
        { "KestoEngine.Caching::MarkAsUsed", (const void*)&Caching_MarkAsUsed },
        { "KestoEngine.Caching::get_index", (const void*)&Caching_get_index },
        { "KestoEngine.Caching::get_spaceFree", (const void*)&Caching_get_spaceFree },
        { "KestoEngine.Caching::get_spaceAvailable", (const void*)&Caching_get_spaceAvailable },
        { "KestoEngine.Caching::get_spaceOccupied", (const void*)&Caching_get_spaceOccupied },
        { "KestoEngine.Caching::get_spaceUsed", (const void*)&Caching_get_spaceUsed },
        { "KestoEngine.Caching::get_maximumAvailableDiskSpace", (const void*)&Caching_get_maximumAvailableDiskSpace },
        { "KestoEngine.Caching::set_maximumAvailableDiskSpace", (const void*)&Caching_set_maximumAvailableDiskSpace },
        { "KestoEngine.Caching::get_expirationDelay", (const void*)&Caching_get_expirationDelay },
        { "KestoEngine.Caching::set_expirationDelay", (const void*)&Caching_set_expirationDelay },
        { "KestoEngine.Caching::get_enabled", (const void*)&Caching_get_enabled },
        { "KestoEngine.Caching::set_enabled", (const void*)&Caching_set_enabled },
        { "KestoEngine.Caching::get_ready", (const void*)&Caching_get_ready },
        { "KestoEngine.Caching::SetNoBackupFlag", (const void*)&Caching_SetNoBackupFlag },
        { "KestoEngine.Caching::ResetNoBackupFlag", (const void*)&Caching_ResetNoBackupFlag },
        { "KestoEngine.KestoLogWriter::WriteStringToKestoLog", (const void*)&KestoLogWriter_WriteStringToKestoLog },
    };
    bool ok = true;
    // The call comes before "&& ok", so the remaining entries are still registered after one
    // fails, and the result is true only if none did.
    for (const Entry& entry : kEntries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
