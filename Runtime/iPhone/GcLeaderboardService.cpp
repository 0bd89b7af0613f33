/*
 * Serves the managed leaderboard's calls by passing them to the Game Center layer. Each load
 * creates a ShellLeaderboard that pairs the layer's handle with a ShellTarget, and the managed
 * side holds it as an opaque pointer. Results come back through the ShellTarget, which turns
 * scores into records for the managed target. Every loaded board must be given to Dispose once and
 * not used afterwards.
 */
#include "Runtime/iPhone/GcLeaderboardService.h"

#include "Runtime/ExportGenerated/GcLeaderboardBindings.h"
#include "Runtime/iPhone/GameCenter.h"

namespace
{
GcLeaderboardScoreRecord ToRecord(const GcScore& score)
{
    GcLeaderboardScoreRecord record;
    record.category = score.category;
    record.value = score.value;
    record.date = score.date;
    record.formattedValue = score.formattedValue;
    record.playerID = score.playerID;
    record.rank = score.rank;
    return record;
}

class ShellTarget : public GcLeaderboardTarget
{
public:
    // The managed target is borrowed: neither this class nor Dispose deletes it, so it has to
    // outlive the board.
    explicit ShellTarget(GcLeaderboardManagedTarget* managed) : m_Managed(managed) {}
    void SetScores(const std::vector<GcScore>& scores) override
    {
        std::vector<GcLeaderboardScoreRecord> records;
        for (const GcScore& s : scores)
            records.push_back(ToRecord(s));
        m_Managed->SetScores(records);
    }
    void SetLocalScore(const GcScore& score) override { m_Managed->SetLocalScore(ToRecord(score)); }
    void SetMaxRange(uint32_t maxRange) override { m_Managed->SetMaxRange(maxRange); }
    void SetTitle(const std::string& title) override { m_Managed->SetTitle(title); }

private:
    GcLeaderboardManagedTarget* m_Managed;
};

// Owned by the caller of a load function through the void pointer it returns; Loading and Dispose
// cast that pointer back.
struct ShellLeaderboard
{
    ShellTarget* target = nullptr;
    GameCenterLeaderboardHandle* handle = nullptr;
};

void* Load(GcLeaderboardManagedTarget* managed, const std::string& category, int from, int count, int playerScope, int timeScope)
{
    ShellLeaderboard* board = new ShellLeaderboard();
    // The target must exist before the load starts, because the load is given its address to
    // report to.
    board->target = new ShellTarget(managed);
    board->handle = LoadLeaderboardScores(board->target, category, from, count, playerScope, timeScope);
    return board;
}

void* LoadWithUsers(GcLeaderboardManagedTarget* managed, const std::string& category, int timeScope, const std::vector<std::string>& ids)
{
    ShellLeaderboard* board = new ShellLeaderboard();
    board->target = new ShellTarget(managed);
    board->handle = LoadLeaderboardScoresWithUsers(board->target, category, timeScope, ids);
    return board;
}

bool Loading(void* leaderboard) { return IsLeaderboardLoading(static_cast<ShellLeaderboard*>(leaderboard)->handle); }

void Dispose(void* leaderboard)
{
    ShellLeaderboard* board = static_cast<ShellLeaderboard*>(leaderboard);
    // Clears the target first, so a completion still running fills nothing afterwards.
    DisposeLeaderboard(board->handle);
    delete board->target;
    delete board;
}
} // namespace

void InstallGcLeaderboardService()
{
    // Static, so the address handed over stays valid after this function returns.
    static const GcLeaderboardServices services = {&Load, &LoadWithUsers, &Loading, &Dispose};
    SetGcLeaderboardServices(&services);
    AddGcLeaderboardBindingsRegistration();
}
