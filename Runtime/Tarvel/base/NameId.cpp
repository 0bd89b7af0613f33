#include "Runtime/Tarvel/base/NameId.h"

#include <cstring>
#include <mutex>

namespace tarvel
{
    namespace
    {
        const char* const kNames[kNameIdTableSize] = {
            "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W",
            "Result", "Min", "Max", "Value", "MinMin", "MinMax", "MaxMin", "MaxMax", "In", "Out",
            "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC", "WeightD", "WeightE",
            "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
            "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI", "XO",
            "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime", "TransitionDuration",
            "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
            "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
            "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource",
            "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ",
            "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
            "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX",
            "PlantFeet", "LeftFootSafeX", "RightFootSafeX",
            "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ",
        };

        uint32_t s_CRCTable[256];
        NameIdPair s_NameIds[kNameIdTableSize];
        std::once_flag s_Once;

        uint32_t UpdateCRC(const uint8_t* p, size_t length, uint32_t crc)
        {
            crc = ~crc;
            for (size_t i = 0; i < length; ++i)
                crc = s_CRCTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
            return ~crc;
        }

        void BuildTables()
        {
            for (uint32_t i = 0; i < 256; ++i)
            {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                s_CRCTable[i] = c;
            }
            memset(s_NameIds, 0, sizeof(s_NameIds));
            for (int i = 0; i < kNameIdTableSize; ++i)
            {
                s_NameIds[i].id = UpdateCRC(reinterpret_cast<const uint8_t*>(kNames[i]), strlen(kNames[i]), 0);
                s_NameIds[i].name = kNames[i];
            }
        }
    }

    void BuildNameHashTable()
    {
        std::call_once(s_Once, &BuildTables);
    }

    uint32_t ComputeCRC32(const void* bytes, size_t length, uint32_t crc)
    {
        BuildNameHashTable();
        return UpdateCRC(static_cast<const uint8_t*>(bytes), length, crc);
    }

    uint32_t ComputeNameId(const char* name)
    {
        return name == nullptr ? 0 : ComputeCRC32(name, strlen(name));
    }

    const NameIdPair* GetNameIdTable()
    {
        BuildNameHashTable();
        return s_NameIds;
    }

    uint32_t GetNameId(int index)
    {
        return index >= 0 && index < kNameIdTableSize ? GetNameIdTable()[index].id : 0;
    }

    const char* GetNameIdName(int index)
    {
        return index >= 0 && index < kNameIdTableSize ? GetNameIdTable()[index].name : "";
    }
}
