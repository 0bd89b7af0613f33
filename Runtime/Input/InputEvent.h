#pragma once

#include <cstdint>
#include "Runtime/Math/Vector2.h"

// One input or GUI event as the immediate-mode GUI queues it and scripts read it.
class InputEvent
{
public:
    enum { kDefaultType = 11 };

    InputEvent();
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Copies name (null clears it).
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return commandName; }

    int type;
    Vector2f mousePosition;
    Vector2f delta;
    int button;
    int modifiers;
    float pressure;
    int clickCount;
    uint16_t character;
    uint16_t keyCode;

private:
    void CopyFields(const InputEvent& other);

    char* commandName;
};
