// Three script paths of the input, log and download bindings against their baselines, in one
// run: `Input.touches` with ten touches down against ten `Input.GetTouch` calls, `Debug.Log` with
// a managed log handler registered against `Debug.Log` without one, and `WWW.texture` on a
// finished 256 x 256 PNG download against `LoadImageIntoTexture` called in C++ on the same bytes
// (each round makes and destroys its texture).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/TouchInput.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Touches reads t[9], so it needs ten touches down. GetTouches fetches all ten but adds only the
// last, which gives both the same sum. LogWithHandler registers and removes its handler within the
// call, so that LogWithout runs with none. Textures destroys each texture at once, so they don't
// pile up and the work matches that of DecodeInCpp.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class DownloadCalls {\n"
    "  static int handled;\n"
    "  static void Handler(string message, string stack, LogType type) { handled++; }\n"
    "  public static int Touches(int n) { int s = 0; for (int i = 0; i < n; i++) { Touch[] t = Input.touches; s += t[9].fingerId; } return s; }\n"
    "  public static int GetTouches(int n) { int s = 0; for (int i = 0; i < n; i++) { for (int k = 0; k < 10; k++) { Touch t = Input.GetTouch(k); if (k == 9) s += t.fingerId; } } return s; }\n"
    "  public static int LogWithHandler(int n) { Application.RegisterLogCallback(Handler); for (int i = 0; i < n; i++) Debug.Log(\"bench\"); Application.RegisterLogCallback(null); return handled; }\n"
    "  public static int LogWithout(int n) { for (int i = 0; i < n; i++) Debug.Log(\"bench\"); return 0; }\n"
    "  static WWW download;\n"
    "  public static int StartDownload(int n) { download = new WWW(\"bench://image.png\"); return 0; }\n"
    "  public static int Textures(int n) { int s = 0; for (int i = 0; i < n; i++) { Texture2D t = download.texture; s += t.width; Object.DestroyImmediate(t); } return s; }\n"
    "}\n";

namespace
{
MonoClass* s_Class = nullptr;

// Calls a static method with a single int. The result is ignored, and an exception is reported
// without stopping the benchmark.
double Run(const char* name, int count)
{
    MonoMethod* method = mono_class_get_method_from_name(s_Class, name, 1);
    void* arguments[] = { &count };
    MonoObject* exception = nullptr;
    auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    const double seconds = Seconds(start);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", name);
    return seconds;
}

// Ten fingers down on a 320 x 480 point view of a 640 x 960 screen, as the shell reports them.
Platform::View s_View(Platform::ViewRect { 0, 0, 320, 480 });
// These have static storage because the touch code is given pointers to them, and each of them
// points to the view above.
Platform::Touch s_Fingers[10];
void Screen640x960(int& w, int& h) { w = 640; h = 960; }

void PutTenFingersDown()
{
    // The screen size function is set before the touches are handed over, so that they can be
    // related to the 640 x 960 screen.
    SetTouchScreenSizeFunction(Screen640x960);
    InitTouches();
    std::vector<Platform::Touch*> all;
    for (int i = 0; i < 10; ++i)
    {
        Platform::Touch& t = s_Fingers[i];
        t.phase = 0;
        // The fingers stand side by side from x = 20 to 20 + 25 * 9 = 245, inside the 320 point
        // wide view. Previous and current position are equal, so none of them has moved.
        t.x = t.previousX = 20.0f + 25.0f * i;
        t.y = t.previousY = 100.0f;
        t.view = &s_View;
        t.timestamp = 1.0;
        all.push_back(&t);
    }
    UpdateTouches(all, all);
    AgeTouches();
}

// 256 x 256 of smooth colour ramps.
std::vector<uint8_t> RampPNG()
{
    Image image(256, 256, kTexFormatRGBA32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // Goes by the image's own row size, which need not be 256 * 4 bytes if rows are
            // padded.
            uint8_t* p = image.GetImageData() + y * image.GetRowBytes() + x * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            // The largest value is (255 + 255) / 2 = 255, so the sum is halved to fit a byte
            // without wrapping.
            p[2] = uint8_t((x + y) / 2);
            p[3] = 255;
        }
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ConvertImageToPNGBuffer(image, png);
    // Copied into a plain vector, because the result outlives this function and shouldn't stay in
    // temporary memory.
    return std::vector<uint8_t>(png.begin(), png.end());
}

// The C++ counterpart of the script's Textures: each step creates a texture, decodes the PNG into
// it and destroys it. Creation and destruction are inside the timed part on both sides.
double DecodeInCpp(const std::vector<uint8_t>& png, int count)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        texture->Reset();
        texture->AwakeAfterLoad(4);
        LoadImageIntoTexture(*texture, png.data(), int(png.size()), false, 0);
        DestroySingleObject(texture);
    }
    return Seconds(start);
}

void Discard(int, const char*, va_list) {}
}

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? atoi(argv[1]) : BenchCount(200000, 200);
    // Logging and decoding are much slower than reading touches, so they get fewer calls: 200,000
    // become 20,000 logs and 200 textures. A short run of 200 calls would give 0 textures, which
    // max raises to 1. An argument should be at least 10, since the time a log is divided by logs.
    const int logs = calls / 10;
    const int textures = std::max(1, calls / 1000);
    AddInputBindingsRegistration();
    s_Class = LoadEngineBenchClass("downloads", kSource, "DownloadCalls");
    if (s_Class == nullptr)
        return 1;
    InputManager* input = static_cast<InputManager*>(Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kInputManager, input);
    PutTenFingersDown();
    const std::vector<uint8_t> png = RampPNG();
    RegisterLocalDownload("bench://image.png", png);
    // The download arrives whole in its first step.
    SetLocalDownloadPieceSize(png.size());
    // The script keeps the download in a static field, where Textures finds it later. The count
    // isn't used. The bytes and the piece size have to be set before this, so that the single
    // update below finishes the download.
    Run("StartDownload", 0);
    UpdateLocalDownloads();
    // The log entries go nowhere: the console is not what is measured.
    SetConsoleOutputHook(&Discard);
    // Standard output is discarded as well, which is why the results at the end are printed to
    // stderr.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        return 1;

    struct Pair
    {
        const char* label;
        const char* call;
        // Null stands for the baseline in C++, DecodeInCpp, instead of a script method.
        const char* baseline;
        int count;
        double callTime = 1e9, baselineTime = 1e9;
    };
    Pair pairs[] = {
        { "Input.touches (10 touches) / 10 GetTouch calls   ", "Touches", "GetTouches", calls },
        { "Debug.Log with a log handler / without one        ", "LogWithHandler", "LogWithout", logs },
        { "WWW.texture of a 256x256 PNG / LoadImageIntoTexture", "Textures", nullptr, textures },
    };
    for (int round = 0; round < 4; ++round)
        for (Pair& pair : pairs)
        {
            // The first round warms up.
            const int count = round == 0 ? std::max(1, pair.count / 100) : pair.count;
            const double call = Run(pair.call, count);
            const double baseline = pair.baseline != nullptr ? Run(pair.baseline, count) : DecodeInCpp(png, count);
            if (round == 0)
                continue;
            // Each side keeps its own best time, so the printed ratio may compare two different
            // rounds.
            pair.callTime = std::min(pair.callTime, call);
            pair.baselineTime = std::min(pair.baselineTime, baseline);
        }
    for (const Pair& pair : pairs)
        fprintf(stderr, "%s  %10.1f ns / %10.1f ns  ratio %6.2f\n", pair.label, pair.callTime * 1e9 / pair.count,
            pair.baselineTime * 1e9 / pair.count, pair.callTime / pair.baselineTime);
    return 0;
}
