#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include "Platform/Net/HTTPTransfer.h"
#include "Platform/Net/LoopbackHTTPServer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "Testing/TestTimeScale.h"

using namespace ScriptingTests;
using namespace PlatformNet;

namespace
{
double s_Now = 0.0;
double FakeClock() { return s_Now; }

// Script coroutines that yield a WWW made by the platform download against the loopback
// server. Each frame advances the clock and runs the delayed calls after Update.
class DownloadCoroutines : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        InstallCoroutineServices();
        InstallIPhoneWWW();
        s_Now = 10.0;
        TimeManager::SetRealTimeFunction(&FakeClock);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        m_Time->Update();
        m_Time->Update();
        m_GameObject = &MakeGameObject();
        m_Behaviour = AddScript(*m_GameObject, MakeScript("DownloadSteps"));
        ASSERT_NE(nullptr, m_Behaviour);
        TakeLog();
    }

    void TearDown() override
    {
        if (m_Behaviour != nullptr)
            Call("DisposeLast");
        ScriptComponentFixture::TearDown();
        SetManagerByIndex(kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        SetCreateWWWFunction(&CreateLocalWWW);
    }

    std::string Frame()
    {
        PlatformNet::DeliverFinishedTransfers();
        s_Now += 0.02;
        m_Time->Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        return TakeLog();
    }

    MonoObject* Call(const char* name, const std::string* argument = nullptr)
    {
        ScriptingMethodPtr method = m_Behaviour->FindMethod(name);
        EXPECT_NE(nullptr, method) << name;
        if (method == nullptr)
            return nullptr;
        void* arguments[] = { argument != nullptr ? CreateScriptingStringOrEmpty(argument->c_str()) : nullptr };
        MonoObject* raised = nullptr;
        MonoObject* result = mono_runtime_invoke(method->monoMethod, m_Behaviour->GetInstance(), argument != nullptr ? arguments : nullptr, &raised);
        EXPECT_EQ(nullptr, raised) << name;
        return result;
    }

    bool LastDone()
    {
        MonoObject* result = Call("LastDone");
        return result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
    }

    // Frames (with a short pause each) until the script logs, at most about two seconds.
    std::string FramesUntilLogged(int& frames)
    {
        std::string log;
        for (frames = 0; frames < 1000 * Testing::TimeScale() && log.empty(); ++frames)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            log = Frame();
        }
        return log;
    }

    static LoopbackResponse Slow(const std::string& body, int status = 200)
    {
        LoopbackResponse response;
        response.status = status;
        response.reason = status == 200 ? "OK" : "Not Found";
        response.body = body;
        response.pieceSize = 4;
        response.pieceDelayMilliseconds = 10;
        return response;
    }

    TimeManager* m_Time = nullptr;
    Kesto::GameObject* m_GameObject = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
};
} // namespace

TEST_F(DownloadCoroutines, AYieldedDownloadResumesTheCoroutineOnceTheServerHasAnswered)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest& request) {
        if (request.target == "/latin")
        {
            LoopbackResponse response = Slow("caf\xe9");
            response.headers.push_back({ "Content-Type", "text/plain; charset=iso-8859-1" });
            return response;
        }
        return request.target == "/missing" ? Slow("gone", 404) : Slow("hello from the server");
    }));
    struct Case
    {
        const char* path;
        const char* logged;
        bool inPieces;
    };
    const Case cases[] = {
        { "/greeting", "done:hello from the server;", true },
        { "/missing", "done:404 not found;", false },
        { "/latin", "done:caf\xc3\xa9;", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string url = server.URL(c.path);
        Call("BeginDownload", &url);
        EXPECT_EQ("start;", TakeLog());
        int frames = 0;
        EXPECT_EQ(c.logged, FramesUntilLogged(frames));
        // A body in pieces arrives over several frames; the coroutine waits them out.
        if (c.inPieces)
        {
            EXPECT_GT(frames, 1);
        }
        EXPECT_TRUE(LastDone());
        EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
        Call("DisposeLast");
    }
    EXPECT_EQ(0u, m_Calls->GetQueueSize());
}

TEST_F(DownloadCoroutines, StoppedCoroutinesAreNotResumedByTheirFinishedDownload)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.Start([](const LoopbackRequest&) { return Slow("a slow answer"); }));
    const std::string url = server.URL("/slow");
    ScriptingLogCapture capture;

    const char* stops[] = { "StopAll", "StopByName" };
    for (const char* stop : stops)
    {
        SCOPED_TRACE(stop);
        if (std::string(stop) == "StopAll")
        {
            Call("BeginDownload", &url);
            Call("StopAll");
        }
        else
        {
            Call("BeginDownloadByName", &url);
            const std::string name = "Download";
            Call("StopByName", &name);
        }
        EXPECT_EQ("start;", TakeLog());
        EXPECT_EQ(0, GetActiveCoroutineCount(*m_Behaviour));
        EXPECT_EQ(0u, m_Calls->GetQueueSize());
        std::string log;
        for (int frame = 0; frame < 1000 * Testing::TimeScale() && !LastDone(); ++frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            log += Frame();
        }
        EXPECT_TRUE(LastDone());
        log += Frame();
        EXPECT_EQ("", log);
        Call("DisposeLast");
    }
    EXPECT_EQ(0, capture.Count("Coroutine continue failure"));
}
