using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class LODGroupTests
    {
        static LOD[] Levels(params float[] heights)
        {
            var levels = new LOD[heights.Length];
            for (int i = 0; i < heights.Length; ++i)
                levels[i] = new LOD(heights[i], null);
            return levels;
        }

        public static void TestLevelsAreCheckedClampedAndLimited()
        {
            var go = new GameObject("LOD Holder", typeof(LODGroup));
            var group = go.GetComponent<LODGroup>();
            LogProbe.Clear();
            group.SetLODS(Levels(0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f));
            Check.Equal(1, LogProbe.Count("SetLODs: Attempting to set more then the maximum number of LODS (8) clamping"), "nine levels");
            Check.Equal(8, group.lodCount, "the first eight");
            LogProbe.Clear();
            group.SetLODS(Levels(0.5f, 0.5f));
            Check.Equal(1, LogProbe.Count("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level."), "equal heights");
            Check.Equal(8, group.lodCount, "unchanged");
            group.SetLODS(Levels(1.5f, 0.3f));
            Check.Equal(2, group.lodCount, "clamped heights are in order");
            group.SetLODS(new[] { new LOD(float.NaN, new Renderer[] { null }) });
            Check.Equal(1, group.lodCount, "NaN is 0");
            group.SetLODS(null);
            Check.Equal(0, group.lodCount, "null clears");
            group.size = 3.0f;
            group.localReferencePoint = new Vector3(1, 2, 3);
            Check.Equal(3.0f, group.size, "size");
            Check.Equal(new Vector3(1, 2, 3), group.localReferencePoint, "reference point");
            group.enabled = false;
            Check.False(group.enabled, "disabled");
            group.enabled = true;
            group.RecalculateBounds();
            LogProbe.Clear();
            group.ForceLOD(0);
            Check.Equal(1, LogProbe.Count("SetLODs: Attempting to force a LOD outside the number available LODs"), "no level to force");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => group.SetLODS(Levels(0.5f))).Message, "gone group");
        }
    }

    public class LineTrailProjectorTests
    {
        public static void TestLinePointsAreBoundedAndColoursClamped()
        {
            var go = new GameObject("Line Holder", typeof(LineRenderer));
            var line = go.GetComponent<LineRenderer>();
            LogProbe.Clear();
            line.SetVertexCount(-5);
            Check.Equal(1, LogProbe.Count("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"), "negative");
            line.SetVertexCount(2);
            line.SetPosition(0, Vector3.one);
            line.SetPosition(2, Vector3.one);
            line.SetPosition(-1, Vector3.one);
            Check.Equal(2, LogProbe.Count("LineRenderer.SetPosition index out of bounds!"), "index 2 and -1");
            line.SetColors(new Color(1.5f, -0.2f, 0.5f, 1.0f), Color.white);
            line.SetWidth(0.5f, 0.25f);
            line.useWorldSpace = false;
            Check.False(line.useWorldSpace, "local space");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => line.SetVertexCount(2)).Message, "gone line");
        }

        public static void TestTrailAndProjectorFieldsAreStoredUnchecked()
        {
            var go = new GameObject("Trail Holder", typeof(TrailRenderer), typeof(Projector), typeof(Skybox));
            var trail = go.GetComponent<TrailRenderer>();
            trail.time = -1.0f;
            trail.startWidth = 2.0f;
            trail.endWidth = 0.5f;
            trail.autodestruct = true;
            Check.True(trail.time == -1.0f && trail.startWidth == 2.0f && trail.endWidth == 0.5f && trail.autodestruct, "trail");
            var projector = go.GetComponent<Projector>();
            projector.fieldOfView = -10.0f;
            projector.farClipPlane = 5.0f;
            projector.nearClipPlane = 50.0f;
            projector.aspectRatio = 2.0f;
            projector.orthographic = true;
            projector.orthographicSize = 4.0f;
            projector.ignoreLayers = -1;
            Check.True(projector.fieldOfView == -10.0f && projector.nearClipPlane == 50.0f && projector.farClipPlane == 5.0f
                && projector.aspectRatio == 2.0f && projector.orthographic && projector.orthographicSize == 4.0f
                && projector.ignoreLayers == -1, "projector");
            projector.isOrthographic = false;
            Check.False(projector.orthographic, "the bool alias writes orthographic");
            projector.orthographic = true;
            Check.True(projector.isOrthographic, "the bool alias reads orthographic");
            projector.orthoSize = 7.5f;
            Check.Equal(7.5f, projector.orthographicSize, "the float alias writes orthographicSize");
            projector.orthographicSize = -3.0f;
            Check.Equal(-3.0f, projector.orthoSize, "the float alias reads orthographicSize unchanged");
            projector.material = null;
            Check.True(projector.material == null, "no material");
            var skybox = go.GetComponent<Skybox>();
            skybox.material = null;
            Check.True(skybox.material == null, "no skybox material");
            KestoEngine.Object.DestroyImmediate(go);
        }
    }
}
