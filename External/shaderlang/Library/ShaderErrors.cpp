/*
 * Collects the messages of a shader parse in a set ordered by line and then text, and tells real
 * errors from warnings.
 */
#include "External/shaderlang/Library/ShaderErrors.h"

namespace ShaderLang
{
    void ShaderErrors::AddShaderError(const EngineString& message, int line, bool warning, bool persistent)
    {
        ShaderError error;
        error.message = message;
        error.line = line;
        error.warning = warning;
        error.persistent = persistent;
        // An entry with the same line and text is not replaced, so the warning and persistent
        // flags of the first one stay.
        m_Errors.insert(error);
    }

    void ShaderErrors::AddShaderError(const char* message, int line, bool warning, bool persistent)
    {
        AddShaderError(EngineString(message), line, warning, persistent);
    }

    void ShaderErrors::ClearNonPersistent()
    {
        for (ErrorSet::iterator it = m_Errors.begin(); it != m_Errors.end();)
        {
            // Continuing from the iterator that erase returns matters, since the erased one is no
            // longer valid.
            if (!it->persistent)
                it = m_Errors.erase(it);
            else
                ++it;
        }
    }

    bool ShaderErrors::HasErrors() const
    {
        for (const ShaderError& error : m_Errors)
            if (!error.warning)
                return true;
        return false;
    }
}
