using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class EventTests
    {
        static void MakeMasterEventCurrent()
        {
            typeof(Event).GetMethod("Internal_MakeMasterEventCurrent", BindingFlags.Static | BindingFlags.NonPublic).Invoke(null, null);
        }

        static Event Key(KeyCode code, EventModifiers modifiers, char character)
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            e.keyCode = code;
            e.modifiers = modifiers;
            e.character = character;
            return e;
        }

        public static void TestNewEventHoldsTheDefaults()
        {
            Event e = new Event();
            Check.Equal(EventType.Ignore, e.rawType);
            Check.Equal(EventModifiers.None, e.modifiers);
            Check.Equal(KeyCode.None, e.keyCode);
            Check.Equal('\0', e.character);
            Check.Equal("", e.commandName);
            Check.Equal(Vector2.zero, e.mousePosition);
            Check.Equal(0, e.button);
            Check.Equal(0, e.clickCount);
            Check.Equal(37, e.GetHashCode());
        }

        public static void TestFieldsRoundTrip()
        {
            Event e = new Event();
            e.type = EventType.MouseDrag;
            e.mousePosition = new Vector2(1.5f, -2.25f);
            e.mouseDelta = new Vector2(-3f, 4f);
            e.button = 2;
            e.modifiers = EventModifiers.Alt | EventModifiers.Numeric;
            e.pressure = 0.75f;
            e.clickCount = 3;
            e.character = '\u20ac';
            e.keyCode = KeyCode.F15;
            e.commandName = "Copy \u00e9";
            Check.Equal(EventType.MouseDrag, e.rawType);
            Check.Equal(new Vector2(1.5f, -2.25f), e.mousePosition);
            Check.Equal(new Vector2(-3f, 4f), e.mouseDelta);
            Check.Equal(2, e.button);
            Check.Equal(EventModifiers.Alt | EventModifiers.Numeric, e.modifiers);
            Check.Equal(0.75f, e.pressure);
            Check.Equal(3, e.clickCount);
            Check.Equal('\u20ac', e.character);
            Check.Equal(KeyCode.F15, e.keyCode);
            Check.Equal("Copy \u00e9", e.commandName);
            e.commandName = null;
            Check.Equal("", e.commandName);
        }

        public static void TestKeyCodeKeepsItsLow16Bits()
        {
            Event e = new Event();
            e.keyCode = (KeyCode)65633;
            Check.Equal(97, (int)e.keyCode);
        }

        public static void TestCopyIsIndependent()
        {
            Event first = new Event();
            first.type = EventType.KeyUp;
            first.keyCode = KeyCode.Tab;
            first.commandName = "first";
            Event copy = new Event(first);
            Check.Equal(EventType.KeyUp, copy.rawType);
            Check.Equal(KeyCode.Tab, copy.keyCode);
            Check.Equal("first", copy.commandName);
            copy.commandName = "second";
            copy.keyCode = KeyCode.Space;
            Check.Equal("first", first.commandName);
            Check.Equal(KeyCode.Tab, first.keyCode);
            Check.Throws<ArgumentException>(() => new Event((Event)null));
        }

        public static void TestAnEventWithoutARecordRaisesNullReference()
        {
            Event e = new Event();
            typeof(Event).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(e, IntPtr.Zero);
            Check.Throws<NullReferenceException>(() => { EventType t = e.rawType; });
            Check.Throws<NullReferenceException>(() => e.Use());
            Check.Throws<NullReferenceException>(() => e.commandName = "x");
            Check.Throws<NullReferenceException>(() => new Event(e));
        }

        public static void TestUseMarksTheEventUsed()
        {
            Event e = new Event();
            e.type = EventType.MouseDown;
            e.Use();
            Check.Equal(EventType.Used, e.rawType);
            Check.Equal(EventType.Used, e.type);
            Check.Equal(EventType.Used, e.GetTypeForControl(5));
        }

        public static void TestModifierShortcutsTouchOnlyTheirBit()
        {
            string[] names = { "shift", "control", "alt", "command", "numeric", "capsLock" };
            EventModifiers[] bits = { EventModifiers.Shift, EventModifiers.Control, EventModifiers.Alt, EventModifiers.Command, EventModifiers.Numeric, EventModifiers.CapsLock };
            EventModifiers others = EventModifiers.FunctionKey | EventModifiers.Shift;
            for (int i = 0; i < names.Length; i++)
            {
                PropertyInfo property = typeof(Event).GetProperty(names[i]);
                Event e = new Event();
                e.modifiers = others;
                property.SetValue(e, true, null);
                Check.Equal(others | bits[i], e.modifiers, names[i]);
                Check.True((bool)property.GetValue(e, null), names[i]);
                property.SetValue(e, false, null);
                Check.Equal(others & ~bits[i], e.modifiers, names[i]);
                Check.True(!(bool)property.GetValue(e, null), names[i]);
            }
            Event f = new Event();
            f.modifiers = EventModifiers.FunctionKey;
            Check.True(f.functionKey);
        }

        public static void TestMouseRayIsAlwaysUp()
        {
            Event e = new Event();
            e.mouseRay = new Ray(new Vector3(5, 6, 7), Vector3.forward);
            Check.Equal(new Vector3(0, 1, 0), e.mouseRay.origin);
            Check.Equal(new Vector3(0, 1, 0), e.mouseRay.direction);
        }

        public static void TestEqualityAndHashing()
        {
            Event a = Key(KeyCode.A, EventModifiers.Shift, 'a');
            Event b = Key(KeyCode.A, EventModifiers.Shift, 'Z');
            Check.True(a.Equals(b), "equal keys, any character");
            Check.Equal(a.GetHashCode(), b.GetHashCode());
            Check.Equal(97 * 37 | 1, a.GetHashCode());
            Check.True(!a.Equals(Key(KeyCode.A, EventModifiers.Shift | EventModifiers.CapsLock, 'a')), "caps lock differs");
            Check.True(!a.Equals(Key(KeyCode.B, EventModifiers.Shift, 'a')), "key differs");
            Check.True(!a.Equals(null), "null");

            Event repaint1 = new Event(); repaint1.type = EventType.Repaint;
            Event repaint2 = new Event(); repaint2.type = EventType.Repaint;
            Check.True(!repaint1.Equals(repaint2), "passes equal only themselves");
            Check.True(repaint1.Equals(repaint1), "same object");

            Event mouse = new Event();
            mouse.type = EventType.MouseDown;
            Check.Equal(0, mouse.GetHashCode());
            Event mouse2 = new Event(mouse);
            mouse2.mousePosition = new Vector2(0f, 1e-6f);
            Check.True(mouse.Equals(mouse2), "positions within the vector tolerance");
            mouse2.mousePosition = new Vector2(0f, 1f);
            Check.True(!mouse.Equals(mouse2), "positions apart");
            Event keyAtZero = Key(KeyCode.None, EventModifiers.None, '\0');
            Check.True(!mouse.Equals(keyAtZero) && !keyAtZero.Equals(mouse), "mouse never equals key");
        }

        public static void TestTextForms()
        {
            Event key = Key(KeyCode.A, EventModifiers.Shift, '\0');
            Check.True(key.ToString().Contains("KeyDown") && key.ToString().Contains("Shift") && key.ToString().Contains("A"), key.ToString());
            key.character = '{';
            Check.True(key.ToString().Contains("123"), key.ToString());
            Event command = new Event();
            command.type = EventType.CommandRun;
            command.commandName = "Paste {0}";
            Check.True(command.ToString().Contains("Paste {0}"), command.ToString());
            Event layout = new Event();
            layout.type = EventType.Layout;
            Check.Equal("Layout", layout.ToString());
        }

        public static void TestCurrentFollowsTheMasterEvent()
        {
            MakeMasterEventCurrent();
            Event master = Event.current;
            Check.True(master != null, "master made current");
            MakeMasterEventCurrent();
            Check.True(ReferenceEquals(master, Event.current), "master reused");
            Event other = new Event();
            Event.current = other;
            Check.True(ReferenceEquals(other, Event.current), "assigned event current");
            Event.current = null;
            Check.True(ReferenceEquals(master, Event.current), "null restores the master");
        }

        static void ExpectKey(string text, KeyCode code, char character, EventModifiers modifiers)
        {
            Event e = Event.KeyboardEvent(text);
            string label = text == null ? "(null)" : text;
            Check.Equal(EventType.KeyDown, e.rawType, label);
            Check.Equal(code, e.keyCode, label);
            Check.Equal(character, e.character, label);
            Check.Equal(modifiers, e.modifiers, label);
        }

        public static void TestKeyboardEventStrings()
        {
            LogProbe.Clear();
            ExpectKey(null, KeyCode.None, '\0', EventModifiers.None);
            ExpectKey("", KeyCode.None, '\0', EventModifiers.None);
            ExpectKey("a", KeyCode.A, 'a', EventModifiers.None);
            ExpectKey("A", KeyCode.A, 'a', EventModifiers.None);
            ExpectKey("#a", KeyCode.A, '\0', EventModifiers.Shift);
            ExpectKey("##a", KeyCode.A, '\0', EventModifiers.Shift);
            ExpectKey("^&%#x", KeyCode.X, '\0', (EventModifiers)0x0F);
            ExpectKey("#[7]", KeyCode.Keypad7, '7', EventModifiers.Shift);
            ExpectKey("[enter]", KeyCode.KeypadEnter, '\n', EventModifiers.None);
            ExpectKey("home", KeyCode.Home, '\0', EventModifiers.FunctionKey);
            ExpectKey("^LEFT", KeyCode.LeftArrow, '\0', EventModifiers.Control | EventModifiers.FunctionKey);
            ExpectKey("f12", KeyCode.F12, '\0', EventModifiers.FunctionKey);
            ExpectKey("backspace", KeyCode.Backspace, '\0', EventModifiers.FunctionKey);
            ExpectKey("tab", KeyCode.Tab, '\0', EventModifiers.None);
            ExpectKey("return", KeyCode.Return, '\n', EventModifiers.None);
            ExpectKey("space", KeyCode.Space, ' ', EventModifiers.None);
            ExpectKey("LeftShift", KeyCode.LeftShift, '\0', EventModifiers.None);
            ExpectKey("alpha1", KeyCode.Alpha1, '\0', EventModifiers.None);
            Check.Equal(0, LogProbe.Count("Unable to find key name"), "no errors so far");

            Event returnWithFunction = Event.KeyboardEvent("return");
            Check.True(!returnWithFunction.functionKey, "return clears FunctionKey");

            string[,] twins = { { "[=]", "[equals]" }, { "pagedown", "pgdown" }, { "pageup", "pgup" } };
            for (int i = 0; i < twins.GetLength(0); i++)
                Check.True(Event.KeyboardEvent(twins[i, 0]).Equals(Event.KeyboardEvent(twins[i, 1])), twins[i, 0]);
        }

        public static void TestUnknownKeyNamesLogAndGiveNoKeyCode()
        {
            // An empty name, a non-prefix first character, numbers and lists are no key names.
            string[] texts = { "#", "$a", "12", "a,b", "nosuchkey" };
            EventModifiers[] modifiers = { EventModifiers.Shift, EventModifiers.None, EventModifiers.None, EventModifiers.None, EventModifiers.None };
            for (int i = 0; i < texts.Length; i++)
            {
                LogProbe.Clear();
                ExpectKey(texts[i], KeyCode.None, '\0', modifiers[i]);
                Check.Equal(1, LogProbe.Count("Unable to find key name"), texts[i]);
            }
        }
    }

    // A script's event subclass with a field of the same name as the record's.
    public class ShadowingEvent : Event
    {
        public IntPtr m_Ptr;
        public long after;
    }

    // Runs in a process of its own, so the subclass is the first event the bindings see.
    public class EventSubclassTests
    {
        public static void TestASubclassFieldNamedLikeTheRecordIsLeftAlone()
        {
            ShadowingEvent shadowing = new ShadowingEvent();
            Check.True(shadowing.m_Ptr == IntPtr.Zero, "the subclass's own field is not the record");
            Check.True(shadowing.after == 0, "nothing is written past the record");
            shadowing.keyCode = KeyCode.A;
            Check.Equal(KeyCode.A, shadowing.keyCode);
            Event plain = new Event();
            plain.keyCode = KeyCode.B;
            Check.Equal(KeyCode.B, plain.keyCode);
            Check.Equal(KeyCode.A, shadowing.keyCode);
        }
    }
}
