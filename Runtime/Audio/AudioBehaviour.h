#pragma once

#include "Runtime/BaseClasses/Behaviour.h"

// The base of the listener and the source: audio components that take part in the audio update.
class AudioBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour, 180, true)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

void RegisterClass_AudioBehaviour();
