#pragma once
// A DSP unit: a custom read callback or one of the built-in effects, in a channel group's chain.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/DSPEffect.h"
#include "Platform/AudioKit/KitMemory.h"

#include <memory>

namespace AudioKit
{
    class DSP : public KitObject
    {
    public:
        Result release();
        Result remove();
        Result disconnectAll(bool inputs, bool outputs);
        Result setBypass(bool bypass);
        Result getBypass(bool* bypass);
        Result setParameter(int index, float value);
        Result getParameter(int index, float* value);
        Result getNumParameters(int* count);
        Result getUserData(void** userData);
        Result setUserData(void* userData);
        Result getType(DSPType* type);
        Result getSystemObject(System** system);

    private:
        friend class System;
        friend class ChannelGroup;
        friend class Channel;
        DSP(System* system) : m_System(system) {}
        ~DSP();
        // Runs the unit on a block: `in` and `out` hold frames x channels floats; out starts as a copy of in.
        void Process(const float* in, float* out, unsigned int frames, int channels);
        void DetachLocked();

        System* m_System;
        DSPType m_Type = kDSPTypeUnknown;
        DSPReadCallback m_Read = nullptr;
        void* m_UserData = nullptr;
        bool m_Bypass = false;
        // The head unit of a group stands for the group's output connection.
        ChannelGroup* m_HeadOf = nullptr;
        bool m_OutputConnected = true;
        ChannelGroup* m_Chain = nullptr;  // the group whose chain holds this unit
        Channel* m_PlayingChannel = nullptr; // the channel this unit generates (System::playDSP)
        std::unique_ptr<DSPEffect> m_Effect;
    };
}
