/*
 * Builds complete audio files in memory from float samples or, for the tracker module, from
 * constants. The Vorbis path runs samples through analysis, packets and Ogg pages; the MPEG path
 * encodes everything in one LAME call and then patches the first frame. Both return an empty
 * buffer when the encoder refuses the settings, and Sine produces input in the interleaved layout
 * both expect.
 */
#include "Platform/AudioEncoding/AudioEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

namespace AudioEncoding
{
    namespace
    {
        void PutText(Bytes& b, const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }
    }

    Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int rate)
    {
        Bytes out;
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0)
            return out;
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1234);
        ogg_packet header, commentPacket, codePacket;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &codePacket);
        ogg_page page;
        // Page memory belongs to the stream and is reused by later calls, so both parts are copied
        // at once.
        auto putPage = [&] { out.insert(out.end(), page.header, page.header + page.header_len), out.insert(out.end(), page.body, page.body + page.body_len); };
        // Flushing closes the header pages here, so that audio data starts on a fresh page as Ogg
        // Vorbis requires.
        while (ogg_stream_flush(&stream, &page))
            putPage();
        const size_t frames = samples.size() / size_t(channels);
        size_t at = 0;
        bool done = false;
        while (!done)
        {
            const size_t n = std::min<size_t>(1024, frames - at);
            // A count of zero tells the encoder that the input is over. 2500 frames thus arrive as
            // 1024, 1024, 452 and 0.
            if (n == 0)
                vorbis_analysis_wrote(&dsp, 0);
            else
            {
                float** buffer = vorbis_analysis_buffer(&dsp, int(n));
                // The encoder wants one array per channel: with two channels, frame 1027 of
                // channel 1 comes from index 1027 * 2 + 1 = 2055.
                for (size_t i = 0; i < n; ++i)
                    for (int c = 0; c < channels; ++c)
                        buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
                vorbis_analysis_wrote(&dsp, int(n));
                at += n;
            }
            // One write may yield no block or several, so every finished block is drained before
            // more input goes in.
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet))
                {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page))
                    {
                        putPage();
                        if (ogg_page_eos(&page))
                            done = true;
                    }
                }
            }
            // Ends the loop even if no end-of-stream page came out, after writing whatever is
            // still buffered.
            if (n == 0 && !done)
            {
                while (ogg_stream_flush(&stream, &page))
                    putPage();
                done = true;
            }
        }
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }

    Bytes EncodeMpeg(const std::vector<float>& samples, int channels, int rate)
    {
        lame_global_flags* lame = lame_init();
        lame_set_num_channels(lame, channels);
        lame_set_in_samplerate(lame, rate);
        lame_set_out_samplerate(lame, rate);
        lame_set_brate(lame, 192);
        lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
        lame_set_quality(lame, 2);
        Bytes out;
        if (lame_init_params(lame) < 0)
        {
            lame_close(lame);
            return out;
        }
        const int frames = int(samples.size() / size_t(channels));
        std::vector<float> left(size_t(frames) + 1), right(size_t(frames) + 1);
        for (int i = 0; i < frames; ++i)
        {
            left[size_t(i)] = samples[size_t(i) * size_t(channels)];
            // channels - 1 picks the second sample of a stereo pair, or for mono the same sample
            // as left.
            right[size_t(i)] = samples[size_t(i) * size_t(channels) + size_t(channels - 1)];
        }
        // LAME's stated worst case is 1.25 bytes per frame plus 7200, and the second 7200 leaves
        // room for the flush: 1000 frames reserve 15650 bytes.
        out.resize(size_t(frames) * 5 / 4 + 7200 + 7200);
        int n = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, out.data(), int(out.size()));
        if (n < 0)
            n = 0;
        const int flushed = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
        out.resize(size_t(n + (flushed > 0 ? flushed : 0)));
        // The tag frame at the start carries the encoder delay and padding for gapless decoding.
        Bytes tag(8192);
        // Asked for after the flush, when the totals are known, and copied over the placeholder
        // frame at the start, so the length does not change.
        const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
        if (tagSize > 0 && tagSize <= out.size())
            std::memcpy(out.data(), tag.data(), tagSize);
        lame_close(lame);
        return out;
    }

    // The layout is fixed: a 20-byte title, 31 headers of 30 bytes and 2 + 128 bytes of order data
    // put the "M.K." mark at offset 1080, where players look for it.
    Bytes MakeMod()
    {
        Bytes b(20, 0);
        std::memcpy(b.data(), "kit test", 8);
        const uint16_t sampleWords = 32;
        for (int s = 0; s < 31; ++s)
        {
            Bytes header(30, 0);
            if (s == 0)
            {
                std::memcpy(header.data(), "square", 6);
                // Lengths are big-endian and count 16-bit words, so 32 here stands for the 64
                // bytes appended at the end.
                header[22] = uint8_t(sampleWords >> 8), header[23] = uint8_t(sampleWords);
                header[25] = 64;     // volume
                header[28] = 0, header[29] = uint8_t(sampleWords); // loop over the whole sample
            }
            else
                header[29] = 1;
            b.insert(b.end(), header.begin(), header.end());
        }
        b.push_back(1);   // one position
        b.push_back(127);
        Bytes order(128, 0);
        b.insert(b.end(), order.begin(), order.end());
        PutText(b, "M.K.");
        Bytes pattern(64 * 4 * 4, 0);
        // Row 0, channel 0: sample 1 at period 428 (C-2).
        pattern[0] = uint8_t((1 & 0xf0) | (428 >> 8));
        // 428 is 0x1AC: the 1 went into byte 0 and 0xAC goes here. The sample number is split as
        // well, its high nibble in byte 0 and its low nibble at the top of byte 2.
        pattern[1] = uint8_t(428 & 0xff);
        pattern[2] = uint8_t((1 & 0x0f) << 4);
        b.insert(b.end(), pattern.begin(), pattern.end());
        for (int i = 0; i < sampleWords * 2; ++i)
            b.push_back(uint8_t(i < sampleWords ? 100 : 156)); // +100 / -100 as signed bytes
        return b;
    }

    // All channels get the same value. 441 Hz at a rate of 44100 gives a period of 100 frames,
    // with the peak at i = 25.
    std::vector<float> Sine(int frames, double frequency, double rate, float amplitude, int channels)
    {
        std::vector<float> out(size_t(frames) * size_t(channels));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out[size_t(i) * size_t(channels) + size_t(c)] = float(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / rate));
        return out;
    }
}
