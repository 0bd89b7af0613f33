#pragma once

// Small class trees for the object-model tests (ClassIDs 200 and up).
#include <vector>
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/PPtr.h"

class TestOther : public EditorExtension
{
    KESTO_DECLARE_OBJECT_CLASS(TestOther, EditorExtension, 202, false)
public:
    TestOther(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~TestOther() override;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // Called from the destructor with the object (for deletion-order tests).
    static void (*s_OnDestroy)(TestOther* object);
};

class TestAbstractBase : public EditorExtension
{
    KESTO_DECLARE_OBJECT_CLASS(TestAbstractBase, EditorExtension, 200, true)
public:
    TestAbstractBase(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    float m_Speed = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class TestThing : public TestAbstractBase
{
    KESTO_DECLARE_OBJECT_CLASS(TestThing, TestAbstractBase, 201, false)
public:
    TestThing(MemoryLabel label, ObjectCreationMode mode) : TestAbstractBase(label, mode) {}
    int32_t m_Count = 0;
    bool m_Enabled = false;
    std::vector<int32_t> m_Values;
    EngineString m_Label;
    PPtr<TestOther> m_Target;
    // A hierarchy link: left out under transfer flag 0x4000.
    PPtr<Object> m_Owner;
    std::vector<PPtr<TestOther> > m_Links;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class TestLeaf : public TestThing
{
    KESTO_DECLARE_OBJECT_CLASS(TestLeaf, TestThing, 203, false)
public:
    TestLeaf(MemoryLabel label, ObjectCreationMode mode) : TestThing(label, mode) {}
    double m_Weight = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Registers Object, EditorExtension and the test classes once and builds the derivation table.
void RegisterTestObjectClasses();
