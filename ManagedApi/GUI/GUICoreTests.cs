using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The GUI pass, contents, styles, skins and the simple controls, in real GUI passes of the
    // driver behaviour (see GUIPass).
    public class GUICoreTests
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        static object TempOf(object argument, Type type)
        {
            MethodInfo method = typeof(GUIContent).GetMethod("Temp", kStatic, null, new[] { type }, null);
            return method.Invoke(null, new[] { argument });
        }

        static GUIContent Temp(object argument, Type type)
        {
            return (GUIContent)TempOf(argument, type);
        }

        static int Hash(GUIContent content)
        {
            return (int)typeof(GUIContent).GetProperty("hash", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(content, null);
        }

        static GUIStyle ErrorStyle()
        {
            return (GUIStyle)typeof(GUISkin).GetProperty("error", kStatic).GetValue(null, null);
        }

        static FieldInfo CurrentSkinField()
        {
            return typeof(GUISkin).GetField("current", kStatic);
        }

        public static void TestControlIDsAreMatchedByHintFromWhereTheLastOneWasFound()
        {
            int five = 0, seven = 0;
            GUIPass.Run(EventType.MouseDown, type => {
                if (type != EventType.MouseDown)
                    return;
                five = GUIUtility.GetControlID(5, FocusType.Standard);
                seven = GUIUtility.GetControlID(7, FocusType.Standard);
            });
            Check.True(five > 0 && seven > 0 && five != seven, "two IDs");
            GUIPass.Run(EventType.MouseDown, type => {
                if (type != EventType.MouseDown)
                    return;
                Check.Equal(five, GUIUtility.GetControlID(5, FocusType.Standard), "5 again");
                Check.Equal(seven, GUIUtility.GetControlID(7, FocusType.Standard), "7 again");
            });
            GUIPass.Run(EventType.MouseDown, type => {
                if (type != EventType.MouseDown)
                    return;
                Check.Equal(seven, GUIUtility.GetControlID(7, FocusType.Standard), "7 first keeps its ID");
                int late = GUIUtility.GetControlID(5, FocusType.Standard);
                Check.True(late > 0 && late != five, "5 after it gets a new one");
                Event.current.Use();
                Check.Equal(-1, GUIUtility.GetControlID(5, FocusType.Standard), "during a used event");
                Check.Equal(-1, GUIUtility.GetControlID(FocusType.Keyboard, new Rect(0, 0, 1, 1)), "the rectangle form too");
            });
        }

        public static void TestTheContentHashFollowsTheText()
        {
            Check.Equal(0, Hash(new GUIContent((string)null)), "null text");
            Check.Equal(0, Hash(new GUIContent()), "empty text");
            Check.Equal(unchecked("OK".GetHashCode() * 37), Hash(new GUIContent("OK")), "the string's hash times 37");
            Check.Equal(Hash(new GUIContent("OK", "tip")), Hash(new GUIContent("OK", new Texture2D(2, 2))), "only the text counts");
            Check.Equal("", GUIContent.none.text, "none");
            // A null or empty text takes the same ID as hint 0 would in its place.
            int[] ids = new int[2];
            for (int k = 0; k < 2; ++k)
            {
                int slot = k;
                GUIPass.Run(EventType.MouseDown, type => {
                    if (type == EventType.MouseDown)
                        ids[slot] = slot == 0 ? GUIUtility.GetControlID(0, FocusType.Passive) : GUIUtility.GetControlID(new GUIContent((string)null), FocusType.Passive);
                });
            }
            Check.Equal(ids[0], ids[1], "hint 0");
        }

        public static void TestTempReusesOneContentPerKind()
        {
            GUIContent a = Temp("a", typeof(string));
            GUIContent b = Temp("b", typeof(string));
            Check.True(ReferenceEquals(a, b), "one text content");
            Check.Equal("b", a.text);
            Texture2D texture = new Texture2D(2, 2);
            GUIContent image = Temp(texture, typeof(Texture));
            Check.True(!ReferenceEquals(image, a), "the image content is another");
            Check.True(ReferenceEquals(image, Temp(null, typeof(Texture))), "one image content");
            GUIContent[] none = (GUIContent[])TempOf(new string[0], typeof(string[]));
            Check.Equal(0, none.Length, "an empty array");
            GUIContent[] two = (GUIContent[])TempOf(new[] { "x", "y" }, typeof(string[]));
            Check.True(two.Length == 2 && !ReferenceEquals(two[0], a) && two[1].text == "y", "fresh contents");
        }

        public static void TestExitGUIEndsThePassQuietly()
        {
            bool after = false, reached = false;
            LogProbe.Clear();
            GUIPass.Run(EventType.MouseDown, type => {
                if (type != EventType.MouseDown)
                    return;
                reached = true;
                GUIUtility.ExitGUI();
                after = true;
            });
            Check.True(reached && !after, "the pass left at ExitGUI");
            Check.Equal(0, LogProbe.Count("ExitGUIException"), "nothing reported");
            Check.Equal(0, LogProbe.Count("GUI Error"), "the clips reset");
            bool next = false;
            GUIPass.Run(EventType.MouseDown, type => next = true);
            Check.True(next, "the next pass runs");

            var rows = new[] {
                new { exception = (Exception)null, left = false },
                new { exception = (Exception)new ExitGUIException(), left = true },
                new { exception = (Exception)new TargetInvocationException(new ExitGUIException()), left = true },
                new { exception = new Exception("other"), left = false },
                new { exception = new Exception("other", new ArgumentException()), left = false },
            };
            foreach (var row in rows)
                Check.Equal(row.left, (bool)GUIPass.Call(typeof(GUIUtility), "EndGUIFromException", row.exception), "" + row.exception);
        }

        public static void TestMembersThatNeedAPassThrowOutsideOne()
        {
            Check.Throws<ArgumentException>(() => GUIPass.Call(typeof(GUIUtility), "CheckOnGUI"), "the check");
            Check.Throws<ArgumentException>(() => { GUISkin s = GUI.skin; }, "the skin");
            Check.Throws<ArgumentException>(() => GUI.Box(new Rect(0, 0, 10, 10), GUIContent.none, GUIStyle.none), "a box");
            Check.Throws<ArgumentException>(() => GUI.RepeatButton(new Rect(0, 0, 10, 10), GUIContent.none, GUIStyle.none), "a repeat button");
        }

        public static void TestTheSkinFallsBackToTheBuiltinOneAndFindsStylesIgnoringCase()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                GUISkin builtin = (GUISkin)GUIPass.Call(typeof(GUIUtility), "GetDefaultSkin");
                Check.True(builtin != null, "the game skin");
                Check.True(ReferenceEquals(builtin, GUI.skin), "the pass starts on it");
                GUISkin other = ScriptableObject.CreateInstance<GUISkin>();
                GUI.skin = other;
                Check.True(ReferenceEquals(other, GUI.skin), "another skin");
                Check.True(ReferenceEquals(other, CurrentSkinField().GetValue(null)), "made current");
                Check.Equal(1, other.customStyles.Length, "one empty custom slot");
                Check.True(other.customStyles[0] == null, "empty");
                GUI.skin = null;
                Check.True(ReferenceEquals(builtin, GUI.skin), "null selects the game skin");
                Check.True(ReferenceEquals(builtin, CurrentSkinField().GetValue(null)), "and makes it current");
                GUI.skin = other;
                KestoEngine.Object.DestroyImmediate(other);
                GUI.skin = other;
                Check.True(ReferenceEquals(builtin, GUI.skin), "a destroyed skin too");
            });
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            Check.True(ReferenceEquals(skin.button, skin.FindStyle("BUTTON")), "capitals");
            Check.True(ReferenceEquals(skin.horizontalScrollbarThumb, skin.FindStyle("HorizontalScrollbarThumb")), "mixed case");
            Check.Equal("textfield", skin.textField.name, "built-in styles carry their keys");
            GUIStyle custom = new GUIStyle();
            custom.name = "Label";
            skin.customStyles = new[] { custom, null };
            Check.True(ReferenceEquals(custom, skin.FindStyle("label")), "a custom style shadows the built-in one");
            Check.True(ReferenceEquals(custom, skin.GetStyle("LABEL")), "in GetStyle too");
            Check.True(!ReferenceEquals(custom, skin.label), "the property keeps the built-in style");
            skin.box = null;
            Check.True(skin.box != null && skin.box.name == "box", "a null style becomes a new default one");
            int count = 0;
            foreach (GUIStyle style in skin)
                ++count;
            Check.Equal(20, count, "twenty styles, the shadowed one once");

            LogProbe.Clear();
            GUIStyle missing = skin.GetStyle("nothing");
            Check.True(ReferenceEquals(ErrorStyle(), missing), "the error style");
            Check.True(ReferenceEquals(missing, skin.GetStyle("nothing")), "the same one every time");
            Check.Equal(2, LogProbe.Count("nothing"), "a warning each time");
            Check.True(missing.stretchHeight, "stretches in height");
            Check.Equal(Color.red, missing.normal.textColor, "red text");
            Check.Throws<ArgumentNullException>(() => skin.FindStyle(null), "a null name");
            KestoEngine.Object.DestroyImmediate(skin);
            Check.True(skin.FindStyle("button") == null, "a destroyed skin finds nothing");
            Check.True(ReferenceEquals(ErrorStyle(), skin.GetStyle("button")), "and gives the error style");
        }

        public static void TestAStyleNameConvertsThroughTheCurrentSkin()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                GUIStyle button = "Button";
                Check.True(ReferenceEquals(GUI.skin.button, button), "the skin's button");
            });
            FieldInfo current = CurrentSkinField();
            object kept = current.GetValue(null);
            current.SetValue(null, null);
            try
            {
                LogProbe.Clear();
                GUIStyle style = "button";
                Check.True(ReferenceEquals(ErrorStyle(), style), "no current skin: the error style");
                Check.Equal(1, LogProbe.Count("No GUI skin is current"), "logged");
            }
            finally
            {
                current.SetValue(null, kept);
            }
        }

        public static void TestStyleMeasuresAndSettings()
        {
            GUIStyle style = new GUIStyle();
            style.padding = new RectOffset(1, 2, 3, 4);
            Check.Equal(new Vector2(14, 12), style.CalcScreenSize(new Vector2(10.2f, 5)), "padded and rounded up");
            style.fixedWidth = 50;
            Check.Equal(new Vector2(50, 12), style.CalcScreenSize(new Vector2(10.2f, 5)), "a fixed width");
            style.wordWrap = true;
            style.fixedHeight = 3;
            Check.False(style.heightDependsOnWidth, "a fixed height");
            Check.Equal(Mathf.Round(style.lineHeight), style.lineHeight, "whole pixels");
            Texture2D background = new Texture2D(4, 4);
            style.normal.background = background;
            style.font = null;
            Check.True(style.font == null, "no font of its own");
            typeof(GUIStyle).GetMethod("CacheObjectReferences", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(style, null);
            Check.True(ReferenceEquals(background, style.normal.background) || style.normal.background == background, "the background kept");

            var rows = new[] {
                new { set = float.NaN, read = 2.0f, text = "NaN" },
                new { set = -1.0f, read = 2.0f, text = "-1" },
                new { set = -0.5f, read = 2.0f, text = "-0.5" },
                new { set = 0.75f, read = 0.75f, text = "0.75" },
                new { set = 0.0f, read = 0.0f, text = "0" },
            };
            GUISettings settings = new GUISettings();
            Check.Equal(2.0f, settings.cursorFlashSpeed, "a new settings object");
            Check.Equal(new Color(0.5f, 0.5f, 1, 1), settings.selectionColor, "selection colour");
            Check.Equal(Color.white, settings.cursorColor, "cursor colour");
            foreach (var row in rows)
            {
                settings.cursorFlashSpeed = row.set;
                Check.Equal(row.read, settings.cursorFlashSpeed, row.text);
            }
        }

        // With a period of 2 s the cursor shows for the first second after the flash offset.
        public static void TestTheCursorBlinksWithTheSkinsFlashSpeed()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                GUISettings settings = GUI.skin.settings;
                float kept = settings.cursorFlashSpeed;
                Color keptColor = settings.cursorColor;
                try
                {
                    settings.cursorColor = new Color(0.25f, 0.5f, 0.75f, 1);
                    settings.cursorFlashSpeed = 0;
                    Check.Equal(settings.cursorColor, GUIPass.Get<Color>(typeof(GUIStyle), "CursorColor"), "speed 0 always shows");
                    settings.cursorFlashSpeed = 2;
                    float offset = GUIPass.Get<float>(typeof(GUIStyle), "Internal_GetCursorFlashOffset");
                    for (int tries = 0; tries < 3; ++tries)
                    {
                        double before = ((double)Time.realtimeSinceStartup - offset) % 2.0;
                        Color seen = GUIPass.Get<Color>(typeof(GUIStyle), "CursorColor");
                        double after = ((double)Time.realtimeSinceStartup - offset) % 2.0;
                        if ((before < 1.0) != (after < 1.0))
                            continue;
                        Check.Equal(before < 1.0 ? settings.cursorColor : new Color(0, 0, 0, 0), seen, "at " + before);
                        break;
                    }
                }
                finally
                {
                    settings.cursorFlashSpeed = kept;
                    settings.cursorColor = keptColor;
                }
            });
        }

        // A 256 x 128 texture into 100 x 100.
        public static void TestScaledTextureRectangles()
        {
            Rect position = new Rect(10, 20, 100, 100);
            var rows = new[] {
                new { mode = GUI.ScaleMode.StretchToFill, screen = position, source = new Rect(0, 0, 1, 1) },
                new { mode = GUI.ScaleMode.ScaleToFit, screen = new Rect(10, 45, 100, 50), source = new Rect(0, 0, 1, 1) },
                new { mode = GUI.ScaleMode.ScaleAndCrop, screen = position, source = new Rect(0.25f, 0, 0.5f, 1) },
            };
            foreach (var row in rows)
            {
                Rect screen = new Rect(), source = new Rect();
                Check.True(GUI.CalculateScaledTextureRects(position, row.mode, 2.0f, ref screen, ref source), "" + row.mode);
                Check.Equal(row.screen, screen, "screen " + row.mode);
                Check.Equal(row.source, source, "source " + row.mode);
            }
            Rect untouchedScreen = new Rect(1, 2, 3, 4), untouchedSource = new Rect(5, 6, 7, 8);
            Check.False(GUI.CalculateScaledTextureRects(position, (GUI.ScaleMode)3, 2.0f, ref untouchedScreen, ref untouchedSource), "mode 3");
            Check.Equal(new Rect(1, 2, 3, 4), untouchedScreen, "untouched");
            Check.Equal(new Rect(5, 6, 7, 8), untouchedSource, "untouched");
            Rect tall = new Rect(), tallSource = new Rect();
            GUI.CalculateScaledTextureRects(position, GUI.ScaleMode.ScaleToFit, 0.5f, ref tall, ref tallSource);
            Check.Equal(new Rect(35, 20, 50, 100), tall, "a tall image is centred across");
        }

        public static void TestDrawTextureWarnsOfANullTextureOnRepaintOnly()
        {
            Texture2D texture = new Texture2D(256, 128);
            foreach (EventType eventType in new[] { EventType.MouseDown, EventType.Repaint })
            {
                LogProbe.Clear();
                GUIPass.TakeDrawnTextureWidths();
                GUIPass.Run(eventType, type => {
                    GUI.DrawTexture(new Rect(0, 0, 100, 100), null);
                    GUI.DrawTexture(new Rect(0, 0, 100, 100), texture, (GUI.ScaleMode)3);
                });
                Check.Equal(eventType == EventType.Repaint ? 1 : 0, LogProbe.Count("GUI.DrawTexture: the texture is null."), "" + eventType);
                Check.Equal(0, GUIPass.TakeDrawnTextureWidths().Length, "nothing drawn in " + eventType);
            }
        }

        public static void TestARepeatButtonReleasedOutsideAnswersFalse()
        {
            Rect rect = new Rect(10, 10, 50, 20);
            bool answer = true;
            int id = 0;
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 15), type => {
                bool pressed = GUI.RepeatButton(rect, "hold");
                if (type == EventType.MouseDown)
                {
                    answer = pressed;
                    id = GUIUtility.hotControl;
                }
            });
            Check.False(answer, "a press answers false");
            Check.True(id > 0, "and makes the button hot");
            GUIPass.Run(EventType.Repaint, new Vector2(20, 15), type => {
                bool held = GUI.RepeatButton(rect, "hold");
                if (type == EventType.Repaint)
                    answer = held;
            });
            Check.True(answer, "held with the pointer inside: true on repaint");
            GUIPass.Run(EventType.MouseUp, new Vector2(200, 200), type => {
                bool released = GUI.RepeatButton(rect, "hold");
                if (type == EventType.MouseUp)
                    answer = released;
            });
            Check.False(answer, "released outside: false");
            Check.Equal(0, GUIUtility.hotControl, "no longer hot");
        }

        public static void TestButtonsTogglesAndLabelsOnTheSkin()
        {
            Rect rect = new Rect(10, 10, 100, 20);
            bool clicked = false, value = false;
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 15), type => {
                GUI.Button(rect, "OK");
                value = GUI.Toggle(new Rect(10, 40, 100, 20), value, "on");
            });
            GUIPass.Run(EventType.MouseUp, new Vector2(20, 15), type => {
                if (GUI.Button(rect, "OK"))
                    clicked = true;
                value = GUI.Toggle(new Rect(10, 40, 100, 20), value, "on");
            });
            Check.True(clicked, "clicked");
            Check.False(value, "the toggle was not under the pointer");
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 45), type => value = GUI.Toggle(new Rect(10, 40, 100, 20), value, "on"));
            GUIPass.Run(EventType.MouseUp, new Vector2(20, 45), type => value = GUI.Toggle(new Rect(10, 40, 100, 20), value, "on"));
            Check.True(value, "the toggle turned");

            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                Check.Throws<NullReferenceException>(() => GUI.Label(rect, "text", null), "a null style");
                LogProbe.Clear();
                GUI.Label(rect, (GUIContent)null);
                Check.Equal(1, LogProbe.Count("GUIContent is null. Use GUIContent.none."), "a null content, natively");
                LogProbe.Clear();
                GUI.skin.box.Draw(rect, null, 5);
                Check.Equal(1, LogProbe.Count("Style.Draw may not be called with GUIContent that is null."), "a null content by control ID");
                Check.Equal(0, LogProbe.Count("GUIContent is null"), "and nothing reaches the native side");
            });
        }

        public static void TestPivotsAndConversions()
        {
            GUIPass.Run(EventType.Repaint, type => {
                if (type != EventType.Repaint)
                    return;
                Matrix4x4 shift = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
                try
                {
                    GUI.matrix = shift;
                    GUIUtility.ScaleAroundPivot(new Vector2(2, 2), new Vector2(10, 0));
                    // The pivot taken through the matrix in force: (15, 0).
                    Vector3 p = new Vector3(15, 0, 0);
                    Matrix4x4 scaled = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(2, 2, 1)) * Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * shift;
                    Check.Equal(scaled, GUI.matrix, "scaled around (15, 0)");
                    GUI.matrix = shift;
                    GUIUtility.RotateAroundPivot(90, new Vector2(10, 0));
                    // The pivot taken with the identity: (10, 0).
                    Vector3 q = new Vector3(10, 0, 0);
                    Matrix4x4 rotated = Matrix4x4.TRS(q, Quaternion.Euler(0, 0, 90), Vector3.one) * Matrix4x4.TRS(-q, Quaternion.identity, Vector3.one) * shift;
                    Check.Equal(rotated, GUI.matrix, "rotated around (10, 0)");
                    GUI.matrix = Matrix4x4.identity;
                    GUIPass.Call(typeof(GUIClip), "Push", new Rect(10, 20, 50, 50), new Vector2(0, 0), new Vector2(0, 0), false);
                    Check.Equal(new Vector2(13, 24), GUIUtility.GUIToScreenPoint(new Vector2(3, 4)), "to the screen");
                    Check.Equal(new Vector2(3, 4), GUIUtility.ScreenToGUIPoint(new Vector2(13, 24)), "and back");
                    Check.Equal(new Rect(13, 24, 7, 8), (Rect)GUIPass.Call(typeof(GUIUtility), "GUIToScreenRect", new Rect(3, 4, 7, 8)), "a rectangle keeps its size");
                    GUIPass.Call(typeof(GUIClip), "Pop");
                }
                finally
                {
                    GUI.matrix = Matrix4x4.identity;
                }
            });
        }

        // After warm-up a pass of labels, boxes and buttons allocates nothing managed.
        public static void TestASteadyPassOfSimpleControlsAllocatesNothing()
        {
            long allocated = -1;
            Texture2D texture = new Texture2D(8, 8);
            Action<EventType> body = type => {
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 10; ++i)
                {
                    Rect rect = new Rect(10, 10 + 20 * i, 100, 18);
                    GUI.Label(rect, "label");
                    GUI.Box(rect, "box");
                    GUI.Button(rect, "button");
                    GUI.DrawTexture(rect, texture, GUI.ScaleMode.ScaleToFit);
                }
                long after = GC.GetAllocatedBytesForCurrentThread();
                if (type == EventType.Repaint)
                    allocated = after - before;
            };
            for (int pass = 0; pass < 4; ++pass)
                GUIPass.Run(EventType.Repaint, new Vector2(20, 15), body);
            Check.Equal(0L, allocated, "bytes allocated in the last repaint");
        }
    }
}
