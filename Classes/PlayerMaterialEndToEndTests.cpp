#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The sample material and compute shader as the player's real start-up (KestoMain on the sample
// data) loads them, checked on the main run loop of a child process between frames.

namespace
{
    std::string s_Problem = "the check never ran";
    std::string s_LogPath;
    unsigned long long s_LastTick = 0;

    template<class T>
    T* FindNamed(int classID, const char* name)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(classID, &ids, false);
        for (int32_t id : ids)
            if (Object* object = Object::FindByInstanceID(id))
                if (strcmp(object->GetName(), name) == 0)
                    return static_cast<T*>(object);
        return nullptr;
    }

    std::string CheckMaterial()
    {
        const CommonStringTable& common = GetCommonStrings();
        if (common.size() != 2 || strcmp(common[0], "") != 0 || strcmp(common[1], "TextMesh") != 0)
            return "the common strings are not exactly \"\" and \"TextMesh\"";
        Kesto::Material* material = FindNamed<Kesto::Material>(Kesto::Material::GetClassIDStatic(), "Sample Material");
        if (material == nullptr)
            return "the sample material was not loaded";
        Shader* shader = material->GetShader();
        if (shader == nullptr || shader->GetDeclaredName() != "Sample/Unlit Color" || !shader->IsSupported())
            return "the sample material does not resolve \"Sample/Unlit Color\"";
        if (GetActiveColorSpace() == kLinearColorSpace)
            return "the player runs in linear space on a device without sRGB";
        const Vector4f* color = material->GetProperties().FindVector(ShaderPropertyID("_Color"));
        if (color == nullptr || color->x != 1.0f || color->y != 0.5f || color->z != 0.0f || color->w != 1.0f)
            return "the sheet's _Color is not the saved (1, 0.5, 0, 1)";
        const FastPropertyName gloss = ShaderPropertyID("_Glossiness");
        const Kesto::KestoPropertySheet::FloatMap& floats = material->GetSavedProperties().m_Floats;
        if (floats.count(gloss) == 0 || floats.find(gloss)->second != 0.75f)
            return "the undeclared float left the saved properties";
        if (material->HasProperty(gloss))
            return "the undeclared float reached the sheet";
        const ChannelAssigns* channels = material->SetPass(0, 0);
        if (channels == nullptr || (channels->GetSourceMap() & (1u << kShaderChannelVertex)) == 0)
            return "SetPass(0, 0) on the device does not bind the position";
        if (GetDefaultMaterialForPrimitives() != Kesto::Material::GetDefaultDiffuse() || GetDefaultMaterialForPrimitives() == nullptr)
            return "the primitives' default material is not the default diffuse material";

        ComputeShader* compute = FindNamed<ComputeShader>(ComputeShader::GetClassIDStatic(), "Sample Compute");
        if (compute == nullptr || compute->GetConstantBufferCount() != 1)
            return "the sample compute shader was not loaded";
        const int kernel = compute->FindKernel(ShaderPropertyID("CSMain"));
        if (kernel != 0)
            return "the sample compute shader lost its kernel";
        const float scale = 2.0f;
        compute->SetValue(ShaderPropertyID("_Scale"), sizeof(scale), &scale);
        compute->Dispatch(kernel, 1, 1, 1);
        compute->Dispatch(kernel, 1, 1, 1);
        return "";
    }

    int CountInLog(const std::string& text)
    {
        std::ifstream in(s_LogPath);
        std::stringstream all;
        all << in.rdbuf();
        const std::string log = all.str();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && s_Problem.empty())
        {
            const int errors = CountInLog("Platform does not support compute shaders");
            if (errors != 2)
                s_Problem = "two dispatches logged " + std::to_string(errors) + " compute errors";
        }
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: the sample material and compute shader work in the player\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns: the player ends the child process.
    void RunPlayerAndCheckTheMaterial()
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            if (s_LastTick == 2)
                s_Problem = CheckMaterial();
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        s_LogPath = ::testing::TempDir() + "e2e-materials.log";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", s_LogPath,
            "-quitafterframes", "4" };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }
}

TEST(PlayerMaterialEndToEnd, TheSampleMaterialAndComputeShaderLoadAndRunInThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheMaterial(), ::testing::ExitedWithCode(0),
        "e2e: the sample material and compute shader work in the player");
}
