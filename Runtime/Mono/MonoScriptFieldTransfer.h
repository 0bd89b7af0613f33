#pragma once

// The serialized fields of a script instance: one walk over the instance's class (base classes
// first) shared by the four transfer visitors, so the type tree, the bytes written, the bytes
// read and the references remapped always agree.
#include <cstdint>
#include <type_traits>
#include "Runtime/Scripting/ScriptingTypes.h"

class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapTransfer;
class MonoBehaviour;
struct CommonScriptingClasses;

// The context of one walk.
struct ScriptFieldTransfer
{
    // Null only while the type tree of array elements is built.
    ScriptingObjectPtr instance;
    ScriptingClassPtr klass;
    // The class itself carries SerializePrivateVariables.
    bool privateFields;
    const CommonScriptingClasses* commonClasses;
    // 0 for the script class and its bases; a nested class is its owner's depth plus 1.
    int depth;
};

// Meta flag of every field the walk visits directly; a bool adds kScriptBoolMetaFlag.
enum { kScriptFieldMetaFlag = 0x800, kScriptBoolMetaFlag = 0x100 };

// The walk over the context's class; instantiated for the four visitors only.
void TransferScriptFields(ScriptFieldTransfer& context, TypeTreeTransfer& transfer);
void TransferScriptFields(ScriptFieldTransfer& context, BinaryReadTransfer& transfer);
void TransferScriptFields(ScriptFieldTransfer& context, BinaryWriteTransfer& transfer);
void TransferScriptFields(ScriptFieldTransfer& context, RemapTransfer& transfer);

bool HasSerializePrivateVariables(ScriptingClassPtr klass);
bool FieldHasAttribute(ScriptingClassPtr klass, MonoClassField* field, ScriptingClassPtr attributeClass);
// The root context of a behaviour's walk; false when it has no managed instance or class.
bool PrepareBehaviourScriptTransfer(const MonoBehaviour& behaviour, ScriptFieldTransfer& context);
// The class tests used for array elements of nested classes.
bool IsAbstractClass(ScriptingClassPtr klass);
bool IsOpenGenericClass(ScriptingClassPtr klass);

// The read side of a behaviour: when script fields follow in the stream, a script that changed
// (or is not bound yet) is bound first, as the fields belong to its instance. Without stored
// fields the binding is left to the behaviour's wake-up.
void BindBehaviourScriptForRead(MonoBehaviour& behaviour, int32_t previousScriptID, BinaryReadTransfer& transfer);

// Called by MonoBehaviour::Transfer after the engine fields: the script fields of the managed
// instance, when there is one. Other visitors transfer nothing here.
template<class TransferFunction>
void TransferBehaviourScriptFields(MonoBehaviour& behaviour, TransferFunction& transfer, int32_t previousScriptID)
{
    constexpr bool kKnownVisitor = std::is_same_v<TransferFunction, TypeTreeTransfer> || std::is_same_v<TransferFunction, BinaryReadTransfer>
        || std::is_same_v<TransferFunction, BinaryWriteTransfer> || std::is_same_v<TransferFunction, RemapTransfer>;
    if constexpr (kKnownVisitor)
    {
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
            BindBehaviourScriptForRead(behaviour, previousScriptID, transfer);
        ScriptFieldTransfer context;
        if (PrepareBehaviourScriptTransfer(behaviour, context))
            TransferScriptFields(context, transfer);
    }
}
