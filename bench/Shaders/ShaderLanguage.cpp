// Parsing and building a 40-pass shader against scanning its tokens only, and the draw-time
// float look-up of a material sheet against a std::map<int, float>::find of the same ids. Prints
// the time of each and their ratios, best and median of five interleaved rounds.
// Goal: parsing and building at most 3 times scanning the tokens
// Goal: GetFloatForDraw at most 3 times std::map<int, float>::find
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // All passes, P0 to P39, sit in a single subshader and differ only in name, so the text grows
    // evenly with the number of passes and a successful parse yields one subshader.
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
    // The sheet is made with new but given up through Release, not delete.
    ShaderLang::PropertySheet* sheet = new ShaderLang::PropertySheet();
    std::map<int, float> plain;
    int ids[32];
    // Both tables receive the same 32 ids and values, so the two look-up loops do the same job.
    // Being a power of two, 32 lets the loops pick an id with i & 31.
    for (int i = 0; i < 32; ++i)
    {
        ids[i] = ShaderPropertyID(("_BenchFloat" + std::to_string(i)).c_str()).index;
        sheet->SetFloat(FastPropertyName(ids[i]), float(i));
        plain[ids[i]] = float(i);
    }
    long tokens = 0, built = 0;
    double sum = 0, scan = 1e30, parse = 1e30, draw = 1e30, map = 1e30;
    std::vector<double> parseRatios, drawRatios;
    // Each round runs all four loops once, and a ratio is formed from times of the same round, so
    // a slow spell of the machine tends to affect both sides of it.
    for (int round = 0; round < BenchCount(5, 1); ++round)
    {
        // Cleared in each round, so dividing by parses after the loop gives the figures for one
        // shader text, not a total over the rounds.
        tokens = built = 0;
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < parses; ++i)
        {
            // Token 0 marks the end of the text. The strings of each scan are freed inside the
            // timed loop, which keeps them from piling up over the repetitions.
            ShaderLang::Scanner::BeginString(text.data(), int(text.size()));
            while (ShaderLang::Scanner::NextToken() != 0)
                ++tokens;
            ShaderLang::Scanner::EndString();
            ShaderLang::FreeParseStrings();
        }
        const double scanRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < parses; ++i)
        {
            ShaderLang::ShaderErrors errors;
            ShaderLang::IntShader* shader = ShaderLang::ParseShader(text.data(), int(text.size()), nullptr, false, nullptr, errors, 8);
            // A failed parse gives null and adds 0, so a printed count below 1 shows that parsing
            // failed. Deleting the shader, harmless for null, is part of the timed work.
            built += shader != nullptr ? long(shader->GetSubShaders().size()) : 0;
            delete shader;
        }
        const double parseRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < lookups; ++i)
            sum += ShaderLang::GetFloatForDraw(sheet, FastPropertyName(ids[i & 31]));
        const double drawRound = Seconds(start);
        start = std::chrono::steady_clock::now();
        for (long i = 0; i < lookups; ++i)
            sum += plain.find(ids[i & 31])->second;
        const double mapRound = Seconds(start);
        scan = std::min(scan, scanRound);
        parse = std::min(parse, parseRound);
        draw = std::min(draw, drawRound);
        map = std::min(map, mapRound);
        parseRatios.push_back(parseRound / scanRound);
        drawRatios.push_back(drawRound / mapRound);
    }
    sheet->Release();

    // Seconds for all repetitions become microseconds for one: 0.02 s over 200 parses prints as
    // 100 us.
    printf("scan 40-pass shader: %.1f us (%ld tokens)\n", scan / double(parses) * 1e6, tokens / parses);
    printf("parse and build 40-pass shader: %.1f us (%ld subshaders)\n", parse / double(parses) * 1e6, built / parses);
    PrintBenchGoal("parse / scan ratio", parseRatios, AtMost(3.0));
    // The checksum keeps both look-up loops in use. Each run of 32 look-ups adds 0 + 1 + ... + 31
    // = 496, so the default 20,000,000 add 310,000,000 per loop, and two loops in five rounds give
    // 3.1e+09.
    printf("GetFloatForDraw: %.2f ns, std::map<int, float>::find: %.2f ns (best; checksum %g)\n", draw / double(lookups) * 1e9,
        map / double(lookups) * 1e9, sum);
    PrintBenchGoal("GetFloatForDraw / std::map find", drawRatios, AtMost(3.0));
    ShaderLang::CleanupShaderLang();
    SetGfxDevice(nullptr);
    return 0;
}
