/*
 * Tests the scanner on its own, without running the grammar. Scan pulls tokens from a text until
 * the scanner returns 0 and stores each one as a readable string, together with the errors and the
 * final line number, and the tests compare these with what they expect. Token values pass through
 * the global ShaderLangParselval and errors through the shared parse context, so each scan must be
 * finished and detached before the next starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "ShaderGrammar.h"

using namespace ShaderLang;

namespace
{
    struct Scanned
    {
        std::vector<std::string> tokens;
        ShaderErrors errors;
        int line = 0;
    };

    // Each token as KIND or KIND(value); single characters as themselves.
    std::string Describe(int token)
    {
        // The value belongs to the token just returned, so this has to run before the next
        // NextToken call.
        const SHADERLANGPARSESTYPE& v = ShaderLangParselval;
        switch (token)
        {
            case TOK_IDENTIFIER: return std::string("IDENTIFIER(") + v.text + ")";
            case TOK_STRING: return std::string("STRING(") + v.text + ")";
            case TOK_BRACKETNAME: return std::string("BRACKETNAME(") + v.text + ")";
            // %g drops trailing zeros, which is why 1 is expected as NUMBER(1) and -.5 as
            // NUMBER(-0.5).
            case TOK_NUMBER: { char b[32]; snprintf(b, sizeof(b), "NUMBER(%g)", v.number); return b; }
            case TOK_COMPARE: return "COMPARE(" + std::to_string(v.intValue) + ")";
            case TOK_COLORMASKVALUE: return "COLORMASKVALUE(" + std::to_string(v.intValue) + ")";
            case TOK_TEXDIMENSION: return "TEXDIMENSION(" + std::to_string(v.intValue) + ")";
            case TOK_FOGMODE: return "FOGMODE(" + std::to_string(v.intValue) + ")";
            case TOK_COMBINERSOURCE: return "COMBINERSOURCE(" + std::to_string(v.intValue) + ")";
            case TOK_CHANNEL: return "CHANNEL(" + std::to_string(v.intValue) + ")";
            case TOK_BLENDFACTOR: return "BLENDFACTOR(" + std::to_string(v.intValue) + ")";
            case TOK_COLORMATERIALMODE: return "COLORMATERIALMODE(" + std::to_string(v.intValue) + ")";
            case TOK_ZTEST: return "ZTEST";
            case TOK_COLORMASK: return "COLORMASK";
            case TOK_FOG: return "FOG";
            case TOK_MODE: return "MODE";
            case TOK_SUBSHADER: return "SUBSHADER";
            case TOK_SETTEXTURE: return "SETTEXTURE";
            case TOK_COMBINE: return "COMBINE";
            case TOK_DOUBLE: return "DOUBLE";
            case TOK_BIND: return "BIND";
            case TOK_COLORMATERIAL: return "COLORMATERIAL";
            case TOK_BLEND: return "BLEND";
            case TOK_ONE: return "ONE";
            case TOK_OFF: return "OFF";
            default: break;
        }
        // Tokens below 256 are plain character codes. A kind without a case above comes out as
        // TOKEN and its number, so it shows up in a failed comparison.
        if (token > 0 && token < 256)
            return std::string(1, char(token));
        return "TOKEN" + std::to_string(token);
    }

    void Scan(Scanned& out, const std::string& text)
    {
        // The scanner reports through the context, so the error list has to be attached before the
        // first token is read.
        GetParseContext().errors = &out.errors;
        Scanner::BeginString(text.data(), int(text.size()));
        for (int token = Scanner::NextToken(); token != 0; token = Scanner::NextToken())
            out.tokens.push_back(Describe(token));
        // Read while the scan is still open, after the last token, so it gives the line on which
        // the text ended.
        out.line = Scanner::GetLineNumber();
        Scanner::EndString();
        // Describe has copied the token texts into its own strings by now, so the scanner's can be
        // freed.
        FreeParseStrings();
        // The context outlives the caller's Scanned and must not keep a pointer into it.
        GetParseContext().errors = nullptr;
    }

    std::string Joined(const std::vector<std::string>& tokens)
    {
        std::string all;
        for (const std::string& t : tokens)
            all += (all.empty() ? "" : " ") + t;
        return all;
    }
}

// Words change meaning with the command before them, and the longest match wins: SubShaders is one
// identifier, not SUBSHADER plus a letter. "previous alpha" with one space is a single source, 4,
// while two spaces split it into source 0 and an identifier. In the colour masks B is 2, RGB 14
// and RGBA 15, so A adds 1. Unknown words after ColorMaterial vanish without a token or an error
// until a mode is found. The comment case shows that block comments nest.
TEST(ShaderScanner, ModesAndLongestMatch)
{
    struct Case { const char* text; const char* tokens; };
    const Case cases[] = {
        { "ZTest LEqual", "ZTEST COMPARE(4)" },
        { "ZTest On", "ZTEST IDENTIFIER(On)" },
        { "ZTest True", "ZTEST COMPARE(4)" },
        { "ColorMask RGB", "COLORMASK COLORMASKVALUE(14)" },
        { "ColorMask 0", "COLORMASK COLORMASKVALUE(0)" },
        { "ColorMask RGBA", "COLORMASK COLORMASKVALUE(15)" },
        { "ColorMask Red B", "COLORMASK IDENTIFIER(Red) COLORMASKVALUE(2)" },
        { "SUBSHADER SubShader subshader SubShaders", "SUBSHADER SUBSHADER SUBSHADER IDENTIFIER(SubShaders)" },
        { "2d", "TEXDIMENSION(2)" },
        { "2.5 -.5 +1", "NUMBER(2.5) NUMBER(-0.5) + NUMBER(1)" },
        { "1e3", "NUMBER(1) IDENTIFIER(e3)" },
        { "Fog { Mode Global }", "FOG { MODE FOGMODE(-1) }" },
        { "SetTexture [_MainTex] { combine texture * primary double }",
          "SETTEXTURE BRACKETNAME(_MainTex) { COMBINE COMBINERSOURCE(1) * COMBINERSOURCE(3) DOUBLE }" },
        { "SetTexture [_T] { combine previous alpha, previous  alpha } one",
          "SETTEXTURE BRACKETNAME(_T) { COMBINE COMBINERSOURCE(4) , COMBINERSOURCE(0) IDENTIFIER(alpha) } BLENDFACTOR(1)" },
        { "Bind \"vertex\", vertex", "BIND STRING(vertex) , CHANNEL(1)" },
        { "Bind \"x\", texcoord7 Bind \"y\", attr15", "BIND STRING(x) , CHANNEL(12) BIND STRING(y) , CHANNEL(28)" },
        { "Blend SrcAlpha OneMinusSrcAlpha", "BLEND BLENDFACTOR(5) BLENDFACTOR(10)" },
        { "ColorMaterial misspelt\nthen emission Blend", "COLORMATERIAL COLORMATERIALMODE(1) BLEND" },
        { "/* a /* b */ c */ [x] [1]", "BRACKETNAME(x) [ NUMBER(1) ]" },
        { "\"abc", "\" IDENTIFIER(abc)" },
        { "#pragma // note", "IDENTIFIER(#pragma)" },
    };
    for (const Case& c : cases)
    {
        Scanned scanned;
        Scan(scanned, c.text);
        EXPECT_EQ(Joined(scanned.tokens), c.tokens) << c.text;
        EXPECT_TRUE(scanned.errors.empty()) << c.text;
    }
}

TEST(ShaderScanner, LinesCountEveryBreakAndFollowLineDirectives)
{
    Scanned breaks;
    Scan(breaks, "a\r\nb\n\rc\rd\ne /* x\ny */ \"s\nt\"");
    EXPECT_EQ(breaks.line, 7);

    Scanned directive;
    Scan(directive, "#line 40\nx #warning look here\ny");
    EXPECT_EQ(directive.line, 40);
    ASSERT_EQ(directive.errors.size(), 1u);
    const ShaderError& warning = *directive.errors.GetErrors().begin();
    EXPECT_EQ(warning.message, "look here");
    EXPECT_EQ(warning.line, 40);
    EXPECT_TRUE(warning.warning);

    // A number too large for an int stops at the largest one instead of wrapping, and the break
    // after it does not push the count past that.
    Scanned huge;
    Scan(huge, "#line " + std::string(300, '9') + "\n");
    EXPECT_EQ(huge.line, 2147483647);
}

// Each text must give exactly one entry, and an error rather than a warning, even for an
// unfinished #warning. A directive needs its closing break, and #warning followed at once by a
// break is refused too.
TEST(ShaderScanner, UnterminatedConstructsEndTheInputWithAParseError)
{
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        { "a /* never closed", "Parse error: Block comment not closed (EOF in comment)" },
        { "a /* **", "Parse error: Block comment not closed (EOF in comment)" },
        { "#line 12", "Parse error: EOF in #LINE directive" },
        { "#warning\n", "Parse error: #warning not terminated" },
        { "#error no break", "Parse error: #error not terminated" },
    };
    for (const Case& c : cases)
    {
        Scanned scanned;
        Scan(scanned, c.text);
        ASSERT_EQ(scanned.errors.size(), 1u) << c.text;
        EXPECT_EQ(scanned.errors.GetErrors().begin()->message, c.error) << c.text;
        EXPECT_FALSE(scanned.errors.GetErrors().begin()->warning);
    }

    // The explicit length keeps the zero byte in the string; the scanner takes it as the end, so b
    // gives no token.
    Scanned nul;
    Scan(nul, std::string("a\0b", 3));
    EXPECT_EQ(Joined(nul.tokens), "IDENTIFIER(a)");
}
