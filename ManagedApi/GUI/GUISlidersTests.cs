using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // Sliders, scrollbars and scroll views in real GUI passes, with pointer sequences; the repeat
    // timing runs on a clock that stands still where the test puts it.
    public class GUISlidersTests
    {
        static readonly DateTime kStart = new DateTime(2026, 1, 1, 12, 0, 0);

        static void SetClock(int milliseconds)
        {
            LayoutProbe.Set(LayoutProbe.Type("SystemTime"), "s_FixedNow", (DateTime?)kStart.AddMilliseconds(milliseconds));
        }

        static void ResetStatics()
        {
            LayoutProbe.Set(LayoutProbe.Type("SystemTime"), "s_FixedNow", null);
            LayoutProbe.Set(typeof(GUI), "s_ScrollControlId", 0);
            LayoutProbe.Set(typeof(GUI), "s_ScrollTroughSide", 0);
        }

        static GUIStyle Thumb(float width)
        {
            GUIStyle style = new GUIStyle();
            style.fixedWidth = width;
            return style;
        }

        static GUIStyle Bar(string name, float thickness)
        {
            GUIStyle style = new GUIStyle();
            style.name = name;
            style.fixedWidth = thickness;
            style.fixedHeight = thickness;
            return style;
        }

        // One pass of the event at the pointer; the body runs in its layout step too.
        static void At(EventType type, float x, float y, Action<EventType> body)
        {
            GUIPass.Run(type, new Vector2(x, y), body);
        }

        public static void TestAThumbDragMovesByTheTravelOverThePixelsPerValue()
        {
            GUIStyle track = new GUIStyle(), thumb = Thumb(10);
            Rect rect = new Rect(0, 0, 110, 20);
            float value = 10;
            bool changed = true;
            EventType after = EventType.Layout;
            Action<EventType> body = type => {
                value = GUI.HorizontalSlider(rect, value, 0, 50, track, thumb);
                changed = GUI.changed;
                after = Event.current.type;
            };
            At(EventType.MouseDown, 25, 10, body);
            Check.Equal(10f, value, "a press on the thumb keeps the value");
            Check.False(changed, "and changes nothing");
            Check.Equal(EventType.Used, after, "the press is used");
            At(EventType.MouseDrag, 35, 10, body);
            Check.Equal(15f, value, "10 pixels at 2 pixels per value");
            Check.True(changed, "a drag changes");
            At(EventType.MouseDrag, 500, 10, body);
            Check.Equal(50f, value, "clamped to the range");
            At(EventType.MouseUp, 500, 10, body);
            Check.Equal(0, GUIUtility.hotControl, "the release lets go");

            // A press in the track puts the thumb's centre under the pointer and drags from there.
            value = 10;
            At(EventType.MouseDown, 80, 10, body);
            Check.Equal(37.5f, value, "(80 - 5) / 2");
            Check.True(changed, "a jump changes");
            At(EventType.MouseDrag, 90, 10, body);
            Check.Equal(42.5f, value, "and drags on");
            At(EventType.MouseUp, 90, 10, body);

            // A 4 pixel thumb is hit anywhere in the 12 pixels about its centre (22).
            GUIStyle narrow = Thumb(4);
            Rect shorter = new Rect(0, 0, 104, 20);
            var rows = new[] { new { x = 16.5f, thumb = true }, new { x = 27.5f, thumb = true }, new { x = 15f, thumb = false }, new { x = 29f, thumb = false } };
            foreach (var row in rows)
            {
                value = 10;
                At(EventType.MouseDown, row.x, 10, type => {
                    value = GUI.HorizontalSlider(shorter, value, 0, 50, track, narrow);
                    changed = GUI.changed;
                });
                Check.Equal(row.thumb, !changed, "a press at " + row.x + " on the thumb");
                At(EventType.MouseUp, row.x, 10, type => GUI.HorizontalSlider(shorter, value, 0, 50, track, narrow));
            }
        }

        public static void TestScrollbarThumbsClampToTheRangeLessTheirSize()
        {
            GUIStyle track = new GUIStyle(), thumb = Thumb(10);
            Rect rect = new Rect(0, 0, 110, 20);
            float value = 95;
            Action<EventType> body = type => {
                value = GUI.Slider(rect, value, 20, 0, 100, track, thumb, true, GUIUtility.GetControlID(FocusType.Passive, rect));
            };
            At(EventType.MouseDown, 90, 10, body);
            Check.Equal(95f, value, "a press on the clamped thumb keeps the value");
            At(EventType.MouseDrag, 140, 10, body);
            Check.Equal(80f, value, "at most 100 - 20");
            At(EventType.MouseDrag, -200, 10, body);
            Check.Equal(0f, value, "at least 0");
            At(EventType.MouseUp, -200, 10, body);

            // A release while another control is hot is not this one's.
            At(EventType.MouseUp, 90, 10, type => {
                if (type != EventType.MouseUp)
                    return;
                GUIUtility.hotControl = 4242;
                value = GUI.Slider(rect, 33, 20, 0, 100, track, thumb, true, GUIUtility.GetControlID(FocusType.Passive, rect));
                Check.Equal(EventType.MouseUp, Event.current.type, "not used");
                Check.Equal(4242, GUIUtility.hotControl, "the other control stays hot");
                GUIUtility.hotControl = 0;
            });
            Check.Equal(33f, value, "the value given");
        }

        public static void TestTroughPagingRepeatsAfter250MillisecondsThenEvery30()
        {
            GUIStyle track = new GUIStyle(), thumb = Thumb(10);
            Rect rect = new Rect(0, 0, 110, 20);
            try
            {
                ResetStatics();
                float value = 0;
                bool changed = false;
                Action<EventType> body = type => {
                    value = GUI.Slider(rect, value, 10, 0, 100, track, thumb, true, GUIUtility.GetControlID(FocusType.Passive, rect));
                    changed = GUI.changed;
                };
                SetClock(0);
                At(EventType.MouseDown, 80, 10, body);
                Check.Equal(9f, value, "one page of 0.9 times the size toward the pointer");
                Check.True(changed, "changed");
                var holds = new[] { new { at = 100, value = 9f }, new { at = 250, value = 18f }, new { at = 260, value = 18f }, new { at = 280, value = 27f } };
                foreach (var hold in holds)
                {
                    SetClock(hold.at);
                    At(EventType.Repaint, 80, 10, body);
                    Check.Equal(hold.value, value, "held for " + hold.at + " ms");
                }
                SetClock(400);
                At(EventType.Repaint, 2, 10, body);
                Check.Equal(27f, value, "the other side of the thumb stops the paging");
                Check.True(GUIUtility.hotControl != 0, "still held");
                At(EventType.Repaint, 35, 10, body);
                Check.Equal(0, GUIUtility.hotControl, "the thumb under the pointer lets go");

                // Reversed, a page runs the other way in value units.
                value = 50;
                At(EventType.MouseDown, 80, 10, type => {
                    value = GUI.Slider(rect, value, 10, 100, 0, track, thumb, true, GUIUtility.GetControlID(FocusType.Passive, rect));
                });
                Check.Equal(41f, value, "reversed");
                At(EventType.MouseUp, 80, 10, type => { });
                GUIUtility.hotControl = 0;
            }
            finally
            {
                ResetStatics();
            }
        }

        public static void TestHeldArrowsStepAtOnceThenAfter250ThenEvery30AndAUsedReleaseStartsOver()
        {
            GUIStyle track = new GUIStyle(), thumb = Thumb(10), left = Thumb(10), right = Thumb(10);
            Rect rect = new Rect(0, 0, 120, 20);
            try
            {
                ResetStatics();
                float value = 50;
                Action<EventType> body = type => {
                    value = (float)GUIPass.Call(typeof(GUI), "Scroller", rect, value, 10f, 0f, 100f, track, thumb, left, right, true);
                };
                SetClock(0);
                At(EventType.MouseDown, 5, 10, body);
                Check.Equal(50f, value, "the press takes the arrow");
                var holds = new[] { new { at = 0, value = 40f }, new { at = 100, value = 40f }, new { at = 250, value = 30f }, new { at = 270, value = 30f },
                    new { at = 280, value = 20f } };
                foreach (var hold in holds)
                {
                    SetClock(hold.at);
                    At(EventType.Repaint, 5, 10, body);
                    Check.Equal(hold.value, value, "held for " + hold.at + " ms");
                }
                SetClock(290);
                At(EventType.MouseUp, 5, 10, body);
                Check.Equal(20f, value, "the release before the next step");
                Check.Equal(0, (int)LayoutProbe.Get(typeof(GUI), "s_ScrollControlId"), "a used release starts over");
                SetClock(295);
                At(EventType.MouseDown, 115, 10, body);
                At(EventType.Repaint, 115, 10, body);
                Check.Equal(30f, value, "the next press steps at once");
                At(EventType.MouseUp, 115, 10, body);
            }
            finally
            {
                ResetStatics();
            }
        }

        public static void TestScrollViewsShowTheScrollbarsTheContentNeeds()
        {
            GUIStyle hsb = Bar("horizontalscrollbar", 15), vsb = Bar("verticalscrollbar", 15);
            Rect position = new Rect(0, 0, 100, 100);
            var rows = new[] {
                new { content = new Rect(0, 0, 80, 300), clip = new Rect(0, 0, 85, 100) },
                new { content = new Rect(0, 0, 86, 300), clip = new Rect(0, 0, 85, 85) },
                new { content = new Rect(0, 0, 50, 50), clip = new Rect(0, 0, 100, 100) },
            };
            foreach (var row in rows)
                At(EventType.Repaint, -10, -10, type => {
                    if (type != EventType.Repaint)
                        return;
                    Vector2 scroll = GUI.BeginScrollView(position, new Vector2(30, 0), row.content, false, false, hsb, vsb, GUIStyle.none);
                    Check.Equal(row.clip, GUIPass.Get<Rect>(typeof(GUIClip), "GetTopRect"), "the view over " + row.content);
                    if (row.content.width <= row.clip.width)
                        Check.Equal(0f, scroll.x, "no horizontal bar resets the position");
                    GUI.EndScrollView();
                });

            // The overload without a background draws none.
            At(EventType.Repaint, 50, 50, type => {
                GUI.BeginScrollView(position, Vector2.zero, new Rect(0, 0, 80, 300), false, false, hsb, vsb);
                GUI.EndScrollView();
            });

            // The vertical bar of the first takes presses from x 85 to 100.
            var presses = new[] { new { x = 80f, used = false }, new { x = 86f, used = true }, new { x = 99f, used = true } };
            foreach (var press in presses)
            {
                bool used = false;
                At(EventType.MouseDown, press.x, 50, type => {
                    GUI.BeginScrollView(position, Vector2.zero, new Rect(0, 0, 80, 300), false, false, hsb, vsb, GUIStyle.none);
                    GUI.EndScrollView();
                    used = Event.current.type == EventType.Used;
                });
                Check.Equal(press.used, used, "a press at " + press.x);
                GUIUtility.hotControl = 0;
            }
        }

        public static void TestAScrollViewTakesSevenControlIDsInEveryEvent()
        {
            GUIStyle hsb = Bar("horizontalscrollbar", 15), vsb = Bar("verticalscrollbar", 15);
            int[] after = new int[2];
            int before = 0;
            At(EventType.Repaint, -10, -10, type => {
                int first = GUIUtility.GetControlID(777, FocusType.Passive);
                GUI.BeginScrollView(new Rect(0, 0, 100, 100), Vector2.zero, new Rect(0, 0, 86, 300), false, false, hsb, vsb, GUIStyle.none);
                GUI.EndScrollView();
                int next = GUIUtility.GetControlID(777, FocusType.Passive);
                if (type == EventType.Layout)
                {
                    before = first;
                    after[0] = next;
                }
                else
                    after[1] = next;
            });
            Check.Equal(before + 8, after[0], "its own ID and six for two scrollbars");
            Check.Equal(after[0], after[1], "the same in the repaint");
        }

        public static void TestTheWheelScrollsTheInnermostViewAndScrollToBringsARectIntoView()
        {
            GUIStyle hsb = Bar("horizontalscrollbar", 15), vsb = Bar("verticalscrollbar", 15);
            Rect outer = new Rect(0, 0, 100, 100), inner = new Rect(0, 0, 80, 50);
            Vector2 outerScroll = Vector2.zero, innerScroll = Vector2.zero;
            bool used = false;
            Action<EventType> body = type => {
                outerScroll = GUI.BeginScrollView(outer, outerScroll, new Rect(0, 0, 80, 300), false, false, hsb, vsb, GUIStyle.none);
                innerScroll = GUI.BeginScrollView(inner, innerScroll, new Rect(0, 0, 60, 200), false, false, hsb, vsb, GUIStyle.none);
                GUI.EndScrollView();
                GUI.EndScrollView();
                used = Event.current.type == EventType.Used;
            };
            GUIPass.Run(EventType.ScrollWheel, new Vector2(20, 20), new Vector2(0, 2), body);
            Check.True(used, "the wheel is used");
            At(EventType.Repaint, -10, -10, body);
            Check.Equal(new Vector2(0, 40), innerScroll, "20 per unit");
            Check.Equal(Vector2.zero, outerScroll, "the outer view stays");

            Vector2 scroll = Vector2.zero;
            Action<EventType> scrolling = type => {
                scroll = GUI.BeginScrollView(outer, scroll, new Rect(0, 0, 80, 300), false, false, hsb, vsb, GUIStyle.none);
                if (type == EventType.Repaint && scroll == Vector2.zero)
                    GUI.ScrollTo(new Rect(0, 150, 10, 20));
                GUI.EndScrollView();
            };
            At(EventType.Repaint, -10, -10, scrolling);
            At(EventType.Repaint, -10, -10, scrolling);
            Check.Equal(new Vector2(0, 70), scroll, "the least amount that shows the rect");

            At(EventType.Repaint, -10, -10, type => {
                if (type != EventType.Repaint)
                    return;
                Check.Throws<InvalidOperationException>(() => GUI.EndScrollView(), "no scroll view to end");
                Check.Throws<NullReferenceException>(() => GUI.ScrollTo(new Rect(0, 0, 1, 1)), "no scroll view to scroll");
            });
        }
    }
}
