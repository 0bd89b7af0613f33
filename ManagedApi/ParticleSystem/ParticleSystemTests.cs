using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The managed module particle system over its real internal calls, on systems made from
    // script that emit nothing by themselves.
    public class ParticleSystemTests
    {
        static ParticleSystem NewSystem(string name, out GameObject go)
        {
            go = new GameObject(name, typeof(ParticleSystem));
            ParticleSystem system = go.GetComponent<ParticleSystem>();
            system.emissionRate = 0;
            return system;
        }

        static ParticleSystem.Particle NewParticle(float x, float lifetime, float startLifetime, float size = 1)
        {
            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.position = new Vector3(x, 0, 0);
            p.lifetime = lifetime;
            p.startLifetime = startLifetime;
            p.size = size;
            p.color = new Color32(10, 20, 30, 40);
            return p;
        }

        static ParticleSystem.Particle[] NewParticles(int count)
        {
            ParticleSystem.Particle[] particles = new ParticleSystem.Particle[count];
            for (int i = 0; i < count; ++i)
                particles[i] = NewParticle(i, 3, 4);
            return particles;
        }

        public static void TestSetParticlesTakesTheSizeOrTheWholeArray()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Set Particles", out go);
            var cases = new[] { new { size = -1, set = 10 }, new { size = 3, set = 3 }, new { size = 25, set = 10 }, new { size = 0, set = 0 } };
            foreach (var c in cases)
            {
                system.SetParticles(NewParticles(10), c.size);
                Check.Equal(c.set, system.particleCount, "size " + c.size);
            }
            system.SetParticles(null, -1);
            Check.Equal(0, system.particleCount, "a null array sets none");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestLifetimesAreLimitedAndDeadParticlesLeft()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Lifetimes", out go);
            ParticleSystem.Particle[] particles = { NewParticle(0, -1, 2), NewParticle(1, 5, 2), NewParticle(2, 1, 2) };
            system.SetParticles(particles, particles.Length);
            Check.Equal(2, system.particleCount, "the particle with a lifetime of -1 is left out");
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[2];
            Check.Equal(2, system.GetParticles(back));
            float longest = Math.Max(back[0].lifetime, back[1].lifetime);
            Check.Equal(2f, longest, "a lifetime of 5 over a start lifetime of 2 is stored as 2");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestGetParticlesCopiesWhatFitsAndLeavesTheRest()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Get Particles", out go);
            system.SetParticles(NewParticles(7), -1);
            ParticleSystem.Particle[] out100 = new ParticleSystem.Particle[100];
            for (int i = 0; i < 100; ++i)
                out100[i] = NewParticle(-5, 9, 9, 0.5f);
            Check.Equal(7, system.GetParticles(out100));
            for (int i = 0; i < 7; ++i)
            {
                Check.Equal((float)i, out100[i].position.x, "particle " + i);
                Check.Equal((byte)30, out100[i].color.b, "the colour word crosses");
            }
            for (int i = 7; i < 100; ++i)
                Check.Equal(-5f, out100[i].position.x, "element " + i + " as it was");
            ParticleSystem.Particle[] out3 = new ParticleSystem.Particle[3];
            Check.Equal(3, system.GetParticles(out3), "no more than the array holds");
            Check.Equal(0, system.GetParticles(new ParticleSystem.Particle[0]));
            Check.Equal(0, system.GetParticles(null));
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestEmitAddsParticlesWithTheStartSettings()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Emit", out go);
            system.startLifetime = 4;
            system.Emit(0);
            system.Emit(-3);
            Check.Equal(0, system.particleCount, "no particle for a count of 0 or less");
            system.Emit(10);
            Check.Equal(10, system.particleCount);
            ParticleSystem.Particle[] emitted = new ParticleSystem.Particle[10];
            Check.Equal(10, system.GetParticles(emitted));
            Check.Equal(new Vector3(0, 1, 0), emitted[9].axisOfRotation, "the axis the system made for its particles");
            Check.Equal(4f, emitted[9].startLifetime, "the start lifetime set before");
            system.Emit(new Vector3(1, 2, 3), Vector3.zero, 0.5f, 0, new Color32(1, 2, 3, 4));
            Check.Equal(10, system.particleCount, "a particle without lifetime adds nothing");
            system.Emit(new Vector3(1, 2, 3), Vector3.zero, 0.5f, 1, new Color32(1, 2, 3, 4));
            Check.Equal(11, system.particleCount);
            system.Clear();
            Check.Equal(0, system.particleCount);
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestSettingsReadBackAndStartColourIsKeptAsBytes()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Settings", out go);
            system.startColor = new Color(1.5f, 0.5f, -1, 1);
            Check.Equal(new Color(1, 128 / 255f, 0, 1), system.startColor);
            system.simulationSpace = ParticleSystemSimulationSpace.World;
            Check.Equal(ParticleSystemSimulationSpace.World, system.simulationSpace);
            system.simulationSpace = ParticleSystemSimulationSpace.Local;
            Check.Equal(ParticleSystemSimulationSpace.Local, system.simulationSpace);
            var floats = new[] {
                new { name = "emissionRate", set = (Action<float>)(v => system.emissionRate = v), get = (Func<float>)(() => system.emissionRate) },
                new { name = "startSpeed", set = (Action<float>)(v => system.startSpeed = v), get = (Func<float>)(() => system.startSpeed) },
                new { name = "startSize", set = (Action<float>)(v => system.startSize = v), get = (Func<float>)(() => system.startSize) },
                new { name = "startRotation", set = (Action<float>)(v => system.startRotation = v), get = (Func<float>)(() => system.startRotation) },
                new { name = "gravityModifier", set = (Action<float>)(v => system.gravityModifier = v), get = (Func<float>)(() => system.gravityModifier) },
                new { name = "startDelay", set = (Action<float>)(v => system.startDelay = v), get = (Func<float>)(() => system.startDelay) },
                new { name = "playbackSpeed", set = (Action<float>)(v => system.playbackSpeed = v), get = (Func<float>)(() => system.playbackSpeed) },
            };
            foreach (var f in floats)
            {
                f.set(2.5f);
                Check.Equal(2.5f, f.get(), f.name);
            }
            system.randomSeed = 4000000000u;
            Check.Equal(4000000000u, system.randomSeed);
            system.loop = false;
            Check.False(system.loop);
            system.enableEmission = false;
            Check.False(system.enableEmission);
            Check.True(system.duration > 0);
            system.Pause();
            Check.True(system.isPaused);
            Check.False(system.isPlaying);
            Check.False(system.isStopped);
            KestoEngine.Object.DestroyImmediate(go);
        }

        static Collider InstanceIDToCollider(int instanceID)
        {
            MethodInfo method = typeof(ParticleSystem).GetMethod("InstanceIDToCollider", BindingFlags.NonPublic | BindingFlags.Static);
            return (Collider)method.Invoke(null, new object[] { instanceID });
        }

        public static void TestOnlyCollidersComeBackFromAnInstanceID()
        {
            Check.True(InstanceIDToCollider(0) == null, "0 gives null");
            GameObject go = new GameObject("Collider Target", typeof(BoxCollider));
            BoxCollider box = go.GetComponent<BoxCollider>();
            Check.True(InstanceIDToCollider(box.GetInstanceID()) == box, "a collider");
            Check.True(InstanceIDToCollider(go.transform.GetInstanceID()) == null, "a transform is no collider");
            Check.True(InstanceIDToCollider(go.GetInstanceID()) == null, "a game object is no collider");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestCallsOnAMissingSystemRaiseANullReferenceWithoutAMessage()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Gone", out go);
            ParticleSystemRenderer renderer = go.GetComponent<ParticleSystemRenderer>();
            KestoEngine.Object.DestroyImmediate(go);
            var calls = new Action[] {
                () => system.Play(),
                () => system.Emit(3),
                () => { var n = system.particleCount; },
                () => system.SetParticles(new ParticleSystem.Particle[1], -1),
                () => system.GetParticles(new ParticleSystem.Particle[1]),
                () => { var c = system.startColor; },
                () => { var n = system.safeCollisionEventSize; },
                () => system.GetCollisionEvents(null, new ParticleSystem.CollisionEvent[1]),
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "gone system").Message, "empty message");
            if (!ReferenceEquals(renderer, null))
                Check.Equal("", Check.Throws<NullReferenceException>(() => renderer.lengthScale = 2, "gone renderer").Message);
        }
    }
}

namespace KestoEngineTests
{
    // Steps of the native job-wait test.
    public static class ParticleSystemScenario
    {
        public static int Count(ParticleSystem system)
        {
            return system.particleCount;
        }

        public static int SafeEvents(ParticleSystem system)
        {
            return system.safeCollisionEventSize;
        }

        // A one-triangle mesh made by script for the renderer's mesh mode; answers it.
        public static Mesh SetTriangleMesh(ParticleSystemRenderer renderer)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { Vector3.zero, Vector3.right, Vector3.up };
            mesh.triangles = new int[] { 0, 1, 2 };
            renderer.mesh = mesh;
            return renderer.mesh == mesh ? mesh : null;
        }
    }
}
