using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Drives its game object's transforms from an animator controller and, for a humanoid, an
    // avatar. Parameters are reached by name or by the hash of the name (StringToHash).
    public sealed partial class Animator : Behaviour
    {
        // ---- Avatar and controller

        // Whether the bound avatar is a humanoid.
        public extern bool isHuman
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The human avatar's scale; 1 without one.
        public extern float humanScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Another avatar (or null) rebinds the animator.
        public extern Avatar avatar
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Only an animator controller is taken; null keeps the current one.
        public extern RuntimeAnimatorController runtimeAnimatorController
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether the animator manager updates it.
        public extern bool isInManagerList
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Evaluates the animator at once with that time step.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Update(float deltaTime);

        // Whether the animator's warnings (parameter errors among them) are logged.
        public extern bool logWarnings
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // ---- Root motion and body

        // The root's motion over the last evaluation.
        public extern Vector3 deltaPosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Quaternion deltaRotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector3 rootPosition
        {
            get { Vector3 value; INTERNAL_get_rootPosition(out value); return value; }
            set { INTERNAL_set_rootPosition(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_rootPosition(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_rootPosition(ref Vector3 value);

        public Quaternion rootRotation
        {
            get { Quaternion value; INTERNAL_get_rootRotation(out value); return value; }
            set { INTERNAL_set_rootRotation(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_rootRotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_rootRotation(ref Quaternion value);

        public extern bool applyRootMotion
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Evaluated in the fixed step instead of the frame.
        public extern bool animatePhysics
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float gravityWeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The body's mass centre, in world space.
        public Vector3 bodyPosition
        {
            get { Vector3 value; INTERNAL_get_bodyPosition(out value); return value; }
            set { INTERNAL_set_bodyPosition(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_bodyPosition(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_bodyPosition(ref Vector3 value);

        public Quaternion bodyRotation
        {
            get { Quaternion value; INTERNAL_get_bodyRotation(out value); return value; }
            set { INTERNAL_set_bodyRotation(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_bodyRotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_bodyRotation(ref Quaternion value);

        public extern bool layersAffectMassCenter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Any value, a negative one included.
        public extern float speed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern AnimatorCullingMode cullingMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // ---- IK goals and look-at (from OnAnimatorIK)

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Vector3 GetIKPosition(AvatarIKGoal goal);

        public void SetIKPosition(AvatarIKGoal goal, Vector3 goalPosition)
        {
            INTERNAL_CALL_SetIKPosition(this, goal, ref goalPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetIKPosition(Animator self, AvatarIKGoal goal, ref Vector3 goalPosition);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Quaternion GetIKRotation(AvatarIKGoal goal);

        public void SetIKRotation(AvatarIKGoal goal, Quaternion goalRotation)
        {
            INTERNAL_CALL_SetIKRotation(this, goal, ref goalRotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetIKRotation(Animator self, AvatarIKGoal goal, ref Quaternion goalRotation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetIKPositionWeight(AvatarIKGoal goal);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetIKPositionWeight(AvatarIKGoal goal, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetIKRotationWeight(AvatarIKGoal goal);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetIKRotationWeight(AvatarIKGoal goal, float value);

        public void SetLookAtPosition(Vector3 lookAtPosition)
        {
            INTERNAL_CALL_SetLookAtPosition(this, ref lookAtPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetLookAtPosition(Animator self, ref Vector3 lookAtPosition);

        // The body, head and eyes weights are each scaled by the overall weight; the clamp
        // weight is kept as given.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight);

        public void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight)
        {
            SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, 0.5f);
        }

        public void SetLookAtWeight(float weight, float bodyWeight, float headWeight)
        {
            SetLookAtWeight(weight, bodyWeight, headWeight, 0.0f, 0.5f);
        }

        public void SetLookAtWeight(float weight, float bodyWeight)
        {
            SetLookAtWeight(weight, bodyWeight, 1.0f, 0.0f, 0.5f);
        }

        // Looks with the head alone.
        public void SetLookAtWeight(float weight)
        {
            SetLookAtWeight(weight, 0.0f, 1.0f, 0.0f, 0.5f);
        }

        // ---- Feet

        public extern bool stabilizeFeet
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float feetPivotActive
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float pivotWeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Vector3 pivotPosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float leftFeetBottomHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float rightFeetBottomHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // ---- Layers and states

        public extern int layerCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Empty for an invalid layer.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern string GetLayerName(int layerIndex);

        // An invalid layer weighs 1 when it is layer 0, else 0.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetLayerWeight(int layerIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetLayerWeight(int layerIndex, float weight);

        // All zeros for an invalid layer.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);

        // All zeros outside a transition.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AnimatorTransitionInfo GetAnimatorTransitionInfo(int layerIndex);

        // The clips the state blends, with their weights; a new array each call.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AnimationInfo[] GetCurrentAnimationClipState(int layerIndex);

        // Empty outside a transition.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AnimationInfo[] GetNextAnimationClipState(int layerIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsInTransition(int layerIndex);

        // Applied at the next evaluation.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ForceStateNormalizedTime(float normalizedTime);

        // ---- Target matching and bones

        public void MatchTarget(Vector3 matchPosition, Quaternion matchRotation, AvatarTarget targetBodyPart,
            MatchTargetWeightMask weightMask, float startNormalizedTime, float targetNormalizedTime)
        {
            INTERNAL_CALL_MatchTarget(this, ref matchPosition, ref matchRotation, targetBodyPart, ref weightMask,
                startNormalizedTime, targetNormalizedTime);
        }

        public void MatchTarget(Vector3 matchPosition, Quaternion matchRotation, AvatarTarget targetBodyPart,
            MatchTargetWeightMask weightMask, float startNormalizedTime)
        {
            MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime, 1.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_MatchTarget(Animator self, ref Vector3 matchPosition, ref Quaternion matchRotation,
            AvatarTarget targetBodyPart, ref MatchTargetWeightMask weightMask, float startNormalizedTime, float targetNormalizedTime);

        // True: the match completes at the next evaluation; false: it stops now.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InterruptMatchTarget(bool completeMatch);

        public void InterruptMatchTarget()
        {
            InterruptMatchTarget(true);
        }

        public extern bool isMatchingTarget
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTarget(AvatarTarget targetIndex, float targetNormalizedTime);

        public extern Vector3 targetPosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Quaternion targetRotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether the animator drives the transform (which must not be null).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsControlled(Transform transform);

        // The transform bound to the human bone, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Transform GetBoneTransform(HumanBodyBones humanBoneId);

        // ---- Recording and playback

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StartPlayback();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopPlayback();

        // -1 outside playback.
        public extern float playbackTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StartRecording(int frameCount);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopRecording();

        // The recorder's times; setting them has no effect.
        public extern float recorderStartTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float recorderStopTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // ---- Parameters

        // The CRC-32 of the name's UTF-8 bytes; 0 for null and the empty name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StringToHash(string name);

        public float GetFloat(string name) { return GetFloatString(name); }
        public float GetFloat(int id) { return GetFloatID(id); }
        public void SetFloat(string name, float value) { SetFloatString(name, value); }
        public void SetFloat(int id, float value) { SetFloatID(id, value); }
        // Moves the parameter towards the value by the time step over the damping time.
        public void SetFloat(string name, float value, float dampTime, float deltaTime) { SetFloatStringDamp(name, value, dampTime, deltaTime); }
        public void SetFloat(int id, float value, float dampTime, float deltaTime) { SetFloatIDDamp(id, value, dampTime, deltaTime); }
        public bool GetBool(string name) { return GetBoolString(name); }
        public bool GetBool(int id) { return GetBoolID(id); }
        public void SetBool(string name, bool value) { SetBoolString(name, value); }
        public void SetBool(int id, bool value) { SetBoolID(id, value); }
        public int GetInteger(string name) { return GetIntegerString(name); }
        public int GetInteger(int id) { return GetIntegerID(id); }
        public void SetInteger(string name, int value) { SetIntegerString(name, value); }
        public void SetInteger(int id, int value) { SetIntegerID(id, value); }
        public Vector3 GetVector(string name) { return GetVectorString(name); }
        public Vector3 GetVector(int id) { return GetVectorID(id); }
        public void SetVector(string name, Vector3 value) { SetVectorString(name, value); }
        public void SetVector(int id, Vector3 value) { SetVectorID(id, value); }
        public Quaternion GetQuaternion(string name) { return GetQuaternionString(name); }
        public Quaternion GetQuaternion(int id) { return GetQuaternionID(id); }
        public void SetQuaternion(string name, Quaternion value) { SetQuaternionString(name, value); }
        public void SetQuaternion(int id, Quaternion value) { SetQuaternionID(id, value); }
        public bool IsParameterControlledByCurve(string name) { return IsParameterControlledByCurveString(name); }
        public bool IsParameterControlledByCurve(int id) { return IsParameterControlledByCurveID(id); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetFloatString(string name, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetFloatID(int id, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float GetFloatString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float GetFloatID(int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetBoolString(string name, bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetBoolID(int id, bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool GetBoolString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool GetBoolID(int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetIntegerString(string name, int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetIntegerID(int id, int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int GetIntegerString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int GetIntegerID(int id);

        void SetVectorString(string name, Vector3 value)
        {
            INTERNAL_CALL_SetVectorString(this, name, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetVectorString(Animator self, string name, ref Vector3 value);

        void SetVectorID(int id, Vector3 value)
        {
            INTERNAL_CALL_SetVectorID(this, id, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetVectorID(Animator self, int id, ref Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Vector3 GetVectorString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Vector3 GetVectorID(int id);

        void SetQuaternionString(string name, Quaternion value)
        {
            INTERNAL_CALL_SetQuaternionString(this, name, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetQuaternionString(Animator self, string name, ref Quaternion value);

        void SetQuaternionID(int id, Quaternion value)
        {
            INTERNAL_CALL_SetQuaternionID(this, id, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetQuaternionID(Animator self, int id, ref Quaternion value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Quaternion GetQuaternionString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Quaternion GetQuaternionID(int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool IsParameterControlledByCurveString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool IsParameterControlledByCurveID(int id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetFloatStringDamp(string name, float value, float dampTime, float deltaTime);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetFloatIDDamp(int id, float value, float dampTime, float deltaTime);
    }
}
