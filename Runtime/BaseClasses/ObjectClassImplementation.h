#pragma once

// Included by the source files of object classes: the definitions behind
// KESTO_DECLARE_OBJECT_CLASS (factory, register-class function, the four transfer entries).
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/MemoryManager.h"

// Abstract classes have a factory that yields null.
template<class T, bool Abstract = T::kIsAbstract>
struct ObjectProducer
{
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        void* memory = NewWithLabel(sizeof(T), label, __FILE__, __LINE__);
        return memory ? new (memory) T(label, mode) : nullptr;
    }
};

template<class T>
struct ObjectProducer<T, true>
{
    static Object* Produce(MemoryLabel, ObjectCreationMode) { return nullptr; }
};

#define KESTO_IMPLEMENT_OBJECT_CLASS(ClassName) \
    Object* ClassName::Produce(MemoryLabel label, ObjectCreationMode mode) \
    { \
        return ObjectProducer<ClassName>::Produce(label, mode); \
    } \
    void ClassName::RegisterClassStatic() \
    { \
        if (Object::FindClassInfo(Super::GetClassIDStatic()) == nullptr) \
            Super::RegisterClassStatic(); \
        Object::RegisterClass(GetClassIDStatic(), Super::GetClassIDStatic(), GetClassStringStatic(), sizeof(ClassName), \
            &ClassName::Produce, kIsAbstract); \
    } \
    void ClassName::VirtualTransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void ClassName::VirtualTransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); } \
    void ClassName::VirtualTransferRemap(RemapTransfer& transfer) { Transfer(transfer); } \
    void ClassName::VirtualTransferTypeTree(TypeTreeTransfer& transfer) \
    { \
        transfer.BeginField("Base", GetClassStringStatic(), this, 0); \
        Transfer(transfer); \
        transfer.EndField(); \
    }

// The registration stub of a class: hands its register-class, initialize, post-initialize and
// cleanup functions to the class registry.
#define KESTO_IMPLEMENT_CLASS_REGISTRATION(ClassName, Initialize, PostInitialize, Cleanup) \
    void RegisterClass_##ClassName() \
    { \
        RegisterClassCallbacks(ClassName::GetClassIDStatic(), &ClassName::RegisterClassStatic, Initialize, PostInitialize, Cleanup); \
    }
