#pragma once

#include <mutex>
#include <type_traits>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class WWW;
struct ScriptingMethod;

// The kit's sound type for a file extension (lower case); 0 when unknown.
int GetAudioTypeFromExtension(const char* extension);
bool IsTrackerAudioType(int type);
// Whether downloads of the kit's sound type can become clips on this platform: Ogg Vorbis cannot.
bool IsWebStreamAudioTypeSupported(int type);

// A sound asset: its data (in memory, streamed from the resource file, from a download, from a
// script or a recording) and the kit sound made from it.
class AudioClip : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(AudioClip, NamedObject, 83, false)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;

    bool LoadSound();
    void ReleaseSounds();
    void Reload();
    bool ReadyToPlay();
    AudioKit::Channel* CreateChannel();
    bool InitWebStream(WWW* download, bool stream, int audioType);
    bool SetDataFromMemory(const uint8_t* bytes, size_t length, bool threeD, bool useHardware, int streamMode, bool webFlag,
        int type, int format);
    bool CreateUserSound(const EngineString& name, int lengthFrames, int channels, int frequency, bool threeD, bool stream);
    void SetupScriptCallbacks();
    bool SetSound(AudioKit::Sound* sound);
    void RefreshFormat();
    bool IsStream() const;
    unsigned GetSampleCount() const;
    float GetLengthSeconds() const;
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetFrequency() const { return m_Frequency; }
    bool Is3D() const { return m_3D; }
    void Set3D(bool threeD) { m_3D = threeD; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetStreamMode() const { return m_Stream; }
    int GetLoadState() const { return m_LoadState; }
    AudioKit::Sound* GetSound() const { return m_Sound; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }
    // Clip data as a writer fills it before saving.
    void SetAudioData(const uint8_t* bytes, size_t length, int type, int format, int streamMode, bool threeD);

    void GetData(float* floats, int frames, int offsetFrames);
    void SetData(const float* floats, int frames, int offsetFrames);
    size_t GetClipMemorySize() const;
    size_t GetRuntimeMemorySize() const override;

    AudioKit::Mode GetSoundMode() const;
    AudioKit::CreateSoundExInfo BuildCreationInfo() const;

    // The script callbacks' targets (the kit's decoding thread).
    MonoDomain* GetScriptDomain() const { return m_ScriptDomain; }
    ScriptingMethod* GetReaderMethod() const { return m_ReaderMethod; }
    ScriptingMethod* GetPositionMethod() const { return m_PositionMethod; }
    WWW* GetDownload() const { return m_Download; }
    bool StreamsWhileDownloading() const { return m_StreamWhileDownloading; }
    // A clip of a download whose origin forbids handing its data to scripts: GetData refuses.
    bool GetReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }

private:
    AudioKit::Sound* CreateSound();
    AudioKit::Channel* CreateStreamInstance();
    AudioKit::Sound* CreateSoundFromData();
    bool CanAccessSamples(const char* streamMessage, int frames, int offset);
    bool LockFrames(int frames, int offset, void** regions, unsigned* lengths);
    AudioKit::SoundFormat LockedSampleFormat() const;

    struct StreamInstance
    {
        AudioKit::Sound* sound;
        AudioKit::Channel* channel;
    };

    int m_Frequency;
    int m_Type;
    int m_Format;
    int m_Channels;
    bool m_3D;
    bool m_UseHardware;
    int m_BitsPerSample;
    dynamic_array<uint8_t> m_AudioData;
    std::vector<uint8_t> m_StreamBuffer;
    std::mutex m_Mutex;
    int m_Stream;
    uint32_t m_StreamedOffset;
    uint32_t m_StreamedSize;
    EngineString m_StreamedPath;
    bool m_UserClip;
    int m_UserLength;
    bool m_UserStream;
    WWW* m_Download;
    bool m_WebClip;
    AudioKit::Sound* m_Sound;
    int m_LoadState;
    MonoDomain* m_ScriptDomain;
    ScriptingMethod* m_ReaderMethod;
    ScriptingMethod* m_PositionMethod;
    std::vector<StreamInstance> m_StreamInstances;
    bool m_StreamWhileDownloading;
    bool m_ReadAllowed = true;
    bool m_DownloadDecodeErrorLogged = false;  // a finished download that does not decode says so once
};

void RegisterClass_AudioClip();

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.TransferWithTypeString(m_Format, "m_Format", "SInt32", 0x10);
    transfer.TransferWithTypeString(m_Type, "m_Type", "SInt32", 0x10);
    transfer.Transfer(m_3D, "m_3D", 0x10);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 0x10);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 0x10);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // Streamed data stays in the resource file: its size and offset stand in for the array.
        if (m_Stream == 2)
            transfer.SetActiveResourceImage(kResourceImageStreamed);
        if (ResourceImage* image = transfer.GetActiveResourceImage())
        {
            transfer.Transfer(m_StreamedSize, "size");
            transfer.Transfer(m_StreamedOffset, "offset");
            m_StreamedPath = EngineString(image->GetPath());
            m_AudioData.clear();
            transfer.ClearActiveResourceImage();
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

// The kit's callbacks for clips: reading a download as a file, and script-made samples.
AudioKit::Result WebStreamOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
AudioKit::Result WebStreamClose(void* handle, void* userData);
AudioKit::Result WebStreamRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
AudioKit::Result WebStreamSeek(void* handle, unsigned int position, void* userData);
AudioKit::Result ClipPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int dataBytes);
AudioKit::Result ClipPCMSetPositionCallback(AudioKit::Sound* sound, int subsound, unsigned int position, AudioKit::TimeUnit unit);
// The estimated final size of a download: received / progress, or the received count when the
// progress gives no sane estimate; at most 2^32 - 1.
unsigned EstimateWebStreamSize(size_t received, float progress);
