#pragma once

#include "Runtime/Scripting/TextAsset.h"

// A text asset holding the source of one GPU program. Its two names are not serialized.
class CGProgram : public TextAsset
{
    KESTO_DECLARE_OBJECT_CLASS(CGProgram, TextAsset, 109, false)
public:
    CGProgram(MemoryLabel label, ObjectCreationMode mode);
    ~CGProgram() override;

    const EngineString& GetProgramName() const { return m_ProgramName; }
    const EngineString& GetDeclaredName() const { return m_DeclaredName; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

private:
    EngineString m_ProgramName;
    EngineString m_DeclaredName;
};

void RegisterClass_CGProgram();
