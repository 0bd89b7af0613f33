/*
 * Holds the plain setting values of the joint types, and converts angles between degrees and
 * radians. A record has two layouts to keep: its memory order, which scripts copy, and its
 * Transfer order with the field names, through which a transfer object visits the values. Adding
 * or removing a field means looking at both places and at the size assertion near the end.
 */
#pragma once

#include <cstdint>

// The joint setting records. Scripts receive them field for field in this order.

struct JointSpring
{
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
};

struct JointMotor
{
    float targetVelocity = 0;
    float force = 0;
    // A 32-bit integer keeps the record at three 4-byte fields without padding, 12 bytes.
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
        transfer.Transfer(force, "force", 0x800);
        transfer.Transfer(freeSpin, "freeSpin", 0x100);
    }
};

// Six floats in memory, the hardnesses not serialized.
struct JointLimits
{
    float min = 0;
    float minBounce = 0;
    float minHardness = 0;
    float max = 0;
    float maxBounce = 0;
    float maxHardness = 0;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Transfer order pairs min with max, while memory keeps the three low-end values together,
        // so one order cannot stand in for the other.
        transfer.Transfer(min, "min", 0x800);
        transfer.Transfer(max, "max", 0x800);
        transfer.Transfer(minBounce, "minBounce", 0x800);
        transfer.Transfer(maxBounce, "maxBounce", 0x800);
    }
};

struct SoftJointLimit
{
    float limit = 0;
    float bounciness = 0;
    float spring = 0;
    float damper = 0;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", 0x800);
        transfer.Transfer(bounciness, "bounciness", 0x800);
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
    }
};

// mode: bit 0 position drive, bit 1 velocity drive.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0;
    float positionDamper = 0;
    // The largest finite float, so a default drive is in effect unlimited in force.
    float maximumForce = 3.4028235e38f;

    static const char* GetTypeString() { return "JointDrive"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", 0x800);
        transfer.Transfer(positionSpring, "positionSpring", 0x800);
        transfer.Transfer(positionDamper, "positionDamper", 0x800);
        transfer.Transfer(maximumForce, "maximumForce", 0x800);
    }
};

// The sizes catch an added or widened field, but not two swapped fields of equal size.
static_assert(sizeof(JointSpring) == 12, "JointSpring is copied to scripts");
static_assert(sizeof(JointMotor) == 12, "JointMotor is copied to scripts");
static_assert(sizeof(JointLimits) == 24, "JointLimits is copied to scripts");
static_assert(sizeof(SoftJointLimit) == 16, "SoftJointLimit is copied to scripts");
static_assert(sizeof(JointDrive) == 16, "JointDrive is copied to scripts");

// Degrees to the kit's radians and back.
inline float JointDegreesToRadians(float degrees)
{
    // A full turn of 360 degrees maps to 2 pi: 90 / 360 * 2 * 3.1415927 gives about 1.5708.
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
inline float JointRadiansToDegrees(float radians)
{
    return radians * 0.5f / 3.1415927f * 360.0f;
}
