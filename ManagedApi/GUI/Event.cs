using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The kinds of GUI event.
    public enum EventType
    {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        MouseDrag = 3,
        KeyDown = 4,
        KeyUp = 5,
        ScrollWheel = 6,
        Repaint = 7,
        Layout = 8,
        DragUpdate = 9,
        DragDrop = 10,
        Ignore = 11,
        Used = 12,
        CommandCheck = 13,
        CommandRun = 14,
    }

    // The modifier keys and key classes of a GUI event.
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 0x01,
        Control = 0x02,
        Alt = 0x04,
        Command = 0x08,
        Numeric = 0x10,
        CapsLock = 0x20,
        FunctionKey = 0x40,
    }

    // One input or pass event of the immediate-mode GUI over the native event record it owns.
    [StructLayout(LayoutKind.Sequential)]
    public class Event
    {
        const string kKeyText = "Event:{0}   Modifiers:{1}   KeyCode:{2}";
        const string kMouseText = "Event:{0}   Position:{1} Modifiers:{2}";
        const string kCommandText = "Event:{0}  \"{1}\"";
        const string kCopyOfNullText = "The event to copy from is null.";

        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException(kCopyOfNullText);
            InitCopy(other);
        }

        // Adopts the record; the event owns it from then on.
        public Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        ~Event()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitCopy(Event other);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitPtr(IntPtr ptr);

        public extern EventType rawType
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // As the GUI state filters it; the setter stores the type.
        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern EventType GetTypeForControl(int controlID);

        public Vector2 mousePosition
        {
            get
            {
                Vector2 value;
                Internal_GetMousePosition(out value);
                return value;
            }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 mouseDelta
        {
            get
            {
                Vector2 value;
                Internal_GetMouseDelta(out value);
                return value;
            }
            set { Internal_SetMouseDelta(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMousePosition(out Vector2 value);

        void Internal_SetMousePosition(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMousePosition(this, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMouseDelta(out Vector2 value);

        void Internal_SetMouseDelta(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMouseDelta(this, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

        // Events carry no ray here: always origin and direction up.
        public Ray mouseRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Empty when no name is stored.
        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Stored in 16 bits.
        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        bool HasModifier(EventModifiers bit)
        {
            return (modifiers & bit) != 0;
        }

        void SetModifier(EventModifiers bit, bool value)
        {
            EventModifiers current = modifiers;
            modifiers = value ? current | bit : current & ~bit;
        }

        public bool shift { get { return HasModifier(EventModifiers.Shift); } set { SetModifier(EventModifiers.Shift, value); } }
        public bool control { get { return HasModifier(EventModifiers.Control); } set { SetModifier(EventModifiers.Control, value); } }
        public bool alt { get { return HasModifier(EventModifiers.Alt); } set { SetModifier(EventModifiers.Alt, value); } }
        public bool command { get { return HasModifier(EventModifiers.Command); } set { SetModifier(EventModifiers.Command, value); } }
        public bool capsLock { get { return HasModifier(EventModifiers.CapsLock); } set { SetModifier(EventModifiers.CapsLock, value); } }
        public bool numeric { get { return HasModifier(EventModifiers.Numeric); } set { SetModifier(EventModifiers.Numeric, value); } }
        public bool functionKey { get { return HasModifier(EventModifiers.FunctionKey); } }

        // The event of the GUI pass in progress; assigning null restores the master event.
        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value != null ? value : s_MasterEvent;
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetNativeEvent(IntPtr ptr);

        // Called by the engine before each input event reaches the GUI.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Use();

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseMove || t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseDrag;
            }
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (int)((ushort)keyCode);
            if (isMouse)
                hash = mousePosition.GetHashCode();
            return unchecked(hash * 37) | (int)modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode && modifiers == other.modifiers;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return FormatUtility.Format(kKeyText, new object[] { type, modifiers, keyCode });
                return FormatUtility.Format("Event: " + type + "   Character: " + (int)character + "   Modifiers: " + modifiers + "   KeyCode: " + keyCode, new object[0]);
            }
            if (isMouse)
                return FormatUtility.Format(kMouseText, new object[] { type, mousePosition, modifiers });
            EventType t = type;
            if (t == EventType.CommandRun || t == EventType.CommandCheck)
                return FormatUtility.Format(kCommandText, new object[] { t, commandName });
            return t.ToString();
        }
        // Keyboard-event strings: modifier prefixes ("&" Alt, "^" Control, "%" Command,
        // "#" Shift) followed by a key name.
        const string kUnknownKeyText = "Unable to find key name that matches '{0}'";

        struct KeyEntry
        {
            public string name;
            public char character;
            public KeyCode keyCode;
            // 1 sets FunctionKey, -1 clears it, 0 leaves it.
            public int functionKey;

            public KeyEntry(string name, char character, KeyCode keyCode, int functionKey)
            {
                this.name = name;
                this.character = character;
                this.keyCode = keyCode;
                this.functionKey = functionKey;
            }
        }

        static KeyEntry[] s_KeyEntries;
        static Dictionary<string, int> s_KeyNames;

        static void BuildKeyNames()
        {
            KeyEntry[] entries = new KeyEntry[49];
            for (int i = 0; i < 10; i++)
                entries[i] = new KeyEntry("[" + (char)('0' + i) + "]", (char)('0' + i), (KeyCode)(256 + i), 0);
            entries[10] = new KeyEntry("[.]", '.', KeyCode.KeypadPeriod, 0);
            entries[11] = new KeyEntry("[/]", '/', KeyCode.KeypadDivide, 0);
            entries[12] = new KeyEntry("[-]", '-', KeyCode.KeypadMinus, 0);
            entries[13] = new KeyEntry("[+]", '+', KeyCode.KeypadPlus, 0);
            entries[14] = new KeyEntry("[=]", '=', KeyCode.KeypadEquals, 0);
            entries[15] = new KeyEntry("[equals]", '=', KeyCode.KeypadEquals, 0);
            entries[16] = new KeyEntry("[enter]", '\n', KeyCode.KeypadEnter, 0);
            entries[17] = new KeyEntry("up", '\0', KeyCode.UpArrow, 1);
            entries[18] = new KeyEntry("down", '\0', KeyCode.DownArrow, 1);
            entries[19] = new KeyEntry("left", '\0', KeyCode.LeftArrow, 1);
            entries[20] = new KeyEntry("right", '\0', KeyCode.RightArrow, 1);
            entries[21] = new KeyEntry("insert", '\0', KeyCode.Insert, 1);
            entries[22] = new KeyEntry("home", '\0', KeyCode.Home, 1);
            entries[23] = new KeyEntry("end", '\0', KeyCode.End, 1);
            entries[24] = new KeyEntry("pagedown", '\0', KeyCode.PageDown, 1);
            entries[25] = new KeyEntry("pageup", '\0', KeyCode.PageUp, 1);
            entries[26] = new KeyEntry("pgup", '\0', KeyCode.PageUp, 1);
            entries[27] = new KeyEntry("pgdown", '\0', KeyCode.PageDown, 1);
            entries[28] = new KeyEntry("backspace", '\0', KeyCode.Backspace, 1);
            entries[29] = new KeyEntry("delete", '\0', KeyCode.Delete, 1);
            entries[30] = new KeyEntry("tab", '\0', KeyCode.Tab, 0);
            for (int i = 0; i < 15; i++)
                entries[31 + i] = new KeyEntry("f" + (i + 1), '\0', (KeyCode)(282 + i), 1);
            entries[46] = new KeyEntry("escape", '\0', KeyCode.Escape, 0);
            entries[47] = new KeyEntry("return", '\n', KeyCode.Return, -1);
            entries[48] = new KeyEntry("space", ' ', KeyCode.Space, -1);

            Dictionary<string, int> names = new Dictionary<string, int>(49);
            for (int i = 0; i < entries.Length; i++)
                names.Add(entries[i].name, i);
            s_KeyEntries = entries;
            s_KeyNames = names;
        }

        // A bare member name: letters, digits and underscores, not starting with a digit. Keeps
        // the enum parser from reading numbers or comma lists as key codes.
        static bool IsKeyCodeName(string name)
        {
            if (name.Length == 0 || char.IsDigit(name[0]))
                return false;
            foreach (char c in name)
            {
                if (!char.IsLetterOrDigit(c) && c != '_')
                    return false;
            }
            return true;
        }

        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.type = EventType.KeyDown;
            if (key == null || key == "")
                return evt;

            int index = 0;
            for (; index < key.Length; index++)
            {
                EventModifiers bit;
                switch (key[index])
                {
                    case '&': bit = EventModifiers.Alt; break;
                    case '^': bit = EventModifiers.Control; break;
                    case '%': bit = EventModifiers.Command; break;
                    case '#': bit = EventModifiers.Shift; break;
                    default: bit = EventModifiers.None; break;
                }
                if (bit == EventModifiers.None)
                    break;
                evt.modifiers = evt.modifiers | bit;
            }

            string name = key.Substring(index).ToLowerInvariant();
            if (s_KeyNames == null)
                BuildKeyNames();

            int entryIndex;
            if (s_KeyNames.TryGetValue(name, out entryIndex))
            {
                KeyEntry entry = s_KeyEntries[entryIndex];
                if (entry.character != '\0')
                    evt.character = entry.character;
                evt.keyCode = entry.keyCode;
                if (entry.functionKey != 0)
                {
                    EventModifiers modifiers = evt.modifiers;
                    evt.modifiers = entry.functionKey > 0 ? modifiers | EventModifiers.FunctionKey : modifiers & ~EventModifiers.FunctionKey;
                }
                return evt;
            }

            if (name.Length == 1)
            {
                evt.character = char.ToLowerInvariant(name[0]);
                evt.keyCode = (KeyCode)name[0];
                if (evt.modifiers != EventModifiers.None)
                    evt.character = '\0';
                return evt;
            }

            try
            {
                if (!IsKeyCodeName(name))
                    throw new ArgumentException(name);
                evt.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError(FormatUtility.Format(kUnknownKeyText, new object[] { name }));
            }
            return evt;
        }
    }
}
