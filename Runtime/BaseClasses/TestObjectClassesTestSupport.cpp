#include "Runtime/BaseClasses/TestObjectClasses.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

void (*TestOther::s_OnDestroy)(TestOther* object) = nullptr;

TestOther::~TestOther()
{
    if (s_OnDestroy)
        s_OnDestroy(this);
}

template<class TransferFunction>
void TestAbstractBase::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Speed);
}

template<class TransferFunction>
void TestThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Count);
    TRANSFER(m_Enabled);
    transfer.Align();
    TRANSFER(m_Values);
    TRANSFER(m_Label);
    transfer.Transfer(m_Target, "m_Target", kStrongPPtrMetaFlag);
    if (!transfer.IsIgnoringHierarchyLinks())
        TRANSFER(m_Owner);
    TRANSFER(m_Links);
}

template<class TransferFunction>
void TestLeaf::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Weight);
}

KESTO_IMPLEMENT_OBJECT_CLASS(TestOther)
KESTO_IMPLEMENT_OBJECT_CLASS(TestAbstractBase)
KESTO_IMPLEMENT_OBJECT_CLASS(TestThing)
KESTO_IMPLEMENT_OBJECT_CLASS(TestLeaf)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestOther, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestAbstractBase, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestThing, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestLeaf, nullptr, nullptr, nullptr)

void RegisterTestObjectClasses()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(TestLeaf::GetClassIDStatic()) != nullptr)
        return;
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    // Leaf first: its register-class function registers its bases on the way.
    RegisterClass_TestLeaf();
    RegisterClass_TestThing();
    RegisterClass_TestAbstractBase();
    RegisterClass_TestOther();
    Object::InitializeAllClasses();
}
