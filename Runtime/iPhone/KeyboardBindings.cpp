/*
 * Implements the internal calls of the TouchScreenKeyboard and iPhoneKeyboard script classes on
 * top of ScriptKeyboard. A constructor helper creates the native keyboard and stores its pointer
 * in the wrapper's "m_Ptr"; the instance calls read it back from there, and Destroy clears it and
 * queues the deletion. The wrapper owns the keyboard until Destroy. Instance calls accept a
 * wrapper without one and answer an empty string or false, or do nothing. Hidden input, area and
 * visibility take no wrapper and are shared by both classes.
 */
#include "Runtime/iPhone/iPhoneBindings.h"

#include <new>
#include <string>
#include "Classes/UI/Keyboard.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/iPhone/ScriptKeyboard.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
// The keyboard wrappers keep their native keyboard in "m_Ptr".
ScriptKeyboard* GetKeyboard(MonoObject* self)
{
    // The field is looked up on the object's actual class, which lets one function serve both
    // wrapper types. A null object or a class without the field leaves the result null.
    MonoClassField* field = self != nullptr ? mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr") : nullptr;
    void* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(self, field, &value);
    return static_cast<ScriptKeyboard*>(value);
}

// Only overwrites the pointer; a keyboard already stored is not freed, so the caller has to take
// it out first.
void SetKeyboard(MonoObject* self, ScriptKeyboard* keyboard)
{
    MonoClassField* field = self != nullptr ? mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr") : nullptr;
    void* value = keyboard;
    if (field != nullptr)
        mono_field_set_value(self, field, &value);
}

// Read through a pointer from managed memory, so order and width must match the managed struct:
// five 32-bit values, 20 bytes.
struct TouchScreenKeyboardArguments
{
    uint32_t keyboardType, autocorrection, multiline, secure, alert;
};

// Passed by value; the strings are references of the record.
struct IPhoneKeyboardArguments
{
    // The two references come first. With 8-byte pointers they take 16 bytes and the five values
    // 20, which alignment pads from 36 to 40.
    MonoString* text;
    MonoString* placeholder;
    uint32_t keyboardType, autocorrection, multiline, secure, alert;
};

ScriptKeyboard* NewKeyboard(MonoString* text, MonoString* placeholder, uint32_t type, uint32_t autocorrection,
    uint32_t multiline, uint32_t secure, uint32_t alert)
{
    // The converted strings are held in locals so that the c_str pointers stay valid while the
    // constructor runs. Note that the placeholder comes last there.
    EngineString textString = ScriptingStringToStdString(text);
    EngineString placeholderString = ScriptingStringToStdString(placeholder);
    // If the allocation fails the result is null, which the wrapper stores and the other calls
    // treat as no keyboard.
    return new (std::nothrow) ScriptKeyboard(textString.c_str(), int(type), autocorrection != 0, multiline != 0, secure != 0,
        alert != 0, placeholderString.c_str());
}

void DeleteKeyboard(void* keyboard)
{
    // The cast back to the real type is what makes delete run the destructor; the queue only
    // carries a void pointer.
    delete static_cast<ScriptKeyboard*>(keyboard);
}

// The finalizer calls this on the collector's thread: the keyboard, which the shell's keyboard
// may still be showing, goes on the main thread.
void Keyboard_Destroy(MonoObject* self)
{
    if (ScriptKeyboard* keyboard = GetKeyboard(self))
    {
        // Cleared before queueing, so a second Destroy finds nothing to delete and later calls
        // don't reach a keyboard that is about to go.
        SetKeyboard(self, nullptr);
        ReleaseOnMainThread(&DeleteKeyboard, keyboard);
    }
}

void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, TouchScreenKeyboardArguments* arguments, MonoString* text, MonoString* placeholder)
{
    // A null record counts as all zeros: type 0 and every flag off.
    TouchScreenKeyboardArguments a = arguments != nullptr ? *arguments : TouchScreenKeyboardArguments {};
    SetKeyboard(self, NewKeyboard(text, placeholder, a.keyboardType, a.autocorrection, a.multiline, a.secure, a.alert));
}

void IPhoneKeyboard_InternalConstructorHelper(MonoObject* self, IPhoneKeyboardArguments arguments)
{
    SetKeyboard(self, NewKeyboard(arguments.text, arguments.placeholder, arguments.keyboardType, arguments.autocorrection,
        arguments.multiline, arguments.secure, arguments.alert));
}

MonoString* Keyboard_get_text(MonoObject* self)
{
    ScriptKeyboard* keyboard = GetKeyboard(self);
    // Without a keyboard scripts get an empty string rather than null.
    return keyboard != nullptr ? CreateScriptingStringFromStdString(keyboard->GetText()) : CreateScriptingStringOrEmpty("");
}

void Keyboard_set_text(MonoObject* self, MonoString* text)
{
    if (ScriptKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetText(ScriptingStringToStdString(text));
}

MonoBoolean Keyboard_get_hideInput() { return KeyboardIsInputHidden(); }
void Keyboard_set_hideInput(MonoBoolean hidden) { KeyboardSetInputHidden(hidden != 0); }

MonoBoolean Keyboard_get_active(MonoObject* self)
{
    ScriptKeyboard* keyboard = GetKeyboard(self);
    return keyboard != nullptr && keyboard->IsActive();
}

void Keyboard_set_active(MonoObject* self, MonoBoolean active)
{
    if (ScriptKeyboard* keyboard = GetKeyboard(self))
        keyboard->SetActive(active != 0);
}

MonoBoolean Keyboard_get_done(MonoObject* self)
{
    ScriptKeyboard* keyboard = GetKeyboard(self);
    // A wrapper without a keyboard reads as not done, just as it reads as not active and not
    // canceled.
    return keyboard != nullptr && keyboard->IsDone();
}

MonoBoolean Keyboard_get_wasCanceled(MonoObject* self)
{
    ScriptKeyboard* keyboard = GetKeyboard(self);
    return keyboard != nullptr && keyboard->WasCanceled();
}

Rectf Keyboard_get_area()
{
    // Starts as a zero rectangle, so the result is defined even for members the call leaves
    // untouched.
    Rectf area(0.0f, 0.0f, 0.0f, 0.0f);
    KeyboardGetArea(area.x, area.y, area.width, area.height);
    return area;
}

MonoBoolean Keyboard_get_visible() { return KeyboardIsActive(); }

bool Register(const char* className, const char* method, const void* function)
{
    // Builds names such as "KestoEngine.TouchScreenKeyboard::get_text".
    return RegisterInternalCall((std::string("KestoEngine.") + className + "::" + method).c_str(), function);
}
} // namespace

bool RegisterKeyboardBindings()
{
    bool ok = true;
    for (const char* klass : {"TouchScreenKeyboard", "iPhoneKeyboard"})
    {
        // The first letter tells the two names apart: 'T' for TouchScreenKeyboard, 'i' for
        // iPhoneKeyboard. It selects the constructor helper, whose argument passing differs, and
        // whether get_wasCanceled is bound.
        bool modern = klass[0] == 'T';
        // Registration runs before ok is tested, so a failure is remembered while the rest are
        // still bound.
        ok = Register(klass, "Destroy", (const void*)&Keyboard_Destroy) && ok;
        if (modern)
            ok = Register(klass, "TouchScreenKeyboard_InternalConstructorHelper", (const void*)&TouchScreenKeyboard_InternalConstructorHelper) && ok;
        else
            ok = Register(klass, "iPhoneKeyboard_InternalConstructorHelper", (const void*)&IPhoneKeyboard_InternalConstructorHelper) && ok;
        ok = Register(klass, "get_text", (const void*)&Keyboard_get_text) && ok;
        ok = Register(klass, "set_text", (const void*)&Keyboard_set_text) && ok;
        ok = Register(klass, "get_hideInput", (const void*)&Keyboard_get_hideInput) && ok;
        ok = Register(klass, "set_hideInput", (const void*)&Keyboard_set_hideInput) && ok;
        ok = Register(klass, "get_active", (const void*)&Keyboard_get_active) && ok;
        ok = Register(klass, "set_active", (const void*)&Keyboard_set_active) && ok;
        ok = Register(klass, "get_done", (const void*)&Keyboard_get_done) && ok;
        if (modern)
            ok = Register(klass, "get_wasCanceled", (const void*)&Keyboard_get_wasCanceled) && ok;
        ok = Register(klass, "get_area", (const void*)&Keyboard_get_area) && ok;
        ok = Register(klass, "get_visible", (const void*)&Keyboard_get_visible) && ok;
    }
    return ok;
}
