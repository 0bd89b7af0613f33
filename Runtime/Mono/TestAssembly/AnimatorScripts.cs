using KestoEngine;

// Scripts that take part in an animator's passes.
namespace KestoScripts
{
    // Claims the root motion and logs both callbacks.
    public class AnimatorMoveAndIK : MonoBehaviour
    {
        void OnAnimatorMove() { ScriptLog.Add("move " + gameObject.name); }
        void OnAnimatorIK(int layerIndex) { ScriptLog.Add("ik " + gameObject.name + " " + layerIndex); }
    }

    // Destroys its own game object in the first IK callback.
    public class AnimatorIKDestroyer : MonoBehaviour
    {
        void OnAnimatorIK(int layerIndex)
        {
            ScriptLog.Add("destroy " + gameObject.name + " " + layerIndex);
            Object.DestroyImmediate(gameObject);
        }
    }
}
