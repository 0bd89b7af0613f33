#pragma once

// Registers every engine class once per test process (RegisterAllClasses, then
// Object::InitializeAllClasses and the class initialisers).
void EnsureEngineClassesRegistered();
