using KestoEngine;

// Curves and gradients held in script fields.
namespace KestoScripts
{
    public class CurveFieldScript : MonoBehaviour
    {
        public int before = 3;
        public AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0, 0, 2), new Keyframe(1, 2, 2, 0));
        public Gradient gradient;
        public AnimationCurve missing;
        public int after = 4;

        public void MakeGradient()
        {
            gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1, 0, 0, 1), 0), new GradientColorKey(new Color(0, 0, 1, 1), 1) },
                             new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(0, 1) });
        }

        public string Describe()
        {
            string s = before + "|" + (curve == null ? "null" : curve.length + ":" + curve.Evaluate(0.5f) + ":" + curve.postWrapMode);
            s += "|" + (gradient == null ? "null" : gradient.colorKeys.Length + ":" + gradient.Evaluate(0.5f).b + ":" + gradient.Evaluate(1).a);
            s += "|" + (missing == null ? "null" : missing.length.ToString()) + "|" + after;
            return s;
        }
    }
}
