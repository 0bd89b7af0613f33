/*
 * Parses shader text into a new ParserShader through the shared parse context. ParseShaderText
 * fills the context with a default state, the error list and the shader, RunParser runs the parse
 * behind a setjmp, and the context is emptied again on success and failure alike. Two parses must
 * not overlap, as both would use that context.
 */
#include <csetjmp>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"

namespace ShaderLang
{
    namespace
    {
        // Kept apart from objects with destructors: the scanner's fatal path jumps back here.
        int RunParser(const char* text, int length, ParseContext& context)
        {
            std::jmp_buf fatal;
            // The buffer lives in this frame, so the pointer to it is cleared before returning.
            context.fatalJump = &fatal;
            int result = setjmp(fatal);
            // Zero is the direct call; a jump back brings a nonzero value, skips the parse and so
            // counts as a failure.
            if (result == 0)
            {
                Scanner::BeginString(text, length);
                result = Parser::Parse();
            }
            Scanner::EndString();
            context.fatalJump = nullptr;
            return result;
        }
    }

    ParserShader* ParseShaderText(const char* text, int length, int renderer, ShaderErrors& errors)
    {
        if (text == nullptr || length < 0)
            length = 0;
        // Skips a UTF-8 byte order mark; a text of just those three bytes becomes empty.
        if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB
            && static_cast<unsigned char>(text[2]) == 0xBF)
        {
            text += 3;
            length -= 3;
        }
        ParseContext& context = GetParseContext();
        context.renderer = renderer;
        ReleaseParserStateStorage();
        context.stateStack.push_back(new ParserState(ParserState::MakeDefault()));
        GetLastParsedShaderName().clear();
        GetLastParsedShaderName().reserve(99);
        context.errors = &errors;
        ParserShader* shader = new ParserShader();
        context.shader = shader;
        context.skipSubProgram = false;
        ClearPendingPrograms();

        const int result = RunParser(text != nullptr ? text : "", length, context);
        FreeParseStrings();

        context.shader = nullptr;
        context.errors = nullptr;
        ClearPendingPrograms();
        ReleaseParserStateStorage();
        if (result != 0)
        {
            // A failed parse discards the partly filled shader; otherwise the caller owns it.
            delete shader;
            return nullptr;
        }
        return shader;
    }
}
