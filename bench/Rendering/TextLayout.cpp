// CachedTextMesh::Get of a cached 200-character paragraph against building it (the cache
// flushed each round), and packing 1,000 glyphs of the installed DejaVu Sans into a dynamic
// font's texture against clearing that texture. Prints the times and both ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Utilities/LogAssert.h"
#include "bench/BenchSmoke.h"

namespace
{
    // Uses the steady clock, so a change of the system time during a run can't distort a
    // measurement.
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Installed as the console output hook. It drops the message and its arguments, so the time of
    // writing log text stays out of the measurements.
    void Quiet(int, const char*, va_list) {}

    template<class T>
    T* Make()
    {
        // The class is looked up by its ID, so registration must be finished before the first
        // Make. Nothing in the benchmark destroys these objects; they live until the process ends.
        T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        object->Reset();
        return object;
    }
}

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    SetConsoleOutputHook(Quiet);
    // The device is a local of main and is installed by address, so it has to outlive every call
    // that may reach it. Declared here, it lasts until main returns.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // The limits are set by hand before any font or texture is made. 4096 leaves room for the 1024
    // x 1024 font texture used further down.
    GetGraphicsCaps().maxTextureSize = 4096;
    GetGraphicsCaps().adrenoFontFlag = true;
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallFontClassImplementation();
    InstallTextMeshClassImplementation();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();

    std::string path;
    dynamic_array<EngineString> paths;
    GetFontFilePaths(paths);
    // Compares the last 15 characters, the length of "/DejaVuSans.ttf". The size test comes first
    // because p.size() - 15 would wrap round for a shorter path. The slash makes the whole file
    // name match, and if several paths match, the last one wins.
    for (const EngineString& p : paths)
        if (p.size() >= 15 && p.compare(p.size() - 15, 15, "/DejaVuSans.ttf") == 0)
            path = p.c_str();
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One test covers both failures: with no match the path stays empty, the stream doesn't open
    // and no bytes are read, just as with an unreadable file.
    if (data.empty())
    {
        fprintf(stderr, "no DejaVuSans.ttf listed by fontconfig\n");
        return 1;
    }
    Font* font = Make<Font>();
    font->m_FontData.assign(data.begin(), data.end());
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 12;
    font->m_Ascent = 12;
    font->m_LineSpacing = 14;
    font->m_FontNames.push_back(EngineString("Arial"));
    font->m_Texture = PPtr<Texture>(Make<Texture2D>());
    // Comes after the font data, sizes, names and texture are filled in, so that the font wakes
    // with all of them in place.
    font->AwakeAfterLoad(1);

    std::string paragraph;
    // The sentence has 45 characters with its trailing space, so five copies give 225, which the
    // resize cuts to exactly 200.
    while (paragraph.size() < 200)
        paragraph += "The quick brown fox jumps over the lazy dog. ";
    paragraph.resize(200);
    const UTF16String text(paragraph.c_str());
    const ColorRGBA32 white(255, 255, 255, 255);
    // An untimed first call, so that one-time work for these characters doesn't fall into the
    // first timed build.
    CachedTextMesh::Get(text, font, 0, 0, 300, 16, 1, true, true, white, 0, 0);

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        // Without the flush, each round after the first would find the mesh of the round before.
        // The flush itself is part of the build time.
        CachedTextMesh::Flush();
        CachedTextMesh::Get(text, font, 0, 0, 300, 16, 1, true, true, white, 0, 0);
    }
    const double build = Seconds(start) / rounds;
    start = std::chrono::steady_clock::now();
    // The last build left its mesh in the cache and nothing flushes it here. A hit is short, so
    // there are 50 times as many calls: 2,000 rounds make 100,000.
    for (int i = 0; i < rounds * 50; ++i)
        CachedTextMesh::Get(text, font, 0, 0, 300, 16, 1, true, true, white, 0, 0);
    const double cached = Seconds(start) / (rounds * 50);

    // 1,000 glyphs from the Latin, Greek and Cyrillic ranges, into a texture large enough.
    font->m_TexWidth = font->m_TexHeight = 1024;
    double pack = 0.0, clear = 0.0;
    int added = 0;
    const int packRounds = 5;
    for (int r = 0; r < packRounds; ++r)
    {
        start = std::chrono::steady_clock::now();
        // Also empties the texture of the previous round's glyphs, so each round packs the same
        // set from the start.
        font->ResetCachedTexture();
        clear += Seconds(start);
        start = std::chrono::steady_clock::now();
        added = 0;
        // Up to 1,247 codes are tried, 0x21 to 0x4FF, to reach 1,000 successes. Codes that add
        // nothing aren't counted, but their time is. The count restarts each round, so the printed
        // one is that of the last round.
        for (int c = 0x21; added < 1000 && c < 0x500; ++c)
            if (font->AddCharacterToTexture(c, 0, 0))
                ++added;
        pack += Seconds(start);
    }
    printf("CachedTextMesh::Get, 200 characters: cached %.3f us, built %.3f us, cached / built %.4f\n", cached * 1e6,
        build * 1e6, cached / build);
    // The ratio divides the two sums directly, since both cover the same number of rounds.
    printf("%d glyphs packed %.3f ms, texture cleared %.3f ms, packing / clearing %.2f\n", added, pack / packRounds * 1e3,
        clear / packRounds * 1e3, pack / clear);
    return 0;
}
