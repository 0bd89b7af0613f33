#pragma once
// A benchmark's goal and its verdict. Each benchmark with a goal states it in a line of its header
// comment beginning "// Goal:" and prints it beside its figure, judged on the best and the median
// of its rounds (five unless the comment says otherwise): "met" when both are within the goal.
//   figure: 1.21 best, 1.30 median of 5 (goal: at most 1.5): met
// Best is the lowest value for a goal of "at most" and the highest for "at least".
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

enum class BenchGoalKind
{
    kAtMost,
    kAtLeast,
};

struct BenchGoal
{
    BenchGoalKind kind;
    double limit;
    const char* unit;  // printed after the figures and the limit ("", " ms", " us", " M objects/s")
};

inline BenchGoal AtMost(double limit, const char* unit = "") { return BenchGoal { BenchGoalKind::kAtMost, limit, unit }; }
inline BenchGoal AtLeast(double limit, const char* unit = "") { return BenchGoal { BenchGoalKind::kAtLeast, limit, unit }; }

inline bool BenchGoalHolds(const BenchGoal& goal, double value)
{
    return goal.kind == BenchGoalKind::kAtMost ? value <= goal.limit : value >= goal.limit;
}

// The best and the median of a set of rounds, for a goal's direction.
struct BenchRoundFigures
{
    double best = 0.0;
    double median = 0.0;
    size_t rounds = 0;
};

inline BenchRoundFigures FiguresOfRounds(const std::vector<double>& values, BenchGoalKind kind)
{
    BenchRoundFigures figures;
    figures.rounds = values.size();
    if (values.empty())
        return figures;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    figures.best = kind == BenchGoalKind::kAtMost ? sorted.front() : sorted.back();
    // The lower middle of an even count for "at most" and the upper for "at least": never the
    // kinder side.
    const size_t middle = sorted.size() / 2;
    figures.median = sorted.size() % 2 == 1 ? sorted[middle]
        : kind == BenchGoalKind::kAtMost ? sorted[middle] : sorted[middle - 1];
    return figures;
}

// Prints the figure's best and median with the goal and its verdict; true when met.
inline bool PrintBenchGoal(const char* figure, double best, double median, size_t rounds, const BenchGoal& goal, const char* format = "%.2f")
{
    const bool met = BenchGoalHolds(goal, best) && BenchGoalHolds(goal, median);
    char b[64], m[64], l[64];
    snprintf(b, sizeof(b), format, best);
    snprintf(m, sizeof(m), format, median);
    snprintf(l, sizeof(l), format, goal.limit);
    printf("%s: %s%s best, %s%s median of %zu (goal: %s %s%s): %s\n", figure, b, goal.unit, m, goal.unit, rounds,
        goal.kind == BenchGoalKind::kAtMost ? "at most" : "at least", l, goal.unit, met ? "met" : "not met");
    fflush(stdout);
    return met;
}

inline bool PrintBenchGoal(const char* figure, const std::vector<double>& values, const BenchGoal& goal, const char* format = "%.2f")
{
    const BenchRoundFigures f = FiguresOfRounds(values, goal.kind);
    return PrintBenchGoal(figure, f.best, f.median, f.rounds, goal, format);
}
