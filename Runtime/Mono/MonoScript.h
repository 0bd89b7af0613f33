#pragma once

#include <cstdint>
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/TextAsset.h"

// The asset that names one script class (class name, namespace, assembly) and holds the
// class's method cache once the class is resolved.
class MonoScript : public TextAsset
{
    KESTO_DECLARE_OBJECT_CLASS(MonoScript, TextAsset, 115, false)
public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    ~MonoScript() override;

    // Names from the class; the assembly by its display name (kept when it can't be read).
    void Init(ScriptingClassPtr klass);
    // Resolves the class in the loaded assemblies and builds a new cache.
    void Rebuild();

    ScriptingClassPtr GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    // The cache without a new reference; null before the script was built.
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    const EngineString& GetScriptClassName() const override { return m_ClassName; }
    EngineString GetNamespace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    // "Namespace.Class", or the class name alone without a namespace.
    EngineString GetScriptFullClassName() const;

    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(uint32_t hash) { m_PropertiesHash = hash; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    // The names a script is stored with (the class is resolved by the next Rebuild).
    void SetNames(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName);

    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;
    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ReleaseCache();

    int32_t m_ExecutionOrder;
    uint32_t m_PropertiesHash;
    MonoScriptCache* m_ScriptCache;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript;
};

void RegisterClass_MonoScript();

// A new script for the class, registered with the scripts of the build and awoken; used when a
// script component is added by type and no script names the class.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // A script's record holds the named object's fields, not the text asset's content.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    enum { kNotEditableMetaFlag = 0x10 };
    transfer.TransferWithTypeString(m_ExecutionOrder, "m_ExecutionOrder", "SInt32", kNotEditableMetaFlag);
    transfer.TransferWithTypeString(m_PropertiesHash, "m_PropertiesHash", "UInt32", kNotEditableMetaFlag);
    transfer.Transfer(m_ClassName, "m_ClassName", kNotEditableMetaFlag);
    transfer.Transfer(m_Namespace, "m_Namespace", kNotEditableMetaFlag);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kNotEditableMetaFlag);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kHideInEditorMetaFlag);
}
