// A hierarchy of 20,000 transforms (fan-out 4, depth 8). Each frame moves the root and reads
// every transform's local-to-world matrix through the cache, against recomputing each matrix
// from its own parent chain with SetTRS and MultiplyMatrices4x4. Prints the time per frame of
// each and their ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/MatrixKernels.h"
#include "bench/BenchSmoke.h"

namespace
{
// With a fan-out of 4, seven full levels hold 5,461 transforms and eight hold 21,845, so 20,000
// end partway through the eighth. Raising the count past 21,845 without raising kMaxDepth makes
// main stop with an error.
const int kTransformCount = 20000;
const int kFanOut = 4;
const int kMaxDepth = 8;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Walks up the parents to collect the chain, leaf first, then multiplies the local matrices from
// the root back down. It reads only local values, so its result does not depend on the cached
// matrices it is compared with. The matrix passed in is overwritten, so callers can reuse one.
void RecomputeFromChain(Transform& transform, Matrix4x4f& world)
{
    // The walk does not check this array's bounds; main has already refused any hierarchy with a
    // depth index of 8 or more.
    Transform* chain[kMaxDepth + 1];
    int count = 0;
    for (Transform* t = &transform; t != nullptr; t = t->GetParent())
        chain[count++] = t;
    // The root has no parent, so its local matrix is its world matrix and starts the product.
    world.SetTRS(chain[count - 1]->GetLocalPosition(), chain[count - 1]->GetLocalRotation(), chain[count - 1]->GetLocalScale());
    for (int i = count - 2; i >= 0; --i)
    {
        Matrix4x4f local;
        local.SetTRS(chain[i]->GetLocalPosition(), chain[i]->GetLocalRotation(), chain[i]->GetLocalScale());
        // The running product is both an input and the destination, so the multiply has to accept
        // that overlap.
        MultiplyMatrices4x4(&world, &local, &world);
    }
}
}

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1 below, which keeps the divisions by
    // the frame count valid.
    int frames = argc > 1 ? atoi(argv[1]) : BenchCount(60, 2);
    if (frames < 1)
        frames = 1;

    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Transform();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();

    // Breadth first: each level's transforms have kFanOut children, until the count is reached.
    std::vector<Transform*> transforms;
    // Runs parallel to transforms and counts from 0 at the root.
    std::vector<int> depth;
    transforms.reserve(kTransformCount);
    for (int i = 0; i < kTransformCount; ++i)
    {
        Kesto::GameObject* go = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        Transform* t = static_cast<Transform*>(Object::CreateByClassID(4, 0, kMemBaseObject, kRegisterNow));
        go->AddComponentNoNotify(t);
        t->Reset();
        float f = float(i % 97);
        t->SetLocalTRS(Vector3f(0.5f + 0.01f * f, 1.0f, -0.25f), EulerToQuaternion(Vector3f(0.01f * f, 0.2f, -0.05f)),
            i % 5 == 0 ? Vector3f(1.0f, 1.1f, 0.9f) : Vector3f(1.0f, 1.0f, 1.0f));
        if (i > 0)
        {
            // Transforms 1 to 4 get parent 0, 5 to 8 get parent 1, and so on. The parent's index
            // is always smaller than i, so it already exists.
            int parent = (i - 1) / kFanOut;
            t->SetParent(transforms[size_t(parent)], kLocalValuesStay);
            depth.push_back(depth[size_t(parent)] + 1);
        }
        else
            depth.push_back(0);
        transforms.push_back(t);
    }
    // Breadth-first filling makes the last transform one of the deepest, so checking it alone is
    // enough.
    if (depth.back() >= kMaxDepth)
    {
        printf("hierarchy deeper than %d levels\n", kMaxDepth);
        return 1;
    }

    Transform& root = *transforms[0];
    double cached = 1e30, recompute = 1e30;
    float checksum = 0.0f;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame)
        {
            // Moving the root changes the world matrix of every transform, so each frame has the
            // whole hierarchy to bring up to date.
            root.SetLocalPosition(Vector3f(float(frame) * 0.001f, 0.0f, 0.0f));
            for (Transform* t : transforms)
                checksum += t->GetLocalToWorldMatrix()[12];
        }
        double s = Seconds(start) / frames;
        cached = s < cached ? s : cached;

        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame)
        {
            // The same root positions as in the cached loop: both do the same frames, and the
            // subtraction below cancels the sums up to rounding.
            root.SetLocalPosition(Vector3f(float(frame) * 0.001f, 0.0f, 0.0f));
            Matrix4x4f world;
            for (Transform* t : transforms)
            {
                RecomputeFromChain(*t, world);
                checksum -= world[12];
            }
        }
        s = Seconds(start) / frames;
        recompute = s < recompute ? s : recompute;
    }

    // Both ways agree on the last frame.
    Matrix4x4f reference;
    // The root has not moved since the last recompute frame, so both matrices describe the same
    // pose. The largest absolute difference over all elements decides the exit code.
    float worst = 0.0f;
    for (Transform* t : transforms)
    {
        RecomputeFromChain(*t, reference);
        const Matrix4x4f& m = t->GetLocalToWorldMatrix();
        for (int i = 0; i < 16; ++i)
        {
            float d = m[i] - reference[i];
            d = d < 0 ? -d : d;
            worst = d > worst ? d : worst;
        }
    }

    printf("transform hierarchy: %d transforms, fan-out %d, depth %d, %d frames per round\n", kTransformCount, kFanOut,
        depth.back() + 1, frames);
    printf("  move root + read every matrix through the cache: %.3f ms per frame\n", cached * 1e3);
    printf("  recompute each matrix from its parent chain:     %.3f ms per frame\n", recompute * 1e3);
    printf("  ratio (recompute / cached): %.2f\n", recompute / cached);
    printf("  largest element difference: %g (checksum %g)\n", double(worst), double(checksum));
    return worst < 1e-3f ? 0 : 1;
}
