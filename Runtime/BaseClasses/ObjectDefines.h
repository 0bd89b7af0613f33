#pragma once

// Declares the class-level parts every engine object class has, inside its class body:
//     class Thing : public EditorExtension
//     {
//         KESTO_DECLARE_OBJECT_CLASS(Thing, EditorExtension, 150, false)
//     public:
//         Thing(MemoryLabel label, ObjectCreationMode mode);
//         template<class TransferFunction> void Transfer(TransferFunction& transfer);
//     };
// and in its source file, after the Transfer template's definition:
//     KESTO_IMPLEMENT_OBJECT_CLASS(Thing)
//     KESTO_IMPLEMENT_CLASS_REGISTRATION(Thing, nullptr, nullptr, nullptr)
#define KESTO_DECLARE_OBJECT_CLASS(ClassName, ParentName, ClassIDValue, Abstract) \
public: \
    typedef ParentName Super; \
    static constexpr bool kIsAbstract = Abstract; \
    static int GetClassIDStatic() { return ClassIDValue; } \
    static const char* GetClassStringStatic() { return #ClassName; } \
    int GetInstanceClassID() const override { return ClassIDValue; } \
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode); \
    static void RegisterClassStatic(); \
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override; \
    void VirtualTransferRead(BinaryReadTransfer& transfer) override; \
    void VirtualTransferRemap(RemapTransfer& transfer) override; \
    void VirtualTransferTypeTree(TypeTreeTransfer& transfer) override; \
private:
