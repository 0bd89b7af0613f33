/*
 * Holds the constant tables for bones, muscles and fingers and answers look-ups in both directions
 * between them. Position is what links the tables: those for the body follow the order of
 * kBoneNames, and kBoneMuscles stores positions in kMuscleNames, so reordering one means
 * reordering the others. Body muscles are found by reading or searching a table, while finger
 * muscles follow a regular layout of four per finger and are computed. A result of -1 means that
 * there is no such muscle or bone.
 */
#include "Runtime/Tarvel/human/Human.h"

// The fixed bone, muscle and finger tables: the vocabulary of every humanoid clip and avatar.
namespace tarvel
{
    namespace
    {
        // The position is the bone number used by constants such as kHips (0) and kJaw (23) and by
        // masks with one bit per bone.
        const char* const kBoneNames[kHumanBoneCount] = {
            "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot",
            "Spine", "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm",
            "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw" };

        // Pose arrays are indexed by these positions: 0 to 11 spine to head, 12 to 17 eyes and
        // jaw, 18 to 25 and 26 to 33 the legs, 34 to 42 and 43 to 51 the arms. Left and right
        // blocks keep the same inner order, so the counterpart of a leg muscle is 8 away and that
        // of an arm muscle 9.
        const char* const kMuscleNames[kHumanMuscleCount] = {
            "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
            "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
            "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
            "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
            "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
            "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
            "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
            "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
            "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
            "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
            "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
            "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out" };

        // X, Y, Z muscle of each body bone.
        const int32_t kBoneMuscles[kHumanBoneCount][3] = {
            { -1, -1, -1 }, { 20, 19, 18 }, { 28, 27, 26 }, { 22, -1, 21 }, { 30, -1, 29 }, { -1, 24, 23 }, { -1, 32, 31 },
            { 2, 1, 0 }, { 5, 4, 3 }, { 8, 7, 6 }, { 11, 10, 9 }, { -1, 35, 34 }, { -1, 44, 43 }, { 38, 37, 36 },
            { 47, 46, 45 }, { 40, -1, 39 }, { 49, -1, 48 }, { -1, 42, 41 }, { -1, 51, 50 }, { -1, -1, 25 }, { -1, -1, 33 },
            { -1, 13, 12 }, { -1, 15, 14 }, { -1, 17, 16 } };

        // A parent has a lower number than its children, so one forward pass over the bones meets
        // parents first. Chest, the parent of neck and shoulders, is optional, so a parent found
        // here may be unmapped.
        const int32_t kBoneParent[kHumanBoneCount] = {
            -1, 0, 0, 1, 2, 3, 4, 0, 7, 8, 9, 8, 8, 11, 12, 13, 14, 15, 16, 5, 6, 10, 10, 10 };

        // The entries add up to 82.5 and a human holds them as fractions of that, so the chest
        // starts at 24 / 82.5, about 0.29. Eyes and jaw weigh nothing and so don't shift the
        // centre of mass.
        const float kDefaultMass[kHumanBoneCount] = {
            12, 10, 10, 4, 4, 0.8f, 0.8f, 2.5f, 24, 1, 4, 0.5f, 0.5f, 2, 2, 1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0, 0, 0 };

// Fills BoneAxesDescription by position, so the arguments must follow its field order. The two
// limits take three numbers each and get 0 as their fourth, and the field before code is 1 in each
// row.
#define KESTO_AXES(px, py, pz, pw, hx, hy, hz, hw, mnx, mny, mnz, mxx, mxy, mxz, sx, sy, sz, sw, code) \
    { { px, py, pz, pw }, { hx, hy, hz, hw }, { mnx, mny, mnz, 0 }, { mxx, mxy, mxz, 0 }, { sx, sy, sz, sw }, 1, code }

        // One row per bone, in bone order. Apart from the hips, an axis whose range is 0 to 0 is
        // one that has -1 in kBoneMuscles, such as y of the lower arms; the two have to be changed
        // together. Left and right rows share their limits and differ, where they do, in the first
        // four numbers and the signs, so equal muscle values give mirrored movement.
        const BoneAxesDescription kBoneAxes[kHumanBoneCount] = {
            KESTO_AXES(0, 0, 0, 1, -1, 0, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 1, 0),
            KESTO_AXES(-0.268f, 0, 0, 1, 1, 0, 0, 0, -60, -60, -90, 60, 60, 50, 1, 1, 1, 1, 0),
            KESTO_AXES(-0.268f, 0, 0, 1, 1, 0, 0, 0, -60, -60, -90, 60, 60, 50, -1, -1, 1, 1, 0),
            KESTO_AXES(0.839f, 0, 0, 1, 1, 0, 0, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 1, 0),
            KESTO_AXES(0.839f, 0, 0, 1, 1, 0, 0, 0, -90, 0, -80, 90, 0, 80, -1, 1, -1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, -30, -50, 0, 30, 50, 1, 1, 1, 1, -2),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, -30, -50, 0, 30, 50, 1, -1, 1, 1, -2),
            KESTO_AXES(0, 0, 0, 1, -1, 0, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, -1, 0, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, -1, 0, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, -1, 0, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 1, 2),
            KESTO_AXES(0, 0, 0, 1, 0, 0, 1, 0, 0, -15, -15, 0, 15, 30, 1, 1, -1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, 0, 0, 1, 0, 0, -15, -15, 0, 15, 30, 1, 1, 1, 1, 0),
            KESTO_AXES(0, 0.268f, 0.364f, 1, 0, 0, 1, 0, -90, -100, -60, 90, 100, 100, 1, 1, -1, 1, 0),
            KESTO_AXES(0, -0.268f, -0.364f, 1, 0, 0, 1, 0, -90, -100, -60, 90, 100, 100, -1, 1, 1, 1, 0),
            KESTO_AXES(0, 0.839f, 0, 1, 0, 1, 0, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 1, 0),
            KESTO_AXES(0, -0.839f, 0, 1, 0, 1, 0, 0, -90, 0, -80, 90, 0, 80, -1, 1, 1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, 0, 0, 1, 0, 0, -40, -80, 0, 40, 80, 1, 1, -1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, 0, 0, 1, 0, 0, -40, -80, 0, 40, 80, 1, 1, 1, 1, 0),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 1, 3),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 1, 3),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, -20, -10, 0, 20, 15, 1, 1, -1, 1, 3),
            KESTO_AXES(0, 0, 0, 1, 1, 0, 0, 0, 0, -20, -10, 0, 20, 15, 1, -1, -1, 1, 3),
            KESTO_AXES(0.09f, 0, 0, 1, 1, 0, 0, 0, 0, -10, -10, 0, 10, 10, 1, 1, -1, 1, 3) };

        // One set of rows serves both hands, three per finger from base to tip. The y range is
        // open just in the first row of each finger, which matches the single Spread muscle per
        // finger; x has no range at all. Row 6, the base of the middle finger, spreads by 7.5 to
        // either side.
        const BoneAxesDescription kFingerAxes[kHandBoneCount] = {
            KESTO_AXES(0, 0.125f, 0.125f, 1, 0, 1, 0, 0, 0, -25, -20, 0, 25, 20, -1, -1, 1, -1, 0),
            KESTO_AXES(0, -0.2f, 0, 1, 0, 1, 0, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, -1, 0),
            KESTO_AXES(0, -0.2f, 0, 1, 0, 1, 0, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, -1, 0),
            KESTO_AXES(0, 0.08f, 0.3f, 1, 0, 0, 1, 0, 0, -20, -50, 0, 20, 50, -1, -1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0.04f, 0.3f, 1, 0, 0, 1, 0, 0, -7.5f, -50, 0, 7.5f, 50, -1, -1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, -0.04f, 0.3f, 1, 0, 0, 1, 0, 0, -7.5f, -50, 0, 7.5f, 50, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, -0.08f, 0.3f, 1, 0, 0, 1, 0, 0, -20, -50, 0, 20, 50, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0),
            KESTO_AXES(0, 0, 0.33f, 1, 0, 0, 1, 0, 0, 0, -45, 0, 0, 45, -1, 1, -1, -1, 0) };
#undef KESTO_AXES

        const char* const kFingerNames[5] = { "Thumb", "Index", "Middle", "Ring", "Little" };
        const char* const kPhalanxNames[3] = { "Proximal", "Intermediate", "Distal" };
        // Spread comes second, so a DoF number isn't a phalanx number: 0 and 1 both belong to the
        // proximal one, which is what the table below records.
        const char* const kFingerDoFNames[4] = { "1 Stretched", "Spread", "2 Stretched", "3 Stretched" };
        // The phalanx of each finger DoF.
        const int32_t kDoFPhalanx[4] = { 0, 0, 1, 2 };
    }

    // The plain accessors don't check their index; callers have to stay within the table.
    const char* HumanBoneName(int32_t bone) { return kBoneNames[bone]; }
    const char* HumanMuscleName(int32_t muscle) { return kMuscleNames[muscle]; }
    // Shifting a 32-bit mask by 32 or more is undefined, so larger numbers answer 0 before the
    // shift. A negative bone arrives as a huge unsigned number and gets 0 as well.
    int32_t HumanBoneRequired(uint32_t bone) { return bone < 32 ? int32_t((kHumanRequiredBoneMask >> bone) & 1) : 0; }
    // Axis 0, 1, 2 is x, y, z. The left lower arm (15) has 40 on x and 39 on z but -1 on y, so
    // callers must test the result before using it as an index.
    int32_t MuscleFromBone(int32_t bone, int32_t axis) { return kBoneMuscles[bone][axis]; }
    // Searches kBoneMuscles, where each muscle occurs once, so the first match is the one: 38
    // gives bone 13. Pass a real muscle number, since -1 matches the empty slots of the hips and
    // yields 0.
    int32_t BoneFromMuscle(int32_t muscle)
    {
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            for (int32_t axis = 0; axis < 3; ++axis)
                if (kBoneMuscles[bone][axis] == muscle)
                    return bone;
        return -1;
    }
    int32_t HumanBoneParent(int32_t bone) { return kBoneParent[bone]; }
    float HumanBoneDefaultMass(int32_t bone) { return kDefaultMass[bone]; }
    const BoneAxesDescription& GetBoneAxesDefaults(int32_t bone) { return kBoneAxes[bone]; }
    const char* GetFingerName(int32_t finger) { return kFingerNames[finger]; }
    const char* GetPhalanxName(int32_t phalanx) { return kPhalanxNames[phalanx]; }
    const char* GetFingerDoFName(int32_t dof) { return kFingerDoFNames[dof]; }
    int32_t HandMuscleFromBone(int32_t fingerBone, int32_t axis)
    {
        int32_t finger = fingerBone / 3, phalanx = fingerBone % 3;
        // Stretching is on z. The later phalanges add one to step over the Spread slot: bone 7 is
        // finger 2, phalanx 1, which gives 2 * 4 + 2 = 10.
        if (axis == 2)
            return finger * 4 + (phalanx == 0 ? 0 : phalanx + 1);
        // Spreading exists on the proximal phalanx alone: bone 3 gives 1 * 4 + 1 = 5, bone 4 gives
        // -1.
        if (axis == 1 && phalanx == 0)
            return finger * 4 + 1;
        return -1;
    }
    // The inverse of HandMuscleFromBone. DoFs 8 and 9 both lead to bone 6, as stretch and spread
    // share the proximal phalanx; 19 gives 4 * 3 + 2 = 14, the last bone.
    int32_t HandBoneFromMuscle(int32_t dof) { return (dof / 4) * 3 + kDoFPhalanx[dof % 4]; }
    const BoneAxesDescription& GetFingerAxesDefaults(int32_t fingerBone) { return kFingerAxes[fingerBone]; }
}
