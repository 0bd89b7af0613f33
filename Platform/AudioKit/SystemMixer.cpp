// One DSP block: the group tree, the 3-D reverbs, recording, and the clock.
#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Reverb.h"

#include <algorithm>

namespace AudioKit
{
    // The caller must hold the system lock and pass room for one whole block, as the mix
    // overwrites it.
    void System::MixBlockLocked(float* out)
    {
        // Counts floats, not frames: 1024 frames on two channels give 2048.
        const size_t floats = size_t(m_BufferLength) * OutputChannels();
        std::fill(out, out + floats, 0.0f);
        const bool reverbs = !m_Reverbs.empty();
        // Zeroed before the groups mix, so no reverb input carries over from the last block.
        if (reverbs)
            m_ReverbIn.assign(floats, 0.0f);
        m_Master->Mix(out, m_BufferLength, false);
        if (reverbs)
        {
            for (Reverb* reverb : m_Reverbs)
            {
                if (!reverb->m_Active)
                    continue;
                const float weight = reverb->Weight(m_ListenerPosition);
                if (weight > 0.0f)
                    reverb->m_Engine.Process(m_ReverbIn.data(), out, m_BufferLength, OutputChannels(), m_SampleRate, weight);
            }
        }
        // Taken after the reverbs, so the history includes them; a paused master adds nothing.
        if (!m_Master->m_Paused && m_Master->m_History.Wanted())
            m_Master->m_History.Push(out, m_BufferLength, OutputChannels());
        AdvanceRecordingLocked(m_BufferLength);
        // Counts frames whatever the channel count: three 1024-frame blocks add 3072.
        m_Clock += m_BufferLength;
        ++m_MixedBlocks;
    }
}
