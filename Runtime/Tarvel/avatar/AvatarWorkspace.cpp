#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"

#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    namespace
    {
        const Skeleton& AvatarSkeleton(const AvatarConstant& avatar)
        {
            static const Skeleton kEmpty;
            return avatar.m_Skeleton.IsNull() ? kEmpty : *avatar.m_Skeleton;
        }
    }

    AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        AvatarWorkspace* workspace = memory::ConstructObject<AvatarWorkspace>(allocator, 16);
        if (workspace == nullptr)
            return nullptr;
        const Skeleton& skeleton = AvatarSkeleton(avatar);
        workspace->m_SkeletonPose = CreateSkeletonPose(skeleton, allocator);
        workspace->m_LoopStartPose = CreateSkeletonPose(skeleton, allocator);
        workspace->m_LoopStopPose = CreateSkeletonPose(skeleton, allocator);
        workspace->m_NodeMask = memory::ConstructArray<NodeMaskWord>(allocator, skeleton.m_Count, 4);
        bool ok = workspace->m_SkeletonPose != nullptr && workspace->m_LoopStartPose != nullptr && workspace->m_LoopStopPose != nullptr &&
                  (skeleton.m_Count == 0 || workspace->m_NodeMask != nullptr);
        if (ok && avatar.IsHuman())
        {
            const Skeleton& human = *avatar.m_Human->m_Skeleton;
            workspace->m_HumanPose1 = CreateSkeletonPose(human, allocator);
            workspace->m_HumanPose2 = CreateSkeletonPose(human, allocator);
            workspace->m_HumanPose3 = CreateSkeletonPose(human, allocator);
            ok = workspace->m_HumanPose1 != nullptr && workspace->m_HumanPose2 != nullptr && workspace->m_HumanPose3 != nullptr;
        }
        if (!ok)
        {
            DestroyAvatarWorkspace(workspace, allocator);
            return nullptr;
        }
        return workspace;
    }

    void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
    {
        if (workspace == nullptr)
            return;
        for (SkeletonPose* pose : { workspace->m_SkeletonPose, workspace->m_LoopStartPose, workspace->m_LoopStopPose, workspace->m_HumanPose1,
                                    workspace->m_HumanPose2, workspace->m_HumanPose3 })
            DestroySkeletonPose(pose, allocator);
        memory::DeallocateObject(workspace->m_NodeMask, allocator);
        allocator.Deallocate(workspace);
    }

    AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        AvatarOutput* output = memory::ConstructObject<AvatarOutput>(allocator, 16);
        if (output == nullptr)
            return nullptr;
        output->m_SkeletonPose = CreateSkeletonPose(AvatarSkeleton(avatar), allocator);
        if (output->m_SkeletonPose == nullptr)
        {
            DestroyAvatarOutput(output, allocator);
            return nullptr;
        }
        return output;
    }

    void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
    {
        if (output == nullptr)
            return;
        DestroySkeletonPose(output->m_SkeletonPose, allocator);
        allocator.Deallocate(output);
    }
}
