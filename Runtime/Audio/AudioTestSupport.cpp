/*
 * Stands up the part of the engine an audio test needs and generates the sound data it plays.
 * SetUp registers the classes if needed and puts a new audio manager in the manager table.
 * NewObject and NewClip note the instance id of what they make in m_Made, and TearDown destroys
 * those objects before the manager. Mix reads output from that manager's kit, so it relies on
 * SetUp having succeeded.
 */
#include "Runtime/Audio/AudioTestSupport.h"

#include <cmath>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Physics/PhysicsManager.h"

void EnsureAudioClassesRegistered()
{
    // Each test's SetUp calls this, so calls after the first successful one return here. The entry
    // found must also carry the manager's own class id.
    if (Object::FindClassInfo(AudioManager::GetClassIDStatic()) != nullptr &&
        Object::FindClassInfo(AudioManager::GetClassIDStatic())->classID == AudioManager::GetClassIDStatic() &&
        Object::FindClassInfo(AudioSource::GetClassIDStatic()) != nullptr)
        return;
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    CleanupMessageHandler();
    InitializeMessageHandler();
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
    BuildMessageHandlerTables();
}

AudioManager* CreateTestAudioManager(bool manualMix)
{
    // Made only when there is none. DestroyTestAudioManager leaves it in place, so later tests
    // share it.
    if (GetTimeManagerPtr() == nullptr)
    {
        Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        time->Reset();
        SetManagerByIndex(kTimeManager, time);
    }
    AudioManager* manager = static_cast<AudioManager*>(Object::CreateByClassID(AudioManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // CreateByClassID gives null for a class with no registered factory; SetUp turns that into a
    // failed assertion.
    if (manager == nullptr)
        return nullptr;
    SetManagerByIndex(kAudioManager, manager);
    manager->Reset();
    // The setting is static, so it must be in place before AwakeAfterLoad. It goes back to true
    // afterwards, so one call with false does not carry over to the next start.
    AudioManager::SetManualMixForNextStart(manualMix);
    manager->AwakeAfterLoad(0);
    AudioManager::SetManualMixForNextStart(true);
    return manager;
}

void DestroyTestAudioManager(AudioManager*& manager)
{
    // The table slot is cleared first so that it does not point at a deleted manager. A null
    // manager is accepted, as after a failed SetUp.
    SetManagerByIndex(kAudioManager, nullptr);
    DestroySingleObject(manager);
    manager = nullptr;
}

namespace
{
    // Appends the low bytes of v, lowest first, as RIFF stores numbers: 48000 in 4 bytes gives 80
    // BB 00 00. A negative sample cast to uint32_t keeps its two's complement low bytes.
    void Put(std::vector<uint8_t>& out, uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
}

std::vector<uint8_t> MakeTestWav(const std::vector<float>& samples, int channels, int rate, int bits)
{
    const int bytes = bits / 8;
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * size_t(bytes));
    out.insert(out.end(), { 'R', 'I', 'F', 'F' });
    // The RIFF size leaves out its own first 8 bytes: 100 mono 16-bit samples give 200 data bytes,
    // a size of 236 and a file of 244.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, uint32_t(channels), 2);
    Put(out, uint32_t(rate), 4);
    Put(out, uint32_t(rate * channels * bytes), 4);
    Put(out, uint32_t(channels * bytes), 2);
    Put(out, uint32_t(bits), 2);
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    Put(out, dataBytes, 4);
    for (float s : samples)
    {
        // 8-bit WAV is unsigned around 128, so -1, 0 and 1 become 1, 128 and 255; the wider
        // formats are signed. Nothing clamps, so samples must lie within -1 to 1. The 32-bit case
        // scales in double because a float would round 2147483647 up to 2^31.
        if (bits == 8)
            out.push_back(uint8_t(int(std::lround(s * 127.0f)) + 128));
        else if (bits == 16)
            Put(out, uint32_t(int32_t(std::lround(s * 32767.0f))), 2);
        else
            Put(out, uint32_t(int32_t(std::llround(double(s) * 2147483647.0))), 4);
    }
    return out;
}

std::vector<float> TestSine(int frames, double frequency, double rate, float amplitude)
{
    std::vector<float> samples;
    samples.resize(size_t(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = float(amplitude * std::sin(2.0 * M_PI * frequency * i / rate));
    return samples;
}

void AudioTest::SetUp()
{
    EnsureAudioClassesRegistered();
    m_Manager = CreateTestAudioManager();
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_NE(nullptr, m_Manager);
    ASSERT_NE(nullptr, m_Manager->GetKitSystem());
}

void AudioTest::TearDown()
{
    // Newest first. Ids are kept instead of pointers, so an object the test already destroyed is
    // simply not found.
    for (auto i = m_Made.rbegin(); i != m_Made.rend(); ++i)
        if (Object* object = Object::FindByInstanceID(*i))
        {
            if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
                DestroyObjectImmediate(object);
            else
                DestroySingleObject(object);
        }
    m_Made.clear();
    DestroyTestAudioManager(m_Manager);
}

Kesto::GameObject& AudioTest::NewObject(const char* name, const char* component, const char* second)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
    m_Made.push_back(go.GetInstanceID());
    for (const char* added : { component, second })
        if (added != nullptr)
            AddComponentsByName(go, added, nullptr);
    return go;
}

AudioClip& AudioTest::NewClip(const std::vector<float>& samples, int channels, int bits, bool threeD, int rate)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(clip->GetInstanceID());
    clip->Reset();
    clip->SetName("Test Clip");
    const std::vector<uint8_t> wav = MakeTestWav(samples, channels, rate, bits);
    clip->SetAudioData(wav.data(), wav.size(), AudioKit::kSoundTypeWAV, 0, 0, threeD);
    clip->AwakeAfterLoad(0);
    return *clip;
}

std::vector<float> AudioTest::Mix(int blocks)
{
    // Two floats per frame: 23 blocks give 47104 floats.
    std::vector<float> out(size_t(blocks) * 1024 * 2);
    m_Manager->GetKitSystem()->mixBlocks(blocks, out.data());
    return out;
}
