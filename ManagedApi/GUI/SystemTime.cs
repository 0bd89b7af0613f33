using System;

namespace KestoEngine
{
    // The local clock the sliders' and scrollbars' repeats read.
    internal static class SystemTime
    {
        // Set by tests to stand still at a time; nothing sets it in the player.
#pragma warning disable 649
        internal static DateTime? s_FixedNow;
#pragma warning restore 649

        internal static DateTime now
        {
            get { return s_FixedNow.HasValue ? s_FixedNow.Value : DateTime.Now; }
        }
    }
}
