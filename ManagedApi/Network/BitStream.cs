using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The stream a script's state callback gets: each Serialize call writes its value when the
    // stream is writing and reads the value back into the same variable when it is reading.
    // Only the engine gives a stream its native side; one made here has none and every member
    // raises a null reference.
    public sealed class BitStream
    {
        internal IntPtr nativeStream;

        // The default largest change of floats that still counts as unchanged in a delta stream.
        const float kDefaultMaxDelta = 0.00001f;

        public BitStream()
        {
        }

        public extern bool isReading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isWriting
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Serializeb(ref int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Serializec(ref char value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Serializes(ref short value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Serializei(ref int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Serializef(ref float value, float maxDelta);

        void Serializeq(ref Quaternion value, float maxDelta)
        {
            INTERNAL_CALL_Serializeq(this, ref value, maxDelta);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Serializeq(BitStream self, ref Quaternion value, float maxDelta);

        void Serializev(ref Vector3 value, float maxDelta)
        {
            INTERNAL_CALL_Serializev(this, ref value, maxDelta);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Serializev(BitStream self, ref Vector3 value, float maxDelta);

        void Serializen(ref NetworkViewID value)
        {
            INTERNAL_CALL_Serializen(this, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Serializen(BitStream self, ref NetworkViewID value);

        // At most 4096 characters cross; a read replaces the string.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Serialize(ref string value);

        public void Serialize(ref bool value)
        {
            int carried = value ? 1 : 0;
            Serializeb(ref carried);
            value = carried != 0;
        }

        public void Serialize(ref char value)
        {
            Serializec(ref value);
        }

        public void Serialize(ref short value)
        {
            Serializes(ref value);
        }

        public void Serialize(ref int value)
        {
            Serializei(ref value);
        }

        public void Serialize(ref float value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref float value, float maxDelta)
        {
            Serializef(ref value, maxDelta);
        }

        public void Serialize(ref Quaternion value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref Quaternion value, float maxDelta)
        {
            Serializeq(ref value, maxDelta);
        }

        public void Serialize(ref Vector3 value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref Vector3 value, float maxDelta)
        {
            Serializev(ref value, maxDelta);
        }

        public void Serialize(ref NetworkPlayer value)
        {
            int index = value.index;
            Serializei(ref index);
            value.index = index;
        }

        public void Serialize(ref NetworkViewID value)
        {
            Serializen(ref value);
        }
    }
}
