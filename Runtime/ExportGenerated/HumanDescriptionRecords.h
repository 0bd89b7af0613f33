#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"

// The managed avatar description records as the avatar builder's binding reads them. The
// managed structs define the layout; a test compares these offsets with the runtime's.
struct MonoSkeletonBone
{
    MonoString* name;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    int transformModified;
};

struct MonoHumanLimit
{
    Vector3f min;
    Vector3f max;
    Vector3f center;
    Quaternionf preRotation;
    Quaternionf postRotation;
    float axisLength;
    // 1 (use the avatar's defaults) or 0; the native description keeps "modified" as the negation.
    int useDefaultValues;
};

struct MonoHumanBone
{
    MonoString* boneName;
    MonoString* humanName;
    MonoHumanLimit limit;
};

struct MonoHumanDescription
{
    MonoArray* human;
    MonoArray* skeleton;
    float armTwist;
    float foreArmTwist;
    float upperLegTwist;
    float legTwist;
    float armStretch;
    float legStretch;
    float feetSpacing;
};
