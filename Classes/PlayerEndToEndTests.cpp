#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/View.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/Shader.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/CharacterControllerManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"
#include "tools/sample-data/SampleProceduralPackage.h"
#include "Classes/SamplePlayerTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sched.h>
#include <unistd.h>
#include <vector>

// The player started through its real entry (KestoMain, as main calls it) on the sample data,
// each run in a fresh child process. A harness source on the main run loop plays the user: it
// runs in the run loop's tracking mode, which the frame tick turns before each frame, and acts
// once per display-link tick.

namespace
{
    std::string SampleData()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/SampleData/Data";
    }

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    struct Harness
    {
        std::string logPath;
        unsigned long long lastTick = 0;
        std::function<void(unsigned long long tick)> onTick;
        // Runs in the child at the player's exit (code 0 expected); answers the child's exit code.
        std::function<int(const std::string& log)> onExit;
    };
    Harness s_Harness;

    void OnPlayerExit(int code)
    {
        fflush(stdout);
        int result = code;
        if (code == 0 && s_Harness.onExit)
            result = s_Harness.onExit(ReadFile(s_Harness.logPath));
        fflush(stderr);
        _exit(result);
    }

    // Never returns: the player ends the child process.
    void RunPlayer(const char* name, int frames, const std::vector<std::string>& extraArgs = {})
    {
        dup2(2, 1);
        UseSharedShaderCacheInThisPlayer();
        s_Harness.logPath = ::testing::TempDir() + name + ".log";
        Platform::SetExitHandler(OnPlayerExit);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_Harness.lastTick)
                return;
            s_Harness.lastTick = link->GetFireCount();
            if (s_Harness.onTick)
                s_Harness.onTick(s_Harness.lastTick);
        });
        std::string data = SampleData();
        std::string count = std::to_string(frames);
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", s_Harness.logPath,
            "-quitafterframes", count };
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain((int)args.size(), argv.data());
        fprintf(stderr, "the player returned instead of exiting\n");
        _exit(7);
    }

    // The lines of the sample script that start with the prefix, in order, as key=value maps.
    typedef std::map<std::string, std::string> ProbeLine;
    std::vector<ProbeLine> ProbeLinesWithPrefix(const std::string& log, const std::string& prefix)
    {
        std::vector<ProbeLine> lines;
        std::istringstream in(log);
        std::string text;
        while (std::getline(in, text))
        {
            if (text.rfind(prefix, 0) != 0)
                continue;
            ProbeLine line;
            std::istringstream words(text.substr(prefix.size()));
            std::string word;
            while (words >> word)
            {
                size_t eq = word.find('=');
                if (eq != std::string::npos)
                    line[word.substr(0, eq)] = word.substr(eq + 1);
            }
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<ProbeLine> ProbeLines(const std::string& log) { return ProbeLinesWithPrefix(log, "probe "); }

    std::string Format2(float value)
    {
        char text[32];
        snprintf(text, sizeof(text), "%.2f", value);
        return text;
    }

    int Fail(const std::string& what, const std::string& log)
    {
        fprintf(stderr, "e2e failed: %s\n--- log ---\n%s\n", what.c_str(), log.c_str());
        return 1;
    }

    // What the user does, by display-link tick.
    struct Script
    {
        int finger = -1;
        std::string touchAt;    // screen pixels of the finger, as the probe prints them
        std::string movedTo;
        std::string surface;    // the main display's surface, "WxH"
    };
    Script s_Script;

    void PlayTheUser(unsigned long long tick)
    {
        Platform::TouchScreen& screen = Platform::TouchScreen::Main();
        Platform::View* view = screen.GetTouchedView();
        float x = 0.0f, y = 0.0f;
        switch (tick)
        {
        case 2:
            if (DisplayManager* manager = DisplayManager::InstancePtr())
            {
                const KestoRenderingSurface& surface = manager->MainDisplay()->GetSurface();
                s_Script.surface = std::to_string(surface.systemW) + "x" + std::to_string(surface.systemH);
            }
            break;
        case 3:
            s_Script.finger = screen.Press(100.0f, 200.0f);
            TouchPointToScreen(100.0f, 200.0f, view, x, y);
            s_Script.touchAt = Format2(x) + "," + Format2(y);
            break;
        case 4:
            screen.Move(s_Script.finger, 120.0f, 220.0f);
            TouchPointToScreen(120.0f, 220.0f, view, x, y);
            s_Script.movedTo = Format2(x) + "," + Format2(y);
            break;
        case 6:
            screen.Release(s_Script.finger);
            break;
        case 8:
            if (Platform::MotionManager* motion = GetMotionManager())
            {
                Platform::AccelerometerSample sample;
                sample.acceleration = { 0.25, -0.5, -1.0 };
                sample.timestamp = 1.0;
                motion->DeliverAccelerometerSample(sample);
            }
            break;
        case 10:
            Platform::Device::Current().SetOrientation(3);
            break;
        default:
            break;
        }
    }

    // The sample script's OnGUI lines ("gui frame=F type=T mouse=X,Y"), in order.
    struct GUILine
    {
        int frame;
        std::string type;
        std::string mouse;
    };
    std::vector<GUILine> GUILines(const std::string& log)
    {
        std::vector<GUILine> lines;
        for (const ProbeLine& values : ProbeLinesWithPrefix(log, "gui "))
            lines.push_back({ std::stoi(values.at("frame")), values.at("type"), values.at("mouse") });
        return lines;
    }

    // Each frame of the probe lines but the last runs a layout step and then a repaint; the frame
    // of the touch sees a MouseDown at the touch's position in GUI pixels (rows from the top).
    int CheckTheGUISawTheUser(const std::string& log, const std::vector<ProbeLine>& probes, int began)
    {
        const std::vector<GUILine> gui = GUILines(log);
        for (size_t i = 0; i + 1 < probes.size(); ++i)
        {
            const int frame = std::stoi(probes[i].at("frame"));
            std::string sequence;
            for (const GUILine& line : gui)
                if (line.frame == frame && (line.type == "Layout" || line.type == "Repaint"))
                    sequence += line.type + ",";
            if (sequence.size() < 15 || sequence.compare(sequence.size() - 15, 15, "Layout,Repaint,") != 0)
                return Fail("frame " + std::to_string(frame) + " saw the GUI events " + sequence, log);
        }
        const std::string& at = probes[began].at("mouse");
        const float x = std::stof(at.substr(0, at.find(','))), y = std::stof(at.substr(at.find(',') + 1));
        const float height = std::stof(s_Script.surface.substr(s_Script.surface.find('x') + 1));
        const std::string expected = Format2(x) + "," + Format2(height - y);
        const int frame = std::stoi(probes[began].at("frame"));
        for (const GUILine& line : gui)
            if (line.type == "MouseDown")
                return line.frame == frame && line.mouse == expected
                    ? 0 : Fail("the MouseDown came in frame " + std::to_string(line.frame) + " at " + line.mouse + ", the touch in frame "
                          + std::to_string(frame) + " at " + expected, log);
        return Fail("no OnGUI saw the touch's MouseDown", log);
    }

    // Index of the first line at or after start that satisfies the test, or -1.
    int Find(const std::vector<ProbeLine>& lines, size_t start, const std::function<bool(const ProbeLine&)>& test)
    {
        for (size_t i = start; i < lines.size(); ++i)
            if (test(lines[i]))
                return (int)i;
        return -1;
    }

    bool TouchPhase(const ProbeLine& line, const char* phase)
    {
        auto it = line.find("touch0");
        return it != line.end() && it->second.find(std::string(":") + phase + "@") != std::string::npos;
    }

    std::string At(const ProbeLine& line)
    {
        auto it = line.find("touch0");
        if (it == line.end())
            return "";
        size_t at = it->second.find('@');
        return at == std::string::npos ? "" : it->second.substr(at + 1);
    }

    int CheckTheScriptSawTheUser(const std::string& log)
    {
        std::vector<ProbeLine> lines = ProbeLines(log);
        if (lines.size() < 12)
            return Fail("the probe script logged " + std::to_string(lines.size()) + " frames", log);
        for (size_t i = 1; i < lines.size(); ++i)
            if (std::stoi(lines[i]["frame"]) != std::stoi(lines[i - 1]["frame"]) + 1)
                return Fail("the probe's frame count is not one per frame at line " + std::to_string(i), log);
        if (s_Script.surface.empty() || s_Script.touchAt.empty())
            return Fail("the harness ran no ticks", log);

        // Before the device turns, the display is the main surface and the screen has its size.
        const int began = Find(lines, 0, [](const ProbeLine& l) { return TouchPhase(l, "Began"); });
        if (began < 0)
            return Fail("no frame saw the touch begin", log);
        for (int i = 0; i <= began; ++i)
        {
            if (lines[i]["display"] != s_Script.surface)
                return Fail("Display.main is " + lines[i]["display"] + ", the surface " + s_Script.surface, log);
            if (lines[i]["screen"] != s_Script.surface)
                return Fail("Screen is " + lines[i]["screen"] + ", the surface " + s_Script.surface, log);
        }
        if (began > 0 && lines[began - 1]["touches"] != "0")
            return Fail("touches before the finger went down", log);

        // The touch, frame by frame: began, moved, stationary, ended (the pending end phase), gone.
        ProbeLine& first = lines[began];
        if (first["touches"] != "1" || At(first) != s_Script.touchAt)
            return Fail("the began frame shows " + first["touch0"] + ", the finger is at " + s_Script.touchAt, log);
        if (first["mouse"] != s_Script.touchAt || first["buttons"] != "100")
            return Fail("the emulated mouse is " + first["mouse"] + " buttons " + first["buttons"], log);
        const char* phases[] = { "Moved", "Stationary", "Ended" };
        for (int k = 0; k < 3; ++k)
        {
            ProbeLine& line = lines[began + 1 + k];
            if (!TouchPhase(line, phases[k]))
                return Fail(std::string("frame ") + line["frame"] + " shows " + line["touch0"] + ", expected " + phases[k], log);
        }
        ProbeLine& moved = lines[began + 1];
        if (At(moved) != s_Script.movedTo || moved["mouse"] != s_Script.movedTo || moved["buttons"] != "100")
            return Fail("the moved frame shows " + moved["touch0"] + " mouse " + moved["mouse"], log);
        if (lines[began + 3]["buttons"] != "000")
            return Fail("the mouse button is still down once the finger ended", log);
        if (lines[began + 4]["touches"] != "0" || lines[began + 4]["touch0"] != "none")
            return Fail("the ended touch did not leave the table", log);

        // The accelerometer sample, then the device's turn: the script sees both.
        const int accelerated = Find(lines, began, [](const ProbeLine& l) { return l.at("accel") == "0.25,-0.50,-1.00"; });
        if (accelerated < 0)
            return Fail("no frame saw the acceleration sample", log);
        if (lines[accelerated - 1]["accel"] == lines[accelerated]["accel"])
            return Fail("the acceleration was there before the sample", log);
        const int turned = Find(lines, accelerated, [](const ProbeLine& l) { return l.at("device") == "LandscapeLeft"; });
        if (turned < 0)
            return Fail("the device orientation never reached the script", log);
        if (lines[turned]["orientation"] != "3")
            return Fail("the screen did not rotate with the device: orientation " + lines[turned]["orientation"], log);
        const std::string& portrait = s_Script.surface;
        const std::string landscape = portrait.substr(portrait.find('x') + 1) + "x" + portrait.substr(0, portrait.find('x'));
        if (lines[turned]["screen"] != landscape)
            return Fail("the rotated screen is " + lines[turned]["screen"] + ", expected " + landscape, log);
        if (int failed = CheckTheGUISawTheUser(log, lines, began))
            return failed;
        fprintf(stderr, "e2e: %zu frames checked\n", lines.size());
        return 0;
    }

    void RunWithTheUser()
    {
        s_Harness.onTick = PlayTheUser;
        s_Harness.onExit = CheckTheScriptSawTheUser;
        RunPlayer("e2e-user", 18);
    }

    // Entries no layer of this build installs. Each group names why.
    const std::set<std::string>& EntriesWithoutAProvider()
    {
        static const std::set<std::string> s_Entries = {
            // The rendering, GUI, animation, particle, audio and physics
            // subsystems are not built yet: their player hooks stay empty.
            "PlayerHooks.clearShaderStateCache",
            "LevelLoadingHooks.invalidateGraphicsState",
            // What the asset loaders ask of those same subsystems: the terrain's lightmaps and
            // renderers, meshes and materials, texture uploads, the render manager's super-sized
            // capture.
            "LightmapMergeHooks.isTerrainBehaviour",
            "ScreenshotHooks.beginSuperSize", "ScreenshotHooks.setTileOffset",
            "ScreenshotHooks.endSuperSize",
            // A touch screen has no cursor.
            "PlayerHooks.setCursorInside", "PlayerHooks.setCursorLock",
            // The player writes its preferences on pause and at the clean-up itself.
            "PlayerHooks.syncPlayerPrefs",
            // The platform layer has no animation transactions and no status-bar geometry.
            "OrientationServices.beginTransaction", "OrientationServices.commitTransaction",
            "AdHostServices.statusBarFrame",
            // The networked views are not built yet.
            "RemoteCallSlots.remoteCallRegistration",
            // Set by the player only when a script asks for log callbacks, and the console hook
            // only when standard output is not a file; nothing preprocesses log entries here.
            "LogHooks.logEntry", "LogHooks.consoleOutput", "LogHooks.logPreprocess",
            // Deliberately empty: the culling scene's one visibility walk a frame runs at the end
            // of the frame (cullingSceneEndFrame); a second one would lose the visible bits.
            "PlayerHooks.updateVisibilityStates",
        };
        return s_Entries;
    }

    int CheckNoHookIsLeftAtItsDefault()
    {
        int unexpected = 0;
        for (const EngineString& entry : CollectDefaultHookEntries())
        {
            if (EntriesWithoutAProvider().count(entry.c_str()) == 0)
            {
                fprintf(stderr, "left at its default: %s\n", entry.c_str());
                ++unexpected;
            }
        }
        fprintf(stderr, "hooks checked: %d left at their defaults\n", unexpected);
        return unexpected;
    }

    void RunAndCheckTheHooks()
    {
        static int s_Result = -1;
        // Checked on a frame of the running player, after the whole start-up.
        s_Harness.onTick = [](unsigned long long tick) {
            if (tick == 2)
                s_Result = CheckNoHookIsLeftAtItsDefault();
        };
        s_Harness.onExit = [](const std::string& log) {
            return s_Result == 0 ? 0 : Fail(s_Result < 0 ? "the check never ran" : "hooks left at their defaults", log);
        };
        RunPlayer("e2e-hooks", 4);
    }
}

namespace
{
    int CountLines(const std::string& log, const std::string& text)
    {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    void RunOnADeviceWithoutAnAccelerometer()
    {
        Platform::GetMotionHardware().accelerometer = false;
        s_Harness.onTick = [](unsigned long long tick) {
            // Nothing arrives from a sensor that is not there, whatever the harness sends.
            if (tick == 2 && GetMotionManager() != nullptr)
            {
                Platform::AccelerometerSample sample;
                sample.acceleration = { 1.0, 1.0, 1.0 };
                GetMotionManager()->DeliverAccelerometerSample(sample);
            }
        };
        s_Harness.onExit = [](const std::string& log) {
            const int warnings = CountLines(log, "The device has no accelerometer");
            if (warnings != 1)
                return Fail("the missing accelerometer was reported " + std::to_string(warnings) + " times", log);
            std::vector<ProbeLine> lines = ProbeLines(log);
            if (lines.size() < 5)
                return Fail("the player did not go on", log);
            for (ProbeLine& line : lines)
                if (line["accel"] != "0.00,0.00,0.00")
                    return Fail("an acceleration without a sensor: " + line["accel"], log);
            fprintf(stderr, "e2e: %zu frames without an accelerometer\n", lines.size());
            return 0;
        };
        RunPlayer("e2e-no-accelerometer", 6);
    }
}

namespace
{
    // Whether the device makes the texture combiners of the first pass of that shader.
    bool DeviceMakesCombinersFor(ShaderLang::IntShader* shader)
    {
        if (shader == nullptr || shader->GetSubShaders().empty() || shader->GetSubShader(0).GetPasses().empty())
            return false;
        dynamic_array<ShaderLang::PassTextureStages>& stages = shader->GetSubShader(0).GetPasses()[0]->GetTextureStages();
        TextureCombinersHandle handle = GetGfxDevice().CreateTextureCombiners(int(stages.size()), stages.data());
        const bool made = handle.IsValid();
        if (made)
            GetGfxDevice().DeleteTextureCombiners(handle);
        return made;
    }

    // The sample data's script mapper answers the loaded sample shaders by their header names.
    std::string CheckTheScriptMapper(bool combiners)
    {
        // The start-up made the default shader object: hidden, unsaved, uneditable, magenta.
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(Shader::GetClassIDStatic(), &ids, false);
        bool defaultMade = false;
        for (int32_t id : ids)
            if (const Shader* s = dynamic_cast<const Shader*>(Object::FindByInstanceID(id)))
                defaultMade |= s->GetHideFlags() == 13 && s->GetShaderLangShader() == Shader::GetDefaultParsedShader();
        if (!defaultMade)
            return "the start-up did not make the default shader object";
        ScriptMapper* mapper = GetScriptMapperPtr();
        if (mapper == nullptr)
            return "the script mapper was not loaded";
        Shader* tint = mapper->FindShader(EngineString("Sample/Transparent Tint"));
        Shader* unlit = mapper->FindShader(EngineString("Sample/Unlit Color"));
        if (tint == nullptr || tint->GetDeclaredName() != "Sample/Transparent Tint")
            return "the script mapper does not find the transparent sample shader";
        if (unlit == nullptr || unlit->GetInstanceID() == 0)
            return "the script mapper does not find the unlit sample shader";
        if (unlit->IsSupported() != combiners)
            return combiners ? "the unlit sample shader is not supported on this device"
                             : "the unlit sample shader is supported without texture combiners";
        if (!combiners)
            return unlit->GetShaderLangShader() == Shader::GetDefaultParsedShader() ? "" : "the unsupported shader does not draw magenta";
        if (unlit->GetDeclaredName() != "Sample/Unlit Color")
            return "the unlit sample shader has another name";
        // Its one pass's constant colour is its colour property.
        ShaderLang::Pass& pass = *unlit->GetShaderLangShader()->GetSubShader(0).GetPasses()[0];
        const dynamic_array<ShaderLang::PassTextureStages>& stages = pass.GetTextureStages();
        if (stages.size() != 1 || !stages[0].hasConstantColor || stages[0].constantColor.vectorName != ShaderPropertyID("_Color").index)
            return "the unlit sample shader's constant colour is not its _Color property";
        return "";
    }

    // The shader language as the running player has it: started by the engine's graphics
    // start-up through the installed hook, parsing on the player's own device.
    void RunAndCheckTheShaderLanguage()
    {
        static std::string s_Problem = "the check never ran";
        s_Harness.onTick = [](unsigned long long tick) {
            if (tick != 2)
                return;
            if (GetPlayerHooks().initializeShaderLang != &ShaderLang::InitShaderLang || GetPlayerHooks().cleanupShaderSystem == nullptr)
                s_Problem = "the shader-language hooks are not installed";
            else if (!ShaderLang::IsShaderLangInitialized() || ShaderLang::GetGlobalProperties() == nullptr)
                s_Problem = "the graphics start-up did not start the shader language";
            else
            {
                const char text[] = "Shader \"E2E\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Blend SrcAlpha OneMinusSrcAlpha } } }";
                ShaderLang::ShaderErrors errors;
                ShaderLang::IntShader* shader = ShaderLang::ParseShader(text, int(sizeof(text) - 1), nullptr, false, nullptr, errors,
                    int(GetGfxDevice().GetRenderer()));
                if (shader == nullptr || shader->GetSubShaders().size() != 1)
                    s_Problem = "the player's device could not build a shader";
                else
                {
                    shader->GetSubShader(0).ComputeFlags();
                    s_Problem = shader->GetSubShader(0).GetRenderQueue() == 3000 ? "" : "the transparent queue was not read";
                }
                delete shader;
            }
            if (!s_Problem.empty())
                return;
            // The sample shader asset came with the first scene and was parsed on this device.
            dynamic_array<int32_t> ids;
            Object::FindAllDerivedObjects(Shader::GetClassIDStatic(), &ids, false);
            const Shader* sample = nullptr;
            for (int32_t id : ids)
                if (const Shader* s = dynamic_cast<const Shader*>(Object::FindByInstanceID(id)))
                    if (s->GetDeclaredName() == "Sample/Transparent Tint")
                        sample = s;
            // Fixed-function passes run where the device makes their texture combiners.
            const bool combiners = DeviceMakesCombinersFor(Shader::GetDefaultParsedShader());
            if (sample == nullptr || !sample->IsSupported())
                s_Problem = "the sample shader was not loaded and parsed";
            else if (sample->GetShaderLangShader()->GetSubShaders().size() != (combiners ? 2u : 1u))
                s_Problem = "the sample shader does not have the subshaders the device runs";
            else
            {
                ShaderLang::SubShader& transparent = *sample->GetShaderLangShader()->GetSubShaders()[0];
                const ShaderLang::ShaderTagMap& tags = transparent.GetTags();
                ShaderLang::ShaderTagMap::const_iterator queue = tags.find(ShaderLang::GetTagID("Queue"));
                if (queue == tags.end() || ShaderLang::GetTagName(queue->second) != "Transparent")
                    s_Problem = "the sample shader's first subshader is not the transparent one";
                else if (sample->GetActiveSubShaderIndex() != 0)
                    s_Problem = "the sample shader's transparent subshader is not active";
            }
            if (s_Problem.empty())
                s_Problem = CheckTheScriptMapper(combiners);
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            if (log.find("Parse error") != std::string::npos)
                return Fail("the log reports a shader parse error", log);
            if (log.find("Default Shader has errors") != std::string::npos)
                return Fail("the default shader did not parse", log);
            fprintf(stderr, "e2e: the shader language runs in the player\n");
            return 0;
        };
        RunPlayer("e2e-shaderlang", 4);
    }
}

TEST(PlayerEndToEnd, TheRealStartUpStartsTheShaderLanguage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheShaderLanguage(), ::testing::ExitedWithCode(0), "e2e: the shader language runs in the player");
}

TEST(PlayerEndToEnd, ADeviceWithoutAnAccelerometerIsReportedOnceAndThePlayerGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunOnADeviceWithoutAnAccelerometer(), ::testing::ExitedWithCode(0), "e2e: [0-9]+ frames without an accelerometer");
}

TEST(PlayerEndToEnd, TheRealStartUpLeavesNoHookAtItsDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheHooks(), ::testing::ExitedWithCode(0), "hooks checked: 0 left at their defaults");
}

TEST(PlayerEndToEnd, TheSampleScriptSeesTouchesMotionDisplaySizeAndRotation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithTheUser(), ::testing::ExitedWithCode(0), "e2e: [0-9]+ frames checked");
}

namespace
{
    std::string GoldenScreenshot()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return std::string(source ? source : ".") + "/Classes/TestData/PlayerScreenshot.png";
    }

    // The player's own screenshot of its last frame: the captured RGBA frame converted by the
    // blitter into RGB24 and encoded.
    void RunAndTakeAScreenshot()
    {
        static std::string path;
        path = ::testing::TempDir() + "e2e-screenshot.png";
        remove(path.c_str());
        s_Harness.onExit = [](const std::string& log) {
            const RGBFile shot = ReadPNGFileAsRGB(path), golden = ReadPNGFileAsRGB(GoldenScreenshot());
            if (!shot.ok)
                return Fail("no readable screenshot at " + path, log);
            if (!golden.ok)
                return Fail("no golden image at " + GoldenScreenshot(), log);
            if (shot.width != golden.width || shot.height != golden.height)
                return Fail("screenshot " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
                    ", golden " + std::to_string(golden.width) + "x" + std::to_string(golden.height), log);
            if (shot.pixels != golden.pixels)
                return Fail("the screenshot differs from the golden image", log);
            // The sample scene's main camera clears to (0.2, 0.6, 0.4); its second camera, drawn
            // later, clears the upper right quarter with the render settings' sky, whose +z face
            // it looks through: (0.2, 0.4, 0.8). Rows run from the top.
            // The sample cube at (-1.5, -1.5, 0) and the wide cube at (1.5, -1.5, 0), ten units
            // ahead of the main camera (60 degrees high), centre at rows 605 and columns 195 and
            // 445 of the 640 x 960 frame in the unlit material's colour (1, 0.5, 0).
            struct Expected { size_t at; uint8_t r, g, b; };
            const size_t width = shot.width;
            // The white sample text centred ten units ahead at (0, -4.2, 0): the stroke of its K,
            // then the background between its e and s.
            // The animated cube's front face, centred at (-1.2, 2.5 + its bob, -0.5): at the
            // fourth frame (0.06 s into its clip) about row 259 and column 215.
            // The GUI texture's corner texels in the lower right: the checker's dark square at its
            // top-left, a light one at its bottom-left.
            // The sample terrain in the left column lies past the fog's end: its splat pass (near
            // half grass, far half rock), a far tree's billboard and a grass blade's top, all on
            // the built-in terrain shaders, show the fog colour (0.6, 0.7, 0.8); the nearest mesh
            // tree, on its own unfogged shader, its material's colour.
            // The media script's quad, x -3.6 to -2.6 and y 1.05 to 1.75 ten units ahead, drawn
            // unlit with its 2 x 2 texture point-sampled: one texel's colour in each quarter
            // (columns 21-103, rows 335-392).
            // The skinned bar's upper half, bent 45 degrees to the right by its second bone: its
            // front face at (56, 599) in the bar material's colour, the background where the
            // unbent half would be at (26, 565).
            // The graphics script's drawing: its GL triangle in red (pixels (235, 890), (305, 890),
            // (270, 950) from the lower left); its temporary cleared to green on a GUI texture of
            // inset (280, 306, 64, 64) and grey (0.5) colour, which leaves the texture as it is, then
            // the background one column right of it; the H of its yellow "Hi" centred at (-1, 4.2, 0),
            // then the background between H and i.
            const Expected checks[26] = {
                { 0, 51, 153, 102 },
                { shot.pixels.size() - 3, 51, 153, 102 },
                { size_t(shot.width - 1) * 3, 51, 102, 204 },
                { (605 * width + 195) * 3, 255, 128, 0 },
                { (605 * width + 445) * 3, 255, 128, 0 },
                { (828 * width + 177) * 3, 255, 255, 255 },
                { (828 * width + 302) * 3, 51, 153, 102 },
                { (259 * width + 215) * 3, 255, 128, 0 },
                { (852 * width + 532) * 3, 255, 64, 32 },
                { (940 * width + 532) * 3, 255, 255, 255 },
                { (499 * width + 33) * 3, 153, 179, 204 },
                { (419 * width + 93) * 3, 153, 179, 204 },
                { (515 * width + 60) * 3, 40, 100, 30 },
                { (403 * width + 92) * 3, 153, 179, 204 },
                { (476 * width + 65) * 3, 153, 179, 204 },
                { (378 * width + 42) * 3, 200, 40, 40 },
                { (378 * width + 83) * 3, 40, 40, 200 },
                { (349 * width + 42) * 3, 240, 220, 40 },
                { (349 * width + 83) * 3, 40, 200, 200 },
                { (599 * width + 56) * 3, 204, 51, 153 },
                { (565 * width + 26) * 3, 51, 153, 102 },
                { (45 * width + 270) * 3, 255, 0, 0 },
                { (622 * width + 312) * 3, 0, 255, 0 },
                { (622 * width + 344) * 3, 51, 153, 102 },
                { (131 * width + 196) * 3, 255, 255, 0 },
                { (131 * width + 262) * 3, 51, 153, 102 },
            };
            for (const Expected& e : checks)
                if (shot.pixels[e.at] != e.r || shot.pixels[e.at + 1] != e.g || shot.pixels[e.at + 2] != e.b)
                    return Fail("a pixel is not the colour of what covers it", log);
            // The quad at (2.5, -2.2, -1), drawn after the cubes in the tint material's (1, 0, 0, 0.5)
            // and blended as src * a + dst * (1 - a): over the background at (580, 700), over the
            // wide cube at (510, 635); within 2 for the rounding of the blend. The fogged cube's
            // front face, 15.25 units ahead at (58, 267): the material's (1, 0.5, 0) mixed with the
            // scene's fog colour (0.6, 0.7, 0.8) by the linear factor (24 - clip depth 14.659) / (24 - 12).
            // The sample line halfway along its colours, (0.6, 0.6, 0.6), at its middle point; the
            // graphics script's line from (1, 0, 1) at x 0.5 to (0, 1, 1) at x 2.5 halfway, (0.5, 0.5, 1).
            const Expected blended[5] = {
                { (700 * width + 580) * 3, 153, 77, 51 },
                { (635 * width + 510) * 3, 255, 64, 0 },
                { (267 * width + 58) * 3, 232, 139, 45 },
                { (690 * width + 320) * 3, 153, 153, 153 },
                { (515 * width + 444) * 3, 128, 127, 255 },
            };
            for (const Expected& e : blended)
            {
                const int want[3] = { e.r, e.g, e.b };
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(shot.pixels[e.at + c]) - want[c]) > 2)
                        return Fail("the transparent quad, the fog or a line is not blended over the frame", log);
            }
            // The procedural quad (1.2 units wide at (-2.8, 4.2, 0)) shows the sample package's
            // checker of 8 x 8 cells, its first colour (the one the sample procedural script gives
            // its colour input) where the cell indices add up to an even number: cells (3, 3) and
            // (4, 3) fall at (93, 137) and (81, 137).
            const float* const cellColours[2] = { SampleProceduralPackage::kScriptCheckerColor, SampleProceduralPackage::kCheckerB };
            const size_t cells[2] = { (137 * width + 93) * 3, (137 * width + 81) * 3 };
            for (int i = 0; i < 2; ++i)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(shot.pixels[cells[i] + c]) - int(cellColours[i][c] * 255.0f + 0.5f)) > 2)
                        return Fail("the procedural checker is not on its quad", log);
            fprintf(stderr, "e2e: screenshot %ux%u matches the golden image\n", shot.width, shot.height);
            return 0;
        };
        RunPlayer("e2e-screenshot", 4, { "-screenshot", path });
    }
}

TEST(PlayerEndToEnd, ThePlayersScreenshotMatchesTheGoldenImage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndTakeAScreenshot(), ::testing::ExitedWithCode(0), "e2e: screenshot [0-9]+x[0-9]+ matches the golden image");
}

namespace
{
    // The physics world as the real start-up has it, and the sample box falling onto the floor:
    // one collision message, then a last height of the box's half size.
    void RunAndCheckThePhysics()
    {
        static std::string s_Problem = "the check never ran";
        static std::string s_InterpolationProblem;
        static int s_InterpolatedTicks = 0;
        static float s_FirstChildHeight = 0.0f, s_LastChildHeight = 0.0f;
        s_Harness.onTick = [](unsigned long long tick) {
            // The interpolated pair, after every frame: each transform lies between its body's
            // pose before the last step and its pose after it, the child still 1.5 m above.
            Transform* parent = FindTransformWithAbsolutePath("/Sample Interpolated Body");
            Transform* child = parent != nullptr ? parent->FindByPath("Sample Interpolated Child") : nullptr;
            Rigidbody* parentBody = parent != nullptr ? static_cast<Rigidbody*>(parent->GetGameObject().QueryComponentExactClass(Rigidbody::GetClassIDStatic())) : nullptr;
            Rigidbody* childBody = child != nullptr ? static_cast<Rigidbody*>(child->GetGameObject().QueryComponentExactClass(Rigidbody::GetClassIDStatic())) : nullptr;
            if (parentBody == nullptr || childBody == nullptr)
                s_InterpolationProblem = "the interpolated pair is not in the scene";
            else if (tick >= 2 && s_InterpolationProblem.empty())
            {
                for (Transform* transform : { parent, child })
                {
                    Rigidbody* body = transform == parent ? parentBody : childBody;
                    const InterpolationRecord* record = body->GetInterpolationRecord();
                    const float y = transform->GetPosition().y;
                    const float simulated = body->GetPosition().y;
                    if (record == nullptr)
                        s_InterpolationProblem = "a body of the pair has no interpolation record";
                    else if (y < std::min(record->position.y, simulated) - 1e-3f || y > std::max(record->position.y, simulated) + 1e-3f)
                        s_InterpolationProblem = "an interpolated height " + std::to_string(y) + " lies outside " +
                            std::to_string(record->position.y) + " .. " + std::to_string(simulated);
                }
                const float gap = child->GetPosition().y - parent->GetPosition().y;
                if (gap < 1.45f || gap > 1.55f)
                    s_InterpolationProblem = "the child is " + std::to_string(gap) + " above its parent";
                s_LastChildHeight = child->GetPosition().y;
                if (s_InterpolatedTicks++ == 0)
                    s_FirstChildHeight = s_LastChildHeight;
            }
            if (tick != 2)
                return;
            if (GetPhysicsSDK() == nullptr || GetDynamicsScene() == nullptr || GetInactiveDynamicsScene() == nullptr)
                s_Problem = "the physics manager's class callback did not create the kit and its scenes";
            else if (dynamic_cast<PhysicsManager*>(GetManagerByIndex(kPhysicsManager)) == nullptr)
                s_Problem = "the manager at index 10 is not the physics manager";
            else if (GetRaycastInterface() == nullptr)
                s_Problem = "the engine has no ray-cast interface";
            else if (GetCharacterControllerManager() == nullptr)
                s_Problem = "the physics class callback did not create the character-controller manager";
            else
                s_Problem = "";
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            if (!s_InterpolationProblem.empty())
                return Fail(s_InterpolationProblem, log);
            if (s_InterpolatedTicks < 5 || s_LastChildHeight > s_FirstChildHeight - 0.1f)
                return Fail("the interpolated pair did not fall (" + std::to_string(s_InterpolatedTicks) + " frames)", log);
            if (log.find("Couldn't load physics") != std::string::npos)
                return Fail("the log says the physics did not load", log);
            size_t collisions = 0;
            for (size_t at = log.find("OnCollisionEnter Sample Box Sample Floor"); at != std::string::npos;
                 at = log.find("OnCollisionEnter Sample Box Sample Floor", at + 1))
                ++collisions;
            if (collisions != 1)
                return Fail("the box's collision was logged " + std::to_string(collisions) + " times", log);
            const size_t last = log.rfind("box height=");
            const float height = last != std::string::npos ? strtof(log.c_str() + last + 11, nullptr) : 0.0f;
            if (height < 0.49f || height > 0.51f)
                return Fail("the box's last height is " + std::to_string(height), log);
            // The held box's joint breaks once in the first step; the box falls from there.
            const size_t broken = log.find("OnJointBreak Sample Held Box impulse=");
            if (broken == std::string::npos || log.find("OnJointBreak", broken + 1) != std::string::npos)
                return Fail("the held box's joint break was not logged once", log);
            const size_t firstHeld = log.find("held height=", broken);
            const size_t lastHeld = log.rfind("held height=");
            if (firstHeld == std::string::npos || lastHeld == firstHeld ||
                strtof(log.c_str() + lastHeld + 12, nullptr) > strtof(log.c_str() + firstHeld + 12, nullptr) - 0.5f)
                return Fail("the held box did not fall after its joint broke", log);
            // The sphere lands on the ramp's mesh collider once and rolls down its slope after.
            const char* const landing = "OnCollisionEnter Sample Sphere Sample Ramp";
            const size_t landed = log.find(landing);
            if (landed == std::string::npos || log.find(landing, landed + 1) != std::string::npos)
                return Fail("the sphere's landing on the ramp was not logged once", log);
            std::vector<Vector3f> rolled;
            for (size_t at = log.find("sphere position=", landed); at != std::string::npos; at = log.find("sphere position=", at + 1))
            {
                Vector3f p;
                if (sscanf(log.c_str() + at + 16, "%f,%f,%f", &p.x, &p.y, &p.z) == 3)
                    rolled.push_back(p);
            }
            if (rolled.size() < 5 || rolled.back().x < rolled.front().x + 0.1f || rolled.back().y > rolled.front().y - 0.05f)
                return Fail("the sphere did not roll down the ramp (" + std::to_string(rolled.size()) + " positions)", log);
            // The hinge's motor turns it 1.8 degrees a frame (90 a second, steps of 0.02 s) up to
            // its upper limit of 50, where it stops from frame 28 on and never goes past it.
            int hingeFrames = 0;
            float lastHinge = 0.0f;
            for (size_t at = log.find("physics joints frame="); at != std::string::npos; at = log.find("physics joints frame=", at + 1))
            {
                int frame = 0;
                float hinge = 0.0f;
                if (sscanf(log.c_str() + at, "physics joints frame=%d hinge=%f", &frame, &hinge) != 2)
                    continue;
                ++hingeFrames;
                lastHinge = hinge;
                const float expected = std::min(50.0f, 1.8f * float(frame));
                if (std::fabs(hinge - expected) > 0.05f)
                    return Fail("the hinge stands at " + std::to_string(hinge) + " in frame " + std::to_string(frame) +
                        ", expected " + std::to_string(expected), log);
            }
            if (hingeFrames < 28 || std::fabs(lastHinge - 50.0f) > 0.05f)
                return Fail("the hinge did not reach its limit (" + std::to_string(hingeFrames) + " frames)", log);
            fprintf(stderr, "e2e: the sample box rests on the floor\n");
            return 0;
        };
        RunPlayer("e2e-physics", 30, SampleSteppedClockArguments());
    }
}

TEST(PlayerEndToEnd, TheSampleBoxFallsOntoTheFloorAndTellsItsScript)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckThePhysics(), ::testing::ExitedWithCode(0), "e2e: the sample box rests on the floor");
}

namespace
{
    // The navigation manager in its slot from the settings' class callback, the scene's mesh in
    // its crowd, and the sample capsule walking towards (3, 0, 0) on the floor at y = 0.
    void RunAndCheckTheNavigation()
    {
        static std::string s_Problem = "the check never ran";
        s_Harness.onTick = [](unsigned long long tick) {
            if (tick != 2)
                return;
            NavMeshManager* manager = GetNavMeshManagerPtr();
            NavMeshSettings* settings = GetNavMeshSettings();
            if (manager == nullptr)
                s_Problem = "the navigation-manager slot is empty";
            else if (settings == nullptr || settings->GetNavMesh() == nullptr)
                s_Problem = "the scene's navigation settings name no mesh";
            else if (manager->GetNavMesh() == nullptr || manager->GetNavMesh() != settings->GetNavMesh()->GetMesh())
                s_Problem = "the crowd does not run on the scene's mesh";
            else if (manager->GetAgentCount() != 1)
                s_Problem = "the crowd has " + std::to_string(manager->GetAgentCount()) + " agents";
            else
                s_Problem = "";
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            if (log.find("navigation destination accepted=True") == std::string::npos)
                return Fail("the agent's destination was not accepted", log);
            float first = -1.0f, last = -1.0f;
            int count = 0;
            for (size_t at = log.find("agent position="); at != std::string::npos; at = log.find("agent position=", at + 1))
            {
                float x = 0, y = 0, z = 0;
                if (sscanf(log.c_str() + at, "agent position=%f,%f,%f", &x, &y, &z) != 3)
                    return Fail("an unreadable position line", log);
                const float distance = std::hypot(x - 3.0f, z);
                if (count > 0 && distance > last + 1e-3f)
                    return Fail("the agent went away from its destination", log);
                if (std::fabs(y) > 0.01f)
                    return Fail("the agent left the floor's height", log);
                if (count++ == 0)
                    first = distance;
                last = distance;
            }
            if (count < 5 || first - last < 1.0f)
                return Fail("the agent did not approach its destination", log);
            // No mesh beside the floor: an infinite record; over it, the floor below; the agent's
            // path a new one per read, with its corners.
            if (log.find("navigation SamplePosition beside the floor found=False hit=False distance=Infinity ") == std::string::npos)
                return Fail("a sample beside the floor did not answer an infinite distance", log);
            if (log.find("navigation SamplePosition over the floor found=True position=0.000,") == std::string::npos
                && log.find("navigation SamplePosition over the floor found=True position=-0.000,") == std::string::npos)
                return Fail("a sample over the floor did not find the floor below it", log);
            // The agent's path runs along the cells' border z = 0 and has the funnel's corner at the
            // last portal's end (2, 0, 0) between its start and its goal.
            const size_t corners = log.find("navigation path.corners.Length=");
            if (corners == std::string::npos || atoi(log.c_str() + corners + strlen("navigation path.corners.Length=")) != 3)
                return Fail("the agent's path does not have its three corners", log);
            // The whole floor answers: 17 x 5 points over it are found from above, reach the point
            // mirrored through the centre and see it along the mesh; a path across the open middle
            // of a row is straight, one along the border has the one corner.
            for (const char* line : { "navigation floor grid points=85 SamplePosition=85 CalculatePath=85 Raycast=85 ",
                     "navigation path straight found=True status=PathComplete corners=2 -3.500,0.500 3.500,0.500 ",
                     "navigation path agent found=True status=PathComplete corners=3 -3.000,0.000 2.000,0.000 3.000,0.000 " })
                if (log.find(line) == std::string::npos)
                    return Fail(std::string("no line \"") + line + "\"", log);
            fprintf(stderr, "e2e: the sample agent walks towards its destination\n");
            return 0;
        };
        RunPlayer("e2e-navigation", 30);
    }
}

TEST(PlayerEndToEnd, TheSampleAgentWalksTowardsItsDestination)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheNavigation(), ::testing::ExitedWithCode(0), "e2e: the sample agent walks towards its destination");
}

namespace
{
    ProceduralMaterial* FindSampleProceduralMaterial()
    {
        dynamic_array<Object*> materials(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(ProceduralMaterial::GetClassIDStatic(), &materials, false);
        for (Object* object : materials)
            if (std::string(object->GetName()) == "Sample Procedural Material")
                return static_cast<ProceduralMaterial*>(object);
        return nullptr;
    }

    // The sample material as the first frame finds it: linked and computed by the worker during
    // the first scene's load, its checker uploaded (state 4, 64 x 64) and nothing left to do.
    void RunAndCheckTheProceduralMaterial()
    {
        static std::string s_Problem = "the check never ran";
        s_Harness.onTick = [](unsigned long long tick) {
            if (tick != 1)
                return;
            SubstanceSystem* system = GetSubstanceSystem();
            ProceduralMaterial* material = FindSampleProceduralMaterial();
            if (system == nullptr)
                s_Problem = "no procedural system";
            else if (material == nullptr || material->IsBroken() || material->GetKitHandle() == nullptr)
                s_Problem = "the sample material is missing, broken or not linked";
            else if (material->GetTextures().size() != 1 || !material->GetTextures()[0]->HasBeenGenerated())
                s_Problem = "the checker was not generated before the first frame";
            else if (material->GetTextures()[0]->GetDataWidth() != 64 || material->GetTextures()[0]->GetDataHeight() != 64)
                s_Problem = "the checker is not 64 x 64";
            else if (system->GetWorkerPassCount() == 0)
                s_Problem = "the worker thread never ran";
            else if (!system->IsIdle())
                s_Problem = "the system is not idle after the first frame";
            else
                s_Problem.clear();
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            fprintf(stderr, "e2e: the procedural checker was generated before the first frame\n");
            return 0;
        };
        RunPlayer("e2e-procedural", 3);
    }

    // A rebuild at 4096 x 4096 is still computing on the worker when the player quits.
    void RunAndQuitDuringAComputation()
    {
        static bool s_Running = false;
        s_Harness.onTick = [](unsigned long long tick) {
            ProceduralMaterial* material = FindSampleProceduralMaterial();
            SubstanceSystem* system = GetSubstanceSystem();
            if (material == nullptr || system == nullptr)
                return;
            if (tick != 1)
                return;
            material->SetProceduralVector(EngineString("$outputsize"), ColorRGBA(12.0f, 12.0f, 0.0f, 0.0f));
            material->RebuildTextures();
            // Wakes the worker, then waits (no sleep) until it takes the request up.
            system->Update(false);
            while (system->IsProcessing(material) && system->GetRunningMaterial() != material)
                sched_yield();
            s_Running = system->GetRunningMaterial() == material;
            fprintf(stderr, "e2e: computing at tick %llu\n", tick);
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Running)
                return Fail("no computation ran when the player quit", log);
            fprintf(stderr, "e2e: the player quit while a computation ran\n");
            return 0;
        };
        RunPlayer("e2e-procedural-quit", 3);
    }
}

TEST(PlayerEndToEnd, TheSampleProceduralMaterialIsGeneratedOnTheWorkerBeforeTheFirstFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheProceduralMaterial(), ::testing::ExitedWithCode(0),
        "e2e: the procedural checker was generated before the first frame");
}

TEST(PlayerEndToEnd, ThePlayerQuitsCleanlyWhileAProceduralComputationRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndQuitDuringAComputation(), ::testing::ExitedWithCode(0), "e2e: the player quit while a computation ran");
}

namespace
{
    // The audio-features script plays sounds of its own from its third frame: switched off (in the
    // first frames) where the output or the playing channels are checked against the two known
    // sources alone.
    bool SwitchOffTheAudioFeatures()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &objects, true);
        for (Object* object : objects)
            if (strcmp(object->GetName(), "Sample Audio Features") == 0)
            {
                static_cast<Kesto::GameObject*>(object)->Deactivate();
                return true;
            }
        return false;
    }

    // The kit mixes in real time: on a busy machine the one-second tone may be over already.
    bool ToneHasEnded(AudioKit::System& system)
    {
        uint64_t blocks = 0;
        system.getMixedBlockCount(&blocks);
        return blocks * 1024 + 1024 >= 48000;
    }

    // The audio manager as the real start-up has it: the class at index 3, its kit started by its
    // awake with the no-sound output, and the loop's audio update moving the kit's listener to
    // the camera that carries the sample listener.
    void RunAndCheckTheAudioManager()
    {
        static std::string s_Problem = "the check never ran";
        static bool s_FeaturesOff = false;
        s_Harness.onTick = [](unsigned long long tick) {
            if (!s_FeaturesOff)
                s_FeaturesOff = SwitchOffTheAudioFeatures();
            if (tick != 3)
                return;
            AudioManager* manager = dynamic_cast<AudioManager*>(GetManagerByIndex(kAudioManager));
            AudioKit::OutputType output = AudioKit::kOutputAutoDetect;
            AudioKit::Vector position = {}, velocity = {}, forward = {}, up = {};
            int playing = 0;
            if (manager == nullptr)
                s_Problem = "the manager at index 3 is not the audio manager";
            else if (manager->GetKitSystem() == nullptr || manager->GetKitSystem()->getOutput(&output) != AudioKit::kOK)
                s_Problem = "the audio manager's awake did not start the kit";
            else if (output != AudioKit::kOutputNoSound)
                s_Problem = "the kit's output is " + std::to_string(int(output)) + ", not the no-sound output";
            else if (manager->GetKitSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up) != AudioKit::kOK ||
                position.x != 0.0f || position.y != 0.0f || position.z != -10.0f || forward.z != 1.0f || up.y != 1.0f)
                s_Problem = "the audio update did not hand the kit the camera's listener";
            // The sample tone and the audio-bindings script's looped tone.
            else if (!s_FeaturesOff)
                s_Problem = "the audio-features object was not switched off in its first frames";
            else if (manager->GetKitSystem()->getChannelsPlaying(&playing) != AudioKit::kOK || playing > 2 ||
                (playing < 2 && !ToneHasEnded(*manager->GetKitSystem())))
                s_Problem = "the sample source plays " + std::to_string(playing) + " channels";
            else
                s_Problem = "";
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            if (log.find("FMOD failed") != std::string::npos)
                return Fail("the log reports an audio start failure", log);
            fprintf(stderr, "e2e: the audio manager runs on the real start-up\n");
            return 0;
        };
        RunPlayer("e2e-audio", 6);
    }

    // A mono clip's samples and its source's volume.
    bool ReadSourceClip(const char* name, std::vector<float>& samples, float& volume)
    {
        dynamic_array<Object*> sources(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(AudioSource::GetClassIDStatic(), &sources, true);
        AudioSource* source = nullptr;
        for (Object* object : sources)
            if (strcmp(object->GetName(), name) == 0)
                source = static_cast<AudioSource*>(object);
        AudioClip* clip = source != nullptr ? source->GetAudioClip() : nullptr;
        if (clip == nullptr || clip->GetChannelCount() != 1 || clip->GetSampleCount() == 0)
            return false;
        samples.assign(clip->GetSampleCount(), 0.0f);
        clip->GetData(samples.data(), int(samples.size()), 0);
        volume = source->GetVolume();
        return true;
    }

    // The sample source's tone in the player's WAV output: from the first block that holds sound,
    // the clip's samples times the source's volume and the pan law at the centre (cos 45 degrees)
    // on both channels, with the audio-bindings script's looped tone, which starts in one of the
    // first blocks, and the app script's downloaded 550 Hz tone (the sample writer's samples, a
    // one-shot at volume 1 from its twelfth frame on), added the same way.
    void RunAndCompareTheAudioOutput()
    {
        static std::string s_Problem = "the clip was never read";
        static std::vector<float> s_Clip, s_ScriptClip;
        static float s_Volume = 0.0f, s_ScriptVolume = 0.0f;
        static const std::string s_Path = ::testing::TempDir() + "e2e-audio-output.wav";
        remove(s_Path.c_str());
        static bool s_FeaturesOff = false, s_FeaturesLate = false;
        s_Harness.onTick = [](unsigned long long tick) {
            if (!s_FeaturesOff)
            {
                s_FeaturesOff = SwitchOffTheAudioFeatures();
                s_FeaturesLate = s_FeaturesLate || (!s_FeaturesOff && tick >= 2);
            }
            if (s_Problem.empty())
                return;
            if (ReadSourceClip("Sample Audio Source", s_Clip, s_Volume) &&
                ReadSourceClip("Sample Audio Bindings", s_ScriptClip, s_ScriptVolume))
                s_Problem = "";
        };
        s_Harness.onExit = [](const std::string& log) {
            if (!s_Problem.empty())
                return Fail(s_Problem, log);
            if (s_FeaturesLate || !s_FeaturesOff)
                return Fail("the audio-features object was not switched off in its first frames", log);
            // Closing the kit writes the file's header.
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->ShutdownAudioSystem();
            const std::string bytes = ReadFile(s_Path);
            if (bytes.size() <= 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes[22] != 2 || bytes[34] != 16)
                return Fail("no 16-bit stereo WAV file at " + s_Path, log);
            const size_t frames = (bytes.size() - 44) / 4;
            std::vector<int16_t> samples(frames * 2);
            memcpy(samples.data(), bytes.data() + 44, frames * 4);
            const size_t kBlock = 1024;
            size_t first = 0;
            while (first < frames && samples[first * 2] == 0 && samples[first * 2 + 1] == 0)
                ++first;
            if (first == frames)
                return Fail("the WAV file is silent", log);
            const size_t start = first / kBlock * kBlock;
            const float gain = s_Volume * 0.70710678f;
            const float scriptGain = s_ScriptVolume * 0.70710678f;
            std::vector<float> tone(24000);
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = float(std::lround(0.25 * 32767.0 * std::sin(2.0 * M_PI * 550.0 * double(i) / 48000.0))) / 32768.0f;
            size_t toneStart = frames;
            auto expectedAt = [&](size_t i, size_t scriptStart) {
                const float script = i >= scriptStart ? s_ScriptClip[(i - scriptStart) % s_ScriptClip.size()] * scriptGain : 0.0f;
                const float download = i >= toneStart && i - toneStart < tone.size() ? tone[i - toneStart] * 0.70710678f : 0.0f;
                return s_Clip[i - start] * gain + script + download;
            };
            auto matchesFrom = [&](size_t from, size_t count, size_t scriptStart) {
                for (size_t i = from; i < from + count && i < frames; ++i)
                    if (std::fabs(samples[i * 2] / 32768.0f - expectedAt(i, scriptStart)) > 1e-3f)
                        return false;
                return true;
            };
            // The script's tone starts at a block boundary in the first frames, the downloaded one
            // at a later boundary.
            size_t scriptStart = start;
            for (size_t b = 0; b < 8; ++b, scriptStart += kBlock)
                if (matchesFrom(start, 10 * kBlock, scriptStart))
                    break;
            for (size_t b = 10; start + b * kBlock < frames; ++b)
            {
                toneStart = start + b * kBlock;
                if (matchesFrom(toneStart, 2 * kBlock, scriptStart))
                    break;
                toneStart = frames;
            }
            size_t compared = 0;
            for (size_t i = start; i < frames && i - start < s_Clip.size(); ++i, ++compared)
            {
                const float expected = expectedAt(i, scriptStart);
                for (int c = 0; c < 2; ++c)
                    if (std::fabs(samples[i * 2 + c] / 32768.0f - expected) > 1e-3f)
                        return Fail("frame " + std::to_string(i) + " channel " + std::to_string(c) + " is " +
                                std::to_string(samples[i * 2 + c] / 32768.0f) + ", expected " + std::to_string(expected),
                            log);
            }
            if (compared < 10 * kBlock)
                return Fail("only " + std::to_string(compared) + " frames of sound were written", log);
            fprintf(stderr, "e2e: %zu frames of the sample tone match the clip\n", compared);
            return 0;
        };
        // On the stepped clock the sources that start in the first frames start at time 0.
        RunPlayer("e2e-audio-output", 30, WithSampleSteppedClock({ "-audiooutputfile", s_Path }));
    }
}

TEST(PlayerEndToEnd, TheAudioManagerStartsOnTheRealStartUpAndTheLoopDrivesIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheAudioManager(), ::testing::ExitedWithCode(0), "e2e: the audio manager runs on the real start-up");
}

TEST(PlayerEndToEnd, TheAudioOutputFileHoldsTheSampleToneAtTheSourcesGainAndCentrePan)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCompareTheAudioOutput(), ::testing::ExitedWithCode(0), "e2e: [0-9]+ frames of the sample tone match the clip");
}
