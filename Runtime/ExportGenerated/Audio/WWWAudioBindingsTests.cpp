/*
 * Runs the managed WWWAudioTests class against the download clip bindings, with made-up downloads
 * in place of real ones. The fixture prepares the classes, the script runtime, two probe calls and
 * an audio manager, then swaps the function that creates WWW objects for CreateAudioDownload. From
 * then on the URL a managed test opens decides the bytes, type and access it gets, and the probes
 * report on the native clips that result. TearDown puts the local download function back.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/ExportGenerated/Audio/WWWAudioBindings.h"
#include "Runtime/Misc/WWW.h"
#include "Runtime/Misc/WWWLocal.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
// The comma expression runs the registration during static initialisation, before any fixture sets
// up the script runtime; the bool exists only to trigger it.
const bool s_Registered = (AddWWWAudioBindingsRegistration(), true);

// Finished downloads chosen by URL for the managed tests of the download clips: a URL with "wav"
// in it holds a tenth of a second of WAV, "test://cached" is a cached download, anything else
// some bytes that are no sound; one with "forbidden" in it fails the cross-domain check.
class AudioDownload : public WWW
{
public:
    explicit AudioDownload(const char* url) : WWW(false, 0, 0), m_Url(url) {}
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    // A finished download has no partial state, so the partial calls return the whole buffer.
    size_t GetPartialSize() override { return m_Bytes.size(); }
    double GetETA() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadingDone() override { return true; }
    void WaitForWebStream() override {}
    // The cached type needs the exact URL, while "wav" and "forbidden" match anywhere in it. One
    // URL can thus hold both words and give sound that fails the cross-domain check.
    int GetType() override { return m_Url == "test://cached" ? kWWWTypeCached : kWWWTypePlain; }
    bool HasCrossDomainAccess() override { return m_Url.find("forbidden") == std::string::npos; }
    bool IsDoneImpl() override { return true; }

    std::string m_Url;
    // Filled by CreateAudioDownload after construction; GetData points into it.
    std::vector<uint8_t> m_Bytes;
};

WWW* CreateAudioDownload(const char* url, const void*, size_t, const char*, bool, int32_t, uint32_t)
{
    AudioDownload* download = new AudioDownload(url);
    const std::string name = url;
    // 4800 samples at 48000 per second last 0.1 seconds. The other branch stores 100 bytes of
    // value 7.
    if (name.find("wav") != std::string::npos)
        download->m_Bytes = MakeTestWav(std::vector<float>(4800, 0.25f), 1, 48000, 16);
    else
        download->m_Bytes.assign(100, 7);
    return download;
}

// Comparing this count before and after a call shows whether a refused download left a clip
// behind.
int Probe_ClipCount()
{
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(AudioClip::GetClassIDStatic(), &clips, false);
    return int(clips.size());
}

// "samples 3-D" of the clip behind the managed object, "none" without one.
MonoString* Probe_Describe(MonoObject* managed)
{
    AudioClip* clip = ScriptingObjectToObject<AudioClip>(managed);
    if (clip == nullptr)
        return mono_string_new(mono_domain_get(), "none");
    clip->ReadyToPlay();
    // For the WAV download set up as a 3-D clip the text is "4800 3-D".
    const std::string text = std::to_string(clip->GetSampleCount()) + (clip->Is3D() ? " 3-D" : " 2-D");
    return mono_string_new(mono_domain_get(), text.c_str());
}

class WWWAudioBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPhysicsClassImplementations();
        InstallAudioClassImplementations();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        RegisterInternalCall("KestoEngineTests.WWWAudioProbe::ClipCount", (const void*)&Probe_ClipCount);
        RegisterInternalCall("KestoEngineTests.WWWAudioProbe::Describe", (const void*)&Probe_Describe);
        m_Manager = CreateTestAudioManager();
        ASSERT_NE(nullptr, m_Manager);
        SetCreateWWWFunction(&CreateAudioDownload);
    }
    void TearDown() override
    {
        // The creation function is global, so it must be restored or later tests in the process
        // would get these downloads.
        SetCreateWWWFunction(&CreateLocalWWW);
        DestroyTestAudioManager(m_Manager);
    }

    AudioManager* m_Manager = nullptr;
};
} // namespace

TEST_F(WWWAudioBindings, ManagedTests)
{
    ScriptingTests::RunManagedTestClass("WWWAudioTests");
}
