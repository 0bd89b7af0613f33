using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Turns the mouse position and button 0 into OnMouse* messages for the objects under the
    // cursor: slot 0 for GUI elements, slot 1 for colliders. The player loop calls
    // DoSendMouseEvents once per frame.
    internal static class SendMouseEvents
    {
        const int kButtonWentDown = 1;
        const int kButtonHeld = 2;

        // A target game object and the camera it was found through.
        struct MouseTargetHit
        {
            public Object target;
            public Object camera;

            public void SendToTarget(string message)
            {
                SendMessageToTarget(target, message);
            }

            public static implicit operator bool(MouseTargetHit hit)
            {
                return hit.target != null && hit.camera != null;
            }

            public static bool Matches(MouseTargetHit lhs, MouseTargetHit rhs)
            {
                return lhs.target == rhs.target && lhs.camera == rhs.camera;
            }
        }

        static MouseTargetHit[] lastHits = { new MouseTargetHit(), new MouseTargetHit() };
        static MouseTargetHit[] pressHits = { new MouseTargetHit(), new MouseTargetHit() };

        static void DoSendMouseEvents(int mouseUsed, int skipRenderTextureCameras)
        {
            MouseTargetHit[] currentHits = { new MouseTargetHit(), new MouseTargetHit() };
            if (mouseUsed == 0)
            {
                // Target and camera of slot 0, then of slot 1; the topmost camera has won.
                Object[] found = new Object[4];
                FindMouseTargets(found, skipRenderTextureCameras);
                currentHits[0].target = found[0];
                currentHits[0].camera = found[1];
                currentHits[1].target = found[2];
                currentHits[1].camera = found[3];
            }
            SendEventsForSlot(0, currentHits[0]);
            SendEventsForSlot(1, currentHits[1]);
        }

        static void SendEventsForSlot(int slot, MouseTargetHit hit)
        {
            int button = GetMouseButtonState();
            bool wentDown = (button & kButtonWentDown) != 0;
            bool held = (button & kButtonHeld) != 0;

            if (wentDown)
            {
                if (hit)
                {
                    pressHits[slot] = hit;
                    pressHits[slot].SendToTarget("OnMouseDown");
                }
            }
            else if (!held)
            {
                if (pressHits[slot])
                {
                    if (MouseTargetHit.Matches(hit, pressHits[slot]))
                        pressHits[slot].SendToTarget("OnMouseUpAsButton");
                    pressHits[slot].SendToTarget("OnMouseUp");
                    pressHits[slot] = new MouseTargetHit();
                }
            }
            else if (pressHits[slot])
            {
                pressHits[slot].SendToTarget("OnMouseDrag");
            }

            if (MouseTargetHit.Matches(hit, lastHits[slot]))
            {
                if (hit)
                    hit.SendToTarget("OnMouseOver");
            }
            else
            {
                if (lastHits[slot])
                    lastHits[slot].SendToTarget("OnMouseExit");
                if (hit)
                {
                    hit.SendToTarget("OnMouseEnter");
                    hit.SendToTarget("OnMouseOver");
                }
            }
            lastHits[slot] = hit;
        }

        // Bit 0: button 0 went down this frame; bit 1: it is held.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetMouseButtonState();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void FindMouseTargets(Object[] found, int skipRenderTextureCameras);

        // SendMessage without argument and without a report of a missing receiver.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SendMessageToTarget(Object target, string message);
    }
}
