using System;
using System.Collections.Generic;

// Picks the target preparer and apply step of a tween from its kind and mode. The table is built
// once from the row list of each family of tweens; a kind or mode no row lists selects nothing.
public partial class MotionTween
{
    internal enum WaypointRule
    {
        Any,
        With,
        Without,
    }

    internal struct TargetRow
    {
        public string kind;
        public string mode; // null: any mode, none included
        public WaypointRule waypoints;
        public Action<MotionTween> prepare;
        public Action<MotionTween> apply;

        public TargetRow(string kind, string mode, WaypointRule waypoints, Action<MotionTween> prepare, Action<MotionTween> apply)
        {
            this.kind = kind;
            this.mode = mode;
            this.waypoints = waypoints;
            this.prepare = prepare;
            this.apply = apply;
        }
    }

    static TargetRow[] s_TargetRows;

    static TargetRow[] TargetRows
    {
        get
        {
            if (s_TargetRows == null)
            {
                var rows = new List<TargetRow>();
                rows.AddRange(TransformTargetRows());
                rows.AddRange(ValueTargetRows());
                rows.AddRange(ColorTargetRows());
                rows.AddRange(SoundTargetRows());
                rows.AddRange(PathTargetRows());
                rows.AddRange(LookTargetRows());
                rows.AddRange(ShakeTargetRows());
                s_TargetRows = rows.ToArray();
            }
            return s_TargetRows;
        }
    }

    public void PrepareTargets()
    {
        if (kind == null)
            return;
        bool hasWaypoints = arguments != null && arguments.Contains("waypoints");
        foreach (TargetRow row in TargetRows)
        {
            if (row.kind != kind)
                continue;
            if (row.mode != null && row.mode != mode)
                continue;
            if (row.waypoints == WaypointRule.With && !hasWaypoints)
                continue;
            if (row.waypoints == WaypointRule.Without && hasWaypoints)
                continue;
            row.prepare(this);
            Action<MotionTween> apply = row.apply;
            applyStep = () => apply(this);
            return;
        }
    }
}
