using System.Runtime.CompilerServices;

namespace KestoEngine
{
    public enum ParticleSystemSimulationSpace
    {
        Local = 0,
        World = 1
    }

    // A module particle system: playback, the main settings, and particles copied in and out.
    // Every call but the collision-event ones waits for the system's update jobs first.
    public sealed partial class ParticleSystem : Component
    {
        // The particle record the engine stores, field for field.
        public struct Particle
        {
            // The animated velocity and the accumulators cross with the rest, for the engine only.
#pragma warning disable 169
            Vector3 m_Position;
            Vector3 m_Velocity;
            Vector3 m_AnimatedVelocity;
            Vector3 m_AxisOfRotation;
            Color32 m_Color;
            uint m_RandomSeed;
            float m_Size;
            float m_Rotation;
            float m_AngularVelocity;
            float m_Lifetime;
            float m_StartLifetime;
            float m_EmitAccumulator0;
            float m_EmitAccumulator1;
#pragma warning restore 169

            public Vector3 position { get { return m_Position; } set { m_Position = value; } }
            public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
            public float lifetime { get { return m_Lifetime; } set { m_Lifetime = value; } }
            public float startLifetime { get { return m_StartLifetime; } set { m_StartLifetime = value; } }
            public float size { get { return m_Size; } set { m_Size = value; } }
            public Vector3 axisOfRotation { get { return m_AxisOfRotation; } set { m_AxisOfRotation = value; } }

            // Degrees for scripts, radians in the engine.
            public float rotation { get { return m_Rotation * 57.29578f; } set { m_Rotation = value * 0.017453292f; } }
            public float angularVelocity
            {
                get { return m_AngularVelocity * 57.29578f; }
                set { m_AngularVelocity = value * 0.017453292f; }
            }

            public Color32 color { get { return m_Color; } set { m_Color = value; } }

            // The seed's 32 bits read as a float, not converted.
            public float randomValue
            {
                get { return System.BitConverter.ToSingle(System.BitConverter.GetBytes(m_RandomSeed), 0); }
                set { m_RandomSeed = System.BitConverter.ToUInt32(System.BitConverter.GetBytes(value), 0); }
            }

            public uint randomSeed { get { return m_RandomSeed; } set { m_RandomSeed = value; } }

            // The seed the five-argument emit gives its particle.
            internal void SetEmitSeed() { m_RandomSeed = 5; }
        }

        // One recorded collision: where, the surface normal, the particle's velocity and the
        // collider's instance id.
        public struct CollisionEvent
        {
            // Filled by the engine.
#pragma warning disable 649
            Vector3 m_Intersection;
            Vector3 m_Normal;
            Vector3 m_Velocity;
            int m_ColliderInstanceID;
#pragma warning restore 649

            public Vector3 intersection { get { return m_Intersection; } }
            public Vector3 normal { get { return m_Normal; } }
            public Vector3 velocity { get { return m_Velocity; } }
            public Collider collider { get { return InstanceIDToCollider(m_ColliderInstanceID); } }
        }

        // ---- Main settings

        public extern float duration { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern bool loop
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool playOnAwake
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float startDelay
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float playbackSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern uint randomSeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern ParticleSystemSimulationSpace simulationSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isStopped { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isPaused { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int particleCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int safeCollisionEventSize { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern bool enableEmission
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float emissionRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float startSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float startLifetime
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float gravityModifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float startSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float startRotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_startColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_startColor(ref Color value);

        // Kept as bytes: each channel is clamped to 0..1 and rounded to a 255th.
        public Color startColor
        {
            get
            {
                Color value;
                INTERNAL_get_startColor(out value);
                return value;
            }
            set { INTERNAL_set_startColor(ref value); }
        }

        // ---- Playback

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Play();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Stop();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Pause();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Clear();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool Internal_IsAlive();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Simulate(float t, bool restart);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Emit(ParticleSystem self, int count);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Emit(ref Particle particle);

        public void Simulate(float t, bool withChildren, bool restart)
        {
            if (!withChildren)
            {
                Internal_Simulate(t, restart);
                return;
            }
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                systems[i].Internal_Simulate(t, restart);
        }

        public void Simulate(float t, bool withChildren) { Simulate(t, withChildren, true); }
        public void Simulate(float t) { Simulate(t, true, true); }

        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play();
                return;
            }
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                systems[i].Internal_Play();
        }

        public void Play() { Play(true); }

        public void Stop(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Stop();
                return;
            }
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                systems[i].Internal_Stop();
        }

        public void Stop() { Stop(true); }

        public void Pause(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Pause();
                return;
            }
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                systems[i].Internal_Pause();
        }

        public void Pause() { Pause(true); }

        public void Clear(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Clear();
                return;
            }
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                systems[i].Internal_Clear();
        }

        public void Clear() { Clear(true); }

        // With children: true at the first live system, the rest not asked.
        public bool IsAlive(bool withChildren)
        {
            if (!withChildren)
                return Internal_IsAlive();
            ParticleSystem[] systems = CollectParticleSystems(this);
            for (int i = 0; i < systems.Length; i++)
                if (systems[i].Internal_IsAlive())
                    return true;
            return false;
        }

        public bool IsAlive() { return IsAlive(true); }

        public void Emit(int count) { INTERNAL_CALL_Emit(this, count); }

        public void Emit(Vector3 position, Vector3 velocity, float size, float lifetime, Color32 color)
        {
            Particle particle = new Particle();
            particle.position = position;
            particle.velocity = velocity;
            particle.size = size;
            particle.lifetime = lifetime;
            particle.startLifetime = lifetime;
            particle.rotation = 0;
            particle.angularVelocity = 0;
            particle.color = color;
            particle.SetEmitSeed();
            Internal_Emit(ref particle);
        }

        public void Emit(Particle particle) { Internal_Emit(ref particle); }

        // This system and the systems below it, depth first, parent before children; a child
        // without a system is skipped with everything below it. Null when this system is gone.
        static ParticleSystem[] CollectParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            System.Collections.Generic.List<ParticleSystem> systems = new System.Collections.Generic.List<ParticleSystem>();
            systems.Add(root);
            CollectChildParticleSystems(root.transform, systems);
            return systems.ToArray();
        }

        static void CollectChildParticleSystems(Transform transform, System.Collections.Generic.List<ParticleSystem> systems)
        {
            foreach (Transform child in transform)
            {
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system != null)
                {
                    systems.Add(system);
                    CollectChildParticleSystems(child, systems);
                }
            }
        }

        // ---- Particles and collision events

        // The first size elements (all of them for a negative size or one past the array).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetParticles(Particle[] particles, int size);

        // Copies the live particles that fit and answers how many.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetParticles(Particle[] particles);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetCollisionEvents(GameObject go, CollisionEvent[] collisionEvents);

        // The collider of an instance id; null for 0 and for an object that is no collider.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Collider InstanceIDToCollider(int instanceID);
    }
}
