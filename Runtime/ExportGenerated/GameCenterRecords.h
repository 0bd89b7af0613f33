#pragma once

#include <cstdint>
#include <string>
#include "Runtime/Mono/MonoIncludes.h"

// The managed Game Center records of namespace KestoEngine.SocialPlatforms.GameCenter, filled
// field by field by native code. The offsets come from the managed structs themselves (references
// are pointer-sized, and a value type's fields start after no object header), read once per
// loaded engine assembly.
struct GameCenterRecordLayouts
{
    struct UserProfile
    {
        int size = 0;
        int userName = 0, userID = 0, isFriend = 0, image = 0;
    };
    struct AchievementDescription
    {
        int size = 0;
        int identifier = 0, title = 0, image = 0, achievedDescription = 0, unachievedDescription = 0, hidden = 0, points = 0;
    };
    struct Achievement
    {
        int size = 0;
        int identifier = 0, percentComplete = 0, completed = 0, hidden = 0, lastReportedDate = 0;
    };
    struct Score
    {
        int size = 0;
        int category = 0, valueLow = 0, valueHigh = 0, date = 0, formattedValue = 0, playerID = 0, rank = 0;
    };

    MonoImage* image = nullptr;
    MonoClass* platformClass = nullptr;
    MonoClass* userProfileClass = nullptr;
    MonoClass* descriptionClass = nullptr;
    MonoClass* achievementClass = nullptr;
    MonoClass* scoreClass = nullptr;
    UserProfile userProfile;
    AchievementDescription description;
    Achievement achievement;
    Score score;
    // False when a class or field is missing: nothing is filled then.
    bool valid = false;
};

// The layouts of the engine assembly now loaded (read again when it changes); null without one.
const GameCenterRecordLayouts* GetGameCenterRecordLayouts();
// Reads the layouts from the classes of an image.
bool LoadGameCenterRecordLayouts(MonoImage* image, GameCenterRecordLayouts& layouts);

// Records are at most this large; a larger managed struct is refused.
enum { kGameCenterMaxRecordSize = 256 };

// A managed string of the text; never null ("" when it cannot be made).
MonoString* NewGameCenterString(MonoDomain* domain, const std::string& text);

// Writes into a record. A record inside a managed object (an array element) takes references
// through the write barrier; one on the C stack takes them as plain stores.
class GameCenterRecordWriter
{
public:
    GameCenterRecordWriter(char* record, bool onHeap) : m_Record(record), m_OnHeap(onHeap) {}
    void Reference(int offset, MonoObject* value);
    void String(MonoDomain* domain, int offset, const std::string& text);
    void Int32(int offset, int32_t value);
    void Double(int offset, double value);

private:
    char* m_Record;
    bool m_OnHeap;
};

// One score as the managed GcScoreData receives it.
struct GameCenterScoreValues
{
    std::string category;
    int64_t value = 0;
    int32_t date = 0;
    std::string formattedValue, playerID;
    int32_t rank = 0;
};

void FillGameCenterScore(MonoDomain* domain, const GameCenterRecordLayouts::Score& layout, GameCenterRecordWriter& writer,
    const GameCenterScoreValues& score);
