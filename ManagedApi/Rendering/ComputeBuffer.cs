using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // What a compute buffer is for; Append and Counter keep a hidden element counter.
    [Flags]
    public enum ComputeBufferType
    {
        Default = 0,
        Raw = 1,
        Append = 2,
        Counter = 4,
        DrawIndirect = 256,
    }

    // Device memory of count elements of stride bytes for compute shaders, materials and
    // procedural drawing. The object owns its native buffer: Release or Dispose frees it at once,
    // the finalizer otherwise.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class ComputeBuffer : IDisposable
    {
        internal IntPtr m_Ptr;

        public ComputeBuffer(int count, int stride)
            : this(count, stride, ComputeBufferType.Default)
        {
        }

        public ComputeBuffer(int count, int stride, ComputeBufferType type)
        {
            m_Ptr = IntPtr.Zero;
            InitBuffer(this, count, stride, type);
        }

        ~ComputeBuffer()
        {
            Dispose(false);
        }

        public void Dispose()
        {
            Dispose(true);
            GC.SuppressFinalize(this);
        }

        void Dispose(bool disposing)
        {
            DestroyBuffer(this);
            m_Ptr = IntPtr.Zero;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void InitBuffer(ComputeBuffer buf, int count, int stride, ComputeBufferType type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DestroyBuffer(ComputeBuffer buf);

        public void Release()
        {
            Dispose();
        }

        // A released buffer raises a null reference.
        public extern int count
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int stride
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Copies the array's bytes, at most count x stride, in whole elements.
        public void SetData(Array data)
        {
            InternalSetData(data, ElementSize(data));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalSetData(Array data, int elemSize);

        public void GetData(Array data)
        {
            InternalGetData(data, ElementSize(data));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalGetData(Array data, int elemSize);

        static int ElementSize(Array data)
        {
            return data != null ? Marshal.SizeOf(data.GetType().GetElementType()) : 0;
        }

        // The source's hidden counter into the destination at the byte offset.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CopyCount(ComputeBuffer src, ComputeBuffer dst, int dstOffset);
    }
}
