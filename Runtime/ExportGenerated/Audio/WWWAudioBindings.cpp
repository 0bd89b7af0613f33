#include "Runtime/ExportGenerated/Audio/WWWAudioBindings.h"

#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/WWWBindings.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Ogg Vorbis data kept compressed in memory, 16-bit samples.
const int kCompressedInMemory = 1;
const int kOggVorbisFormat = 2;

AudioClip* NewClip()
{
    Object* created = Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemAudio, kRegisterNow);
    if (created == nullptr)
        return nullptr;
    if (!created->IsDerivedFrom(AudioClip::GetClassIDStatic()))
    {
        DestroySingleObject(created);
        return nullptr;
    }
    AudioClip* clip = static_cast<AudioClip*>(created);
    clip->Reset();
    return clip;
}

// The last path component of a URL, without its query or fragment.
EngineString LastPathComponent(const char* url)
{
    EngineString name(url != nullptr ? url : "");
    const size_t query = name.find_first_of("?#");
    if (query != EngineString::npos)
        name.resize(query);
    const size_t slash = name.rfind('/');
    return slash == EngineString::npos ? name : EngineString(name.c_str() + slash + 1);
}

// A clip that takes its sound from the download; null (the clip destroyed) when the clip refuses
// the download's type. Samples of a download scripts may not read stay out of their reach.
MonoObject* WWW_GetAudioClip(MonoObject* self, MonoBoolean threeD, MonoBoolean stream, int audioType)
{
    WWW* download = GetScriptDownload(self);
    if (download == nullptr || RefusedAsCachedDownload(*download))
        return nullptr;
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    if (!download->HasCrossDomainAccess())
        clip->SetReadAllowed(false);
    clip->Set3D(threeD != 0);
    if (!clip->InitWebStream(download, stream != 0, audioType))
    {
        DestroySingleObject(clip);
        return nullptr;
    }
    return ScriptingObjectOfObject(clip);
}

// The finished download's bytes as an Ogg Vorbis clip, when this platform makes such clips.
MonoObject* WWW_get_oggVorbis(MonoObject* self)
{
    if (!IsWebStreamAudioTypeSupported(AudioKit::kSoundTypeOggVorbis))
    {
        ErrorString("Streaming of 'ogg' on this platform is not supported");
        return nullptr;
    }
    WWW* download = GetScriptDownload(self);
    if (download == nullptr || RefusedAsCachedDownload(*download) || !download->IsDownloadingDone())
        return nullptr;
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(LastPathComponent(download->GetUrl()).c_str());
    if (!clip->SetDataFromMemory(download->GetData(), download->GetSize(), false, false, kCompressedInMemory, true,
            AudioKit::kSoundTypeOggVorbis, kOggVorbisFormat))
    {
        DestroySingleObject(clip);
        return nullptr;
    }
    return ScriptingObjectOfObject(clip);
}

bool RegisterWWWAudioBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.WWW::GetAudioClip", (const void*)&WWW_GetAudioClip },
        { "KestoEngine.WWW::get_oggVorbis", (const void*)&WWW_get_oggVorbis },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddWWWAudioBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterWWWAudioBindings);
    }
}
