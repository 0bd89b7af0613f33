#include "fuzz/seeds/ClothSeeds.h"

#include <cmath>
#include <cstring>
#include "fuzz/seeds/SeedWriting.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Cooking.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/MemoryStream.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/SkinnedCloth.h"

void ClothSeeds()
{
    // The cooked stream target: bit 1 of the lead picks a cloth mesh.
    const float sheet[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 } };
    const uint16_t sheetTriangles[6] = { 0, 2, 1, 1, 2, 3 };
    PhysicsKit::ClothMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.points = sheet;
    desc.triangles = sheetTriangles;
    desc.triangleStrideBytes = 6;
    desc.flags = PhysicsKit::kClothMesh16BitIndices | PhysicsKit::kClothMeshTearable;
    MemoryStream stream(nullptr, 0);
    if (PhysicsKit::CookClothMesh(desc, stream))
    {
        const std::vector<uint8_t> cooked = WithLead(2, std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWritePosition()));
        Put("CookedMeshStreamFuzzer", "cloth-sheet", cooked);
        Put("CookedMeshStreamFuzzer", "cloth-sheet-cut", Cut(cooked, cooked.size() - 5));
        std::vector<uint8_t> pastPoints = cooked;
        pastPoints[1 + 20 + 48] = 9;
        Put("CookedMeshStreamFuzzer", "cloth-index-past-points", pastPoints);
    }
    // The transfer target: lead 0 an interactive cloth, 1 a skinned cloth.
    const char* transfer = "ClothTransferFuzzer";
    Kesto::InteractiveCloth* interactive = static_cast<Kesto::InteractiveCloth*>(
        Object::CreateByClassID(Kesto::InteractiveCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    Kesto::SkinnedCloth* skinned = static_cast<Kesto::SkinnedCloth*>(
        Object::CreateByClassID(Kesto::SkinnedCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (interactive == nullptr || skinned == nullptr)
        return;
    interactive->Reset();
    interactive->SetTearFactor(0.5f);
    interactive->SetPressure(1);
    interactive->SetRandomAcceleration(Vector3f(1, 0, 0));
    interactive->GetAttachedColliders().push_back(Kesto::ClothAttachment());
    skinned->Reset();
    const std::vector<uint8_t> cloth = WithLead(0, StoredData(*interactive));
    Put(transfer, "interactive-cloth", cloth);
    Put(transfer, "interactive-cloth-cut", Cut(cloth, cloth.size() / 2));
    std::vector<uint8_t> bad = cloth;
    const float nan = std::nanf(""), inf = INFINITY;
    if (bad.size() > 40)
    {
        memcpy(&bad[8], &nan, 4);
        memcpy(&bad[20], &inf, 4);
    }
    Put(transfer, "interactive-cloth-non-finite", bad);
    std::vector<uint8_t> coefficients = WithLead(1, StoredData(*skinned));
    // A coefficient count far past the bytes.
    const uint32_t many = 0x40000000u;
    if (coefficients.size() >= 4)
        memcpy(&coefficients[coefficients.size() - 4], &many, 4);
    Put(transfer, "skinned-cloth", WithLead(1, StoredData(*skinned)));
    Put(transfer, "skinned-cloth-huge-count", coefficients);
    DestroySingleObject(interactive);
    DestroySingleObject(skinned);
}
