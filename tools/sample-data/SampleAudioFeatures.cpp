/*
 * Adds three compressed or tracker sounds to the sample scene, each as a clip with an audio source
 * of its own, below one root object that carries the script. The sounds are generated and encoded
 * on the spot, so no audio files are needed. The clips are made first, but the root is listed
 * before them; then each clip is followed by its source object, all numbered from one counter.
 */
#include "tools/sample-data/SampleAudioFeatures.h"

#include "Platform/AudioEncoding/AudioEncoding.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    const int32_t kFirstAudioFeaturesLocalID = 3400;

    // Wraps encoded bytes in a new clip, or returns null when no clip can be created. The type has
    // to name the encoding the bytes really have, as they are handed over just as they are.
    AudioClip* MakeClip(const char* name, const AudioEncoding::Bytes& bytes, int type, int streamMode)
    {
        AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (clip == nullptr)
            return nullptr;
        clip->Reset();
        clip->SetName(name);
        clip->SetAudioData(bytes.data(), bytes.size(), type, 0, streamMode, false);
        return clip;
    }

    // Lists the object and then its components under consecutive IDs. Call it once the last
    // component is attached, because later ones would be missed.
    void AddObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleAudioFeatures(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    using namespace AudioEncoding;
    int32_t localID = kFirstAudioFeaturesLocalID;
    const int frames = kSampleCompressedToneFrames, rate = kSampleCompressedToneRate;
    // Pairs a clip with the name of the game object that will play it.
    struct ClipToWrite
    {
        const char* source;
        AudioClip* clip;
    };
    // The order of the entries decides the local IDs. The Vorbis clip is the one given stream mode
    // 1; the other two get 0.
    const ClipToWrite clips[] = {
        { "Sample Vorbis Source",
            MakeClip("Sample Vorbis Tone", EncodeVorbis(Sine(frames, kSampleVorbisToneFrequency, rate), 1, rate), AudioKit::kSoundTypeOggVorbis, 1) },
        { "Sample MPEG Source",
            MakeClip("Sample MPEG Tone", EncodeMpeg(Sine(frames, kSampleMpegToneFrequency, rate), 1, rate), AudioKit::kSoundTypeMPEG, 0) },
        { "Sample Tracker Source", MakeClip("Sample Tracker Module", MakeMod(), AudioKit::kSoundTypeMOD, 0) },
    };

    Kesto::GameObject& root = CreateGameObjectWithComponents("Sample Audio Features", "Transform", nullptr);
    AddSampleScript(root, "SampleAudioFeatures", scripting, objects, localID);
    // Kept for the loop below, where each source object is attached to it.
    Transform* rootTransform = static_cast<Transform*>(root.QueryComponentExactClass(Transform::GetClassIDStatic()));
    AddObject(root, localID, objects);
    for (const ClipToWrite& entry : clips)
    {
        // A clip that could not be made takes its source object with it. No IDs are used up then,
        // so the following entries move down by four: the clip, the object, its Transform and its
        // AudioSource.
        if (entry.clip == nullptr)
            continue;
        objects.push_back({ entry.clip, localID++ });
        Kesto::GameObject& go = CreateGameObjectWithComponents(entry.source, "Transform", "AudioSource", nullptr);
        if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
            transform->SetParent(rootTransform, kLocalValuesStay);
        if (AudioSource* source = static_cast<AudioSource*>(go.QueryComponentExactClass(AudioSource::GetClassIDStatic())))
        {
            source->SetAudioClip(entry.clip);
            // All three sources stay silent at the start; otherwise they would sound together as
            // soon as the scene loads.
            source->SetPlayOnAwake(false);
        }
        AddObject(go, localID, objects);
    }
}
