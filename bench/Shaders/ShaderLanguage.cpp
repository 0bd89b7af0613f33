// links: KestoShaders
// Parsing and building a 40-pass shader against scanning its tokens only, and the draw-time
// float look-up of a material sheet against a std::map<int, float>::find of the same ids. Prints
// the time of each and their ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "bench/BenchSmoke.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::string FortyPassShader()
    {
        std::string text = "Shader \"Bench/Forty\" { Properties { _Color (\"c\", Color) = (1,1,1,1) _MainTex (\"t\", 2D) = \"white\" { } }\n"
            "SubShader { Tags { \"Queue\"=\"Transparent\" }\n";
        for (int i = 0; i < 40; ++i)
            text += " Pass { Name \"P" + std::to_string(i) + "\" Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Back Color [_Color]"
                " Fog { Mode Off } SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture } }\n";
        return text + "} }\n";
    }

    void Quiet(int, const char*, va_list) {}
}

int main(int argc, char** argv)
{
    const long parses = argc > 1 ? atol(argv[1]) : BenchCount(200, 2);
    const long lookups = argc > 2 ? atol(argv[2]) : BenchCount(20000000, 20000);
    SetConsoleOutputHook(Quiet);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();

    const std::string text = FortyPassShader();
    long tokens = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < parses; ++i)
    {
        ShaderLang::Scanner::BeginString(text.data(), int(text.size()));
        while (ShaderLang::Scanner::NextToken() != 0)
            ++tokens;
        ShaderLang::Scanner::EndString();
        ShaderLang::FreeParseStrings();
    }
    const double scan = Seconds(start);

    long built = 0;
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < parses; ++i)
    {
        ShaderLang::ShaderErrors errors;
        ShaderLang::IntShader* shader = ShaderLang::ParseShader(text.data(), int(text.size()), nullptr, false, nullptr, errors, 8);
        built += shader != nullptr ? long(shader->GetSubShaders().size()) : 0;
        delete shader;
    }
    const double parse = Seconds(start);

    ShaderLang::PropertySheet* sheet = new ShaderLang::PropertySheet();
    std::map<int, float> plain;
    int ids[32];
    for (int i = 0; i < 32; ++i)
    {
        ids[i] = ShaderPropertyID(("_BenchFloat" + std::to_string(i)).c_str()).index;
        sheet->SetFloat(FastPropertyName(ids[i]), float(i));
        plain[ids[i]] = float(i);
    }
    double sum = 0;
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < lookups; ++i)
        sum += ShaderLang::GetFloatForDraw(sheet, FastPropertyName(ids[i & 31]));
    const double draw = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (long i = 0; i < lookups; ++i)
        sum += plain.find(ids[i & 31])->second;
    const double map = Seconds(start);
    sheet->Release();

    printf("scan 40-pass shader: %.1f us (%ld tokens)\n", scan / double(parses) * 1e6, tokens / parses);
    printf("parse and build 40-pass shader: %.1f us (%ld subshaders)\n", parse / double(parses) * 1e6, built / parses);
    printf("parse / scan ratio: %.2f\n", parse / scan);
    printf("GetFloatForDraw: %.2f ns, std::map<int, float>::find: %.2f ns, ratio %.2f (checksum %g)\n",
        draw / double(lookups) * 1e9, map / double(lookups) * 1e9, draw / map, sum);
    ShaderLang::CleanupShaderLang();
    SetGfxDevice(nullptr);
    return 0;
}
