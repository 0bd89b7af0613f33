#pragma once

// How often the main thread's integration of loaded objects reads the clock: after the first
// object, then after as many objects as take about kClockReadSpacingSeconds at the cost per
// object last measured, from 1 to kMaxObjectsBetweenClockReads. A slice is so overrun by at most
// kMaxObjectsBetweenClockReads - 1 objects more than with a read after every object, and by
// under kClockReadSpacingSeconds while objects cost what the last ones did.
constexpr int kMaxObjectsBetweenClockReads = 8;
constexpr double kClockReadSpacingSeconds = 10e-6;

int ObjectsUntilNextClockRead(double secondsPerObject);
