#include "Runtime/Shaders/IntShader.h"

#include <climits>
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
            const char* p = rest;
            if (*p == '+' || *p == '-')
                ++p;
            if (*p < '0' || *p > '9')
                return false;
            long long offset = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                if (offset < INT_MAX)
                    offset = offset * 10 + (*p - '0');
            if (*p != '\0')
                return false;
            if (*rest == '-')
                offset = -offset;
            long long value = q.value + offset;
            queue = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
            return true;
        }
        return false;
    }
}
