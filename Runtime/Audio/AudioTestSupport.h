#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"

// A fresh audio manager at index 3 whose kit mixes only when asked (stereo, 48 kHz, blocks of
// 1024 frames), with a time manager; the audio classes registered once per test suite.
AudioManager* CreateTestAudioManager(bool manualMix = true);
void DestroyTestAudioManager(AudioManager*& manager);
void EnsureAudioClassesRegistered();

// A PCM WAV file: bits 8, 16 or 32 (integer).
std::vector<uint8_t> MakeTestWav(const std::vector<float>& samples, int channels, int rate, int bits);
std::vector<float> TestSine(int frames, double frequency, double rate, float amplitude);

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Kesto::GameObject& NewObject(const char* name, const char* component = nullptr, const char* second = nullptr);
    // A decoded sample clip made from WAV bytes.
    AudioClip& NewClip(const std::vector<float>& samples, int channels = 1, int bits = 16, bool threeD = false, int rate = 48000);
    // Mixes whole blocks and returns their interleaved stereo frames.
    std::vector<float> Mix(int blocks);
    template<class T>
    static T& Get(Kesto::GameObject& go)
    {
        return *static_cast<T*>(go.QueryComponentDerivedFrom(T::GetClassIDStatic()));
    }
    static Transform& TransformOf(Kesto::GameObject& go) { return Get<Transform>(go); }

    AudioManager* m_Manager = nullptr;
    std::vector<int> m_Made;
};

