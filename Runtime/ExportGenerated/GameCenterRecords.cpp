/*
 * Looks up where each field of the managed Game Center structs lies and writes native values at
 * those places. Offsets resolves one struct by field name, and LoadGameCenterRecordLayouts runs it
 * for the four records after finding their classes. GetGameCenterRecordLayouts keeps one shared
 * result, tied to the image it was read from and guarded by a lock. The writer and
 * FillGameCenterScore trust the offsets they are given, so layouts must be valid before a record
 * is filled.
 */
#include "Runtime/ExportGenerated/GameCenterRecords.h"

#include <cstring>
#include <mutex>
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kNamespace = "KestoEngine.SocialPlatforms.GameCenter";

// The two arrays run in parallel for count entries. A missing field stops the loop with the
// earlier offsets already written, so only the returned bool tells whether the set is usable.
bool Offsets(MonoClass* klass, const char* const* names, int* const* offsets, int count, int& size)
{
    if (klass == nullptr)
        return false;
    size = mono_class_value_size(klass, nullptr);
    if (size <= 0 || size > kGameCenterMaxRecordSize)
        return false;
    // Mono counts field offsets from the start of a boxed object, while a record here is the bare
    // struct. With a 16-byte header, a field reported at 24 lies at byte 8 of the record.
    const int header = int(sizeof(MonoObject));
    for (int i = 0; i < count; ++i)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, names[i]);
        if (field == nullptr)
            return false;
        *offsets[i] = int(mono_field_get_offset(field)) - header;
    }
    return true;
}

MonoImage* EngineImage()
{
    ScriptingClassPtr platform = GetCommonScriptingClasses().gameCenterPlatform;
    if (platform != nullptr)
        return mono_class_get_image(platform);
    return mono_image_loaded("KestoEngine");
}
} // namespace

bool LoadGameCenterRecordLayouts(MonoImage* image, GameCenterRecordLayouts& layouts)
{
    // The reset clears offsets and the valid flag left by an earlier image. The image is stored
    // before anything can fail, so a failed load is remembered too.
    layouts = GameCenterRecordLayouts();
    layouts.image = image;
    if (image == nullptr)
        return false;
    layouts.platformClass = mono_class_from_name(image, kNamespace, "GameCenterPlatform");
    layouts.userProfileClass = mono_class_from_name(image, kNamespace, "GcUserProfileData");
    layouts.descriptionClass = mono_class_from_name(image, kNamespace, "GcAchievementDescriptionData");
    layouts.achievementClass = mono_class_from_name(image, kNamespace, "GcAchievementData");
    layouts.scoreClass = mono_class_from_name(image, kNamespace, "GcScoreData");

    GameCenterRecordLayouts::UserProfile& u = layouts.userProfile;
    const char* userNames[] = {"m_UserName", "m_UserID", "m_IsFriend", "m_Image"};
    int* userOffsets[] = {&u.userName, &u.userID, &u.isFriend, &u.image};
    GameCenterRecordLayouts::AchievementDescription& d = layouts.description;
    const char* descriptionNames[] = {"m_Identifier", "m_Title", "m_Image", "m_AchievedDescription", "m_UnachievedDescription",
        "m_Hidden", "m_Points"};
    int* descriptionOffsets[] = {&d.identifier, &d.title, &d.image, &d.achievedDescription, &d.unachievedDescription, &d.hidden,
        &d.points};
    GameCenterRecordLayouts::Achievement& a = layouts.achievement;
    const char* achievementNames[] = {"m_Identifier", "m_PercentCompleted", "m_Completed", "m_Hidden", "m_LastReportedDate"};
    int* achievementOffsets[] = {&a.identifier, &a.percentComplete, &a.completed, &a.hidden, &a.lastReportedDate};
    GameCenterRecordLayouts::Score& s = layouts.score;
    const char* scoreNames[] = {"m_Category", "m_ValueLow", "m_ValueHigh", "m_Date", "m_FormattedValue", "m_PlayerID", "m_Rank"};
    int* scoreOffsets[] = {&s.category, &s.valueLow, &s.valueHigh, &s.date, &s.formattedValue, &s.playerID, &s.rank};

    // The chain stops at the first failure and leaves later layouts at zero. The counts 4, 7, 5
    // and 7 must match the lengths of the name and offset arrays above.
    layouts.valid = layouts.platformClass != nullptr && Offsets(layouts.userProfileClass, userNames, userOffsets, 4, u.size) &&
        Offsets(layouts.descriptionClass, descriptionNames, descriptionOffsets, 7, d.size) &&
        Offsets(layouts.achievementClass, achievementNames, achievementOffsets, 5, a.size) &&
        Offsets(layouts.scoreClass, scoreNames, scoreOffsets, 7, s.size);
    return layouts.valid;
}

const GameCenterRecordLayouts* GetGameCenterRecordLayouts()
{
    static std::mutex lock;
    static GameCenterRecordLayouts layouts;
    MonoImage* image = EngineImage();
    std::lock_guard<std::mutex> guard(lock);
    // Reading happens only when the image differs from the remembered one, so a bad image logs its
    // error once and not on each call. A null image ends as invalid layouts without a message.
    if (image != layouts.image)
    {
        if (!LoadGameCenterRecordLayouts(image, layouts) && image != nullptr)
            ErrorString("Game Center records are missing from the engine assembly");
    }
    return layouts.valid ? &layouts : nullptr;
}

MonoString* NewGameCenterString(MonoDomain* domain, const std::string& text)
{
    MonoString* s = mono_string_new_len(domain, text.data(), unsigned(text.size()));
    return s != nullptr ? s : mono_string_new(domain, "");
}

void GameCenterRecordWriter::Reference(int offset, MonoObject* value)
{
    // A reference stored in the heap must go through the barrier so that the collector learns of
    // it. The stack case copies the pointer's bytes, which needs no typed access to the char
    // buffer.
    if (m_OnHeap)
        mono_gc_wbarrier_generic_store(m_Record + offset, value);
    else
        std::memcpy(m_Record + offset, &value, sizeof(value));
}

void GameCenterRecordWriter::String(MonoDomain* domain, int offset, const std::string& text)
{
    Reference(offset, reinterpret_cast<MonoObject*>(NewGameCenterString(domain, text)));
}

void GameCenterRecordWriter::Int32(int offset, int32_t value) { std::memcpy(m_Record + offset, &value, sizeof(value)); }
void GameCenterRecordWriter::Double(int offset, double value) { std::memcpy(m_Record + offset, &value, sizeof(value)); }

void FillGameCenterScore(MonoDomain* domain, const GameCenterRecordLayouts::Score& layout, GameCenterRecordWriter& writer,
    const GameCenterScoreValues& score)
{
    // Each string is a managed allocation that can start a collection, so the record must be where
    // the collector sees the references already stored in it.
    writer.String(domain, layout.category, score.category);
    // The 64-bit value travels as two 32-bit halves, split as unsigned so that the shift brings in
    // no sign bits. 4294967298 gives low 2 and high 1; -1 gives -1 in both.
    uint64_t bits = uint64_t(score.value);
    writer.Int32(layout.valueLow, int32_t(uint32_t(bits & 0xffffffffu)));
    writer.Int32(layout.valueHigh, int32_t(uint32_t(bits >> 32)));
    writer.Int32(layout.date, score.date);
    writer.String(domain, layout.formattedValue, score.formattedValue);
    writer.String(domain, layout.playerID, score.playerID);
    writer.Int32(layout.rank, score.rank);
}
