#include <cstdint>
#include "Runtime/Filters/Mesh/Mesh.h"

#include <cmath>
#include "Runtime/Utilities/LogAssert.h"

// Bone weights and bind poses, with the reduced one- and two-bone forms, the per-bone boxes and
// the largest bone index, each built on request and kept until the skin changes.

void Mesh::ClearSkinCaches()
{
    m_TwoBoneSkin.clear();
    m_OneBoneSkin.clear();
    m_BoneBoxes.clear();
    m_MaxBoneIndex = -1;
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    WaitForReaders();
    ClearSkinCaches();
    const uint32_t vertexCount = GetVertexCount();
    if (count == 0 || weights == nullptr)
        m_Skin.clear();
    else if (count != vertexCount)
    {
        LogMessage("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", 0,
            "", 0, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    else
    {
        m_Skin.assign(weights, weights + count);
        SetChannelsDirty(0, false);
    }
    // Gaining or losing the skin moves the channels between the default and the skinned streams.
    ResizeVerticesWithDefaultLayouts(vertexCount, GetAvailableChannels());
    ConvertColorsToDeviceOrder();
    return true;
}

void Mesh::SetBindPoses(const Matrix4x4f* matrices, uint32_t count)
{
    if (matrices == nullptr)
        count = 0;
    m_BindPose.assign(matrices, matrices + count);
}

void Mesh::RefreshVertexLayout()
{
    ResizeVerticesWithDefaultLayouts(GetVertexCount(), GetAvailableChannels());
    ConvertColorsToDeviceOrder();
}

const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
        case 4:
            return m_Skin.data();
        case 2:
            if (m_TwoBoneSkin.empty())
            {
                m_TwoBoneSkin.resize_uninitialized(m_Skin.size());
                for (size_t v = 0; v < m_TwoBoneSkin.size(); ++v)
                {
                    const BoneInfluence& from = m_Skin[v];
                    TwoBoneInfluence& to = m_TwoBoneSkin[v];
                    // A vertex whose first two weights cancel out follows its first bone.
                    const float scale = 1.0f / (from.weight[0] + from.weight[1]);
                    to.weight[0] = std::isfinite(scale) ? from.weight[0] * scale : 1.0f;
                    to.weight[1] = std::isfinite(scale) ? from.weight[1] * scale : 0.0f;
                    to.boneIndex[0] = from.boneIndex[0];
                    to.boneIndex[1] = from.boneIndex[1];
                }
            }
            return m_TwoBoneSkin.data();
        case 1:
            if (m_OneBoneSkin.empty())
            {
                m_OneBoneSkin.resize_uninitialized(m_Skin.size());
                for (size_t v = 0; v < m_OneBoneSkin.size(); ++v)
                    m_OneBoneSkin[v] = m_Skin[v].boneIndex[0];
            }
            return m_OneBoneSkin.data();
        default:
            return nullptr;
    }
}

int32_t Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    // A negative index (only damaged data has one) counts as the largest possible, so that every
    // bone-count check refuses the skin.
    int32_t largest = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int32_t bone : influence.boneIndex)
            largest = std::max(largest, bone < 0 ? INT32_MAX : bone);
    m_MaxBoneIndex = largest;
    return largest;
}

const dynamic_array<MinMaxAABB>& Mesh::GetBoneBoxes()
{
    const size_t poses = m_BindPose.size();
    if (m_BoneBoxes.size() == poses)
        return m_BoneBoxes;
    m_BoneBoxes.clear();
    m_BoneBoxes.resize_initialized(poses, MinMaxAABB());
    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const size_t count = p.IsNull() ? 0 : std::min<size_t>(GetVertexCount(), m_Skin.size());
    for (size_t v = 0; v < count; ++v)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t bone = uint32_t(influence.boneIndex[k]);
            if (influence.weight[k] > 0.0f && bone < poses)
                m_BoneBoxes[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(p[v]));
        }
    }
    return m_BoneBoxes;
}
