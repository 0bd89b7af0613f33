using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class CharacterControllerBindingTests
    {
        // A controller 2 high, centred, its foot 0.1 above a floor of its own.
        static CharacterController NewController(PhysicsScene scene, float x)
        {
            scene.Box("Controller Floor", new Vector3(x, 499.5f, 0), new Vector3(20, 1, 20));
            return scene.Add<CharacterController>("Controller", new Vector3(x, 501.1f, 0));
        }

        public static void TestMoveReportsTheFlagsAndIsGroundedIsBit4()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                CharacterController controller = NewController(scene, 0);
                Check.Near(2, controller.height, 1e-6, "height");
                Check.Near(45, controller.slopeLimit, 1e-6, "slope limit");
                Check.Near(0.3, controller.stepOffset, 1e-6, "step offset");
                Check.False(controller.isGrounded, "in the air");
                CollisionFlags flags = controller.Move(new Vector3(0, -0.5f, 0));
                Check.True((flags & CollisionFlags.Below) != 0, "blocked below: " + flags);
                Check.Equal(flags, controller.collisionFlags, "the stored flags");
                Check.True(controller.isGrounded, "grounded");
                Check.Near(501.0, controller.transform.position.y, 0.1, "standing on the floor");
                Check.Equal(CollisionFlags.None, controller.Move(new Vector3(0, 0.5f, 0)), "nothing above");
                Check.False(controller.isGrounded, "bit 4 clear");
                controller.Move(new Vector3(0, -1, 0));
                float x = controller.transform.position.x;
                for (int i = 0; i < 5; ++i)
                {
                    bool grounded = controller.SimpleMove(new Vector3(1, 0, 0));
                    Check.Equal(controller.isGrounded, grounded, "SimpleMove answers isGrounded");
                }
                Check.True(controller.transform.position.x >= x, "carried along +x");
            }
        }

        public static void TestSettingsReadBackAndGoneControllersRaise()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                CharacterController controller = NewController(scene, 100);
                // property, value set, value read back
                object[][] cases =
                {
                    new object[] { "radius", 0.5f, 0.5f },
                    new object[] { "height", 3.0f, 3.0f },
                    new object[] { "slopeLimit", 30.0f, 30.0f },
                    new object[] { "stepOffset", 0.4f, 0.4f },
                    new object[] { "detectCollisions", false, false },
                    new object[] { "detectCollisions", true, true },
                    new object[] { "center", new Vector3(0, 1, 0), new Vector3(0, 1, 0) },
                };
                foreach (object[] c in cases)
                {
                    PropertyInfo property = typeof(CharacterController).GetProperty((string)c[0]);
                    property.SetValue(controller, c[1], null);
                    Check.Equal(c[2], property.GetValue(controller, null), (string)c[0]);
                }
                Check.Equal(Vector3.zero, controller.velocity, "no move yet");
                KestoEngine.Object.DestroyImmediate(controller.gameObject);
                Check.Equal("", Check.Throws<NullReferenceException>(() => controller.Move(Vector3.down)).Message, "Move");
                Check.Equal("", Check.Throws<NullReferenceException>(() => controller.SimpleMove(Vector3.down)).Message, "SimpleMove");
                Check.Equal("", Check.Throws<NullReferenceException>(() => { bool g = controller.isGrounded; }).Message, "isGrounded");
            }
        }

        // SimpleMove walks on x and z only: a speed with y 100 moves a twin exactly as y 0.
        public static void TestSimpleMoveIgnoresTheVerticalSpeed()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                CharacterController up = NewController(scene, 200), level = NewController(scene, 300);
                up.Move(Vector3.down);
                level.Move(Vector3.down);
                Vector3 upStart = up.transform.position, levelStart = level.transform.position;
                for (int i = 0; i < 10; ++i)
                {
                    Check.True(up.SimpleMove(new Vector3(1, 100, 0.5f)), "on ground");
                    Check.True(level.SimpleMove(new Vector3(1, 0, 0.5f)), "on ground");
                }
                Vector3 upMoved = up.transform.position - upStart, levelMoved = level.transform.position - levelStart;
                Check.True(levelMoved.x > 0.05f, "walked: " + levelMoved);
                Check.True(Vector3.Distance(levelMoved, upMoved) < 1e-3f, upMoved.ToString("F6") + " against " + levelMoved.ToString("F6"));
                Check.Near(0, upMoved.y, 1e-3, "still on the floor");
            }
        }
    }
}
