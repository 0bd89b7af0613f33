/*
 * Maps shader property names to integer ids and back through one process-wide table guarded by a
 * mutex. Init looks a name up and, on a miss, tries the built-in tables before handing out the
 * next ordinary number; GetName goes the other way. The table is built on first use, and again
 * after CleanupFastPropertyNames.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
    // Compares characters, so a caller's string finds an entry keyed by a different pointer.
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };
    typedef std::map<const char*, int, NameLess, stl_allocator<std::pair<const char* const, int> > > NameTable;

    NameTable* s_Names = nullptr;
    int s_NextOrdinaryID = 0;

    // Materials and compute shaders read on the loading thread turn names into ids too.
    Mutex& NamesMutex()
    {
        static Mutex s_Mutex;
        return s_Mutex;
    }

    // The caller must hold NamesMutex. The built-in names are initialized together with the table,
    // before Init searches them.
    NameTable& GetNames()
    {
        if (s_Names == nullptr)
        {
            s_Names = new NameTable(NameLess(), stl_allocator<std::pair<const char* const, int> >(kMemShader));
            BuiltinShaderParamNames::Initialize();
        }
        return *s_Names;
    }

    const char* CopyName(const char* name)
    {
        const size_t length = strlen(name);
        char* copy = static_cast<char*>(AllocateWithLabel(length + 1, 16, kMemShader, kAllocateOptionNone, __FILE__, __LINE__));
        memcpy(copy, name, length + 1);
        return copy;
    }
}

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    Mutex::AutoLock lock(NamesMutex());
    NameTable& names = GetNames();
    NameTable::iterator it = names.find(name);
    if (it != names.end())
    {
        index = it->second;
        return;
    }
    // The top two bits carry the kind: vector 5 becomes 0x40000005, texture 5 becomes 0xC0000005.
    int builtin = 0;
    if (BuiltinShaderParamNames::FindVector(name, &builtin))
        index = builtin | kBuiltinVector;
    else if (BuiltinShaderParamNames::FindMatrix(name, &builtin))
        index = builtin | kBuiltinMatrix;
    else if (BuiltinShaderParamNames::FindTexEnv(name, &builtin))
        index = builtin | kBuiltinTexEnv;
    else
        index = s_NextOrdinaryID++;
    // The key is a copy because the caller's string may not outlive the table. Built-in names are
    // stored too, so later requests end at the find above.
    names.insert(std::make_pair(CopyName(name), index));
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "<noninit>";
    if (IsBuiltinVector())
        return BuiltinIndex() < kShaderVecCount ? GetBuiltinVectorName(BuiltinIndex()) : "<noninit>";
    if (IsBuiltinMatrix())
        return BuiltinIndex() < kShaderMatCount ? GetBuiltinMatrixName(BuiltinIndex()) : "<noninit>";
    if (IsBuiltinTexEnv())
        return BuiltinIndex() < kShaderTexEnvCount ? GetBuiltinTexEnvName(BuiltinIndex()) : "<noninit>";
    // An ordinary id needs a walk over the table. The returned pointer is the table's own key,
    // valid until CleanupFastPropertyNames.
    Mutex::AutoLock lock(NamesMutex());
    if (s_Names != nullptr)
        for (const NameTable::value_type& entry : *s_Names)
            if (entry.second == index)
                return entry.first;
    return "<noninit>";
}

void CleanupFastPropertyNames()
{
    Mutex::AutoLock lock(NamesMutex());
    if (s_Names == nullptr)
        return;
    // The map holds bare pointers, so the keys are freed by hand. Ordinary ids given out earlier
    // stop resolving, and their names get new numbers.
    for (const NameTable::value_type& entry : *s_Names)
        FreeWithLabel(const_cast<char*>(entry.first), kMemShader);
    delete s_Names;
    s_Names = nullptr;
    BuiltinShaderParamNames::Cleanup();
}
