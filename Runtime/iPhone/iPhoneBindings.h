#pragma once

// The internal calls of KestoEngine.Handheld, iPhone, iPhoneInput, iPhoneSettings and iPhoneUtils
// over the shell's device services.
bool RegisterIPhoneBindings();
// The two keyboard classes, TouchScreenKeyboard and iPhoneKeyboard.
bool RegisterKeyboardBindings();
// Adds both registrations once; call before the runtime starts.
void AddIPhoneBindingsRegistration();
