#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"

#include <cmath>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/Utilities/FormatString.h"

namespace ShaderLang
{
    ParseContext& GetParseContext()
    {
        static ParseContext* context = new ParseContext();
        return *context;
    }

    ParserState& TopState()
    {
        return *GetParseContext().stateStack.back();
    }

    void PushState()
    {
        std::vector<ParserState*>& stack = GetParseContext().stateStack;
        stack.push_back(new ParserState(*stack.back()));
    }

    void PopState()
    {
        std::vector<ParserState*>& stack = GetParseContext().stateStack;
        if (stack.size() <= 1)
            return;
        delete stack.back();
        stack.pop_back();
    }

    void ClearPendingPrograms()
    {
        for (ParserProgram*& program : GetParseContext().pendingPrograms)
        {
            delete program;
            program = nullptr;
        }
    }

    char* ParseCopyString(const char* text, size_t length)
    {
        char* copy = new char[length + 1];
        memcpy(copy, text, length);
        copy[length] = '\0';
        GetParseContext().strings.push_back(copy);
        return copy;
    }

    void FreeParseStrings()
    {
        std::vector<char*>& strings = GetParseContext().strings;
        for (char* s : strings)
            delete[] s;
        strings.clear();
    }

    void ReleaseParserStateStorage()
    {
        std::vector<ParserState*>& stack = GetParseContext().stateStack;
        for (ParserState* state : stack)
            delete state;
        stack.clear();
        stack.shrink_to_fit();
    }

    EngineString& GetLastParsedShaderName()
    {
        static EngineString* name = new EngineString();
        return *name;
    }

    int ClampToInt(float value)
    {
        if (std::isnan(value))
            return 0;
        if (value >= 2147483647.0f)
            return INT_MAX;
        if (value <= -2147483648.0f)
            return INT_MIN;
        return int(value);
    }

    namespace Parser
    {
        void ReportError(const char* text)
        {
            ParseContext& context = GetParseContext();
            if (context.errors != nullptr)
                context.errors->AddShaderError(FormatString("Parse error: %s", text), Scanner::GetLineNumber(), false);
        }
    }

    namespace Scanner
    {
        void FatalError(const char* text)
        {
            Parser::ReportError("memory exhausted");
            std::jmp_buf* jump = GetParseContext().fatalJump;
            if (jump == nullptr)
                std::abort();
            std::longjmp(*jump, 2);
        }
    }

    bool SubProgramPlatformSkipped(int renderer, const char* platform)
    {
        if (platform == nullptr)
            return false;
        const char* pattern = nullptr;
        switch (renderer)
        {
            case 0: pattern = "opengl"; break;
            case 1: pattern = "d3d9"; break;
            case 2: pattern = "d3d11"; break;
            case 3: pattern = "ps3"; break;
            case 5: return true;
            case 6: pattern = "xbox360"; break;
            case 8: pattern = "gles "; break;
            case 9: pattern = "flash"; break;
            case 10: pattern = "glesdesktop "; break;
            default: return false;
        }
        return strstr(platform, pattern) == nullptr;
    }
}
