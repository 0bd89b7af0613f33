#include "Runtime/Shaders/IntShader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    IntShader::IntShader() : m_DefaultProperties(nullptr), m_ActiveSubShaderIndex(0) {}

    IntShader::~IntShader()
    {
        for (SubShader* sub : m_SubShaders)
            delete sub;
        if (m_DefaultProperties != nullptr)
            m_DefaultProperties->Release();
    }

    void IntShader::SetDefaultProperties(PropertySheet* sheet)
    {
        if (m_DefaultProperties != nullptr)
            m_DefaultProperties->Release();
        m_DefaultProperties = sheet;
    }

    bool ParseRenderQueue(const EngineString& text, int& queue)
    {
        static const struct { const char* name; int value; } kQueues[] = {
            { "BACKGROUND", 1000 }, { "GEOMETRY", 2000 }, { "ALPHATEST", 2450 }, { "TRANSPARENT", 3000 }, { "OVERLAY", 4000 },
        };
        const EngineString upper = ToUpper(text);
        for (const auto& q : kQueues)
        {
            if (!BeginsWith(upper, q.name))
                continue;
            const char* rest = upper.c_str() + strlen(q.name);
            if (*rest == '\0')
            {
                queue = q.value;
                return true;
            }
            char* end = nullptr;
            errno = 0;
            long offset = strtol(rest, &end, 10);
            if (end == rest)
                continue;
            // strtol saturates at the long range: narrow first so the sum cannot overflow.
            offset = offset > INT_MAX ? INT_MAX : offset < INT_MIN ? INT_MIN : offset;
            const long long value = (long long)q.value + (long long)offset;
            queue = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
            return true;
        }
        return false;
    }
}
