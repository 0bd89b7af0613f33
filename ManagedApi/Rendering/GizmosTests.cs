using KestoEngine;

namespace KestoEngineTests
{
    public class GizmosTests
    {
        public static void TestTheColourAndMatrixReadWhiteAndIdentityWhateverWasSet()
        {
            Gizmos.color = new Color(1, 0, 0, 1);
            Check.True(Gizmos.color == new Color(1, 1, 1, 1), "white after red");
            Matrix4x4 m = Matrix4x4.identity;
            m[0, 3] = 5;
            Gizmos.matrix = m;
            Check.True(Gizmos.matrix == Matrix4x4.identity, "the identity after a translation");
            // Every drawing call returns without effect.
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawRay(new Ray(Vector3.zero, Vector3.up));
            Gizmos.DrawRay(Vector3.zero, Vector3.up);
            Gizmos.DrawWireSphere(Vector3.zero, 1);
            Gizmos.DrawSphere(Vector3.zero, 1);
            Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
            Gizmos.DrawCube(Vector3.zero, Vector3.one);
            Gizmos.DrawIcon(Vector3.zero, "icon");
            Gizmos.DrawGUITexture(new Rect(0, 0, 10, 10), null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 10, 10), null, 1, 2, 3, 4);
            Gizmos.DrawFrustum(Vector3.zero, 60, 10, 1, 1.5f);
        }

        // The calls never look at the component: one bound to no engine object answers as well.
        public static void TestProbePositionsAreANewEmptyArrayEachTime()
        {
            LightProbeGroup group = new LightProbeGroup();
            group.probePositions = new Vector3[] { Vector3.zero, Vector3.one, Vector3.up };
            Vector3[] first = group.probePositions, second = group.probePositions;
            Check.Equal(0, first.Length, "the positions set are not kept");
            Check.True(!object.ReferenceEquals(first, second), "two reads give two arrays");
        }
    }
}
