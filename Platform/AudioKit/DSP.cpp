/*
 * A unit turns one block of samples into another, through a custom callback or a built-in effect.
 * It is run either by a group's chain or by a voice that uses it as its generator. The control
 * methods take the system's lock before changing state that mixing reads, and release() cuts both
 * kinds of use before deleting the unit. A group's head is a special case: it stands for the
 * group's output and cannot be removed or released on its own.
 */
#include "Platform/AudioKit/DSP.h"

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSPEffect.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>

namespace AudioKit
{
    DSP::~DSP() {}

    // The caller must hold the system's lock. A unit that is in no chain is left as it is, so this
    // can be called twice.
    void DSP::DetachLocked()
    {
        if (m_Chain == nullptr)
            return;
        KitVector<DSP*>& units = m_Chain->m_Units;
        units.erase(std::remove(units.begin(), units.end(), this), units.end());
        m_Chain = nullptr;
    }

    // The callback wins over the effect. With neither, out is left untouched: that passes the
    // sound through in a group's chain, where out starts as a copy, and gives silence for a
    // generator, where it starts at zero.
    void DSP::Process(const float* in, float* out, unsigned int frames, int channels)
    {
        if (m_Read)
        {
            // The state lives on the stack, so a callback must not keep its address after
            // returning.
            DSPState state = {this, nullptr};
            m_Read(&state, const_cast<float*>(in), out, frames, channels, channels);
        }
        else if (m_Effect)
            m_Effect->Process(in, out, frames, channels, m_System->m_SampleRate);
    }

    Result System::createDSPByType(DSPType type, DSP** dsp)
    {
        KitLock lock(this);
        if (dsp == nullptr)
            return kErrInvalidParam;
        *dsp = nullptr;
        // The effect is made before the unit, so an unsupported type returns with *dsp null and
        // nothing to undo.
        std::unique_ptr<DSPEffect> effect = CreateEffect(type);
        if (!effect)
            return kErrUnsupported;
        DSP* unit = new DSP(this);
        unit->m_Type = type;
        unit->m_Effect = std::move(effect);
        // The system's list has to know the unit; it joins no chain until addDSP.
        m_DSPs.push_back(unit);
        *dsp = unit;
        return kOK;
    }

    Result DSP::release()
    {
        KitLock lock(m_System);
        if (m_HeadOf)
            return kErrInvalidParam; // a group's head goes with its group
        DetachLocked();
        // A voice still playing this unit would call into freed memory at the next block, so it is
        // ended before the delete.
        if (m_PlayingChannel)
            m_PlayingChannel->End();
        m_System->ForgetDSPLocked(this);
        delete this;
        return kOK;
    }

    Result DSP::remove()
    {
        KitLock lock(m_System);
        if (m_HeadOf)
            return kErrInvalidParam;
        // The unit itself stays alive and can be added to a group again.
        DetachLocked();
        return kOK;
    }

    Result DSP::disconnectAll(bool inputs, bool outputs)
    {
        KitLock lock(m_System);
        if (m_HeadOf)
        {
            // A group's head: cutting its outputs takes the group's sound out of its parent.
            if (outputs)
                m_OutputConnected = false;
            return kOK;
        }
        // An ordinary unit has no separate input and output links, so either flag takes it out of
        // its chain. For a head, cutting inputs alone changes nothing.
        if (inputs || outputs)
            DetachLocked();
        return kOK;
    }

    Result DSP::setBypass(bool bypass)
    {
        KitLock lock(m_System);
        // A bypassed unit is not run by its group, so an effect's stored samples stand still and
        // continue when bypass ends.
        m_Bypass = bypass;
        return kOK;
    }

    Result DSP::getBypass(bool* bypass)
    {
        KitLock lock(m_System);
        if (bypass == nullptr)
            return kErrInvalidParam;
        *bypass = m_Bypass;
        return kOK;
    }

    Result DSP::setParameter(int index, float value)
    {
        KitLock lock(m_System);
        // Only built-in effects have parameters, so a unit without one reports an invalid
        // parameter.
        return m_Effect ? m_Effect->Set(index, value) : kErrInvalidParam;
    }

    Result DSP::getParameter(int index, float* value)
    {
        KitLock lock(m_System);
        return m_Effect ? m_Effect->Get(index, value) : kErrInvalidParam;
    }

    Result DSP::getNumParameters(int* count)
    {
        KitLock lock(m_System);
        if (count == nullptr)
            return kErrInvalidParam;
        *count = m_Effect ? m_Effect->ParameterCount() : 0;
        return kOK;
    }

    Result DSP::getUserData(void** userData)
    {
        KitLock lock(m_System);
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_UserData;
        return kOK;
    }

    Result DSP::setUserData(void* userData)
    {
        KitLock lock(m_System);
        m_UserData = userData;
        return kOK;
    }

    Result DSP::getType(DSPType* type)
    {
        KitLock lock(m_System);
        if (type == nullptr)
            return kErrInvalidParam;
        *type = m_Type;
        return kOK;
    }

    Result DSP::getSystemObject(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = m_System;
        return kOK;
    }
}
