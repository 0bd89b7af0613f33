using System;
using System.Runtime.CompilerServices;
using System.Reflection;
using System.Runtime.Serialization;
using KestoEngine;

namespace KestoEngineTests
{
    // The native count of freed property blocks, and the main thread's run of the releases that
    // other threads queued (registered by the native test).
    public static class PropertyBlockProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern long FreedBlocks();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReleaseQueued();
    }

    // Run over the recording device with no current camera and no material pass set.
    public class GraphicsTests
    {
        static Mesh Triangle()
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { Vector3.zero, Vector3.right, Vector3.up };
            mesh.triangles = new[] { 0, 1, 2 };
            return mesh;
        }

        public static void TestImmediateDrawsNeedAPassAndAMesh()
        {
            Mesh mesh = Triangle();
            LogProbe.Clear();
            Graphics.DrawMeshNow(mesh, Vector3.zero, Quaternion.identity);
            Graphics.DrawMeshNow(mesh, Matrix4x4.identity, 0);
            Check.Equal(2, LogProbe.Count("DrawMesh requires material.SetPass before!"), "no pass set");
            Check.Equal("", Check.Throws<NullReferenceException>(() => Graphics.DrawMeshNow(null, Matrix4x4.identity)).Message, "null mesh");
            Check.Equal("", Check.Throws<NullReferenceException>(() => Graphics.DrawMeshNow(null, Vector3.zero, Quaternion.identity)).Message, "null mesh");
            KestoEngine.Object.DestroyImmediate(mesh);
        }

        public static void TestInstancedProceduralDrawsAreRefused()
        {
            LogProbe.Clear();
            Graphics.DrawProcedural(MeshTopology.Triangles, 3, 2);
            Check.Equal(1, LogProbe.Count("Can't do instanced Graphics.DrawProcedural"), "two instances");
            Graphics.DrawProcedural(MeshTopology.Triangles, 3);
            Check.Equal(1, LogProbe.Count("Can't do instanced Graphics.DrawProcedural"), "one instance is drawn");
        }

        public static void TestBlitsWithoutAMaterialLog()
        {
            LogProbe.Clear();
            Graphics.Blit(null, (Material)null);
            Graphics.Blit(null, null, null, 0);
            Check.Equal(2, LogProbe.Count("Graphics.Blit: material is null"), "blit");
            Graphics.BlitMultiTap(null, null, null, new Vector2(1, 0));
            Check.Equal(1, LogProbe.Count("Graphics.BlitMultiTap: material is null"), "multi-tap");
        }

        public static void TestRenderTargetsAreCheckedBeforeUse()
        {
            LogProbe.Clear();
            Graphics.SetRenderTarget(new RenderBuffer[5], new RenderBuffer());
            Graphics.SetRenderTarget(new RenderBuffer[0], new RenderBuffer());
            Graphics.SetRenderTarget((RenderBuffer[])null, new RenderBuffer());
            Check.Equal(3, LogProbe.Count("Invalid color buffer count for SetRenderTarget"), "0, 5 and no buffers");

            var texture = new RenderTexture(8, 8, 16);
            LogProbe.Clear();
            Graphics.SetRenderTarget(texture.colorBuffer, new RenderBuffer());
            Check.Equal(1, LogProbe.Count("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set depth buffer from the screen."), "depth from the screen");
            Graphics.SetRenderTarget(new RenderBuffer(), texture.depthBuffer);
            Check.Equal(1, LogProbe.Count("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set color buffer from the screen."), "colour from the screen");
            Check.True(RenderTexture.active == null, "refused mixes leave the screen");

            Graphics.SetRenderTarget(texture.colorBuffer, texture.depthBuffer);
            Check.True(RenderTexture.active == texture, "both buffers of the texture");
            Check.Equal(texture.GetInstanceID(), BufferOwner(Graphics.activeColorBuffer), "active colour buffer");
            Check.Equal(texture.GetInstanceID(), BufferOwner(Graphics.activeDepthBuffer), "active depth buffer");
            Graphics.SetRenderTarget((RenderTexture)null);
            Check.True(RenderTexture.active == null, "the screen");
            Check.Equal(0, BufferOwner(Graphics.activeColorBuffer), "the screen's colour buffer");
            Check.True(Graphics.activeColorBuffer.Equals(new RenderBuffer()), "no surface for the screen");
            Graphics.SetRandomWriteTarget(0, texture);
            Graphics.SetRandomWriteTarget(0, (RenderTexture)null);
            Graphics.ClearRandomWriteTargets();
            KestoEngine.Object.DestroyImmediate(texture);
        }

        static int BufferOwner(RenderBuffer buffer)
        {
            return (int)typeof(RenderBuffer).GetField("m_RenderTextureInstanceID", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(buffer);
        }

        public static void TestABlockWithoutItsNativeBlockRaises()
        {
            var block = new MaterialPropertyBlock();
            block.AddFloat("_Glow", 1.0f);
            block.AddColor(Shader.PropertyToID("_Tint"), Color.red);
            block.AddVector("_Offset", Vector4.one);
            block.AddMatrix("_Warp", Matrix4x4.identity);
            block.Clear();
            MethodInfo destroy = typeof(MaterialPropertyBlock).GetMethod("DestroyBlock", BindingFlags.NonPublic | BindingFlags.Instance);
            destroy.Invoke(block, null);
            destroy.Invoke(block, null);
            var calls = new Action[] { () => block.AddFloat(3, 1.0f), () => block.AddVector(3, Vector4.zero),
                () => block.AddColor(3, Color.white), () => block.AddMatrix(3, Matrix4x4.identity), () => block.Clear() };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call).Message, "no native block");
            var never = (MaterialPropertyBlock)FormatterServices.GetUninitializedObject(typeof(MaterialPropertyBlock));
            destroy.Invoke(never, null);
            GC.SuppressFinalize(never);
        }

        // Blocks nothing refers to any more are handed over by their finalizer on the collector's
        // thread and freed on the main thread, each once.
        public static void TestUnreferencedBlocksAreFreedOnTheMainThreadAfterTheirFinalizers()
        {
            PropertyBlockProbe.ReleaseQueued();
            long before = PropertyBlockProbe.FreedBlocks();
            MakeBlocks(20);
            for (int i = 0; i < 10; ++i)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
            Check.Equal(before, PropertyBlockProbe.FreedBlocks(), "the finalizers only queue the blocks");
            PropertyBlockProbe.ReleaseQueued();
            Check.Equal(20L, PropertyBlockProbe.FreedBlocks() - before, "twenty blocks freed");
            PropertyBlockProbe.ReleaseQueued();
            Check.Equal(20L, PropertyBlockProbe.FreedBlocks() - before, "each once");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void MakeBlocks(int count)
        {
            for (int i = 0; i < count; ++i)
                new MaterialPropertyBlock().AddFloat(1, i);
        }

        // The native test reads the camera's queue: one draw with the block as it was when queued.
        public static void QueueADrawOnTheQueueCamera()
        {
            Camera camera = GameObject.Find("Queue Camera").camera;
            var block = new MaterialPropertyBlock();
            block.AddFloat(11, 0.25f);
            Graphics.DrawMesh(Triangle(), Matrix4x4.identity, null, 5, camera, 0, block);
            block.AddFloat(12, 0.5f);
            block.AddFloat(11, 0.75f);
            Graphics.DrawMesh(Triangle(), Vector3.one, Quaternion.identity, null, 6, camera, 0, null, false, true);
        }
    }
}
