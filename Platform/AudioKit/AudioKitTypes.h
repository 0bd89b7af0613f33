#pragma once
// The audio kit's interface values: result codes, mode bits, units, formats and the records
// passed across the interface. Every kit call returns a Result; 0 is success.

#include <cstdint>

namespace AudioKit
{
    class System;
    class Sound;
    class Channel;
    class ChannelGroup;
    class DSP;
    class Reverb;

    typedef int Result;
    enum : Result
    {
        kOK = 0,
        kErrAlreadyLocked = 1,
        kErrChannelAlloc = 10,
        kErrFileBad = 13,
        kErrFileNotFound = 18,
        kErrFileCouldNotSeek = 20,
        kErrFileEOF = 22,
        kErrFormat = 25,
        kErrInitialized = 32,
        kErrInvalidHandle = 36,
        kErrInvalidParam = 37,
        kErrMemory = 43,
        kErrNotReady = 54,
        kErrOutputInit = 60,
        kErrRecord = 66,
        kErrRecordDeviceMissing = 67,
        kErrUninitialized = 80,
        kErrUnsupported = 81,
    };

    // The published text of a result code; codes without text give "Unknown error.".
    const char* ErrorString(Result result);

    typedef unsigned int Mode;
    enum : Mode
    {
        kModeDefault = 0,
        kModeLoopOff = 0x1,
        kModeLoopNormal = 0x2,
        kMode2D = 0x8,
        kMode3D = 0x10,
        kModeSoftware = 0x40,
        kModeCreateStream = 0x80,
        kModeCreateSample = 0x100,
        kModeCreateCompressedSample = 0x200,
        kModeOpenUser = 0x400,
        kModeOpenMemory = 0x800,
        kModeOpenRaw = 0x1000,
        kModeAccurateTime = 0x4000,
        kModeMpegSearch = 0x8000,
        kModeUnicode = 0x1000000,
        kModeIgnoreTags = 0x2000000,
        kMode3DCustomRolloff = 0x4000000,
        kModeOpenMemoryPoint = 0x10000000,
    };

    enum TimeUnit : unsigned
    {
        kTimeUnitMS = 1,
        kTimeUnitPCM = 2,
        kTimeUnitPCMBytes = 4,
        kTimeUnitRawBytes = 8,
    };

    enum SoundFormat : int
    {
        kFormatNone = 0,
        kFormatPCM8 = 1,
        kFormatPCM16 = 2,
        kFormatPCM24 = 3,
        kFormatPCM32 = 4,
        kFormatPCMFloat = 5,
    };

    enum SoundType : int
    {
        kSoundTypeUnknown = 0,
        kSoundTypeAIFF = 2,
        kSoundTypeIT = 10,
        kSoundTypeMOD = 12,
        kSoundTypeMPEG = 13,
        kSoundTypeOggVorbis = 14,
        kSoundTypeRaw = 16,
        kSoundTypeS3M = 17,
        kSoundTypeUser = 19,
        kSoundTypeWAV = 20,
        kSoundTypeXM = 21,
        kSoundTypeAudioQueue = 24,
    };

    enum SpeakerMode : int
    {
        kSpeakerModeRaw = 0,
        kSpeakerModeMono = 1,
        kSpeakerModeStereo = 2,
        kSpeakerModeQuad = 3,
        kSpeakerModeSurround = 4,
        kSpeakerMode5Point1 = 5,
        kSpeakerMode7Point1 = 6,
        kSpeakerModeMatrixStereo = 7, // surround encoded into two channels
    };
    int SpeakerModeChannels(int speakerMode);

    enum OutputType : int
    {
        kOutputAutoDetect = 0,
        kOutputNoSound = 1,
        kOutputWavWriter = 2,
        kOutputAlsa = 3,
    };

    typedef unsigned int InitFlags;
    enum : InitFlags
    {
        kInitNormal = 0,
        kInitEnableProfile = 0x20,
        // No mixer thread: the caller mixes blocks with System::mixBlocks.
        kInitManualMix = 0x10000,
    };

    // Driver capability bits.
    enum : unsigned
    {
        kCapsHardware = 0x1,
        kCapsOutputMultichannel = 0x2,
        kCapsOutputFormatPCM8 = 0x4,
        kCapsOutputFormatPCM16 = 0x8,
        kCapsOutputFormatPCM24 = 0x10,
        kCapsOutputFormatPCM32 = 0x20,
        kCapsOutputFormatPCMFloat = 0x40,
    };

    enum DelayType : int
    {
        kDelayEndMS = 0,
        kDelayDSPClockStart = 1,
        kDelayDSPClockEnd = 2,
    };

    enum DSPType : int
    {
        kDSPTypeUnknown = 0,
        kDSPTypeLowPass = 3,
        kDSPTypeHighPass = 5,
        kDSPTypeEcho = 6,
        kDSPTypeDistortion = 8,
        kDSPTypeChorus = 12,
        kDSPTypeSfxReverb = 17,
    };

    // Parameter indexes of the built-in units.
    enum { kLowPassCutoff = 0, kLowPassResonance = 1 };
    enum { kHighPassCutoff = 0, kHighPassResonance = 1 };
    enum { kEchoDelay = 0, kEchoDecayRatio = 1, kEchoMaxChannels = 2, kEchoDryMix = 3, kEchoWetMix = 4 };
    enum { kDistortionLevel = 0 };
    enum { kChorusDryMix = 0, kChorusWetMix1 = 1, kChorusWetMix2 = 2, kChorusWetMix3 = 3, kChorusDelay = 4, kChorusRate = 5, kChorusDepth = 6 };
    enum
    {
        kSfxReverbDryLevel = 0, kSfxReverbRoom = 1, kSfxReverbRoomHF = 2, kSfxReverbDecayTime = 3, kSfxReverbDecayHFRatio = 4,
        kSfxReverbReflectionsLevel = 5, kSfxReverbReflectionsDelay = 6, kSfxReverbReverbLevel = 7, kSfxReverbReverbDelay = 8,
        kSfxReverbDiffusion = 9, kSfxReverbDensity = 10, kSfxReverbHFReference = 11, kSfxReverbRoomLF = 12, kSfxReverbLFReference = 13,
        kSfxReverbParameterCount = 14
    };

    enum SystemCallbackType : int
    {
        kSystemCallbackDeviceListChanged = 0,
    };

    enum FFTWindow : int
    {
        kFFTWindowRect = 0,
        kFFTWindowTriangle = 1,
        kFFTWindowHamming = 2,
        kFFTWindowHanning = 3,
        kFFTWindowBlackman = 4,
        kFFTWindowBlackmanHarris = 5,
    };

    struct Vector
    {
        float x, y, z;
    };

    // Memory callbacks; every block the kit allocates goes through them once installed.
    typedef unsigned int MemoryType;
    enum : MemoryType { kMemoryAll = 0xffffffff };
    typedef void* (*MemoryAllocCallback)(unsigned int size, MemoryType type, const char* source);
    typedef void* (*MemoryReallocCallback)(void* block, unsigned int size, MemoryType type, const char* source);
    typedef void (*MemoryFreeCallback)(void* block, MemoryType type, const char* source);

    // File callbacks: a sound read through the caller's own file functions.
    typedef Result (*FileOpenCallback)(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
    typedef Result (*FileCloseCallback)(void* handle, void* userData);
    typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
    typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);

    // User sounds: samples produced by the caller (float, or the info's format).
    typedef Result (*SoundPCMReadCallback)(Sound* sound, void* data, unsigned int dataBytes);
    typedef Result (*SoundPCMSetPositionCallback)(Sound* sound, int subsound, unsigned int position, TimeUnit unit);

    typedef Result (*SystemCallback)(System* system, SystemCallbackType type, void* data1, void* data2);
    // Gain of a 3-D channel at a distance from the listener.
    typedef float (*RolloffCallback)(Channel* channel, float distance);

    // Sound creation info: zero it and set `size`.
    struct CreateSoundExInfo
    {
        int size;
        unsigned int length;        // bytes of the data in memory, or of the part of a file to read
        unsigned int fileOffset;
        int numChannels;
        int defaultFrequency;
        SoundFormat format;
        unsigned int decodeBufferSize;
        SoundType suggestedSoundType;
        SoundPCMReadCallback pcmReadCallback;
        SoundPCMSetPositionCallback pcmSetPositionCallback;
        FileOpenCallback fileOpen;
        FileCloseCallback fileClose;
        FileReadCallback fileRead;
        FileSeekCallback fileSeek;
        void* userData;
        int audioQueuePolicy;
    };

    // The device session record handed to System::init: recorded, no effect here.
    struct DeviceSessionSettings
    {
        int sessionCategory;
        int forceSpeakerOutput;
        int mixWithOthers;
    };

    // Reverb properties: the 80-byte record of a 3-D reverb and the SFX reverb.
    struct ReverbProperties
    {
        int instance;
        int environment;
        float envDiffusion;
        int room;
        int roomHF;
        int roomLF;
        float decayTime;
        float decayHFRatio;
        float decayLFRatio;
        int reflections;
        float reflectionsDelay;
        int reverb;
        float reverbDelay;
        float modulationTime;
        float modulationDepth;
        float hfReference;
        float lfReference;
        float diffusion;
        float density;
        unsigned int flags;
    };
    static_assert(sizeof(ReverbProperties) == 80, "the reverb record is 80 bytes");

    // A channel's send to the reverbs: room -10000 sends nothing.
    struct ReverbChannelProperties
    {
        int direct;
        int room;
        unsigned int flags;
        DSP* connectionPoint;
    };

    struct DSPState
    {
        DSP* instance;
        void* pluginData;
    };
    typedef Result (*DSPReadCallback)(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels);

    struct DSPDescription
    {
        char name[32];
        int channels;
        DSPReadCallback read;
        void* userData;
    };

    // A simulated input device for recording: its name, caps and signal.
    struct SimulatedRecordDriver
    {
        char name[64];
        unsigned int caps;
        int minFrequency;
        int maxFrequency;
        float sineFrequency; // 0: silence
        float amplitude;
    };
}
