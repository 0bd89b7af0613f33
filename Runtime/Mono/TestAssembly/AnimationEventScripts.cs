using System;
using System.Collections;
using System.Globalization;
using System.Reflection;
using KestoEngine;

// Scripts that log the animation events they receive, one method per parameter kind.
namespace KestoScripts
{
    public enum AnimationEventKind { First, Second, Third }

    public class AnimationEventProbe : MonoBehaviour
    {
        static AnimationEvent s_Kept;
        public float speed;
        public bool running;

        static string Pointer(AnimationEvent e)
        {
            FieldInfo field = typeof(AnimationEvent).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            return (IntPtr)field.GetValue(e) == IntPtr.Zero ? "zero" : "set";
        }

        static int Source(AnimationEvent e)
        {
            FieldInfo field = typeof(AnimationEvent).GetField("m_Source", BindingFlags.NonPublic | BindingFlags.Instance);
            return (int)field.GetValue(e);
        }

        void NoArgument() { ScriptLog.Add("none " + gameObject.name); }
        void WithFloat(float value) { ScriptLog.Add("float " + value.ToString("0.00", CultureInfo.InvariantCulture)); }
        void WithInt(int value) { ScriptLog.Add("int " + value); }
        void WithString(string value) { ScriptLog.Add("string " + value); }
        void WithEnum(AnimationEventKind value) { ScriptLog.Add("enum " + value); }
        void WithObject(KestoEngine.Object value) { ScriptLog.Add("object " + (value == null ? "null" : value.name)); }
        void WithEvent(AnimationEvent value)
        {
            s_Kept = value;
            ScriptLog.Add("event " + Pointer(value) + " source=" + Source(value));
        }
        // The engine's event through the managed calls: readable, with its state, and unchangeable.
        void ReadsTheEngineEvent(AnimationEvent value)
        {
            string refused = "no";
            try
            {
                value.floatParameter = 9;
            }
            catch (KestoException)
            {
                refused = "yes";
            }
            AnimationState state = value.animationState;
            ScriptLog.Add("read " + value.functionName + " " + value.data + " " + value.floatParameter.ToString("0.00", CultureInfo.InvariantCulture)
                + " " + value.intParameter + " state=" + (state == null ? "none" : state.name) + " refused=" + refused);
            s_Kept = value;
        }
        void ReadKeptEventData()
        {
            try
            {
                string text = s_Kept.data;
                ScriptLog.Add("kept data " + text);
            }
            catch (NullReferenceException e)
            {
                ScriptLog.Add("kept " + e.Message);
            }
        }
        void ReadKeptEvent() { ScriptLog.Add("kept " + (s_Kept == null ? "none" : Pointer(s_Kept))); }
        void TwoParameters(float a, int b) { ScriptLog.Add("two"); }
        void Throws() { throw new InvalidOperationException("handler failed"); }
        void LogFields() { ScriptLog.Add("speed " + speed.ToString("0.00", CultureInfo.InvariantCulture) + " running " + running); }
        void DestroyIt(KestoEngine.Object target)
        {
            ScriptLog.Add("destroying " + target.name);
            KestoEngine.Object.DestroyImmediate(target, true);
        }
        void At(string where) { ScriptLog.Add("at " + where); }
        // Handlers that stop the state, turn it round, or move it to the event's float.
        void StopHere(AnimationEvent e) { e.animationState.speed = 0; ScriptLog.Add("stop"); }
        void TurnRound(AnimationEvent e) { e.animationState.speed = -e.animationState.speed; ScriptLog.Add("turn"); }
        void MoveTo(AnimationEvent e) { e.animationState.time = e.floatParameter; ScriptLog.Add("move"); }
        IEnumerator Later()
        {
            ScriptLog.Add("coroutine began");
            yield return null;
            ScriptLog.Add("coroutine resumed");
        }
    }

    public class AnimationEventSecondProbe : MonoBehaviour
    {
        void NoArgument() { ScriptLog.Add("second " + gameObject.name); }
        void Throws() { ScriptLog.Add("second after a throw"); }
        void TwoParameters() { ScriptLog.Add("second two"); }
    }
}
