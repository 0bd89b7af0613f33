/*
 * Keeps every joint setting in a field of its own and mirrors it into a D6 kit joint when one
 * exists. Most setters go through Store, which assigns the field and then has UpdateKitJoint write
 * all settings again. Targets are passed to the kit one by one, axes and anchor go through the
 * frame helpers, and the world-space and swap flags rebuild the joint. The getters read the fields
 * and not the kit, so they answer the same with or without a joint. Transfer runs through the same
 * fields for loading and saving.
 */
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"

namespace Kesto
{
    // The six-degree-of-freedom joint almost whole: each motion locked, limited or free, with
    // limits, drives, targets and projection.
    class ConfigurableJoint : public Joint
    {
        KESTO_DECLARE_OBJECT_CLASS(ConfigurableJoint, Kesto::Joint, 153, false)
    public:
        ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);
        ~ConfigurableJoint() override;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);

        void Reset() override;
        void SetAxis(const Vector3f& axis) override;
        void SetAnchor(const Vector3f& anchor) override;
        // Gives the frame in world space: the secondary axis becomes the normal, next to the main
        // axis.
        void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
        // Can be called while a joint is already simulating; its descriptor is then the starting
        // point for the new one.
        void Create() override;
        virtual void SetSecondaryAxis(const Vector3f& axis);

        // Does not change the joint component, and overwrites only the settings in desc, so the
        // caller decides which frames and bodies it carries.
        void FillDescriptor(PhysicsKit::D6JointDesc& desc) const;
        // Writes every setting into a simulating or unbound kit joint.
        void UpdateKitJoint();

        const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }
        // Motions: 0 locked, 1 limited, 2 free; index 0..2 linear x, y, z, 3..5 angular x, y, z.
        int GetMotion(int index) const { return *MotionSlot(const_cast<ConfigurableJoint*>(this), index); }
        // Unlike GetMotion, ignores an index outside 0..5. The motion value itself is stored as
        // given, without a range check.
        void SetMotion(int index, int motion);
        const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
        void SetLinearLimit(const SoftJointLimit& limit) { Store(m_LinearLimit, limit); }
        const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
        void SetLowAngularXLimit(const SoftJointLimit& limit) { Store(m_LowAngularXLimit, limit); }
        const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
        void SetHighAngularXLimit(const SoftJointLimit& limit) { Store(m_HighAngularXLimit, limit); }
        const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
        void SetAngularYLimit(const SoftJointLimit& limit) { Store(m_AngularYLimit, limit); }
        const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
        void SetAngularZLimit(const SoftJointLimit& limit) { Store(m_AngularZLimit, limit); }
        const JointDrive& GetXDrive() const { return m_XDrive; }
        void SetXDrive(const JointDrive& drive) { Store(m_XDrive, drive); }
        const JointDrive& GetYDrive() const { return m_YDrive; }
        void SetYDrive(const JointDrive& drive) { Store(m_YDrive, drive); }
        const JointDrive& GetZDrive() const { return m_ZDrive; }
        void SetZDrive(const JointDrive& drive) { Store(m_ZDrive, drive); }
        const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
        void SetAngularXDrive(const JointDrive& drive) { Store(m_AngularXDrive, drive); }
        const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
        void SetAngularYZDrive(const JointDrive& drive) { Store(m_AngularYZDrive, drive); }
        const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
        void SetSlerpDrive(const JointDrive& drive) { Store(m_SlerpDrive, drive); }
        int GetProjectionMode() const { return m_ProjectionMode; }
        void SetProjectionMode(int mode) { Store(m_ProjectionMode, mode); }
        float GetProjectionDistance() const { return m_ProjectionDistance; }
        void SetProjectionDistance(float distance) { Store(m_ProjectionDistance, distance); }
        float GetProjectionAngle() const { return m_ProjectionAngle; }
        void SetProjectionAngle(float angle) { Store(m_ProjectionAngle, angle); }
        int GetRotationDriveMode() const { return m_RotationDriveMode; }
        void SetRotationDriveMode(int mode) { Store(m_RotationDriveMode, mode); }
        bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
        // Rebuilds the joint even when the value does not change, and so does SetSwapBodies. Both
        // flags affect how frames are worked out or assigned to the bodies, which a plain settings
        // update leaves as they are.
        void SetConfiguredInWorldSpace(bool world);
        bool GetSwapBodies() const { return m_SwapBodies; }
        void SetSwapBodies(bool swap);
        const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
        // The four target setters bypass Store and hand the kit only the value that changed.
        void SetTargetPosition(const Vector3f& position);
        const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
        void SetTargetRotation(const Quaternionf& rotation);
        const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
        void SetTargetVelocity(const Vector3f& velocity);
        const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
        void SetTargetAngularVelocity(const Vector3f& velocity);

    private:
        static int* MotionSlot(ConfigurableJoint* joint, int index);
        // Null when there is no kit joint or when isD6Joint returns null, so callers test the
        // result before they use it.
        PhysicsKit::D6Joint* GetD6() const { return m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr; }
        // The field must be assigned first, because UpdateKitJoint takes its values from the
        // fields and not from an argument. Each call writes the whole descriptor, so setting the
        // x, y and z drives in turn on a live joint makes three full round trips.
        template<class T>
        void Store(T& field, const T& value)
        {
            field = value;
            UpdateKitJoint();
        }
        void Rebuild();

        // Numbered 0..2 here and 3..5 on the next line by MotionSlot; its array has to follow if a
        // motion is added or moved.
        int m_XMotion, m_YMotion, m_ZMotion;
        int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
        // One limit shared by the three linear axes; there is no separate limit for x, y or z.
        SoftJointLimit m_LinearLimit;
        // Combined with m_HighAngularXLimit into the two ends of the twist limit.
        SoftJointLimit m_LowAngularXLimit;
        SoftJointLimit m_HighAngularXLimit;
        // Limits swing1, the turn about y, while m_AngularZLimit does the same for swing2 about z.
        SoftJointLimit m_AngularYLimit;
        SoftJointLimit m_AngularZLimit;
        JointDrive m_XDrive, m_YDrive, m_ZDrive;
        // One drive for both swings, so y and z cannot be driven with different settings.
        JointDrive m_AngularYZDrive;
        JointDrive m_AngularXDrive;
        // Handed to the kit in every mode, with the flag from m_RotationDriveMode telling the kit
        // whether to use it.
        JointDrive m_SlerpDrive;
        int m_ProjectionMode;
        float m_ProjectionDistance;
        // In degrees, as the user sets it; FillDescriptor converts it to radians.
        float m_ProjectionAngle;
        int m_RotationDriveMode;
        // Decides in CalculateWorldFrame whether the axes are taken as world directions or turned
        // by the transform.
        bool m_ConfiguredInWorldSpace;
        // Makes Create exchange the anchors, axes and normals of the two bodies, but only when the
        // frames were newly computed.
        bool m_SwapBodies;
        Vector3f m_TargetPosition;
        Quaternionf m_TargetRotation;
        Vector3f m_TargetVelocity;
        Vector3f m_TargetAngularVelocity;
        Vector3f m_SecondaryAxis;
    };

    // Loading and saving share this one list, so its order and names describe the stored data; a
    // reordered or renamed entry would no longer match what was saved. The order is not that of
    // the declarations: the linear targets, for example, come before the drives.
    template<class TransferFunction>
    void ConfigurableJoint::Transfer(TransferFunction& transfer)
    {
        TransferHead(transfer, true, true);
        transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
        transfer.Transfer(m_XMotion, "m_XMotion");
        transfer.Transfer(m_YMotion, "m_YMotion");
        transfer.Transfer(m_ZMotion, "m_ZMotion");
        transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
        transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
        transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
        transfer.Transfer(m_LinearLimit, "m_LinearLimit");
        transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
        transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
        transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
        transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
        transfer.Transfer(m_TargetPosition, "m_TargetPosition");
        transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
        transfer.Transfer(m_XDrive, "m_XDrive");
        transfer.Transfer(m_YDrive, "m_YDrive");
        transfer.Transfer(m_ZDrive, "m_ZDrive");
        transfer.Transfer(m_TargetRotation, "m_TargetRotation");
        transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
        transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
        transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
        transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
        transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
        transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
        transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
        transfer.Transfer(m_SwapBodies, "m_SwapBodies");
        // The two bools before this can leave the stream off its boundary, so it is aligned before
        // the tail goes on.
        transfer.Align();
        TransferTail(transfer);
    }
}

void RegisterClass_ConfigurableJoint();
