using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The native clip stack of the GUI pass: pushed clips with their scroll offsets, conversions
    // between the innermost clip's coordinates and the screen's, and the GUI matrix.
    public sealed partial class GUIClip
    {
        internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Push(ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Pop();

        // The rectangle the innermost clip was pushed with.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetTopRect();

        // Whether the current event's pointer lies inside the innermost clip.
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static Vector2 Unclip(Vector2 pos)
        {
            Unclip_Vector2(ref pos);
            return pos;
        }

        static void Unclip_Vector2(ref Vector2 pos)
        {
            INTERNAL_CALL_Unclip_Vector2(ref pos);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);

        // The innermost clip's visible rectangle on the screen.
        public static extern Rect topmostRect
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static Rect Unclip(Rect rect)
        {
            Unclip_Rect(ref rect);
            return rect;
        }

        static void Unclip_Rect(ref Rect rect)
        {
            INTERNAL_CALL_Unclip_Rect(ref rect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Unclip_Rect(ref Rect rect);

        public static Vector2 Clip(Vector2 absolutePos)
        {
            Clip_Vector2(ref absolutePos);
            return absolutePos;
        }

        static void Clip_Vector2(ref Vector2 absolutePos)
        {
            INTERNAL_CALL_Clip_Vector2(ref absolutePos);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);

        public static Rect Clip(Rect absoluteRect)
        {
            Internal_Clip_Rect(ref absoluteRect);
            return absoluteRect;
        }

        static void Internal_Clip_Rect(ref Rect absoluteRect)
        {
            INTERNAL_CALL_Internal_Clip_Rect(ref absoluteRect);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_Clip_Rect(ref Rect absoluteRect);

        // Applies the innermost clip to rendering again.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Reapply();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Matrix4x4 GetMatrix();

        // A matrix without an inverse is refused and the previous one stays.
        internal static void SetMatrix(Matrix4x4 m)
        {
            INTERNAL_CALL_SetMatrix(ref m);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetMatrix(ref Matrix4x4 m);

        // The visible area of the clip applied last, in its own coordinates.
        public static extern Rect visibleRect
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The current event's pointer on the screen, whatever clips are pushed.
        public static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 position = new Vector2();
            Internal_GetAbsoluteMousePosition(out position);
            return position;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_GetAbsoluteMousePosition(out Vector2 output);
    }
}
