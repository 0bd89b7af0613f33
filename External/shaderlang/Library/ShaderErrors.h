#pragma once

#include "External/shaderlang/Library/ShaderLangContainers.h"

namespace ShaderLang
{
    struct ShaderError
    {
        EngineString message;
        EngineString platform;
        int line;           // -1: no line
        bool warning;
        bool persistent;    // kept by ClearNonPersistent

        // By line, then by message text.
        bool operator<(const ShaderError& other) const
        {
            if (line != other.line)
                return line < other.line;
            return message < other.message;
        }
    };

    // The messages of one shader parse, in line order; an identical line and text is kept once.
    class ShaderErrors
    {
    public:
        typedef ShaderSet<ShaderError> ErrorSet;

        void AddShaderError(const EngineString& message, int line, bool warning, bool persistent = false);
        void AddShaderError(const char* message, int line, bool warning, bool persistent = false);
        void ClearNonPersistent();
        bool HasErrors() const;
        void Clear() { m_Errors.clear(); }

        const ErrorSet& GetErrors() const { return m_Errors; }
        size_t size() const { return m_Errors.size(); }
        bool empty() const { return m_Errors.empty(); }

    private:
        ErrorSet m_Errors;
    };
}
