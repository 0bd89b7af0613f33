// Making sounds: where the bytes come from, which format they hold, and how they are kept.
#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/AiffReader.h"
#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoders.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace AudioKit
{
    namespace
    {
        // How much of the start of a source is read to recognise its format.
        const size_t kProbeBytes = 2048;
        // Limit for samples held in memory as PCM, 1 GiB. At 176400 bytes a second, 16-bit stereo
        // at 44100 Hz, that is about 101 minutes.
        const uint64_t kMaxSampleBytes = uint64_t(1) << 30;

        // Reads little-endian UTF-16 one byte at a time, so the name needs no alignment. It must
        // end with a zero unit of two bytes, as there is no other bound.
        std::string Utf16ToUtf8(const char* name)
        {
            std::string out;
            for (size_t i = 0;; i += 2)
            {
                uint32_t unit = uint8_t(name[i]) | uint32_t(uint8_t(name[i + 1])) << 8;
                if (unit == 0)
                    break;
                if (unit >= 0xd800 && unit < 0xdc00)
                {
                    // Looking ahead stays inside the name: the current unit isn't zero, so at
                    // least the terminator follows.
                    const uint32_t low = uint8_t(name[i + 2]) | uint32_t(uint8_t(name[i + 3])) << 8;
                    if (low >= 0xdc00 && low < 0xe000)
                    {
                        // 0xd83d followed by 0xde00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600. A
                        // first half without its partner is encoded by itself as three bytes.
                        unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                        i += 2;
                    }
                }
                // One to four bytes by size of the code point: 0xe9 becomes 0xc3 0xa9.
                if (unit < 0x80)
                    out += char(unit);
                else if (unit < 0x800)
                    out += char(0xc0 | unit >> 6), out += char(0x80 | (unit & 0x3f));
                else if (unit < 0x10000)
                    out += char(0xe0 | unit >> 12), out += char(0x80 | ((unit >> 6) & 0x3f)), out += char(0x80 | (unit & 0x3f));
                else
                    out += char(0xf0 | unit >> 18), out += char(0x80 | ((unit >> 12) & 0x3f)), out += char(0x80 | ((unit >> 6) & 0x3f)),
                        out += char(0x80 | (unit & 0x3f));
            }
            return out;
        }

        // Samples a user sound's callback makes, in the sound's format.
        class UserPcmDecoder : public Decoder
        {
        public:
            // Holds a plain pointer to the sound. That works because the sound owns this decoder
            // through m_Stream and so outlives it. A frame count of 0 means the stream has no end.
            UserPcmDecoder(Sound* sound, SoundPCMReadCallback read, SoundPCMSetPositionCallback setPosition, int channels, int rate,
                SoundFormat format, uint64_t frames)
                : m_Sound(sound), m_Read(read), m_SetPosition(setPosition)
            {
                m_Channels = channels;
                m_Rate = rate;
                m_Format = format;
                m_Bits = BitsOfFormat(format);
                m_LengthFrames = frames;
                m_Type = kSoundTypeUser;
            }

            Result Read(float* out, unsigned int frames, unsigned int* framesRead) override
            {
                // An endless stream has whatever is asked for left. Otherwise, with 1000 frames in
                // all and 900 read, a request for 256 yields 100 and kErrFileEOF. The subtraction
                // can't wrap, since Seek and Read keep m_Frame within the length.
                const uint64_t left = m_LengthFrames ? m_LengthFrames - m_Frame : frames;
                const unsigned int n = unsigned(std::min<uint64_t>(frames, left));
                const size_t bytes = size_t(n) * m_Channels * (m_Bits / 8);
                // Cleared on each call, so bytes the callback doesn't fill come out as zero and
                // not as the previous block.
                m_Bytes.assign(bytes, 0);
                if (n && m_Read)
                    m_Read(m_Sound, m_Bytes.data(), unsigned(bytes));
                NativePcmToFloat(m_Bytes.data(), size_t(n) * m_Channels, m_Format, out);
                m_Frame += n;
                *framesRead = n;
                return n < frames ? kErrFileEOF : kOK;
            }

            Result Seek(uint64_t frame) override
            {
                // Seeking exactly to the end is allowed; the next Read then returns no frames and
                // kErrFileEOF.
                if (m_LengthFrames && frame > m_LengthFrames)
                    return kErrFileCouldNotSeek;
                m_Frame = frame;
                if (m_SetPosition)
                    m_SetPosition(m_Sound, 0, unsigned(frame), kTimeUnitPCM);
                return kOK;
            }

        private:
            Sound* m_Sound;
            SoundPCMReadCallback m_Read;
            SoundPCMSetPositionCallback m_SetPosition;
            uint64_t m_Frame = 0;
            KitVector<unsigned char> m_Bytes;
        };
    }

    // Builds one sound for one createSound call, writing its private fields as a friend. The
    // unfinished sound belongs to m_Sound, so any early return destroys it, and the system learns
    // of it only on success. The caller's name and info are kept as plain pointers, so a factory
    // must not outlive the call.
    class SoundFactory
    {
    public:
        SoundFactory(System* system, const char* nameOrData, Mode mode, const CreateSoundExInfo* info)
            : m_System(system), m_Name(nameOrData), m_Mode(mode), m_Info(info)
        {
        }

        Result Make(Sound** out)
        {
            // The caller states the size of its structure; a different one would mean the fields
            // don't sit where they are read here.
            if (m_Info && m_Info->size != int(sizeof(CreateSoundExInfo)))
                return kErrInvalidParam;
            const bool memory = (m_Mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0;
            if ((m_Mode & kModeOpenMemory) && (m_Mode & kModeOpenMemoryPoint))
                return kErrInvalidParam;
            // A bare address carries no size, so memory sounds need a length from the info.
            if (memory && (m_Info == nullptr || m_Info->length == 0 || m_Name == nullptr))
                return kErrInvalidParam;
            if ((m_Mode & kMode2D) && (m_Mode & kMode3D))
                return kErrInvalidParam;
            m_Sound.reset(new Sound(m_System));
            Sound& sound = *m_Sound;
            sound.m_Mode = m_Mode;
            // Fills in 2D and no looping when the caller chose neither, so the stored mode names a
            // choice in both groups.
            if (!(m_Mode & (kMode2D | kMode3D)))
                sound.m_Mode |= kMode2D;
            if (!(m_Mode & (kModeLoopOff | kModeLoopNormal)))
                sound.m_Mode |= kModeLoopOff;
            if (m_Info)
                sound.m_UserData = m_Info->userData;
            Result result;
            // A user sound takes its data from callbacks, so this mode wins over the memory flags,
            // which then only had to pass the checks above.
            if (m_Mode & kModeOpenUser)
                result = MakeUser();
            else
                result = MakeFromBytes(memory);
            if (result != kOK)
                return result;
            // Sound::getLength divides by the frequency, so a missing rate gets a usable value.
            if (sound.m_Frequency <= 0.0f)
                sound.m_Frequency = 44100.0f;
            // System::release deletes the sounds still in this list. m_Sound gives up ownership
            // only after the list has taken the pointer.
            m_System->m_Sounds.push_back(m_Sound.get());
            *out = m_Sound.release();
            return kOK;
        }

    private:
        Result MakeUser()
        {
            Sound& sound = *m_Sound;
            // With no bytes to inspect, the info must describe the format completely. Refusing a
            // format without a bit size also keeps BytesPerFrame from being zero in the division
            // below.
            if (m_Info == nullptr || m_Info->numChannels < 1 || m_Info->numChannels > 16 || m_Info->defaultFrequency < 1 ||
                BitsOfFormat(m_Info->format) == 0)
                return kErrInvalidParam;
            sound.m_Type = kSoundTypeUser;
            sound.m_Format = m_Info->format;
            sound.m_Bits = BitsOfFormat(m_Info->format);
            sound.m_Channels = m_Info->numChannels;
            sound.m_Frequency = float(m_Info->defaultFrequency);
            sound.m_PCMRead = m_Info->pcmReadCallback;
            sound.m_PCMSetPosition = m_Info->pcmSetPositionCallback;
            // The length is in bytes and an incomplete last frame is dropped: 10002 bytes of
            // 16-bit stereo make 2500 frames.
            const uint64_t frames = m_Info->length / unsigned(sound.BytesPerFrame());
            // Zero frames mean an endless stream, but a sample needs a size to allocate.
            if (frames == 0 && !(m_Mode & kModeCreateStream))
                return kErrInvalidParam;
            sound.m_LengthFrames = frames;
            sound.m_RawBytes = unsigned(frames * sound.BytesPerFrame());
            if (m_Mode & kModeCreateStream)
            {
                sound.m_Stream.reset(new UserPcmDecoder(&sound, sound.m_PCMRead, sound.m_PCMSetPosition, sound.m_Channels,
                    m_Info->defaultFrequency, sound.m_Format, frames));
                return kOK;
            }
            // Tested before the allocation and in 64 bits.
            if (frames * sound.BytesPerFrame() > kMaxSampleBytes)
                return kErrMemory;
            sound.m_Mode &= ~kModeCreateCompressedSample;
            sound.m_Data.assign(size_t(frames * sound.BytesPerFrame()), 0);
            if (sound.m_PCMRead)
            {
                // A sample is read from the callback once, in pieces.
                const size_t piece = 16384;
                // 40000 bytes are asked for as 16384, 16384 and 7232. The callback runs inside
                // createSound, under the system's lock, and gets a sound the caller hasn't
                // received yet.
                for (size_t at = 0; at < sound.m_Data.size(); at += piece)
                    sound.m_PCMRead(&sound, sound.m_Data.data() + at, unsigned(std::min(piece, sound.m_Data.size() - at)));
            }
            return kOK;
        }

        // Picks where the bytes come from: memory first, then the caller's file callbacks, then a
        // path. For memory it also sets the sound's own byte fields, which MakeFromBytes later
        // checks through ByteCount.
        Result OpenSource(bool memory, std::unique_ptr<ByteSource>* source)
        {
            Sound& sound = *m_Sound;
            Result result = kOK;
            if (memory)
            {
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_Name);
                if (m_Mode & kModeOpenMemoryPoint)
                {
                    // Only the address is kept, so the caller's buffer must stay valid while the
                    // sound reads from it. That ends in MakeFromBytes for samples turned into PCM,
                    // but lasts as long as the sound for streams and compressed samples.
                    sound.m_Point = bytes;
                    sound.m_PointSize = m_Info->length;
                }
                else
                    sound.m_Data.assign(bytes, bytes + m_Info->length);
                source->reset(new MemorySource(sound.Bytes(), sound.ByteCount()));
                return kOK;
            }
            if (m_Info && m_Info->fileOpen)
            {
                *source = CallbackSource::Open(*m_Info, m_Name, (m_Mode & kModeUnicode) ? 1 : 0, &result);
                return *source ? kOK : result;
            }
            // Tested only here because a null name is still handed on to file callbacks.
            if (m_Name == nullptr)
                return kErrInvalidParam;
            const std::string path = (m_Mode & kModeUnicode) ? Utf16ToUtf8(m_Name) : std::string(m_Name);
            *source = FileSource::Open(path.c_str(), m_Info ? m_Info->fileOffset : 0, m_Info ? m_Info->length : 0, &result);
            return *source ? kOK : result;
        }

        // Finds out whether the source is PCM, described by `layout`, or needs a decoder; a null
        // `decoder` after the probing means PCM. From there it makes a stream, a PCM sample, a
        // sample kept compressed, or one decoded whole.
        Result MakeFromBytes(bool memory)
        {
            Sound& sound = *m_Sound;
            std::unique_ptr<ByteSource> source;
            Result result = OpenSource(memory, &source);
            if (result != kOK)
                return result;
            sound.m_RawBytes = unsigned(std::min<uint64_t>(source->Size(), 0xffffffffu));
            PcmLayout layout;
            std::unique_ptr<Decoder> decoder;
            if (m_Mode & kModeOpenRaw)
            {
                // Raw data has no header to probe, so the caller's info supplies the layout, which
                // is validated against the source size.
                if (m_Info == nullptr)
                    return kErrInvalidParam;
                layout.type = kSoundTypeRaw;
                layout.format = m_Info->format;
                layout.bits = BitsOfFormat(m_Info->format);
                layout.channels = m_Info->numChannels;
                layout.rate = m_Info->defaultFrequency;
                layout.dataBytes = source->Size();
                if ((result = ValidateLayout(layout, source->Size())) != kOK)
                    return result;
            }
            else
            {
                unsigned char head[kProbeBytes];
                size_t got = 0;
                // A short read is fine, as many files are smaller than the probe. The read result
                // matters only when nothing arrived at all.
                const Result read = source->Read(head, sizeof(head), &got);
                if (got == 0)
                    return read == kErrNotReady ? kErrNotReady : kErrFormat;
                // The order matters. The WAV and AIFF readers borrow the source, which the PCM
                // path below still needs. For the rest, the Seek in the middle of the chain
                // rewinds past the probe, because a decoder takes the source over. A suggested
                // MPEG type counts only after the other formats have been ruled out.
                if (LooksLikeWav(head, got))
                    result = ReadWavLayout(*source, &layout);
                else if (LooksLikeAiff(head, got))
                    result = ReadAiffLayout(*source, &layout);
                else if (source->Seek(0) != kOK)
                    return kErrFileCouldNotSeek;
                else if (LooksLikeOgg(head, got))
                    decoder = OpenVorbisDecoder(std::move(source), &result);
                else if (LooksLikeTracker(head, got, sound.m_RawBytes))
                    decoder = OpenTrackerDecoder(std::move(source), &result);
                else if (LooksLikeMpeg(head, got) || (m_Info && m_Info->suggestedSoundType == kSoundTypeMPEG))
                    decoder = OpenMpegDecoder(std::move(source), &result);
                else
                    result = kErrFormat;
                // Not being ready is passed on unchanged, so the caller can tell it from data that
                // is no sound.
                if (result != kOK)
                    return result == kErrNotReady ? kErrNotReady : kErrFormat;
            }
            if (!decoder)
            {
                // PCM: a sample keeps the samples themselves; compressed samples of PCM are plain samples.
                sound.m_Type = layout.type;
                sound.m_Format = layout.format;
                sound.m_Bits = layout.bits;
                sound.m_Channels = layout.channels;
                sound.m_Frequency = float(layout.rate);
                sound.m_LengthFrames = layout.Frames();
                sound.m_Mode &= ~kModeCreateCompressedSample;
                if (sound.m_Mode & kModeCreateStream)
                {
                    // The decoder takes the source over, so the stream can go on reading after
                    // this factory is gone.
                    sound.m_Stream = OpenPcmDecoder(std::move(source), layout);
                    return sound.m_Stream ? kOK : kErrFormat;
                }
                if (layout.dataBytes > kMaxSampleBytes)
                    return kErrMemory;
                KitVector<unsigned char> samples(size_t(layout.dataBytes));
                // Reading goes into a separate vector because a memory source was built over
                // m_Data. The swap comes after the last read and leaves the old file bytes in
                // `samples`, which frees them.
                if (source->Seek(layout.dataOffset) != kOK || ReadExact(*source, samples.data(), samples.size()) != kOK)
                    return kErrFormat;
                ToNativePcm(samples.data(), samples.size(), layout);
                sound.m_Data.swap(samples);
                // Without this, Bytes() would go on returning the caller's buffer instead of the
                // converted samples.
                sound.m_Point = nullptr;
                sound.m_PointSize = 0;
                return kOK;
            }
            sound.m_Type = decoder->Type();
            sound.m_Channels = decoder->Channels();
            sound.m_Frequency = float(decoder->Rate());
            sound.m_LengthFrames = decoder->LengthFrames();
            if (sound.m_Mode & kModeCreateStream)
            {
                // Decoders deliver floats through Read, so that is the format a stream reports.
                sound.m_Format = kFormatPCMFloat;
                sound.m_Bits = 32;
                sound.m_Stream = std::move(decoder);
                return kOK;
            }
            // Only memory sounds have bytes of their own at this point. For a file or callbacks
            // ByteCount is 0, and the sample is decoded whole below.
            if ((sound.m_Mode & kModeCreateCompressedSample) && sound.ByteCount() > 0)
            {
                // Decoded as it plays, from the bytes kept in memory.
                sound.m_Compressed = true;
                sound.m_Format = kFormatPCM16;
                sound.m_Bits = 16;
                return kOK;
            }
            return DecodeWhole(*decoder);
        }

        // A sample from a compressed format is decoded to 16-bit PCM at once.
        Result DecodeWhole(Decoder& decoder)
        {
            Sound& sound = *m_Sound;
            sound.m_Mode &= ~kModeCreateCompressedSample;
            sound.m_Format = kFormatPCM16;
            sound.m_Bits = 16;
            const int channels = sound.m_Channels;
            KitVector<unsigned char> pcm;
            KitVector<float> block(size_t(4096) * channels);
            for (;;)
            {
                unsigned int got = 0;
                const Result result = decoder.Read(block.data(), 4096, &got);
                const size_t at = pcm.size();
                const size_t count = size_t(got) * channels;
                // Two bytes a sample; tested before growing, so a long or endless input stops at
                // the limit.
                if (at + count * 2 > kMaxSampleBytes)
                    return kErrMemory;
                pcm.resize(at + count * 2);
                unsigned char* to = pcm.data() + at;
                const float* from = block.data();
                for (size_t i = 0; i < count; ++i)
                {
                    // Full scale, 1.0 * 32768, is one more than int16_t holds, hence the upper
                    // bound of 32767.
                    const int16_t s = int16_t(ScaledPcmSample(from[i], 32768.0, -32768.0, 32767.0));
                    std::memcpy(to + i * 2, &s, 2);
                }
                // Tested after the samples are stored, since a decoder may return the last frames
                // together with the end. Success with no frames also ends the loop, which would
                // otherwise spin forever.
                if (result == kErrFileEOF || (result == kOK && got == 0))
                    break;
                if (result != kOK)
                    return result == kErrNotReady ? kErrNotReady : kErrFormat;
            }
            // Counted from what was really decoded, replacing the length the decoder announced.
            sound.m_LengthFrames = pcm.size() / size_t(channels * 2);
            sound.m_Data.swap(pcm);
            sound.m_Point = nullptr;
            sound.m_PointSize = 0;
            return kOK;
        }

        System* m_System;
        // Depending on m_Mode, a path in UTF-8 or UTF-16, or the address of the sound's bytes.
        const char* m_Name;
        Mode m_Mode;
        const CreateSoundExInfo* m_Info;
        std::unique_ptr<Sound> m_Sound;
    };

    Result System::createSound(const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound)
    {
        KitLock lock(this);
        if (sound == nullptr)
            return kErrInvalidParam;
        *sound = nullptr;
        if (!m_Initialized)
            return kErrUninitialized;
        SoundFactory factory(this, nameOrData, mode, info);
        return factory.Make(sound);
    }

    Result System::createStream(const char* nameOrData, Mode mode, const CreateSoundExInfo* info, Sound** sound)
    {
        // A stream differs from a sample only by this flag, which MakeUser and MakeFromBytes test.
        return createSound(nameOrData, mode | kModeCreateStream, info, sound);
    }
}
