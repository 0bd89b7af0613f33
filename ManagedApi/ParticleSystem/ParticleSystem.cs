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
            public Vector3 axisOfRotation { get { return m_AxisOfRotation; } set { m_AxisOfRotation = value; } }
            public Color32 color { get { return m_Color; } set { m_Color = value; } }
            public uint randomSeed { get { return m_RandomSeed; } set { m_RandomSeed = value; } }
            public float size { get { return m_Size; } set { m_Size = value; } }
            public float rotation { get { return m_Rotation; } set { m_Rotation = value; } }
            public float angularVelocity { get { return m_AngularVelocity; } set { m_AngularVelocity = value; } }
            public float lifetime { get { return m_Lifetime; } set { m_Lifetime = value; } }
            public float startLifetime { get { return m_StartLifetime; } set { m_StartLifetime = value; } }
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
        extern void INTERNAL_CALL_Emit(int count);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Emit(ref Particle particle);

        public void Play() { Internal_Play(); }
        public void Stop() { Internal_Stop(); }
        public void Pause() { Internal_Pause(); }
        public void Clear() { Internal_Clear(); }
        public bool IsAlive() { return Internal_IsAlive(); }
        public void Simulate(float t) { Internal_Simulate(t, true); }
        public void Simulate(float t, bool restart) { Internal_Simulate(t, restart); }
        public void Emit(int count) { INTERNAL_CALL_Emit(count); }

        public void Emit(Vector3 position, Vector3 velocity, float size, float lifetime, Color32 color)
        {
            Particle particle = new Particle();
            particle.position = position;
            particle.velocity = velocity;
            particle.lifetime = lifetime;
            particle.startLifetime = lifetime;
            particle.size = size;
            particle.rotation = 0;
            particle.angularVelocity = 0;
            particle.color = color;
            Internal_Emit(ref particle);
        }

        public void Emit(Particle particle) { Internal_Emit(ref particle); }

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
