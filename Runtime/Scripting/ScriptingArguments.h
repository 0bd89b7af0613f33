#pragma once

#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"

enum ScriptingArgumentKind : int
{
    kScriptingArgumentBoolean = 0,
    kScriptingArgumentInt = 1,
    kScriptingArgumentFloat = 2,
    kScriptingArgumentString = 3,
    // A managed reference or the address of a value-type record, passed unchanged.
    kScriptingArgumentStruct = 4,
    kScriptingArgumentArray = 5,
    kScriptingArgumentObject = 6,
};

// The argument block of a prepared managed call: at most kMaxArguments arguments.
class ScriptingArguments
{
public:
    enum { kMaxArguments = 10 };

    ScriptingArguments();

    // Each add refuses an argument past the last slot with an error and changes nothing.
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    void AddString(const char* utf8);
    void AddStruct(void* pointer);
    void AddObject(MonoObject* object);

    // What the runtime's invoke receives, in parameter order.
    void** GetArguments();
    int GetCount() const { return m_Count; }
    ScriptingArgumentKind GetKind(int index) const { return m_Kinds[index]; }

    // Drops surplus arguments when the method declares fewer parameters; never raises the count.
    void AdjustArgumentCount(const ScriptingMethod* method);
    // The count equals the parameter count and every reference of kind struct fits its parameter.
    bool MatchesSignature(const ScriptingMethod* method) const;

private:
    bool Reserve();
    void AddValue(uint32_t bits, ScriptingArgumentKind kind);
    void AddPointer(void* pointer, ScriptingArgumentKind kind);

    uint32_t m_Values[kMaxArguments];
    void* m_Arguments[kMaxArguments];
    ScriptingArgumentKind m_Kinds[kMaxArguments];
    int m_Count;
};
