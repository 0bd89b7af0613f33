/*
 * Stores an empty controller and a two-layer one, then spoils the latter in two ways: by cutting
 * or patching its bytes, and by changing the constant it was built from and setting it again. The
 * byte edits work on copies of one good record. The bad index comes last, because it alters the
 * controller itself.
 */
#include "fuzz/seeds/AnimatorControllerSeeds.h"

#include <cstring>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"

namespace
{
    // Returns a copy of the bytes taken after CompleteWriting, so the controller can be altered or
    // destroyed afterwards.
    std::vector<uint8_t> Stored(AnimatorController& controller)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        controller.VirtualTransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // Returns null when the object can't be created. Otherwise the caller owns the controller and
    // ends it with DestroySingleObject.
    AnimatorController* Make(const char* name)
    {
        AnimatorController* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kRegisterNow));
        if (controller != nullptr)
            controller->SetName(name);
        return controller;
    }
}

void AnimatorControllerSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes))
{
    AnimatorController* empty = Make("Empty");
    AnimatorController* controller = Make("Seed");
    if (empty == nullptr || controller == nullptr)
        return;
    put("controller-empty", Stored(*empty));

    tarvel::memory::ChainedAllocator scratch;
    // The constant is built in scratch, which must outlive both SetControllerConstant calls, as
    // the second one reuses it.
    tarvel::ControllerConstant* constant = tarvel::MakeTwoLayerController(scratch);
    if (constant == nullptr || !controller->SetControllerConstant(*constant))
        return;
    // The table is keyed by the id computed from a name, so key and text must come from the same
    // string.
    controller->GetTOS()[tarvel::ComputeNameId("Base")] = "Base";
    controller->GetTOS()[tarvel::ComputeNameId("Upper")] = "Upper";
    const std::vector<uint8_t> good = Stored(*controller);
    put("controller", good);
    // Cuts at one to four fifths: a record of 500 bytes gives 100, 200, 300 and 400. A fifth part
    // would be the whole record again.
    for (int part = 1; part <= 4; ++part)
        put("controller-cut-" + std::to_string(part), std::vector<uint8_t>(good.begin(), good.begin() + good.size() * part / 5));
    // The layer count follows the name and the blob size.
    const size_t layers = 4 + ((strlen("Seed") + 3) & ~size_t(3)) + 4;
    // For "Seed" the offset is 4 + 4 + 4 = 12. The test keeps the four-byte patch inside the
    // record.
    if (layers + 4 <= good.size())
    {
        std::vector<uint8_t> huge = good;
        const int32_t big = 0x7FFFFFF0;
        memcpy(&huge[layers], &big, 4);
        put("controller-huge-count", huge);
    }
    // The second layer's state machine index raised past the two machines.
    const_cast<tarvel::HumanLayerConstant&>(constant->GetLayer(1)).m_StateMachineIndex = 5;
    // Two machines leave 0 and 1 as valid indices, so 5 names none. The seed is written only if
    // the setter accepts the changed constant.
    if (controller->SetControllerConstant(*constant))
        put("controller-bad-index", Stored(*controller));
    DestroySingleObject(controller);
    DestroySingleObject(empty);
}
