/*
 * Exercises shader parsing, fallback and dependency lookup, render queues, level of detail,
 * reloads and stored data through one gtest fixture. SetUp installs a recording device, the shader
 * language services, a script mapper in its manager slot and a console hook. Shaders are mostly
 * built from short texts: NewShader parses at once, while NewPendingShader leaves the parse to
 * AwakeAfterLoad or to another shader's lookup. The tests then inspect the parsed IntShader or
 * search s_Console, the text collected by the hook. Shaders made along the way go into m_Shaders,
 * which TearDown destroys while the device is still installed.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParserInterm/ParseContext.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // The hook is a plain function without a context argument, so its output has to land in a
    // static. SetUp empties it, and tests clear it again before a step whose message they look
    // for, so that earlier output cannot satisfy the search.
    std::string s_Console;
    void CaptureConsole(int, const char* format, va_list args)
    {
        // vsnprintf cuts a message at 1023 characters and still terminates it, so a long message
        // is shortened, not overrun.
        char buffer[1024];
        vsnprintf(buffer, sizeof(buffer), format, args);
        s_Console += buffer;
    }

    // Shaders, the script mapper as the manager of its slot and a recording device.
    class ShaderAssetTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetGfxDevice(&m_Device);
            ShaderLang::InstallShaderLangServices();
            // Class registration outlives a single test, so it is done just when Shader is not yet
            // known. Object is registered ahead of the derived classes, and InitializeAllClasses
            // runs once they are all in.
            if (Object::FindClassInfo(Shader::GetClassIDStatic()) == nullptr)
            {
                RegisterClass_Object();
                Shader::RegisterClassStatic();
                ScriptMapper::RegisterClassStatic();
                CGProgram::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
            m_Mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            SetManagerByIndex(kScriptMapper, m_Mapper);
            // The earlier hook is read before it is replaced, because TearDown has to put it back.
            m_PreviousConsole = GetConsoleOutputHook();
            SetConsoleOutputHook(CaptureConsole);
            s_Console.clear();
        }
        void TearDown() override
        {
            SetConsoleOutputHook(m_PreviousConsole);
            for (Shader* shader : m_Shaders)
                DestroySingleObject(shader);
            // The slot is emptied before the mapper is destroyed, so the manager table never
            // points to a deleted object.
            SetManagerByIndex(kScriptMapper, nullptr);
            DestroySingleObject(m_Mapper);
            // The default shader is shared and is not in m_Shaders, so it needs its own
            // destruction.
            if (Shader* defaultShader = Shader::GetDefault())
                DestroySingleObject(defaultShader);
            CleanupShaders();
            // Undoes changes to the capabilities, such as the switched-off fixed function of the
            // shadow pass test, before another test starts.
            ResetGraphicsCaps();
            // The device goes last: a SubProgram destroyed earlier in this method returns its GPU
            // program through the current device.
            SetGfxDevice(nullptr);
        }
        // Makes a shader and parses its text at once, so whatever it names as fallback or
        // dependency must already be listed in the mapper. Pass false for listed to keep the
        // shader out of name lookups. The fixture owns the result.
        Shader* NewShader(const std::string& text, bool listed = true)
        {
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            m_Shaders.push_back(shader);
            // The text goes in before AddShader, because GetDeclaredName takes the name from it.
            shader->SetScriptText(EngineString(text.c_str()));
            if (listed)
                m_Mapper->AddShader(shader, shader->GetDeclaredName());
            return shader;
        }
        // A shader read on the loading thread and not yet awake.
        Shader* NewPendingShader(const std::string& text, const char* name)
        {
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            m_Shaders.push_back(shader);
            // Stores the text without parsing it, so GetShaderLangShader stays null for now. The
            // mapper therefore gets the name from the caller.
            shader->SetScriptUnchecked(EngineString(text.c_str()));
            shader->AwakeOnLoadingThread();
            m_Mapper->AddShader(shader, EngineString(name));
            return shader;
        }
        RecordingGfxDevice m_Device;
        ScriptMapper* m_Mapper = nullptr;
        std::vector<Shader*> m_Shaders;
        ConsoleOutputHook m_PreviousConsole = nullptr;
    };

    // Wraps subshader text in a shader block. Name "A", subshaders "SubShader { Pass { } }" and
    // fallback "B" give: Shader "A" { SubShader { Pass { } } Fallback "B" }. A null fallback
    // leaves that clause out.
    std::string WithSubShaders(const char* name, const std::string& subShaders, const char* fallback = nullptr)
    {
        std::string text = std::string("Shader \"") + name + "\" { " + subShaders;
        if (fallback != nullptr)
            text += std::string(" Fallback \"") + fallback + "\"";
        return text + " }";
    }
}

TEST_F(ShaderAssetTest, TheDefaultShaderIsOneMagentaPassSharedByShadersWithoutASupportedParse)
{
    LogCapture log;
    // The text lacks its last closing brace, so the parse fails and the shader ends up with the
    // default parsed shader.
    Shader* shader = NewShader("Shader \"Test/Broken\" { SubShader { } ", false);
    EXPECT_FALSE(log.Contains("Default Shader has errors"));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetShaderLangShader(), Shader::GetDefaultParsedShader());
    EXPECT_NE(s_Console.find("Unsupported: "), std::string::npos);
    ShaderLang::IntShader& magenta = *Shader::GetDefaultParsedShader();
    ASSERT_EQ(magenta.GetSubShaders().size(), 1u);
    ASSERT_EQ(magenta.GetSubShader(0).GetPasses().size(), 1u);
    // The magenta is the constant colour of the first texture stage: red 1, green 0, blue 1.
    const ShaderLang::PassTextureStages& stage = magenta.GetSubShader(0).GetPasses()[0]->GetTextureStages()[0];
    EXPECT_EQ(stage.constantColor.x.val, 1.0f);
    EXPECT_EQ(stage.constantColor.y.val, 0.0f);
    EXPECT_EQ(stage.constantColor.z.val, 1.0f);
    EXPECT_EQ(shader->GetShadowCasterPass(), nullptr);

    Shader* defaultShader = Shader::GetDefault();
    ASSERT_NE(defaultShader, nullptr);
    // A second call must return the same object, not a new one.
    EXPECT_EQ(Shader::GetDefault(), defaultShader);
    EXPECT_EQ(defaultShader->GetHideFlags(), 13);
    EXPECT_FALSE(defaultShader->IsSupported());

    // Never parsed: no name; parsed: the header's name, not the asset's.
    Shader* blank = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    // Made without NewShader so that its name can be read before any text is set. It is added by
    // hand for TearDown to destroy.
    m_Shaders.push_back(blank);
    EXPECT_STREQ(blank->GetName(), "");
    // This name is set first to show that the parse replaces it with the one in the header.
    blank->SetName("file name");
    blank->SetScriptText(EngineString("Shader \"Header/Name\" { SubShader { Pass { } } }"));
    EXPECT_STREQ(blank->GetName(), "Header/Name");
    EXPECT_TRUE(blank->IsSupported());
}

TEST_F(ShaderAssetTest, QueuesAndTheProjectorFlagComeFromTheActiveSubShader)
{
    // One tag text with the queue it should give, whether an undefined queue is logged, and
    // whether the projector flag is set.
    struct Case { const char* tags; int queue; bool undefined; bool ignoreProjector; };
    // A known name gives a base and an optional signed offset is added: Transparent+1 is 3000 + 1
    // and Geometry-10 is 2000 - 10. Case does not matter. A bare number, an unknown name or a sign
    // without digits is logged and falls back to 2000. For the projector flag, "TRUE" counts and
    // "yes" does not.
    const Case cases[] = {
        { "\"Queue\"=\"Transparent+1\"", 3001, false, false },
        { "\"Queue\"=\"Geometry-10\"", 1990, false, false },
        { "\"queue\"=\"geometry\"", 2000, false, false },
        { "\"Queue\"=\"AlphaTest\"", 2450, false, false },
        { "\"Queue\"=\"2500\"", 2000, true, false },
        { "\"Queue\"=\"Opaque\"", 2000, true, false },
        { "\"Queue\"=\"Transparent+\"", 2000, true, false },
        { "\"IgnoreProjector\"=\"TRUE\"", 2000, false, true },
        { "\"IgnoreProjector\"=\"yes\"", 2000, false, false },
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case keeps the message of one case from being counted for the
        // next.
        LogCapture log;
        Shader* shader = NewShader(WithSubShaders("Q", std::string("SubShader { Tags { ") + c.tags + " } Pass { } }"), false);
        EXPECT_EQ(shader->GetRenderQueue(), c.queue) << c.tags;
        EXPECT_EQ(log.Contains("Undefined Queue: '"), c.undefined) << c.tags;
        EXPECT_EQ(shader->GetShaderLangShader()->GetIgnoreProjector(), c.ignoreProjector) << c.tags;
    }
}

TEST_F(ShaderAssetTest, TheLevelOfDetailChoosesTheActiveSubShaderAndThePaths)
{
    Shader* shader = NewShader(WithSubShaders("LOD", "SubShader { LOD 300 Pass { } } SubShader { LOD 200 Pass { } } SubShader { LOD 100 Pass { } }"));
    ShaderLang::IntShader& parsed = *shader->GetShaderLangShader();
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 0);
    // With a limit of 150 the subshaders of 300 and 200 are too detailed, which leaves the one of
    // 100 at index 2.
    shader->SetMaximumLOD(150);
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 2);
    EXPECT_EQ(parsed.GetSubShaderIndexForPath(ShaderLang::IntShader::kPathVertexLit), 2);
    // A limit of 50 is below all three. The active index still falls back to 0, so there is
    // something to draw with, but no rendering path gets a subshader.
    shader->SetMaximumLOD(50);
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 0);
    for (int path = 0; path < ShaderLang::IntShader::kPathCount; ++path)
        EXPECT_EQ(parsed.GetSubShaderIndexForPath(path), -1) << path;
    shader->SetMaximumLOD(-1);
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 0);

    // The global limit re-chooses every shader's; setting it again changes nothing.
    Shader::SetGlobalMaximumLOD(250);
    // Of 300, 200 and 100, the first that fits under 250 is 200, at index 1.
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 1);
    // The index is moved by hand as a probe: if the repeated call chose again, it would go back to
    // 1.
    parsed.SetActiveSubShaderIndex(0);
    Shader::SetGlobalMaximumLOD(250);
    EXPECT_EQ(parsed.GetActiveSubShaderIndex(), 0);
    // The global limit is static and outlives the fixture, so it is lifted here for the tests that
    // follow.
    Shader::SetGlobalMaximumLOD(INT_MAX);

    // A subshader after the one that serves vertex-lit does not serve forward.
    Shader* paths = NewShader(WithSubShaders("Paths",
        "SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } } SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } }"
        " SubShader { Pass { Tags { \"LightMode\"=\"VertexLM\" } } }"));
    ShaderLang::IntShader& p = *paths->GetShaderLangShader();
    // Subshader 0 takes vertex-lit, so the ForwardBase pass in subshader 1 comes too late and
    // forward gets -1. The VertexLM pass in subshader 2 comes later still and is found all the
    // same.
    EXPECT_EQ(p.GetSubShaderIndexForPath(ShaderLang::IntShader::kPathVertexLit), 0);
    EXPECT_EQ(p.GetSubShaderIndexForPath(ShaderLang::IntShader::kPathLightmappedVertex), 2) << "lightmapped vertex-lit is exempt";
    EXPECT_EQ(p.GetSubShaderIndexForPath(ShaderLang::IntShader::kPathForward), -1);
    Shader* forward = NewShader(WithSubShaders("Forward",
        "SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } Pass { Tags { \"LightMode\"=\"Vertex\" } } }"));
    // Both passes are in the same subshader here, so serving vertex-lit does not shut out forward.
    EXPECT_EQ(forward->GetShaderLangShader()->GetSubShaderIndexForPath(ShaderLang::IntShader::kPathForward), 0);
}

namespace
{
    // A small user of a shader that keeps the last queue it accepted and counts how often its pass
    // caches were dropped.
    class QueueUser : public ShaderUser
    {
    public:
        explicit QueueUser(int queueWord) : node(this), queue(queueWord) {}
        void ClearPassCaches() override { ++cleared; }
        // A queue set by script (top bit) stays; the shader's is taken without the top bit.
        void ShaderRenderQueueChanged(int shaderQueue) override
        {
            // The top bit is the sign bit of the int, so a queue set by script is negative and
            // fails this test. A word of 3000 is replaced, while 0x80000000 | 1500 stays.
            if (queue >= 0)
                queue = shaderQueue;
        }
        // The link points back to this object, which is how the shader reaches it. Its destructor
        // takes the user out of the list.
        ShaderUserNode node;
        int queue;
        int cleared = 0;
    };
}

TEST_F(ShaderAssetTest, ALevelOfDetailChangeHandsTheQueueToItsUsers)
{
    Shader* shader = NewShader(WithSubShaders("Users", "SubShader { LOD 300 Tags { \"Queue\"=\"Transparent\" } Pass { } }"
        " SubShader { LOD 100 Tags { \"Queue\"=\"Overlay\" } Pass { } }"));
    // One user starts with the shader's own queue, the other with a scripted 1500 marked by the
    // top bit.
    QueueUser follows(3000), scripted(int(0x80000000u | 1500u));
    shader->AddMaterialUser(follows.node);
    shader->AddMaterialUser(scripted.node);
    // A limit of 200 rules out the first subshader, so the Overlay one becomes active and its
    // queue, 4000, is handed out.
    shader->SetMaximumLOD(200);
    EXPECT_EQ(follows.queue, 4000);
    EXPECT_EQ(scripted.queue, int(0x80000000u | 1500u));
    // Still following later changes.
    shader->SetMaximumLOD(400);
    EXPECT_EQ(follows.queue, 3000);

    // The reload parses the text again, so the passes that users cached belong to the old parse
    // and have to be dropped once.
    Shader::ReloadAll();
    EXPECT_EQ(follows.cleared, 1);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Users");
    {
        // This user dies while linked. The next level of detail change walks the list again and
        // must reach the remaining user without touching the destroyed one.
        QueueUser gone(0);
        shader->AddMaterialUser(gone.node);
    }
    shader->SetMaximumLOD(200);
    EXPECT_EQ(follows.queue, 4000);
}

TEST_F(ShaderAssetTest, AReloadOfTheDevicesResourcesParsesEveryShaderAgain)
{
    // After a context loss the device reloads its resources: every shader is parsed again from
    // its text (its programs made anew), and its materials drop their cached passes.
    Shader* shader = NewShader(WithSubShaders("Rebuilt", "SubShader { Pass { } }"));
    QueueUser user(2000);
    shader->AddMaterialUser(user.node);
    // The services table is global, so a copy is kept and put back after the reload.
    const GfxDeviceServices saved = GetGfxDeviceServices();
    // The device knows nothing of shaders. It reaches them through this function pointer, which
    // must be set before the reload.
    GetGfxDeviceServices().rebuildAllShaderPrograms = &RebuildAllShaderPrograms;
    ReloadDeviceResources(2);
    GetGfxDeviceServices() = saved;
    EXPECT_EQ(1, user.cleared);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Rebuilt");
}

TEST_F(ShaderAssetTest, FallbackChainsFlattenAndMissingOnesAreReported)
{
    // The order matters: each parse looks its fallback up at once, so C must be listed before B
    // and B before A.
    NewShader(WithSubShaders("C", "SubShader { Tags { \"Which\"=\"C\" } Pass { } }"));
    Shader* b = NewShader(WithSubShaders("B", "SubShader { Tags { \"Which\"=\"B\" } Pass { } }", "C"));
    Shader* a = NewShader(WithSubShaders("A", "SubShader { Tags { \"Which\"=\"A\" } Pass { } }", "B"));
    // B already holds its own subshader and that of C, so A gets 1 + 2 = 3.
    ASSERT_EQ(a->GetShaderLangShader()->GetSubShaders().size(), 3u);
    // The tag value tells which shader a subshader came from: the shader's own come first, then
    // those of the fallback in chain order. A value that no subshader has gives -1.
    const int which = ShaderLang::GetTagID("Which");
    EXPECT_EQ(a->GetSubShaderWithTagValue(which, ShaderLang::GetTagID("A")), 0);
    EXPECT_EQ(a->GetSubShaderWithTagValue(which, ShaderLang::GetTagID("B")), 1);
    EXPECT_EQ(a->GetSubShaderWithTagValue(which, ShaderLang::GetTagID("C")), 2);
    EXPECT_EQ(a->GetSubShaderWithTagValue(which, ShaderLang::GetTagID("D")), -1);
    // Only the direct fallback is recorded. C reached A through B and is not listed.
    ASSERT_EQ(a->GetDependencies().size(), 1u);
    EXPECT_EQ(a->GetDependencies()[0], PPtr<Shader>(b));

    s_Console.clear();
    Shader* lone = NewShader(WithSubShaders("Lone", "SubShader { Pass { } }", "Nowhere"));
    // A missing fallback is reported but does not fail the parse: the shader keeps its own
    // subshader.
    EXPECT_EQ(lone->GetShaderLangShader()->GetSubShaders().size(), 1u);
    EXPECT_NE(s_Console.find("Shader 'Lone': fallback shader 'Nowhere' not found\n"), std::string::npos) << s_Console;

    // A fallback whose parse ended with the default lends the magenta subshader.
    Shader* broken = NewShader("Shader \"Broken\" { SubShader { ", false);
    // Listed by hand under the name that the next shader asks for.
    m_Mapper->AddShader(broken, EngineString("Broken"));
    Shader* lent = NewShader(WithSubShaders("Lent", "SubShader { Pass { } }", "Broken"));
    ASSERT_EQ(lent->GetShaderLangShader()->GetSubShaders().size(), 2u);
    // Comparing the pointers shows that the pass itself is shared with the default shader, not
    // copied.
    EXPECT_EQ(lent->GetShaderLangShader()->GetSubShader(1).GetPasses()[0], Shader::GetDefaultParsedShader()->GetSubShader(0).GetPasses()[0]);
}

TEST_F(ShaderAssetTest, CyclesOfShadersParsedOnDemandEndAsNotFound)
{
    // Both are read but not awake: the first parse reaches the other, whose fallback leads back.
    Shader* a = NewPendingShader(WithSubShaders("Cycle/A", "SubShader { Pass { } }", "Cycle/B"), "Cycle/A");
    Shader* b = NewPendingShader(WithSubShaders("Cycle/B", "SubShader { Pass { } }", "Cycle/A"), "Cycle/B");
    EXPECT_EQ(a->GetShaderLangShader(), nullptr);
    // A starts parsing and asks for B, which is still pending and so is parsed on the spot. B asks
    // for A, whose parse is under way, and gets nothing. B ends with its own subshader, and A then
    // adds it to its own for a total of 2.
    a->AwakeAfterLoad(0);
    EXPECT_FALSE(b->IsParsePending());
    EXPECT_NE(s_Console.find("Shader 'Cycle/B': fallback shader 'Cycle/A' not found\n"), std::string::npos) << s_Console;
    EXPECT_EQ(b->GetShaderLangShader()->GetSubShaders().size(), 1u);
    EXPECT_EQ(a->GetShaderLangShader()->GetSubShaders().size(), 2u);
    EXPECT_STREQ(a->GetName(), "Cycle/A");

    // A shader naming itself as a dependency.
    s_Console.clear();
    // The same rule with the shortest cycle: while Self is being parsed, a lookup of its own name
    // finds nothing. The dependency is reported and the shader still works.
    Shader* self = NewPendingShader("Shader \"Self\" { SubShader { Pass { } } Dependency \"Me\" = \"Self\" }", "Self");
    self->AwakeAfterLoad(0);
    EXPECT_NE(s_Console.find("Shader 'Self': dependency 'Me' shader 'Self' not found\n"), std::string::npos) << s_Console;
    EXPECT_TRUE(self->IsSupported());
}

TEST_F(ShaderAssetTest, TheScriptMapperFindsByExactNameOldNamesAndPrefersVisibleShaders)
{
    // Both carry the same name. The hide flags are then switched to see which of the two the
    // lookup prefers.
    Shader* visible = NewShader(WithSubShaders("Twin", "SubShader { Pass { } }"));
    Shader* hidden = NewShader(WithSubShaders("Twin", "SubShader { Pass { } }"));
    hidden->SetHideFlags(13);
    EXPECT_EQ(m_Mapper->FindShader(EngineString("Twin")), visible);
    hidden->SetHideFlags(0);
    EXPECT_EQ(m_Mapper->FindShader(EngineString("Twin")), hidden) << "the later one when neither is hidden";
    visible->SetHideFlags(13);
    hidden->SetHideFlags(13);
    EXPECT_EQ(m_Mapper->FindShader(EngineString("Twin")), visible) << "the first when all are hidden";

    Shader* diffuse = NewShader(WithSubShaders("Transparent/Diffuse", "SubShader { Pass { } }"));
    // Nothing was listed under this name: it is an old one that leads to Transparent/Diffuse.
    // Listed names are matched with exact case, as the next lookup shows.
    EXPECT_EQ(m_Mapper->FindShader(EngineString("Alpha/Diffuse")), diffuse);
    EXPECT_EQ(m_Mapper->FindShader(EngineString("transparent/diffuse")), nullptr);
    EXPECT_EQ(m_Mapper->FindShader(EngineString("Missing")), nullptr);

    struct Case { const char* old; const char* now; };
    // The leading space belongs to the old name, so " Glossy" is translated and "Glossy" is not. A
    // current name such as "Specular" has no entry and gives null.
    const Case cases[] = { { " Glossy", "Specular" }, { " Diffuse (fast)", "Legacy Shaders/Diffuse Fast" },
        { "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse" }, { "Glossy", nullptr }, { "Specular", nullptr } };
    for (const Case& c : cases)
    {
        const char* found = GetNewBuiltinShaderName(c.old);
        // Both sides become strings to compare the text instead of the pointers. Null is replaced
        // by "null" because a std::string must not be built from a null pointer.
        EXPECT_EQ(found == nullptr ? std::string("null") : std::string(found), c.now == nullptr ? std::string("null") : std::string(c.now)) << c.old;
    }

    // The name index is rebuilt from what was read.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Writes the mapper and reads it into a second one, which is never put in the manager slot and
    // is destroyed by hand.
    WriteObjectToVector(*m_Mapper, &bytes);
    ScriptMapper* copy = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(copy->FindShader(EngineString("Transparent/Diffuse")), diffuse);
    EXPECT_EQ(copy->GetShaders().GetObjectToName().size(), m_Mapper->GetShaders().GetObjectToName().size());
    DestroySingleObject(copy);
}

TEST_F(ShaderAssetTest, BakedShadersLookOnlyAtTheirDependencies)
{
    Shader* specular = NewShader(WithSubShaders("Specular", "SubShader { Tags { \"Which\"=\"Spec\" } Pass { } }"));
    NewShader(WithSubShaders("Listed", "SubShader { Pass { } }"));
    const std::string text = WithSubShaders("Baked", "SubShader { Pass { } }", " Glossy");
    Shader* baked = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    m_Shaders.push_back(baked);
    // The baked flag and the dependency list must be set before the text, because SetScriptText
    // parses at once and the fallback is looked up in that list. NewShader would parse too early.
    baked->SetShaderIsBaked(true);
    baked->GetDependencies().push_back(PPtr<Shader>(specular));
    baked->SetScriptText(EngineString(text.c_str()));
    // The fallback " Glossy" is translated to "Specular", which is among the dependencies, so
    // there are 1 + 1 subshaders. The list keeps its single entry.
    EXPECT_EQ(baked->GetShaderLangShader()->GetSubShaders().size(), 2u) << "the old name finds the new one";
    EXPECT_EQ(baked->GetDependencies().size(), 1u);

    // Known to the script mapper but not a dependency: not found.
    s_Console.clear();
    baked->SetScriptText(EngineString(WithSubShaders("Baked", "SubShader { Pass { } }", "Listed").c_str()));
    EXPECT_EQ(baked->GetShaderLangShader()->GetSubShaders().size(), 1u);
    EXPECT_NE(s_Console.find("fallback shader 'Listed' not found"), std::string::npos);

    // Not baked: found through the mapper and recorded once however often it is named.
    Shader* user = NewShader("Shader \"User\" { SubShader { UsePass \"Specular/P\" Pass { } } SubShader { Pass { } }"
        " Dependency \"One\" = \"Specular\" Dependency \"Two\" = \"Specular\" Fallback \"Specular\" }");
    // Specular is named four times, by UsePass, two Dependency lines and Fallback, and gives one
    // entry.
    ASSERT_EQ(user->GetDependencies().size(), 1u);
    EXPECT_EQ(user->GetDependencies()[0], PPtr<Shader>(specular));
    // The search goes by the label on the left of the Dependency line, not by the shader's name.
    // An unknown label gives null.
    EXPECT_EQ(user->FindDependency("Two"), specular);
    EXPECT_EQ(user->FindDependency("Three"), nullptr);
}

TEST_F(ShaderAssetTest, ShadowPassesAreFoundAndASubShaderLeftWithOnlyThemDrawsMagenta)
{
    Shader* shader = NewShader(WithSubShaders("Shadows", "SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } }"
        " Pass { Tags { \"LightMode\"=\"ShadowCollector\" } } }"));
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    ASSERT_NE(shader->GetShadowCollectorPass(), nullptr);
    // The caster is the second pass of the text, hence index 1.
    EXPECT_EQ(shader->GetShadowCasterPass(), shader->GetShaderLangShader()->GetSubShader(0).GetPasses()[1]);
    EXPECT_TRUE(shader->HasShadowCasterPass(0));
    EXPECT_TRUE(shader->HasShadowCasterPass(-1));
    Shader* none = NewShader(WithSubShaders("NoShadows", "SubShader { Tags { \"ForceNoShadowCasting\"=\"True\" } Pass { } }"));
    EXPECT_FALSE(none->HasShadowCasterPass(0));

    // Without passes that run without programs, the fixed-function pass goes and magenta comes in
    // front of the shadow passes.
    GetGraphicsCaps().hasFixedFunction = false;
    s_Console.clear();
    Shader* magenta = NewShader(WithSubShaders("OnlyShadows", "SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } }"));
    EXPECT_NE(s_Console.find("Unsupported: OnlyShadows\n"), std::string::npos) << s_Console;
    // The console calls the shader unsupported, yet it counts as supported because the magenta
    // pass gives it something to draw.
    ASSERT_TRUE(magenta->IsSupported());
    const ShaderLang::SubShader& sub = magenta->GetShaderLangShader()->GetSubShader(0);
    ASSERT_GE(sub.GetPasses().size(), 2u);
    EXPECT_EQ(sub.GetPasses()[0], Shader::GetDefaultParsedShader()->GetSubShader(0).GetPasses()[0]);
    EXPECT_NE(magenta->GetShadowCasterPass(), nullptr);
}

TEST_F(ShaderAssetTest, CGProgramKeepsTheTextAssetLayout)
{
    // Not a Shader, so it cannot go into m_Shaders and is destroyed at the end of the test.
    CGProgram* program = static_cast<CGProgram*>(Object::CreateByClassID(CGProgram::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    ASSERT_NE(program, nullptr);
    program->SetScriptText(EngineString("!!GLES"));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*program, &bytes);
    TextAsset* text = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
    // Bytes written by a CGProgram are read as a TextAsset. The script only comes back intact if
    // both use the same layout.
    ReadObjectFromVector(text, bytes);
    EXPECT_EQ(text->GetScript(), EngineString("!!GLES"));
    EXPECT_TRUE(program->GetDeclaredName().empty());
    DestroySingleObject(text);
    DestroySingleObject(program);
}

TEST_F(ShaderAssetTest, RenderQueueNames)
{
    struct Case { const char* text; bool ok; int queue; };
    // "Background 5x" shows how loose the offset is: the space is skipped, 5 is added to 1000 and
    // the trailing letter is ignored. In the last row the offset is clamped to INT_MIN before the
    // base of 1000 is added.
    const Case cases[] = {
        { "Transparent+1", true, 3001 }, { "Geometry-10", true, 1990 }, { "overlay", true, 4000 }, { "AlphaTest", true, 2450 },
        { "2500", false, 0 }, { "Opaque", false, 0 }, { "Transparent+", false, 0 }, { "Background 5x", true, 1005 },
        // Offsets past the long range saturate instead of overflowing the sum.
        { "Transparent+99999999999999999999", true, INT_MAX }, { "Background-99999999999999999999", true, INT_MIN + 1000 },
    };
    for (const Case& c : cases)
    {
        int queue = 0;
        EXPECT_EQ(ShaderLang::ParseRenderQueue(EngineString(c.text), queue), c.ok) << c.text;
        // The queue is compared only after a successful parse; the 0 in the failing rows is just a
        // filler.
        if (c.ok)
        {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
}

TEST_F(ShaderAssetTest, DamagedStoredShadersAndMappersReadWithoutHarm)
{
    Shader* source = NewShader(WithSubShaders("Stored", "SubShader { Pass { } }", "Nowhere"));
    // Adds a reference to an object that the test never creates, so the stored list holds a
    // dependency that cannot be resolved.
    source->GetDependencies().push_back(PPtr<Shader>::FromInstanceID(123456));
    dynamic_array<uint8_t> shaderBytes(kMemTempAlloc), mapperBytes(kMemTempAlloc);
    WriteObjectToVector(*source, &shaderBytes);
    WriteObjectToVector(*m_Mapper, &mapperBytes);

    // Cuts the data after 0, 3, 6 and so on bytes, so reads can end in the middle of a field.
    // Whatever is left, waking the shader must give it a parsed shader, if need be the default
    // one.
    for (size_t cut = 0; cut <= shaderBytes.size(); cut += 3)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(shaderBytes.begin(), shaderBytes.begin() + cut);
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        m_Shaders.push_back(shader);
        ReadObjectFromVector(shader, bytes);
        shader->AwakeOnLoadingThread();
        shader->AwakeAfterLoad(0);
        EXPECT_NE(shader->GetShaderLangShader(), nullptr) << cut;
    }
    EXPECT_TRUE(m_Shaders.back()->IsSupported()) << "read whole";

    // A count far past the bytes.
    dynamic_array<uint8_t> huge(kMemTempAlloc);
    huge.assign(mapperBytes.begin(), mapperBytes.end());
    // Four bytes of 0x7F read as 2139062143 in either byte order.
    for (size_t i = 0; i < 4 && i < huge.size(); ++i)
        huge[i] = 0x7F;
    for (const dynamic_array<uint8_t>* bytes : { &huge, &mapperBytes })
        for (size_t cut = 0; cut <= bytes->size(); cut += 5)
        {
            dynamic_array<uint8_t> part(kMemTempAlloc);
            part.assign(bytes->begin(), bytes->begin() + cut);
            ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            ReadObjectFromVector(mapper, part);
            // The result does not matter: the lookup makes the mapper use whatever index it built
            // from the damaged data.
            mapper->FindShader(EngineString("Stored"));
            DestroySingleObject(mapper);
        }
}
