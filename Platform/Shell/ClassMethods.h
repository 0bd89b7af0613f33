#pragma once

#include <string>

namespace Platform
{
    // Methods added to a class at run time, by class and selector name. Adding a selector the
    // class already has fails and keeps the first implementation.
    bool AddClassMethod(const std::string& className, const std::string& selector, void* implementation);
    void* GetClassMethod(const std::string& className, const std::string& selector);
    bool ClassRespondsTo(const std::string& className, const std::string& selector);
    void ResetClassMethods();
}
