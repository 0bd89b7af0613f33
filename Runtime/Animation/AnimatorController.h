/*
 * Turns the runtime controller into an object class of its own with its own serialized version;
 * the stored fields all come from the base's transfer.
 */
#pragma once

// The player's controller asset: the runtime controller with the accessor of its constant.
#include "Runtime/Animation/RuntimeAnimatorController.h"

class AnimatorController : public RuntimeAnimatorController
{
    KESTO_DECLARE_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController, 91, false)
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    ~AnimatorController() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        Super::Transfer(transfer);
        // Padding after the base's fields lets whatever is stored next start on an aligned offset.
        transfer.Align();
    }

    void CheckConsistency() override {}

    static void InitializeClass() {}
    static void CleanupClass() {}
};

void RegisterClass_AnimatorController();
