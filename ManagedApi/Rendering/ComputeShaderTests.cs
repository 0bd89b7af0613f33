using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The shader the test host made: "Params" (16 bytes) with "_Scale" at 0 and "_Offset" at 4,
    // kernel "CSMain" with the texture "_Source" and the written buffer "_Result"; the device has
    // no compute support and records the sizes of the buffer copies.
    public static class ComputeTestHost
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ComputeShader Shader();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float[] Parameters();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern uint DirtyMask();

        // Bytes sent (positive) and read (negative) since the last call, in that order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int[] TakeCopies();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern uint BoundBuffer();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern uint BoundTexture();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LiveBuffers();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern uint DeviceTextureID(Texture texture);

        // Runs the releases other threads queued for the main thread.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ReleaseQueued();
    }

    public class ComputeShaderTests
    {
        public static void TestKernelsAreFoundByName()
        {
            ComputeShader shader = ComputeTestHost.Shader();
            Check.Equal(0, shader.FindKernel("CSMain"));
            Check.Equal(-1, shader.FindKernel("Missing"));
            Check.Equal(-1, shader.FindKernel(null));
        }

        public static void TestValuesGoByNameFourBytesAnElement()
        {
            ComputeShader shader = ComputeTestHost.Shader();
            shader.SetFloat("_Scale", 2.5f);
            shader.SetInt("_Offset", 7);
            float[] values = ComputeTestHost.Parameters();
            Check.Equal(2.5f, values[0], "the float");
            Check.Equal(7, BitConverter.ToInt32(BitConverter.GetBytes(values[1]), 0), "the int");
            Check.Equal(1u, ComputeTestHost.DirtyMask(), "the buffer is marked changed");
            shader.SetVector("_Scale", new Vector4(1, 2, 3, 4));
            Check.Equal("1,2,3,4", string.Join(",", ComputeTestHost.Parameters()), "16 bytes");
            shader.SetFloats("_Offset", 5, 6, 7);
            Check.Equal("1,5,6,7", string.Join(",", ComputeTestHost.Parameters()), "12 bytes at 4");
            // Four elements at 4 go past the buffer's end: nothing is written.
            shader.SetInts("_Offset", 1, 1, 1, 1);
            Check.Equal("1,5,6,7", string.Join(",", ComputeTestHost.Parameters()), "refused");
            shader.SetFloat("_Unknown", 9);
            shader.SetFloats("_Scale", null);
            Check.Equal("1,5,6,7", string.Join(",", ComputeTestHost.Parameters()), "an unknown name or no values change nothing");
        }

        public static void TestEveryDispatchLogsThatThePlatformHasNoComputeShaders()
        {
            ComputeShader shader = ComputeTestHost.Shader();
            LogProbe.Clear();
            shader.Dispatch(0, 1, 1, 1);
            Check.Equal(1, LogProbe.Count("Platform does not support compute shaders"));
            shader.Dispatch(0, 8, 8, 1);
            shader.Dispatch(5, 1, 1, 1);
            Check.Equal(3, LogProbe.Count("Platform does not support compute shaders"), "each time");
        }

        // The bytes copied: element size x length, capped by count x stride, in whole strides,
        // never past the array however large an element size is claimed.
        public static void TestCopiesAreBoundedByTheBufferAndTheArray()
        {
            var rows = new[] {
                new { count = 4, stride = 8, data = (Array)new float[10], elementSize = -1, bytes = 32 },
                new { count = 3, stride = 12, data = (Array)new float[10], elementSize = -1, bytes = 36 },
                new { count = 10, stride = 16, data = (Array)new Color[20], elementSize = -1, bytes = 160 },
                new { count = 10, stride = 16, data = (Array)new Vector3[5], elementSize = -1, bytes = 48 },
                new { count = 4, stride = 8, data = (Array)new bool[10], elementSize = -1, bytes = 8 },
                new { count = 64, stride = 4, data = (Array)new float[2], elementSize = 1000, bytes = 8 },
                new { count = 4, stride = 4, data = (Array)new float[0], elementSize = -1, bytes = 0 },
            };
            foreach (var row in rows)
            {
                ComputeBuffer buffer = new ComputeBuffer(row.count, row.stride);
                ComputeTestHost.TakeCopies();
                string name = row.data.GetType().Name + " into " + row.count + " x " + row.stride;
                if (row.elementSize < 0)
                {
                    buffer.SetData(row.data);
                    buffer.GetData(row.data);
                }
                else
                {
                    Call(buffer, "InternalSetData", row.data, row.elementSize);
                    Call(buffer, "InternalGetData", row.data, row.elementSize);
                }
                int[] copies = ComputeTestHost.TakeCopies();
                if (row.bytes == 0)
                    Check.Equal(0, copies.Length, name);
                else
                    Check.Equal(row.bytes + "," + (-row.bytes), string.Join(",", copies), name);
                buffer.Release();
            }
        }

        public static void TestBuffersBindAndAReleasedOneRaises()
        {
            ComputeShader shader = ComputeTestHost.Shader();
            int live = ComputeTestHost.LiveBuffers();
            ComputeBuffer buffer = new ComputeBuffer(10, 16, ComputeBufferType.Append);
            Check.Equal(live + 1, ComputeTestHost.LiveBuffers(), "a native buffer");
            Check.Equal(10, buffer.count);
            Check.Equal(16, buffer.stride);
            shader.SetBuffer(0, "_Result", buffer);
            Check.True(ComputeTestHost.BoundBuffer() != 0, "bound to the written buffer");
            Texture2D texture = new Texture2D(4, 4);
            shader.SetTexture(0, "_Source", texture);
            Check.Equal(ComputeTestHost.DeviceTextureID(texture), ComputeTestHost.BoundTexture(), "the texture by its device id");
            ComputeBuffer.CopyCount(buffer, buffer, 0);
            ComputeBuffer.CopyCount(null, buffer, 0);

            buffer.Release();
            Check.Equal(live, ComputeTestHost.LiveBuffers(), "released at once");
            buffer.Dispose();
            Check.Equal("", Check.Throws<NullReferenceException>(() => { int c = buffer.count; }).Message, "count");
            Check.Equal("", Check.Throws<NullReferenceException>(() => buffer.SetData(new float[4])).Message, "set data");
            Check.Equal("", Check.Throws<NullReferenceException>(() => shader.SetBuffer(0, "_Result", buffer)).Message, "bind");
            Check.Equal("", Check.Throws<NullReferenceException>(() => shader.SetBuffer(0, "_Result", null)).Message, "bind null");
            Check.Throws<NullReferenceException>(() => shader.SetTexture(0, "_Source", null));
        }

        // Buffers nobody released: their finalizers, on the collector's thread, only queue the
        // native buffers, which the main thread then frees. (The collector may still see the
        // last few through the stack; not all eight.)
        public static void TestForgottenBuffersAreFreedOnTheMainThread()
        {
            int live = ComputeTestHost.LiveBuffers();
            MakeAndForget(8);
            Check.Equal(live + 8, ComputeTestHost.LiveBuffers(), "made");
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Check.Equal(live + 8, ComputeTestHost.LiveBuffers(), "only queued by the finalizers");
            ComputeTestHost.ReleaseQueued();
            Check.True(ComputeTestHost.LiveBuffers() < live + 8, "freed on the main thread");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void MakeAndForget(int count)
        {
            for (int i = 0; i < count; ++i)
                new ComputeBuffer(8, 4).SetData(new float[8]);
        }

        static void Call(object target, string name, params object[] arguments)
        {
            MethodInfo method = target.GetType().GetMethod(name, BindingFlags.Instance | BindingFlags.NonPublic);
            try
            {
                method.Invoke(target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }
    }
}
