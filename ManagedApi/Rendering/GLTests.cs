using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run over the recording device with the matrix stacks reset and no current camera.
    public class GLTests
    {
        static Matrix4x4 Translation(float x, float y, float z)
        {
            return Matrix4x4.TRS(new Vector3(x, y, z), Quaternion.identity, Vector3.one);
        }

        public static void TestOnlyTheFourModesBegin()
        {
            foreach (int mode in new[] { GL.LINES, GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.QUADS })
            {
                GL.Begin(mode);
                GL.End();
            }
            foreach (int mode in new[] { 0, 2, 3, 6, 8, -1 })
                Check.Equal("Invalid mode for GL.Begin", Check.Throws<KestoException>(() => GL.Begin(mode)).Message, "mode " + mode);
        }

        public static void TestUnitsPastTheSeventhAreRefused()
        {
            LogProbe.Clear();
            GL.MultiTexCoord2(7, 0.0f, 1.0f);
            GL.MultiTexCoord3(0, 0.0f, 1.0f, 0.0f);
            Check.Equal(0, LogProbe.Count("Invalid unit for texcoord"), "units 0 and 7");
            GL.MultiTexCoord2(8, 0.0f, 1.0f);
            GL.MultiTexCoord3(9, 0.0f, 1.0f, 0.0f);
            GL.MultiTexCoord(100, Vector3.one);
            Check.Equal(3, LogProbe.Count("Invalid unit for texcoord"), "three refused");
        }

        public static void TestMultMatrixReplacesTheWorldMatrix()
        {
            GL.LoadIdentity();
            GL.modelview = Translation(0.0f, 0.0f, -5.0f);
            Matrix4x4 world = Translation(1.0f, 2.0f, 3.0f);
            GL.MultMatrix(world);
            Matrix4x4 once = GL.modelview;
            GL.MultMatrix(world);
            Check.Equal(once, GL.modelview, "twice is once");
            Check.Equal(Translation(1.0f, 2.0f, -2.0f), once, "the view times the matrix");
            GL.LoadIdentity();
            Check.Equal(Matrix4x4.identity, GL.modelview, "the identity resets the world matrix too");
        }

        public static void TestPushAndPopRestoreTheMatrices()
        {
            GL.LoadIdentity();
            GL.LoadProjectionMatrix(Matrix4x4.identity);
            GL.PushMatrix();
            GL.modelview = Translation(4.0f, 0.0f, 0.0f);
            GL.LoadOrtho();
            Check.Equal(Matrix4x4.identity, GL.modelview, "ortho loads the identity view");
            GL.PopMatrix();
            Check.Equal(Matrix4x4.identity, GL.modelview, "restored");
        }

        public static void TestSixteenPushesOverflowOnceAndTheMatchingPopsRestore()
        {
            GL.LoadIdentity();
            LogProbe.Clear();
            for (int level = 1; level <= 16; ++level)
            {
                GL.modelview = Translation(level, 0.0f, 0.0f);
                GL.PushMatrix();
            }
            Check.Equal(3, LogProbe.Count("Matrix stack full depth reached"), "the last push, once per stack");
            for (int level = 15; level >= 1; --level)
            {
                GL.PopMatrix();
                Check.Equal(Translation(level, 0.0f, 0.0f), GL.modelview, "level " + level);
            }
            Check.Equal(0, LogProbe.Count("Matrix stack empty"), "no underflow yet");
            GL.PopMatrix();
            Check.Equal(3, LogProbe.Count("Matrix stack empty"), "the sixteenth pop, once per stack");
            Check.Equal(Translation(1.0f, 0.0f, 0.0f), GL.modelview, "the bottom entry keeps the last save at that level");
        }

        public static void TestTheDeviceKeepsProjectionsAsTheyAre()
        {
            Matrix4x4 projection = Matrix4x4.Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
            Check.Equal(projection, GL.GetGPUProjectionMatrix(projection, false), "to the screen");
            Check.Equal(projection, GL.GetGPUProjectionMatrix(projection, true), "into a texture");
            Check.False(GL.wireframe, "no wireframe");
            GL.wireframe = true;
            Check.False(GL.wireframe, "still none");
        }

        public static void TestThePixelMatrixNeedsACurrentCamera()
        {
            GL.modelview = Translation(0.0f, 3.0f, 0.0f);
            GL.LoadPixelMatrix();
            Check.Equal(Translation(0.0f, 3.0f, 0.0f), GL.modelview, "no camera: unchanged");
            GL.LoadPixelMatrix(0.0f, 10.0f, 0.0f, 10.0f);
            Check.Equal(Matrix4x4.identity, GL.modelview, "the given rectangle loads the identity view");
            GL.modelview = Translation(0.0f, 3.0f, 0.0f);
            GL.InvalidateState();
            Check.Equal(Translation(0.0f, 3.0f, 0.0f), GL.modelview, "the matrices survive a state reset");
            GL.ClearWithSkybox(true, null);
            GL.IssuePluginEvent(1);
            GL.SetRevertBackfacing(false);
        }
    }
}
