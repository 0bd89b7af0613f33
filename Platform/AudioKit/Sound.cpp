/*
 * Implements what a caller can do with a loaded sound: change its defaults, reach its sample
 * memory, ask for its length and format, and release it. Apart from getSystemObject, the public
 * calls take the system's lock before they touch the sound. Lock and unlock form a pair, and
 * System::playSound refuses the sound in between. The defaults are the values playSound copies
 * into each voice it starts.
 */
#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoders.h"
#include "Platform/AudioKit/PcmLayout.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    Sound::~Sound() {}

    // 16-bit stereo gives 2 * (16 / 8) = 4.
    int Sound::BytesPerFrame() const { return m_Channels * (m_Bits / 8); }

    // Each call builds a new decoder with its own source, so voices playing the same compressed
    // sample don't share a read position. PCM types reach the default case; playSound asks for a
    // decoder only when m_Compressed is set.
    std::unique_ptr<Decoder> Sound::OpenDecoder(Result* result)
    {
        std::unique_ptr<ByteSource> source(new MemorySource(Bytes(), ByteCount()));
        switch (m_Type)
        {
            case kSoundTypeOggVorbis: return OpenVorbisDecoder(std::move(source), result);
            case kSoundTypeMPEG: return OpenMpegDecoder(std::move(source), result);
            case kSoundTypeIT:
            case kSoundTypeXM:
            case kSoundTypeS3M:
            case kSoundTypeMOD: return OpenTrackerDecoder(std::move(source), result);
            default: *result = kErrFormat; return nullptr;
        }
    }

    Result Sound::release()
    {
        // Taken into a local because no member may be read after `delete this`. The lock is held
        // until the sound is gone.
        System* system = m_System;
        KitLock lock(system);
        // Must come before the delete: it ends the voices playing this sound and makes the record
        // drivers drop it.
        system->ForgetSoundLocked(this);
        delete this;
        return kOK;
    }

    Result Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1, unsigned int* len2)
    {
        KitLock lock(m_System);
        if (ptr1 == nullptr || ptr2 == nullptr || len1 == nullptr || len2 == nullptr)
            return kErrInvalidParam;
        if (m_Locked)
            return kErrAlreadyLocked; // the regions handed out stay as they are
        *ptr1 = *ptr2 = nullptr;
        *len1 = *len2 = 0;
        // Streams and compressed samples have no PCM in m_Data to hand out. The outputs are
        // already null and zero here, so a refused call leaves nothing to write through.
        if (!IsPCMSample() || m_Point != nullptr)
            return kErrInvalidParam;
        const uint64_t size = m_Data.size();
        // A range outside the sound is refused; one running past the end wraps to the start.
        if (length == 0 || offset >= size || length > size)
            return kErrInvalidParam;
        // With 1000 bytes, offset 900 and length 300, the first region is 100 bytes at 900 and the
        // second 200 bytes at the start.
        const uint64_t first = std::min<uint64_t>(length, size - offset);
        *ptr1 = m_Data.data() + offset;
        *len1 = unsigned(first);
        if (first < length)
        {
            *ptr2 = m_Data.data();
            *len2 = unsigned(length - first);
        }
        m_Locked = true;
        return kOK;
    }

    Result Sound::unlock(void* ptr1, void*, unsigned int, unsigned int)
    {
        KitLock lock(m_System);
        if (!m_Locked)
            return kErrInvalidParam;
        // The sound stays locked after this error.
        if (ptr1 == nullptr)
            return kErrInvalidParam;
        // The regions point straight into m_Data, so there is nothing to copy back.
        m_Locked = false;
        return kOK;
    }

    Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
    {
        KitLock lock(m_System);
        if (frequency)
            *frequency = m_Frequency;
        if (volume)
            *volume = m_Volume;
        if (pan)
            *pan = m_Pan;
        if (priority)
            *priority = m_Priority;
        return kOK;
    }

    Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
    {
        KitLock lock(m_System);
        // Checked before anything is stored, so a refused call changes nothing. The frequency must
        // be above zero because getLength divides by it. Volume and pan out of range are clamped
        // instead: a volume of 1.5 is stored as 1.0.
        if (!std::isfinite(frequency) || frequency <= 0.0f || !std::isfinite(volume) || !std::isfinite(pan) || priority < 0 || priority > 256)
            return kErrInvalidParam;
        m_Frequency = frequency;
        m_Volume = std::clamp(volume, 0.0f, 1.0f);
        m_Pan = std::clamp(pan, -1.0f, 1.0f);
        m_Priority = priority;
        return kOK;
    }

    Result Sound::getLength(unsigned int* length, TimeUnit unit)
    {
        KitLock lock(m_System);
        if (length == nullptr)
            return kErrInvalidParam;
        // Worked out in 64 bits and capped at 0xffffffff on output, so a length too big for the
        // caller's type reads as the maximum instead of wrapping.
        uint64_t value;
        switch (unit)
        {
            // Follows the current default frequency: 44100 frames last 1000 ms at 44100 Hz, but
            // 2000 ms after setDefaults sets 22050.
            case kTimeUnitMS: value = uint64_t(double(m_LengthFrames) * 1000.0 / m_Frequency); break;
            case kTimeUnitPCM: value = m_LengthFrames; break;
            case kTimeUnitPCMBytes: value = m_LengthFrames * uint64_t(BytesPerFrame()); break;
            case kTimeUnitRawBytes: value = m_RawBytes; break;
            default: return kErrInvalidParam;
        }
        *length = value > 0xffffffffu ? 0xffffffffu : unsigned(value);
        return kOK;
    }

    Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
    {
        KitLock lock(m_System);
        if (type)
            *type = m_Type;
        if (format)
            *format = m_Format;
        if (channels)
            *channels = m_Channels;
        if (bits)
            *bits = m_Bits;
        return kOK;
    }

    Result Sound::getMode(Mode* mode)
    {
        KitLock lock(m_System);
        if (mode == nullptr)
            return kErrInvalidParam;
        *mode = m_Mode;
        return kOK;
    }

    Result Sound::setMode(Mode mode)
    {
        KitLock lock(m_System);
        if ((mode & kMode2D) && (mode & kMode3D))
            return kErrInvalidParam;
        // Each group is replaced as a whole, and only if the caller names one of its flags:
        // passing kModeLoopNormal alone keeps the 2D or 3D choice. Creation flags are ignored,
        // since IsStream depends on them.
        const Mode loop = kModeLoopOff | kModeLoopNormal, space = kMode2D | kMode3D;
        if (mode & loop)
            m_Mode = (m_Mode & ~loop) | (mode & loop);
        if (mode & space)
            m_Mode = (m_Mode & ~space) | (mode & space);
        if (mode & kMode3DCustomRolloff)
            m_Mode |= kMode3DCustomRolloff;
        return kOK;
    }

    Result Sound::getUserData(void** userData)
    {
        KitLock lock(m_System);
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_UserData;
        return kOK;
    }

    Result Sound::setUserData(void* userData)
    {
        KitLock lock(m_System);
        m_UserData = userData;
        return kOK;
    }

    Result Sound::getMemoryInfo(unsigned int, unsigned int, unsigned int* memoryUsed, void*)
    {
        KitLock lock(m_System);
        if (memoryUsed == nullptr)
            return kErrInvalidParam;
        // An estimate: the vector counts by its capacity, and a stream's decoder by its base type
        // plus a flat 16384 bytes.
        const size_t used = sizeof(Sound) + m_Data.capacity() + (m_Stream ? sizeof(Decoder) + 16384 : 0);
        *memoryUsed = unsigned(used);
        return kOK;
    }

    Result Sound::getSystemObject(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = m_System;
        return kOK;
    }
}
