// Recording from simulated input devices: each mixed block records the same stretch of time
// into the target sound, so positions follow the mixed samples.
#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/PcmLayout.h"
#include "Platform/AudioKit/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        const double kTwoPi = 6.28318530717958647692;

        // Writes one sample in the sound's stored format. Full scale is not symmetric: in 16 bits,
        // -1.0 gives -32768, while 1.0 scales to 32768 and is held to 32767.
        void StoreSample(unsigned char* p, SoundFormat format, float v)
        {
            v = std::clamp(v, -1.0f, 1.0f);
            switch (format)
            {
                case kFormatPCM8: *reinterpret_cast<int8_t*>(p) = int8_t(ScaledPcmSample(v, 128.0, -128.0, 127.0)); break;
                case kFormatPCM16:
                {
                    const int16_t s = int16_t(ScaledPcmSample(v, 32768.0, -32768.0, 32767.0));
                    // Copied bytewise because p need not be aligned for the type.
                    std::memcpy(p, &s, 2);
                    break;
                }
                case kFormatPCM24:
                {
                    const int32_t s = ScaledPcmSample(v, 8388608.0, -8388608.0, 8388607.0);
                    // The low three bytes, least significant first, as NativeSample reads them
                    // back.
                    p[0] = uint8_t(s), p[1] = uint8_t(s >> 8), p[2] = uint8_t(s >> 16);
                    break;
                }
                case kFormatPCM32:
                {
                    const int32_t s = ScaledPcmSample(v, 2147483648.0, -2147483648.0, 2147483647.0);
                    std::memcpy(p, &s, 4);
                    break;
                }
                case kFormatPCMFloat: std::memcpy(p, &v, 4); break;
                default: break;
            }
        }
    }

    // A negative index is a bad argument; one past the drivers names a device that is not there.
    Result System::RecordDriverIndexResultLocked(int id) const
    {
        if (id < 0)
            return kErrInvalidParam;
        return id < int(m_RecordDrivers.size()) ? kOK : kErrRecordDeviceMissing;
    }

    Result System::setSimulatedRecordDrivers(const SimulatedRecordDriver* drivers, int count)
    {
        KitLock lock(this);
        if (count < 0 || (count > 0 && drivers == nullptr))
            return kErrInvalidParam;
        // Replacing the list also drops the state of recordings in progress; new entries start
        // from their defaults.
        m_RecordDrivers.clear();
        for (int i = 0; i < count; ++i)
        {
            RecordDriver driver;
            driver.settings = drivers[i];
            // Ends the name even if the caller filled the whole array, since getRecordDriverInfo
            // copies it as a string.
            driver.settings.name[sizeof(driver.settings.name) - 1] = 0;
            m_RecordDrivers.push_back(driver);
        }
        return kOK;
    }

    Result System::getRecordNumDrivers(int* count)
    {
        KitLock lock(this);
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_RecordDrivers.size());
        return kOK;
    }

    Result System::getRecordDriverInfo(int id, char* name, int length)
    {
        KitLock lock(this);
        if (name == nullptr || length <= 0)
            return kErrInvalidParam;
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        std::strncpy(name, m_RecordDrivers[size_t(id)].settings.name, size_t(length) - 1);
        // strncpy leaves out the terminator when the name is too long. With a length of 8, seven
        // characters are kept.
        name[length - 1] = 0;
        return kOK;
    }

    Result System::getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency)
    {
        KitLock lock(this);
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        const SimulatedRecordDriver& s = m_RecordDrivers[size_t(id)].settings;
        // Each output is optional; a null pointer skips it.
        if (caps)
            *caps = s.caps;
        if (minFrequency)
            *minFrequency = s.minFrequency;
        if (maxFrequency)
            *maxFrequency = s.maxFrequency;
        return kOK;
    }

    Result System::recordStart(int id, Sound* sound, bool loop)
    {
        KitLock lock(this);
        if (!m_Initialized)
            return kErrUninitialized;
        if (sound == nullptr)
            return kErrInvalidParam;
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        // Recording writes straight into the sound's sample data, so it needs a plain PCM sample
        // with at least one frame. With no frames, a looping recording would wrap to 0 and write
        // outside the data.
        if (!sound->IsPCMSample() || sound->m_Point || sound->m_LengthFrames == 0)
            return kErrInvalidParam;
        RecordDriver& driver = m_RecordDrivers[size_t(id)];
        // Starting a driver that already records retargets it and begins again at the first frame.
        driver.sound = sound;
        driver.loop = loop;
        driver.recording = true;
        driver.position = 0;
        driver.fraction = 0.0;
        driver.phase = 0.0;
        return kOK;
    }

    Result System::recordStop(int id)
    {
        KitLock lock(this);
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        // The position and the sound are kept, so getRecordPosition still tells how far the
        // recording got. Stopping an idle driver is no error.
        m_RecordDrivers[size_t(id)].recording = false;
        return kOK;
    }

    Result System::getRecordPosition(int id, unsigned int* position)
    {
        KitLock lock(this);
        if (position == nullptr)
            return kErrInvalidParam;
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        *position = unsigned(m_RecordDrivers[size_t(id)].position);
        return kOK;
    }

    Result System::isRecording(int id, bool* recording)
    {
        KitLock lock(this);
        if (recording == nullptr)
            return kErrInvalidParam;
        if (const Result r = RecordDriverIndexResultLocked(id))
            return r;
        *recording = m_RecordDrivers[size_t(id)].recording;
        return kOK;
    }

    // Advances each recording by the time that the given number of mixed frames lasts, converted
    // to the sound's own rate. It takes no lock itself.
    void System::AdvanceRecordingLocked(unsigned int frames)
    {
        for (RecordDriver& driver : m_RecordDrivers)
        {
            // While the sound is locked its recording stands still; the time that passes is not
            // made up afterwards.
            if (!driver.recording || driver.sound == nullptr || driver.sound->m_Locked)
                continue;
            Sound& sound = *driver.sound;
            const double rate = sound.m_Frequency;
            // The part of a frame left over is carried to the next block, so rounding does not
            // build up. With 512 frames at 48000 Hz and a sound at 44100 Hz, each block is worth
            // 470.4 frames: 470, 470, then 471.
            driver.fraction += double(frames) * rate / m_SampleRate;
            uint64_t count = uint64_t(driver.fraction);
            driver.fraction -= double(count);
            const int channels = sound.m_Channels, width = sound.m_Bits / 8;
            // The sine's phase advance per recorded frame, in radians; 440 Hz at 44100 Hz gives
            // about 0.063.
            const double step = kTwoPi * driver.settings.sineFrequency / rate;
            for (; count > 0; --count)
            {
                // Checked before each write, so the frame pointer below stays inside the sound.
                if (driver.position >= sound.m_LengthFrames)
                {
                    if (!driver.loop)
                    {
                        driver.recording = false;
                        break;
                    }
                    driver.position = 0;
                }
                // A sine frequency of zero or less records silence, and the position still
                // advances.
                const float v = driver.settings.sineFrequency > 0.0f ? float(driver.settings.amplitude * std::sin(driver.phase)) : 0.0f;
                // Kept within one turn, so that a long recording does not lose precision in the
                // sine.
                driver.phase = std::fmod(driver.phase + step, kTwoPi);
                unsigned char* frame = sound.m_Data.data() + size_t(driver.position) * channels * width;
                // Every channel gets the same value.
                for (int c = 0; c < channels; ++c)
                    StoreSample(frame + c * width, sound.m_Format, v);
                ++driver.position;
            }
            // Ends a one-shot recording in the same block that fills the last frame. The check in
            // the loop would notice only when another frame is due, and isRecording would stay
            // true until then.
            if (!driver.loop && driver.position >= sound.m_LengthFrames)
                driver.recording = false;
        }
    }
}
