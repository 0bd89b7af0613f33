#pragma once

#include "Runtime/BaseClasses/GameObject.h"

// A component without data or behaviour of its own.
class Pipeline : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(Pipeline, Kesto::Component, 17, false)
public:
    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

void RegisterClass_Pipeline();
