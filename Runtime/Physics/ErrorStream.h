#pragma once

#include "Platform/PhysicsKit/UserCallbacks.h"

// The kit's errors, assertion reports and prints as engine log entries.
class ErrorStream : public PhysicsKit::UserOutputStream
{
public:
    // Warnings of this code are noise and never logged.
    static const int kDroppedCode = 206;

    void reportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line) override;
    PhysicsKit::AssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
