/*
 * Keeps a process-wide table from class and selector name to an implementation pointer.
 */
#include "Platform/Shell/ClassMethods.h"
#include <map>
#include <utility>

namespace Platform
{
namespace
{
    std::map<std::pair<std::string, std::string>, void*>& Methods()
    {
        // Built on first use, so methods can be added even during static initialization.
        static std::map<std::pair<std::string, std::string>, void*> s_Methods;
        return s_Methods;
    }
}

bool AddClassMethod(const std::string& className, const std::string& selector, void* implementation)
{
    // Null is what a failed lookup returns, so it cannot be stored as an implementation.
    if (implementation == nullptr)
        return false;
    // emplace leaves an existing entry alone and reports false for it.
    return Methods().emplace(std::make_pair(className, selector), implementation).second;
}

void* GetClassMethod(const std::string& className, const std::string& selector)
{
    auto it = Methods().find(std::make_pair(className, selector));
    return it != Methods().end() ? it->second : nullptr;
}

bool ClassRespondsTo(const std::string& className, const std::string& selector)
{
    return GetClassMethod(className, selector) != nullptr;
}

void ResetClassMethods()
{
    Methods().clear();
}
}
