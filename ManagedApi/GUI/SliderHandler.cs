namespace KestoEngine
{
    // The drag's start of one slider or scrollbar, kept between events by control ID.
    internal class SliderDragState
    {
        public float dragStartPointer;
        public float dragStartValue;
        public bool isDragging;
    }

    // The logic of every slider and scrollbar for one event: thumb drags, track jumps, trough
    // paging with timed repeats, and drawing.
    internal struct SliderHandler
    {
        const float kMinThumbHitSize = 12;
        const float kPageStep = 0.9f;
        const int kFirstRepeatMilliseconds = 250;
        const int kRepeatMilliseconds = 30;

        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horizontal;
        readonly int controlID;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider, GUIStyle thumb,
            bool horizontal, int controlID)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horizontal = horizontal;
            this.controlID = controlID;
        }

        public float Handle()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (EventTypeForControl())
            {
            case EventType.MouseDown:
                return OnMouseDown();
            case EventType.MouseDrag:
                return OnMouseDrag();
            case EventType.MouseUp:
                return OnMouseUp();
            case EventType.Repaint:
                return OnRepaint();
            default:
                return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptyRange())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = controlID;
            CurrentEvent().Use();
            if (ThumbHitRect().Contains(CurrentEvent().mousePosition))
            {
                BeginDrag(ClampedValue());
                return currentValue;
            }
            GUI.changed = true;
            if (UsesPageSteps())
            {
                GetDragState().isDragging = false;
                GUI.nextScrollStepTime = SystemTime.now.AddMilliseconds(kFirstRepeatMilliseconds);
                GUI.scrollTroughSide = TroughSideUnderPointer();
                return PageStepValue();
            }
            float value = PointerValue();
            BeginDrag(value);
            return Clamp(value);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != controlID)
                return currentValue;
            SliderDragState state = GetDragState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            float delta = PointerOffset() - state.dragStartPointer;
            return Clamp(state.dragStartValue + delta / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == controlID)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, controlID);
            thumb.Draw(ThumbRect(), GUIContent.none, controlID);
            if (GUIUtility.hotControl != controlID || !position.Contains(CurrentEvent().mousePosition) || IsEmptyRange())
                return currentValue;
            if (ThumbRect().Contains(CurrentEvent().mousePosition))
            {
                // The paging thumb has reached the pointer.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (SystemTime.now < GUI.nextScrollStepTime)
                return currentValue;
            if (TroughSideUnderPointer() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = SystemTime.now.AddMilliseconds(kRepeatMilliseconds);
            if (UsesPageSteps())
            {
                GetDragState().isDragging = false;
                GUI.changed = true;
                return PageStepValue();
            }
            return ClampedValue();
        }

        EventType EventTypeForControl()
        {
            return Event.current.GetTypeForControl(controlID);
        }

        static Event CurrentEvent()
        {
            return Event.current;
        }

        bool IsEmptyRange()
        {
            return start == end;
        }

        bool UsesPageSteps()
        {
            return size != 0 && GUI.usePageScrollbars;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float Clamp(float value)
        {
            return Mathf.Clamp(value, MinValue(), MaxValue());
        }

        float ClampedValue()
        {
            return Clamp(currentValue);
        }

        float PointerOffset()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            return horizontal ? mouse.x - position.x : mouse.y - position.y;
        }

        float ThumbLength()
        {
            if (horizontal)
                return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float PixelsPerValue()
        {
            if (horizontal)
                return (position.width - slider.padding.horizontal - ThumbLength()) / (end - start);
            return (position.height - slider.padding.vertical - ThumbLength()) / (end - start);
        }

        Rect ThumbRect()
        {
            float p = PixelsPerValue();
            float t = ThumbLength();
            float c = ClampedValue();
            RectOffset padding = slider.padding;
            if (horizontal)
            {
                float y = position.y + padding.top;
                float height = position.height - padding.vertical;
                if (start < end)
                    return new Rect((c - start) * p + position.x + padding.left, y, size * p + t, height);
                return new Rect((c + size - start) * p + position.x + padding.left, y, size * -p + t, height);
            }
            float x = position.x + padding.left;
            float width = position.width - padding.horizontal;
            if (start < end)
                return new Rect(x, (c - start) * p + position.y + padding.top, width, size * p + t);
            return new Rect(x, (c + size - start) * p + position.y + padding.top, width, size * -p + t);
        }

        Rect ThumbHitRect()
        {
            Rect r = ThumbRect();
            if (r.width < kMinThumbHitSize)
            {
                r.x -= (kMinThumbHitSize - r.width) * 0.5f;
                r.width = kMinThumbHitSize;
            }
            if (r.height < kMinThumbHitSize)
            {
                r.y -= (kMinThumbHitSize - r.height) * 0.5f;
                r.height = kMinThumbHitSize;
            }
            return r;
        }

        // The value that puts the thumb's centre under the pointer.
        float PointerValue()
        {
            Rect r = ThumbRect();
            float half = (horizontal ? r.width : r.height) * 0.5f;
            return (PointerOffset() - half) / PixelsPerValue() + start - size * 0.5f;
        }

        float PageStepBound()
        {
            Rect r = ThumbRect();
            return horizontal ? r.xMax - position.x : r.yMax - position.y;
        }

        float PageStepValue()
        {
            float value = currentValue;
            float direction = start > end ? -1 : 1;
            if (PointerOffset() > PageStepBound())
                value += size * direction * kPageStep;
            else
                value -= size * direction * kPageStep;
            return Clamp(value);
        }

        int TroughSideUnderPointer()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            Rect r = ThumbRect();
            float pointer = horizontal ? mouse.x : mouse.y;
            float edge = horizontal ? r.x : r.y;
            return pointer > edge ? 1 : -1;
        }

        SliderDragState GetDragState()
        {
            return (SliderDragState)GUIUtility.GetStateObject(typeof(SliderDragState), controlID);
        }

        void BeginDrag(float value)
        {
            SliderDragState state = GetDragState();
            state.dragStartPointer = PointerOffset();
            state.dragStartValue = value;
            state.isDragging = true;
        }
    }
}
