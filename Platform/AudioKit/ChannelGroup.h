/*
 * Groups, voices and units are linked by raw pointers that the friend classes edit directly, so
 * both ends of a link must change together. Mix walks these links once per block, and a group owns
 * its head unit but not the units in its chain.
 */
#pragma once
// A node of the mix tree: channels and child groups summed, run through its units, scaled by its volume.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/WaveHistory.h"

namespace AudioKit
{
    class ChannelGroup : public KitObject
    {
    public:
        Result release();
        Result addGroup(ChannelGroup* group);
        Result getParentGroup(ChannelGroup** group);
        Result addDSP(DSP* dsp, void** connection);
        Result getDSPHead(DSP** dsp);
        Result setVolume(float volume);
        Result getVolume(float* volume);
        Result setPaused(bool paused);
        Result getPaused(bool* paused);
        Result setMute(bool mute);
        Result getMute(bool* mute);
        Result getName(char* name, int length);
        Result getNumChannels(int* count);
        Result getWaveData(float* wave, int count, int channelOffset);
        Result getSpectrum(float* spectrum, int count, int channelOffset, FFTWindow window);

    private:
        friend class System;
        friend class Channel;
        friend class DSP;
        ChannelGroup(System* system) : m_System(system) {}
        // Private, so outside code has to use release(), which unhooks the group before deleting
        // it.
        ~ChannelGroup();
        void DetachFromParent();
        // Mixes this group into `acc` (frames x output channels).
        void Mix(float* acc, unsigned int frames, bool parentPaused);

        System* m_System;
        char m_Name[64] = {};
        ChannelGroup* m_Parent = nullptr;
        KitVector<ChannelGroup*> m_Groups;
        KitVector<Channel*> m_Channels;
        KitVector<DSP*> m_Units;
        // Null until getDSPHead is first called, which Mix treats as a connected output.
        DSP* m_Head = nullptr;
        float m_Volume = 1.0f;
        bool m_Paused = false;
        bool m_Mute = false;
        bool m_Master = false;
        // Kept between blocks so that their storage can be reused.
        KitVector<float> m_Buffer, m_Scratch;
        WaveHistory m_History;
    };
}
