/*
 * Mix pulls one block of audio through the group tree: child groups and voices are summed into
 * m_Buffer, the units rework it in turn, the volume scales it, and the result is added to the
 * caller's block. The other methods edit the links, flags and volume that Mix reads, and they take
 * the system's lock first. Each link is held from both ends, so an edit has to change the list and
 * the back pointer together. release() is the way to take a group out, since it hands on or cuts
 * those links before deleting.
 */
#include "Platform/AudioKit/ChannelGroup.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
    ChannelGroup::~ChannelGroup() {}

    void ChannelGroup::DetachFromParent()
    {
        if (m_Parent == nullptr)
            return;
        KitVector<ChannelGroup*>& list = m_Parent->m_Groups;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_Parent = nullptr;
    }

    Result ChannelGroup::release()
    {
        // Order matters here: voices, children and units are unhooked first, then the parent link
        // and head, and the object is deleted last.
        KitLock lock(m_System);
        // The master group goes with the system's close only.
        if (m_Master && m_System->m_Initialized)
            return kErrInvalidParam;
        // Voices go to the parent, or to the master group if there is none. A null heir means the
        // master itself is being released, and its voices are ended.
        ChannelGroup* heir = m_Master ? nullptr : (m_Parent ? m_Parent : m_System->m_Master);
        // Voices and child groups move up to the parent.
        for (Channel* c : KitVector<Channel*>(m_Channels))
        {
            if (heir)
            {
                c->m_Group = heir;
                heir->m_Channels.push_back(c);
            }
            else
                c->End();
        }
        m_Channels.clear();
        for (ChannelGroup* g : KitVector<ChannelGroup*>(m_Groups))
        {
            g->m_Parent = heir;
            if (heir)
                heir->m_Groups.push_back(g);
        }
        m_Groups.clear();
        // Units are only unhooked, not deleted, so they can be added to another group later.
        for (DSP* u : KitVector<DSP*>(m_Units))
            u->m_Chain = nullptr;
        m_Units.clear();
        DetachFromParent();
        if (m_Head)
        {
            // DSP::release refuses a unit whose m_HeadOf is set, so it is cleared first. That call
            // takes the lock again while it is held here, so KitLock must allow nesting.
            m_Head->m_HeadOf = nullptr;
            m_Head->release();
        }
        m_System->ForgetGroupLocked(this);
        delete this;
        return kOK;
    }

    Result ChannelGroup::addGroup(ChannelGroup* group)
    {
        KitLock lock(m_System);
        if (group == nullptr || group == this || group->m_Master)
            return kErrInvalidParam;
        // Walks from this group to the root. If A holds B, B.addGroup(A) meets A on the way up and
        // is refused; a loop would make Mix recurse without end.
        for (ChannelGroup* up = this; up; up = up->m_Parent)
            if (up == group)
                return kErrInvalidParam; // no cycles
        group->DetachFromParent();
        group->m_Parent = this;
        m_Groups.push_back(group);
        // Adding a group again restores an output that disconnectAll on its head had cut.
        if (group->m_Head)
            group->m_Head->m_OutputConnected = true;
        return kOK;
    }

    Result ChannelGroup::getParentGroup(ChannelGroup** group)
    {
        KitLock lock(m_System);
        if (group == nullptr)
            return kErrInvalidParam;
        *group = m_Parent;
        return kOK;
    }

    Result ChannelGroup::addDSP(DSP* dsp, void** connection)
    {
        KitLock lock(m_System);
        if (connection)
            *connection = nullptr;
        if (dsp == nullptr || dsp->m_HeadOf)
            return kErrInvalidParam;
        // Detaching first keeps a unit in one chain at most, and adding it twice to the same group
        // just moves it to the front.
        dsp->DetachLocked();
        // A unit that generates a voice would otherwise be run by both the voice and this chain.
        if (dsp->m_PlayingChannel)
            dsp->m_PlayingChannel->End();
        // Units added later process the group's signal first: the newest sits nearest the head.
        m_Units.insert(m_Units.begin(), dsp);
        dsp->m_Chain = this;
        return kOK;
    }

    Result ChannelGroup::getDSPHead(DSP** dsp)
    {
        KitLock lock(m_System);
        if (dsp == nullptr)
            return kErrInvalidParam;
        // The head is made on first request and kept. It never enters m_Units; Mix reads only its
        // connection flag.
        if (m_Head == nullptr)
        {
            m_Head = new DSP(m_System);
            m_Head->m_HeadOf = this;
            m_System->m_DSPs.push_back(m_Head);
        }
        *dsp = m_Head;
        return kOK;
    }

    Result ChannelGroup::setVolume(float volume)
    {
        KitLock lock(m_System);
        // NaN would pass through clamp unchanged, so it is refused before it can be stored.
        if (!std::isfinite(volume))
            return kErrInvalidParam;
        m_Volume = std::clamp(volume, 0.0f, 1.0f);
        return kOK;
    }

    Result ChannelGroup::getVolume(float* volume)
    {
        KitLock lock(m_System);
        if (volume == nullptr)
            return kErrInvalidParam;
        *volume = m_Volume;
        return kOK;
    }

    Result ChannelGroup::setPaused(bool paused)
    {
        KitLock lock(m_System);
        m_Paused = paused;
        return kOK;
    }

    Result ChannelGroup::getPaused(bool* paused)
    {
        KitLock lock(m_System);
        if (paused == nullptr)
            return kErrInvalidParam;
        *paused = m_Paused;
        return kOK;
    }

    Result ChannelGroup::setMute(bool mute)
    {
        KitLock lock(m_System);
        m_Mute = mute;
        return kOK;
    }

    Result ChannelGroup::getMute(bool* mute)
    {
        KitLock lock(m_System);
        if (mute == nullptr)
            return kErrInvalidParam;
        *mute = m_Mute;
        return kOK;
    }

    Result ChannelGroup::getName(char* name, int length)
    {
        KitLock lock(m_System);
        if (name == nullptr || length <= 0)
            return kErrInvalidParam;
        // The last byte is kept for the terminator: with length 4, "music" comes back as "mus".
        std::strncpy(name, m_Name, size_t(length) - 1);
        name[length - 1] = 0;
        return kOK;
    }

    Result ChannelGroup::getNumChannels(int* count)
    {
        KitLock lock(m_System);
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Channels.size());
        return kOK;
    }

    Result ChannelGroup::getWaveData(float* wave, int count, int channelOffset)
    {
        KitLock lock(m_System);
        return m_History.Wave(wave, count, channelOffset, m_System->OutputChannels());
    }

    Result ChannelGroup::getSpectrum(float* spectrum, int count, int channelOffset, FFTWindow window)
    {
        KitLock lock(m_System);
        return m_History.Spectrum(spectrum, count, channelOffset, m_System->OutputChannels(), window);
    }

    void ChannelGroup::Mix(float* acc, unsigned int frames, bool parentPaused)
    {
        if (parentPaused || m_Paused)
            return; // nothing under a paused group advances
        const int channels = m_System->OutputChannels();
        const size_t floats = size_t(frames) * channels;
        // Sizes and clears the block, because everything below adds to it.
        m_Buffer.assign(floats, 0.0f);
        for (ChannelGroup* g : KitVector<ChannelGroup*>(m_Groups))
            g->Mix(m_Buffer.data(), frames, false);
        KitVector<Channel*> ended;
        for (Channel* c : KitVector<Channel*>(m_Channels))
        {
            // A voice that finishes only sets m_Ending. Its last samples are already in the block
            // when End() is called after the loop.
            c->Mix(m_Buffer.data(), frames, m_System->m_Clock, channels);
            if (c->m_Ending)
                ended.push_back(c);
        }
        for (Channel* c : ended)
            c->End();
        for (DSP* unit : KitVector<DSP*>(m_Units))
        {
            if (unit->m_Bypass)
                continue;
            // The output starts as a copy of the input, so a unit that writes nothing lets the
            // sound through. The swap then makes its output the next unit's input.
            m_Scratch = m_Buffer;
            unit->Process(m_Buffer.data(), m_Scratch.data(), frames, channels);
            m_Buffer.swap(m_Scratch);
        }
        const float volume = m_Mute ? 0.0f : m_Volume;
        if (volume != 1.0f)
            for (float& v : m_Buffer)
                v *= volume;
        // The master's history is the final mix, taken once the 3-D reverbs are added to it.
        if (m_History.Wanted() && this != m_System->m_Master)
            m_History.Push(m_Buffer.data(), frames, channels);
        // A cut output still lets voices, units and history advance; only the sum into the parent
        // is skipped.
        if (m_Head && !m_Head->m_OutputConnected)
            return;
        for (size_t i = 0; i < floats; ++i)
            acc[i] += m_Buffer[i];
    }
}
