#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Utilities/EngineString.h"

// Base of the asset classes: an object with a name of its own.
class NamedObject : public EditorExtension
{
    KESTO_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, 130, true)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    // Nothing happens when the name is the current one.
    void SetName(const char* name) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ConstantString m_Name;
};

// Transfers a ConstantString as the "string" field `name`, stored with label when read.
template<class TransferFunction>
void TransferConstantString(TransferFunction& transfer, ConstantString& value, const char* name, MemoryLabel label, int metaFlags)
{
    EngineString text(value.c_str(), stl_allocator<char>(kMemTempAlloc));
    transfer.Transfer(text, name, metaFlags);
    if (transfer.IsReading())
        value.Assign(text.c_str(), text.size(), label);
}

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConstantString(transfer, m_Name, "m_Name", GetMemoryLabel(), kHideInEditorMetaFlag);
}

void RegisterClass_NamedObject();
