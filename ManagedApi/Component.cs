using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Base of everything attached to a game object.
    public class Component : Object
    {
        public Component()
        {
        }

        // A component never changes game object and a transform lives as long as its game object,
        // so the transform handed out last stays the answer while both wrappers are bound (the
        // engine unbinds a wrapper when its object goes).
        Transform m_CachedTransform;

        public Transform transform
        {
            get
            {
                Transform cached = m_CachedTransform;
                if ((object)cached != null && cachedPtr != IntPtr.Zero && cached.cachedPtr != IntPtr.Zero)
                    return cached;
                return LookUpTransform();
            }
        }

        Transform LookUpTransform()
        {
            Transform found = InternalGetBoundTransform();
            if ((object)found == null)
                found = InternalGetTransform();
            m_CachedTransform = found;
            return found;
        }

        // The transform's wrapper when this component and the transform are both bound; else null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Transform InternalGetBoundTransform();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Transform InternalGetTransform();

        public extern GUIElement guiElement
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern GUIText guiText
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern GUITexture guiTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's camera (exactly that class), or null.
        public extern Camera camera
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's light (exactly that class), or null.
        public extern Light light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's animation (exactly that class), or null.
        public extern Animation animation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's rigid body, or null.
        public extern Rigidbody rigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's network view, or null.
        public extern NetworkView networkView
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's first collider (any collider class), or null.
        public extern Collider collider
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's constant force, or null.
        public extern ConstantForce constantForce
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's hinge joint, or null.
        public extern HingeJoint hingeJoint
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's particle system, or null.
        public extern ParticleSystem particleSystem
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's audio source (that class or a derived one), or null.
        public extern AudioSource audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's first renderer (any renderer class), or null.
        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The game object's legacy particle emitter (any emitter class), or null.
        public extern ParticleEmitter particleEmitter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Null when the component is attached to no game object.
        public GameObject gameObject
        {
            get
            {
                GameObject bound = InternalGetBoundGameObject();
                return (object)bound != null ? bound : InternalGetGameObject();
            }
        }

        // The game object's wrapper when this component and the game object are both bound;
        // else null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern GameObject InternalGetBoundGameObject();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern GameObject InternalGetGameObject();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);

        // A result of another class gives null, never a cast exception.
        internal static T CastTo<T>(object found)
        {
            return found is T ? (T)found : default(T);
        }

        public T GetComponent<T>()
        {
            return CastTo<T>(GetComponent(typeof(T)));
        }

        public Component GetComponent(string type)
        {
            return gameObject.GetComponent(type);
        }

        public Component GetComponentInChildren(Type t)
        {
            return gameObject.GetComponentInChildren(t);
        }

        public T GetComponentInChildren<T>()
        {
            return CastTo<T>(GetComponentInChildren(typeof(T)));
        }

        public Component[] GetComponentsInChildren(Type t)
        {
            return GetComponentsInChildren(t, false);
        }

        public Component[] GetComponentsInChildren(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInChildren(t, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive)
        {
            return gameObject.GetComponentsInChildren<T>(includeInactive);
        }

        public T[] GetComponentsInChildren<T>()
        {
            return GetComponentsInChildren<T>(false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component[] GetComponents(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Array GetComponentsWithCorrectReturnType(Type type);

        public T[] GetComponents<T>()
        {
            return (T[])GetComponentsWithCorrectReturnType(typeof(T));
        }

        // Whether the game object is active in the hierarchy.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern string tag
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool CompareTag(string tag);

        // Calls the method on the scripts of the game object and of each parent.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessageUpwards(string methodName, object value, SendMessageOptions options);

        public void SendMessageUpwards(string methodName, object value)
        {
            SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName)
        {
            SendMessageUpwards(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName, SendMessageOptions options)
        {
            SendMessageUpwards(methodName, null, options);
        }

        // Calls the method on the scripts of the game object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessage(string methodName, object value, SendMessageOptions options);

        public void SendMessage(string methodName, object value)
        {
            SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName)
        {
            if (!INTERNAL_TrySendMessage(methodName))
                SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName, SendMessageOptions options)
        {
            if (!INTERNAL_TrySendMessage(methodName))
                SendMessage(methodName, null, options);
        }

        // The message without a value sent from the call itself when it can be; false leaves it
        // to the internal SendMessage.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool INTERNAL_TrySendMessage(string methodName);

        // Calls the method on the scripts of the game object and of all its descendants.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void BroadcastMessage(string methodName, object parameter, SendMessageOptions options);

        public void BroadcastMessage(string methodName, object parameter)
        {
            BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName)
        {
            BroadcastMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName, SendMessageOptions options)
        {
            BroadcastMessage(methodName, null, options);
        }
    }
}
