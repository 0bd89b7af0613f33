/*
 * Gives events value semantics: CopyFields handles the plain fields, while the command name is a
 * heap string that each event owns alone, duplicated on copy and freed with delete[].
 */
#include "Runtime/Input/InputEvent.h"

#include <cstring>

namespace
{
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    size_t length = strlen(name) + 1;
    char* copy = new char[length];
    memcpy(copy, name, length);
    return copy;
}
} // namespace

InputEvent::InputEvent()
    : type(kDefaultType), mousePosition(0.0f, 0.0f), delta(0.0f, 0.0f), button(0), modifiers(0), pressure(0.0f),
      clickCount(0), character(0), keyCode(0), commandName(nullptr)
{
}

InputEvent::InputEvent(const InputEvent& other) : commandName(nullptr)
{
    CopyFields(other);
    commandName = DuplicateName(other.commandName);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // Duplicating before freeing means an allocation that throws leaves the old name in place.
    char* copy = DuplicateName(other.commandName);
    delete[] commandName;
    CopyFields(other);
    commandName = copy;
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name)
{
    // Copied first because name may be this event's own command name.
    char* copy = DuplicateName(name);
    delete[] commandName;
    commandName = copy;
}

// Leaves out commandName: copying the pointer would make two events free one buffer.
void InputEvent::CopyFields(const InputEvent& other)
{
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
}
