#pragma once

#include <csetjmp>
#include <vector>
#include "External/shaderlang/Library/ShaderParserInterm/ParserTree.h"

namespace ShaderLang
{
    class ShaderErrors;

    // The process-wide context of the one parse that runs at a time.
    struct ParseContext
    {
        int renderer = 0;
        ParserShader* shader = nullptr;
        ShaderErrors* errors = nullptr;
        std::vector<ParserState*> stateStack;
        ParserProgram* pendingPrograms[kProgramSlotCount] = {};
        bool skipSubProgram = false;
        // Token texts of the running parse, freed together when it ends.
        std::vector<char*> strings;
        // Where the scanner's fatal path returns to (the driver).
        std::jmp_buf* fatalJump = nullptr;
    };
    ParseContext& GetParseContext();

    ParserState& TopState();
    void PushState();
    void PopState();
    void ClearPendingPrograms();
    // A copy of the text in the parse's string storage.
    char* ParseCopyString(const char* text, size_t length);
    void FreeParseStrings();
    // Destroys every state and releases the stack's storage.
    void ReleaseParserStateStorage();

    // Set when the shader's name has been read; emptied when a parse starts.
    EngineString& GetLastParsedShaderName();

    // Numbers to integers: clamped to the int range, NaN to 0.
    int ClampToInt(float value);

    namespace Parser
    {
        // 0 success, 1 syntax error, 2 stack exhausted.
        int Parse();
        // Adds "Parse error: <text>" at the scanner's line.
        void ReportError(const char* text);
    }

    namespace Scanner
    {
        void BeginString(const char* text, int length);
        int NextToken();
        void EndString();
        int GetLineNumber();
        // The scanner cannot go on (no memory): "Parse error: memory exhausted", and the parse ends with 2.
        [[noreturn]] void FatalError(const char* text);
    }

    // True when a sub-program of that platform text is not for this renderer.
    bool SubProgramPlatformSkipped(int renderer, const char* platform);

    // One parse of a shader text: the tree, or null (its messages are in errors).
    ParserShader* ParseShaderText(const char* text, int length, int renderer, ShaderErrors& errors);
}
