#include "Runtime/Scripting/ScriptingArguments.h"

#include <cstring>
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

ScriptingArguments::ScriptingArguments()
{
    memset(m_Values, 0, sizeof(m_Values));
    memset(m_Arguments, 0, sizeof(m_Arguments));
    memset(m_Kinds, 0, sizeof(m_Kinds));
    m_Count = 0;
}

bool ScriptingArguments::Reserve()
{
    if (m_Count < kMaxArguments)
        return true;
    ErrorString("Too many arguments for a scripting call: at most 10 can be passed");
    return false;
}

void ScriptingArguments::AddValue(uint32_t bits, ScriptingArgumentKind kind)
{
    if (!Reserve())
        return;
    m_Values[m_Count] = bits;
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count] = kind;
    m_Count++;
}

void ScriptingArguments::AddPointer(void* pointer, ScriptingArgumentKind kind)
{
    if (!Reserve())
        return;
    m_Arguments[m_Count] = pointer;
    m_Kinds[m_Count] = kind;
    m_Count++;
}

void ScriptingArguments::AddBoolean(bool value) { AddValue(value ? 1 : 0, kScriptingArgumentBoolean); }
void ScriptingArguments::AddInt(int value) { AddValue((uint32_t)value, kScriptingArgumentInt); }

void ScriptingArguments::AddFloat(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    AddValue(bits, kScriptingArgumentFloat);
}

void ScriptingArguments::AddString(const char* utf8)
{
    if (!Reserve())
        return;
    AddPointer(CreateScriptingStringOrEmpty(utf8), kScriptingArgumentString);
}

void ScriptingArguments::AddStruct(void* pointer) { AddPointer(pointer, kScriptingArgumentStruct); }
void ScriptingArguments::AddObject(MonoObject* object) { AddPointer(object, kScriptingArgumentObject); }

void** ScriptingArguments::GetArguments()
{
    // Value arguments point into this block; re-point them so that a copied block stays valid.
    for (int i = 0; i < m_Count; i++)
    {
        if (m_Kinds[i] <= kScriptingArgumentFloat)
            m_Arguments[i] = &m_Values[i];
    }
    return m_Arguments;
}

void ScriptingArguments::AdjustArgumentCount(const ScriptingMethod* method)
{
    if (method == nullptr)
        return;
    int parameterCount = (int)mono_signature_get_param_count(mono_method_signature(method->monoMethod));
    if (parameterCount < m_Count)
        m_Count = parameterCount;
}

bool ScriptingArguments::MatchesSignature(const ScriptingMethod* method) const
{
    if (method == nullptr)
        return false;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if ((int)mono_signature_get_param_count(signature) != m_Count)
        return false;

    void* iterator = nullptr;
    for (int i = 0; i < m_Count; i++)
    {
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        if (m_Kinds[i] != kScriptingArgumentStruct)
            continue;
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        // A value-type record is passed by address and has no class to test; a null reference
        // fits any reference parameter.
        if (parameterClass == nullptr || mono_class_is_valuetype(parameterClass) || m_Arguments[i] == nullptr)
            continue;
        MonoClass* argumentClass = mono_object_get_class((MonoObject*)m_Arguments[i]);
        if (argumentClass != parameterClass && !mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
    }
    return true;
}
