#pragma once

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/Behaviour.h"

// A built-in kit effect on its game object's sound. The source or the listener on the same game
// object puts the unit into its chain; the filter only switches it with the component.
class AudioFilter : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(AudioFilter, Behaviour, 181, true)
public:
    enum { kNoDSP = 65536 };

    AudioFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Type(kNoDSP), m_DSP(nullptr) {}
    ~AudioFilter() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void AwakeAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    AudioKit::DSP* GetDSP();
    AudioKit::DSP* GetExistingDSP() const { return m_DSP; }
    void CreateDSP();
    void ReleaseDSP();

protected:
    void SetParameter(int index, float value);
    int m_Type;
    AudioKit::DSP* m_DSP;
};

// Releases the units of the filter components and script filters on a game object; the next
// request makes them again.
void ReleaseFilterDSPs(Kesto::GameObject* go);

// v held to [low, high].
template<class T>
void ClampToRange(T& v, T low, T high)
{
    v = v < low ? low : (v < high ? v : high);
}

void RegisterClass_AudioFilter();
