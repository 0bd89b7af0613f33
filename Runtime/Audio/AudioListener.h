#pragma once

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"

// The ear of the scene: hands the kit its game object's position, velocity and orientation and
// puts the filters of its game object on the mix's effect branch.
class AudioListener : public AudioBehaviour
{
    KESTO_DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour, 81, false)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void AwakeAfterLoad(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void ApplyFilters();
    void ReleaseFilters();
    void DoUpdate();

    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    const Vector3f& GetPosition() const { return m_LastPosition; }

    static void InitializeClass();

private:
    int ResolveVelocityUpdateMode();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
    ListNode<AudioListener> m_Node;
};

void RegisterClass_AudioListener();
