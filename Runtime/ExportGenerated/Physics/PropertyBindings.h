#pragma once

#include <type_traits>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"

// Property calls that forward to one getter or setter of the engine object behind the receiver.
// The receiver is converted to the call's class (the member's own class unless named); a null
// or gone receiver raises a null reference with an empty message. Booleans cross as words,
// values of record type through the caller's variable.
namespace PropertyBindings
{
template<class Member>
struct MemberTraits;
template<class C, class R>
struct MemberTraits<R (C::*)() const>
{
    using Class = C;
    using Value = std::decay_t<R>;
};
template<class C, class A>
struct MemberTraits<void (C::*)(A)>
{
    using Class = C;
    using Value = std::decay_t<A>;
};

template<class T>
struct Crossing
{
    using Type = T;
    static T ToScripting(const T& value) { return value; }
    static T FromScripting(T value) { return value; }
};
template<>
struct Crossing<bool>
{
    using Type = MonoBoolean;
    static MonoBoolean ToScripting(bool value) { return value ? 1 : 0; }
};
// Boolean arguments arrive widened to a word.
template<class T>
struct ArgumentCrossing : Crossing<T>
{
};
template<>
struct ArgumentCrossing<bool>
{
    using Type = ScriptingBool;
    static bool FromScripting(ScriptingBool value) { return ScriptingBoolToBool(value); }
};

// get_: the value as the result (0 or false for a gone receiver, which has raised).
template<auto Getter, class T = typename MemberTraits<decltype(Getter)>::Class>
typename Crossing<typename MemberTraits<decltype(Getter)>::Value>::Type Get(MonoObject* self)
{
    using Value = typename MemberTraits<decltype(Getter)>::Value;
    T* object = ScriptingObjectToObjectChecked<T>(self);
    return object != nullptr ? Crossing<Value>::ToScripting((object->*Getter)()) : typename Crossing<Value>::Type();
}

// set_: the value as the argument.
template<auto Setter, class T = typename MemberTraits<decltype(Setter)>::Class>
void Set(MonoObject* self, typename ArgumentCrossing<typename MemberTraits<decltype(Setter)>::Value>::Type value)
{
    using Value = typename MemberTraits<decltype(Setter)>::Value;
    if (T* object = ScriptingObjectToObjectChecked<T>(self))
        (object->*Setter)(ArgumentCrossing<Value>::FromScripting(value));
}

// INTERNAL_get_: the record copied into the caller's variable.
template<auto Getter, class T = typename MemberTraits<decltype(Getter)>::Class>
void GetRecord(MonoObject* self, typename MemberTraits<decltype(Getter)>::Value* value)
{
    if (T* object = ScriptingObjectToObjectChecked<T>(self))
        *value = (object->*Getter)();
}

// INTERNAL_set_: the record read from the caller's variable.
template<auto Setter, class T = typename MemberTraits<decltype(Setter)>::Class>
void SetRecord(MonoObject* self, const typename MemberTraits<decltype(Setter)>::Value* value)
{
    if (T* object = ScriptingObjectToObjectChecked<T>(self))
        (object->*Setter)(*value);
}
}
