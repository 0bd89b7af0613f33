using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class JointBindingTests
    {
        static T NewJoint<T>(PhysicsScene scene, string name, Vector3 position) where T : Joint
        {
            // The joint brings its body.
            return scene.Add<T>(name, position, typeof(BoxCollider));
        }

        static void CheckReadBack(object target, object[][] cases)
        {
            foreach (object[] c in cases)
            {
                PropertyInfo property = target.GetType().GetProperty((string)c[0]);
                property.SetValue(target, c[1], null);
                Check.Equal(c[2], property.GetValue(target, null), target.GetType().Name + "." + c[0]);
            }
        }

        // The connected body takes null and gone bodies; the base settings read back.
        public static void TestJointBaseSettings()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                FixedJoint joint = NewJoint<FixedJoint>(scene, "Fixed", new Vector3(0, 400, 0));
                Rigidbody other = scene.Add<Rigidbody>("Fixed Other", new Vector3(0, 402, 0), typeof(BoxCollider));
                Check.True(joint.connectedBody == null, "the world");
                joint.connectedBody = other;
                Check.True(object.ReferenceEquals(other, joint.connectedBody), "the body");
                joint.connectedBody = null;
                Check.True(joint.connectedBody == null, "null");
                Rigidbody gone = scene.Add<Rigidbody>("Fixed Gone", new Vector3(0, 404, 0));
                KestoEngine.Object.DestroyImmediate(gone.gameObject);
                joint.connectedBody = gone;
                Check.True(joint.connectedBody == null, "a gone body reads as null");
                CheckReadBack(joint, new object[][]
                {
                    new object[] { "axis", new Vector3(0, 0, 1), new Vector3(0, 0, 1) },
                    new object[] { "anchor", new Vector3(0, 0.5f, 0), new Vector3(0, 0.5f, 0) },
                    new object[] { "breakForce", float.PositiveInfinity, float.PositiveInfinity },
                    new object[] { "breakForce", 1000.0f, 1000.0f },
                    new object[] { "breakTorque", float.PositiveInfinity, float.PositiveInfinity },
                });
            }
        }

        // The hinge's limits read back as set, reversed or not; angle and velocity read 0 without a
        // kit joint.
        public static void TestHingeRecordsReadBackAsSet()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                HingeJoint hinge = NewJoint<HingeJoint>(scene, "Hinge", new Vector3(0, 410, 0));
                Check.True(hinge.gameObject.hingeJoint == hinge && hinge.hingeJoint == hinge, "the accessors");
                JointLimits limits = new JointLimits();
                limits.min = 50;
                limits.max = -20;
                limits.minBounce = 0.25f;
                hinge.limits = limits;
                hinge.useLimits = true;
                JointLimits read = hinge.limits;
                Check.Equal(50.0f, read.min, "min as set");
                Check.Equal(-20.0f, read.max, "max as set");
                Check.Equal(0.25f, read.minBounce, "bounce");
                Check.Equal(0.0f, (float)RecordFields.Read(read, "m_MinHardness"), "the third values stay 0");
                Check.True(hinge.useLimits, "useLimits");
                read.min = 10;
                Check.Equal(50.0f, hinge.limits.min, "a changed copy leaves the hinge alone");

                JointMotor motor = RecordFields.Make<JointMotor>("m_TargetVelocity", 90.0f, "m_Force", 5.0f, "m_FreeSpin", 1);
                hinge.motor = motor;
                Check.Equal(motor, hinge.motor, "motor");
                JointSpring spring = new JointSpring();
                spring.spring = 10;
                spring.damper = 1;
                spring.targetPosition = 45;
                hinge.spring = spring;
                Check.Equal(45.0f, hinge.spring.targetPosition, "spring");
                CheckReadBack(hinge, new object[][]
                {
                    new object[] { "useMotor", true, true },
                    new object[] { "useSpring", true, true },
                    new object[] { "useMotor", false, false },
                });
                hinge.gameObject.SetActive(false);
                Check.Equal(0.0f, hinge.angle, "inactive: no angle");
                Check.Equal(0.0f, hinge.velocity, "inactive: no velocity");
                Check.Equal(50.0f, hinge.limits.min, "the stored limits stay");
            }
        }

        // A live character joint keeps its target rotation normalised, the identity when too short.
        public static void TestCharacterJointTargetRotation()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                CharacterJoint joint = NewJoint<CharacterJoint>(scene, "Character", new Vector3(0, 420, 0));
                // set, read back
                object[][] cases =
                {
                    new object[] { new Quaternion(0, 0, 0, 0), Quaternion.identity },
                    new object[] { new Quaternion(0, 0, 0, 2), Quaternion.identity },
                    new object[] { new Quaternion(0, 3, 0, 4), new Quaternion(0, 0.6f, 0, 0.8f) },
                };
                foreach (object[] c in cases)
                {
                    joint.targetRotation = (Quaternion)c[0];
                    Quaternion read = joint.targetRotation;
                    Quaternion expected = (Quaternion)c[1];
                    Check.True(Mathf.Abs(read.x - expected.x) < 1e-6f && Mathf.Abs(read.y - expected.y) < 1e-6f &&
                        Mathf.Abs(read.z - expected.z) < 1e-6f && Mathf.Abs(read.w - expected.w) < 1e-6f, c[0] + " read " + read);
                }
                SoftJointLimit swing = RecordFields.Make<SoftJointLimit>("m_Limit", 40.0f, "m_Bounciness", 0.5f, "m_Spring", 1.0f, "m_Damper", 2.0f);
                joint.swing1Limit = swing;
                Check.Equal(swing, joint.swing1Limit, "swing1Limit");
                joint.lowTwistLimit = RecordFields.Make<SoftJointLimit>("m_Limit", -30.0f);
                Check.Equal(-30.0f, (float)RecordFields.Read(joint.lowTwistLimit, "m_Limit"), "lowTwistLimit");
                JointDrive drive = RecordFields.Make<JointDrive>("m_Mode", JointDriveMode.Position, "m_PositionSpring", 10.0f);
                joint.rotationDrive = drive;
                Check.Equal(drive, joint.rotationDrive, "rotationDrive: maximumForce 0 stays 0");
                CheckReadBack(joint, new object[][]
                {
                    new object[] { "swingAxis", new Vector3(1, 0, 0), new Vector3(1, 0, 0) },
                    new object[] { "targetAngularVelocity", new Vector3(0, 1, 0), new Vector3(0, 1, 0) },
                });
            }
        }

        // Every setting goes through the joint's own setter and reads back.
        public static void TestSpringAndConfigurableJointSettingsReadBack()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                SpringJoint spring = NewJoint<SpringJoint>(scene, "Spring", new Vector3(0, 430, 0));
                CheckReadBack(spring, new object[][]
                {
                    new object[] { "spring", 20.0f, 20.0f },
                    new object[] { "damper", 0.5f, 0.5f },
                    new object[] { "minDistance", 0.25f, 0.25f },
                    new object[] { "maxDistance", 2.0f, 2.0f },
                });
                ConfigurableJoint joint = NewJoint<ConfigurableJoint>(scene, "Configurable", new Vector3(0, 435, 0));
                Check.Equal(ConfigurableJointMotion.Free, joint.xMotion, "free by default");
                Check.Equal(Quaternion.identity, joint.targetRotation, "the identity by default");
                CheckReadBack(joint, new object[][]
                {
                    new object[] { "xMotion", ConfigurableJointMotion.Limited, ConfigurableJointMotion.Limited },
                    new object[] { "yMotion", ConfigurableJointMotion.Locked, ConfigurableJointMotion.Locked },
                    new object[] { "zMotion", ConfigurableJointMotion.Locked, ConfigurableJointMotion.Locked },
                    new object[] { "angularXMotion", ConfigurableJointMotion.Limited, ConfigurableJointMotion.Limited },
                    new object[] { "angularYMotion", ConfigurableJointMotion.Locked, ConfigurableJointMotion.Locked },
                    new object[] { "angularZMotion", ConfigurableJointMotion.Free, ConfigurableJointMotion.Free },
                    new object[] { "secondaryAxis", new Vector3(0, 0, 1), new Vector3(0, 0, 1) },
                    new object[] { "targetPosition", new Vector3(0.5f, 0, 0), new Vector3(0.5f, 0, 0) },
                    new object[] { "targetVelocity", new Vector3(1, 0, 0), new Vector3(1, 0, 0) },
                    new object[] { "targetAngularVelocity", new Vector3(0, 0, 2), new Vector3(0, 0, 2) },
                    new object[] { "targetRotation", new Quaternion(0, 0, 0.6f, 0.8f), new Quaternion(0, 0, 0.6f, 0.8f) },
                    new object[] { "rotationDriveMode", RotationDriveMode.Slerp, RotationDriveMode.Slerp },
                    new object[] { "rotationDriveMode", (RotationDriveMode)7, (RotationDriveMode)7 },
                    new object[] { "projectionMode", JointProjectionMode.PointDistance, JointProjectionMode.PointDistance },
                    new object[] { "projectionDistance", 0.2f, 0.2f },
                    new object[] { "projectionAngle", 10.0f, 10.0f },
                    new object[] { "configuredInWorldSpace", true, true },
                    new object[] { "swapBodies", true, true },
                    new object[] { "swapBodies", false, false },
                });
                SoftJointLimit low = RecordFields.Make<SoftJointLimit>("m_Limit", 30.0f), high = RecordFields.Make<SoftJointLimit>("m_Limit", -10.0f);
                joint.lowAngularXLimit = low;
                joint.highAngularXLimit = high;
                Check.Equal(low, joint.lowAngularXLimit, "a reversed pair is stored as set");
                Check.Equal(high, joint.highAngularXLimit, "both ends");
                joint.linearLimit = RecordFields.Make<SoftJointLimit>("m_Limit", 0.5f);
                Check.Equal(0.5f, (float)RecordFields.Read(joint.linearLimit, "m_Limit"), "linearLimit");
                JointDrive drive = RecordFields.Make<JointDrive>("m_Mode", JointDriveMode.PositionAndVelocity, "m_PositionSpring", 3.0f,
                    "m_PositionDamper", 0.5f, "m_MaximumForce", 0.0f);
                foreach (string name in new[] { "xDrive", "yDrive", "zDrive", "angularXDrive", "angularYZDrive", "slerpDrive" })
                {
                    PropertyInfo property = typeof(ConfigurableJoint).GetProperty(name);
                    property.SetValue(joint, drive, null);
                    Check.Equal(drive, property.GetValue(joint, null), name);
                }
            }
        }

        // Every call on a gone joint raises with an empty message.
        public static void TestGoneJointsRaise()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                HingeJoint hinge = NewJoint<HingeJoint>(scene, "Gone Hinge", new Vector3(0, 440, 0));
                KestoEngine.Object.DestroyImmediate(hinge.gameObject);
                Action[] calls =
                {
                    () => { JointLimits l = hinge.limits; },
                    () => hinge.useMotor = true,
                    () => { Rigidbody b = hinge.connectedBody; },
                    () => { float a = hinge.angle; },
                };
                for (int i = 0; i < calls.Length; ++i)
                    Check.Equal("", Check.Throws<NullReferenceException>(calls[i], "call " + i).Message, "call " + i);
            }
        }

        // The records through their accessors: free spin reaches the joint as the word 1, a copy
        // changed after reading leaves the joint alone, bouncyness is bounciness.
        public static void TestRecordsThroughTheirAccessors()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                HingeJoint hinge = NewJoint<HingeJoint>(scene, "Accessor Hinge", new Vector3(0, 450, 0));
                JointMotor motor = new JointMotor();
                motor.targetVelocity = 90;
                motor.force = 10;
                motor.freeSpin = true;
                hinge.motor = motor;
                JointMotor read = hinge.motor;
                Check.Equal(1, (int)RecordFields.Read(read, "m_FreeSpin"), "free spin reaches the joint as 1");
                Check.True(read.freeSpin, "and reads true");
                Check.Equal(90.0f, read.targetVelocity, "targetVelocity");
                Check.Equal(10.0f, read.force, "force");
                read.targetVelocity = 5;
                Check.Equal(90.0f, hinge.motor.targetVelocity, "a changed copy leaves the hinge alone");
                motor.freeSpin = false;
                hinge.motor = motor;
                Check.Equal(0, (int)RecordFields.Read(hinge.motor, "m_FreeSpin"), "false as 0");

                JointLimits limits = hinge.limits;
                limits.min = -10;
                limits.max = 50;
                Check.Equal(0.0f, hinge.limits.max, "not assigned back: unchanged");
                hinge.limits = limits;
                Check.Equal(50.0f, hinge.limits.max, "assigned back");

                CharacterJoint joint = NewJoint<CharacterJoint>(scene, "Accessor Character", new Vector3(0, 455, 0));
                SoftJointLimit swing = new SoftJointLimit();
                swing.limit = 40;
                swing.bouncyness = 0.3f;
                swing.spring = 2;
                swing.damper = 1;
                joint.swing1Limit = swing;
                SoftJointLimit back = joint.swing1Limit;
                Check.Equal(0.3f, back.bounciness, "bouncyness written, bounciness read");
                Check.Equal(back.bounciness, back.bouncyness, "one field");
                Check.Equal(40.0f, back.limit, "limit");
                JointDrive drive = new JointDrive();
                drive.mode = JointDriveMode.PositionAndVelocity;
                drive.positionSpring = 4;
                joint.rotationDrive = drive;
                Check.Equal(0.0f, joint.rotationDrive.maximumForce, "a script's drive keeps maximumForce 0");
                Check.Equal(JointDriveMode.PositionAndVelocity, joint.rotationDrive.mode, "mode");
            }
        }
    }
}
