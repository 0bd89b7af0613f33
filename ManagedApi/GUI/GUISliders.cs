using System;

namespace KestoEngine
{
    // Sliders, scrollbars with timed arrow buttons, and scroll views.
    public partial class GUI
    {
        // A skin style's name plus these suffixes names its parts: horizontalscrollbar plus the
        // thumb suffix is horizontalscrollbarthumb.
        internal const string kThumbSuffix = "thumb";
        internal const string kLeftButtonSuffix = "leftbutton";
        internal const string kRightButtonSuffix = "rightbutton";
        internal const string kUpButtonSuffix = "upbutton";
        internal const string kDownButtonSuffix = "downbutton";

        // The state of one scroll view, kept by its control ID.
        internal class ScrollViewState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;
            public bool hasScrollTo;
            public Rect scrollTo;

            // Scrolls by the least amount that brings the rect into the part seen.
            internal void ScrollTo(Rect rect)
            {
                scrollTo = rect;
                hasScrollTo = true;
                Rect seen = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y, visibleRect.width, visibleRect.height);
                if (rect.xMax > seen.xMax)
                    scrollPosition.x += rect.xMax - seen.xMax;
                if (rect.xMin < seen.xMin)
                    scrollPosition.x -= seen.xMin - rect.xMin;
                if (rect.yMax > seen.yMax)
                    scrollPosition.y += rect.yMax - seen.yMax;
                if (rect.yMin < seen.yMin)
                    scrollPosition.y -= seen.yMin - rect.yMin;
                apply = true;
                hasScrollTo = false;
            }
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true, GUIUtility.GetControlID(s_SliderHash, FocusType.Standard, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false, GUIUtility.GetControlID(s_SliderHash, FocusType.Standard, position));
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider, GUIStyle thumb, bool horiz,
            int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            GUISkin current = skin;
            return Scroller(position, value, size, leftValue, rightValue, current.horizontalScrollbar, current.horizontalScrollbarThumb,
                current.horizontalScrollbarLeftButton, current.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
        {
            GUISkin current = skin;
            string name = style.name;
            return Scroller(position, value, size, leftValue, rightValue, style, current.GetStyle(name + kThumbSuffix),
                current.GetStyle(name + kLeftButtonSuffix), current.GetStyle(name + kRightButtonSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            GUISkin current = skin;
            return Scroller(position, value, size, topValue, bottomValue, current.verticalScrollbar, current.verticalScrollbarThumb,
                current.verticalScrollbarUpButton, current.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
        {
            GUISkin current = skin;
            string name = style.name;
            return Scroller(position, value, size, topValue, bottomValue, style, current.GetStyle(name + kThumbSuffix),
                current.GetStyle(name + kUpButtonSuffix), current.GetStyle(name + kDownButtonSuffix), false);
        }

        // A held arrow: true at the press, again after 250 ms, then every 30 ms.
        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool firstClick = s_ScrollControlId != scrollerID;
            s_ScrollControlId = scrollerID;
            bool result = false;
            DateTime now = SystemTime.now;
            if (firstClick)
            {
                result = true;
                s_NextScrollStepTime = now.AddMilliseconds(250);
            }
            else if (now >= s_NextScrollStepTime)
            {
                result = true;
                s_NextScrollStepTime = now.AddMilliseconds(30);
            }
            if (Event.current.type == EventType.Repaint)
                InternalRepaintEditorWindow();
            return result;
        }

        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb,
            GUIStyle leftButton, GUIStyle rightButton, bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHash, FocusType.Passive, position);
            Rect sliderRect, minRect, maxRect;
            if (horiz)
            {
                float left = leftButton.fixedWidth, right = rightButton.fixedWidth;
                sliderRect = new Rect(position.x + left, position.y, position.width - left - right, position.height);
                minRect = new Rect(position.x, position.y, left, position.height);
                maxRect = new Rect(position.xMax - right, position.y, right, position.height);
            }
            else
            {
                float up = leftButton.fixedHeight, down = rightButton.fixedHeight;
                sliderRect = new Rect(position.x, position.y + up, position.width, position.height - up - down);
                minRect = new Rect(position.x, position.y, position.width, up);
                maxRect = new Rect(position.x, position.yMax - down, position.width, down);
            }
            value = Slider(sliderRect, value, size, leftValue, rightValue, slider, thumb, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollerRepeatButton(id, minRect, leftButton))
                value -= s_ScrollStepSize * direction;
            if (ScrollerRepeatButton(id, maxRect, rightButton))
                value += s_ScrollStepSize * direction;
            // The next press of an arrow counts as a first click again.
            if (wasMouseUp && Event.current.type == EventType.Used)
                s_ScrollControlId = 0;
            if (leftValue < rightValue)
                value = Mathf.Clamp(value, leftValue, rightValue - size);
            else
                value = Mathf.Clamp(value, rightValue, leftValue - size);
            return value;
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
            bool alwaysShowVertical)
        {
            GUISkin current = skin;
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, current.horizontalScrollbar,
                current.verticalScrollbar, current.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, GUIStyle horizontalScrollbar,
            GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar, verticalScrollbar, skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
            bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                verticalScrollbar, null);
        }

        // Shows viewRect's content through position, with the scrollbars it needs; everything
        // until EndScrollView is drawn in the content's coordinates.
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
            bool alwaysShowVertical, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ScrollviewHash, FocusType.Passive);
            ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = state.viewRect = viewRect;
            state.visibleRect.width = position.width;
            state.visibleRect.height = position.height;
            s_ScrollViewStates.Push(state);
            Rect screenRect = position;
            switch (Event.current.type)
            {
            case EventType.Layout:
                // The IDs two scrollbars take, so that later IDs are the same in every event.
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                break;
            case EventType.Used:
                break;
            default:
            {
                bool needsHorizontal = alwaysShowHorizontal, needsVertical = alwaysShowVertical;
                if (needsHorizontal || viewRect.width > screenRect.width)
                {
                    state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    screenRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    needsHorizontal = true;
                }
                if (needsVertical || viewRect.height > screenRect.height)
                {
                    state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    screenRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    needsVertical = true;
                    if (!needsHorizontal && viewRect.width > screenRect.width)
                    {
                        state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        screenRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        needsHorizontal = true;
                    }
                }
                if (Event.current.type == EventType.Repaint && background != null && background != GUIStyle.none)
                    background.Draw(position, position.Contains(Event.current.mousePosition), false, needsHorizontal && needsVertical, false);

                if (needsHorizontal && horizontalScrollbar != GUIStyle.none)
                    scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, screenRect.width,
                        horizontalScrollbar.fixedHeight), scrollPosition.x, screenRect.width, 0, viewRect.width, horizontalScrollbar);
                else
                {
                    TakeScrollbarIDs();
                    scrollPosition.x = horizontalScrollbar != GUIStyle.none ? 0
                        : Mathf.Clamp(scrollPosition.x, 0, Mathf.Max(viewRect.width - position.width, 0));
                }
                if (needsVertical && verticalScrollbar != GUIStyle.none)
                    scrollPosition.y = VerticalScrollbar(new Rect(screenRect.xMax + verticalScrollbar.margin.left, screenRect.y,
                        verticalScrollbar.fixedWidth, screenRect.height), scrollPosition.y, screenRect.height, 0, viewRect.height, verticalScrollbar);
                else
                {
                    TakeScrollbarIDs();
                    scrollPosition.y = verticalScrollbar != GUIStyle.none ? 0
                        : Mathf.Clamp(scrollPosition.y, 0, Mathf.Max(viewRect.height - position.height, 0));
                }
                break;
            }
            }
            GUIClip.Push(screenRect, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x), Mathf.Round(-scrollPosition.y - viewRect.y)),
                Vector2.zero, false);
            return scrollPosition;
        }

        static void TakeScrollbarIDs()
        {
            GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        // Closes the innermost scroll view; a wheel over it scrolls it by 20 per unit.
        public static void EndScrollView(bool handleScrollWheel)
        {
            ScrollViewState state = (ScrollViewState)s_ScrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            s_ScrollViewStates.Pop();
            Event e = Event.current;
            if (handleScrollWheel && e.type == EventType.ScrollWheel && state.position.Contains(e.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + e.mouseDelta.x * 20, 0, state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + e.mouseDelta.y * 20, 0, state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                e.Use();
            }
        }

        internal static ScrollViewState GetTopScrollView()
        {
            return s_ScrollViewStates.Count != 0 ? (ScrollViewState)s_ScrollViewStates.Peek() : null;
        }

        // Scrolls the innermost scroll view so that the rect, in its content's coordinates, shows.
        public static void ScrollTo(Rect position)
        {
            GetTopScrollView().ScrollTo(GUIClip.Unclip(position));
        }
    }
}
