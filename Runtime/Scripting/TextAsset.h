#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

// A block of text or raw bytes from the game's data (the content may hold zero bytes).
class TextAsset : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(TextAsset, NamedObject, 49, false)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    // Stores the content. Unless raw, a text that is not valid UTF-8 keeps only its bytes of
    // value 126 or less. Always true.
    virtual bool SetScript(const EngineString& text, bool raw);
    bool SetScriptText(const EngineString& text) { return SetScript(text, false); }
    // The script record's class name; "" for a plain text asset.
    virtual const EngineString& GetScriptClassName() const;
    // Stores the content unchanged.
    void SetScriptUnchecked(const EngineString& text) { m_Script = text; }

    const EngineString& GetScript() const { return m_Script; }
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const EngineString& path) { m_PathName = path; }

    void AwakeAfterLoad(int mode) override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    EngineString m_PathName;
    EngineString m_Script;
};

void RegisterClass_TextAsset();

// Managed-string helpers of the bindings.
EngineString ScriptingStringArgumentToStdString(MonoString** argument);
// Length in UTF-16 units; 0 for null.
int GetScriptingStringLength(MonoString* string);

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Script, "m_Script", kHideInEditorMetaFlag);
    transfer.Transfer(m_PathName, "m_PathName", kHideInEditorMetaFlag);
}
