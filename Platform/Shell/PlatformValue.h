#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
    // A value of the platform's object graph: what property lists, user defaults and notification
    // user info hold. Numbers keep the type code of the value they were made from ('c' for a
    // boolean or char, 'i' int, 'q' 64-bit integer, 'f' float, 'd' double).
    class PlatformValue
    {
    public:
        enum class Type { kNone, kString, kNumber, kData, kDate, kArray, kDictionary };
        typedef std::vector<PlatformValue> Array;
        typedef std::map<std::string, PlatformValue> Dictionary;

        PlatformValue() = default;

        static PlatformValue String(std::string text);
        static PlatformValue Bool(bool value);
        static PlatformValue Int(std::int32_t value);
        static PlatformValue Int64(std::int64_t value);
        static PlatformValue Float(float value);
        static PlatformValue Double(double value);
        static PlatformValue Data(std::vector<std::uint8_t> bytes);
        // Seconds since 2001-01-01 00:00:00 UTC.
        static PlatformValue Date(double secondsSinceReferenceDate);
        static PlatformValue MakeArray(Array items = {});
        static PlatformValue MakeDictionary(Dictionary items = {});

        Type GetType() const { return m_Type; }
        bool IsNone() const { return m_Type == Type::kNone; }
        bool IsString() const { return m_Type == Type::kString; }
        bool IsNumber() const { return m_Type == Type::kNumber; }
        bool IsArray() const { return m_Type == Type::kArray; }
        bool IsDictionary() const { return m_Type == Type::kDictionary; }

        // Numbers: the type code, "" for other values.
        const char* GetObjCType() const;
        bool IsIntegral() const;
        int GetIntValue() const;          // truncates like the platform's intValue
        std::int64_t GetInt64Value() const;
        float GetFloatValue() const;
        double GetDoubleValue() const;
        bool GetBoolValue() const;

        const std::string& GetString() const { return m_Text; }
        const std::vector<std::uint8_t>& GetData() const { return m_Bytes; }
        double GetDate() const { return m_Real; }

        const Array& GetArray() const;
        Array& GetArray();
        const Dictionary& GetDictionary() const;
        Dictionary& GetDictionary();

        // Dictionary lookup; null when this is no dictionary or the key is absent.
        const PlatformValue* Find(const std::string& key) const;

        bool operator==(const PlatformValue& other) const;
        bool operator!=(const PlatformValue& other) const { return !(*this == other); }

    private:
        Type m_Type = Type::kNone;
        char m_NumberType[2] = { 0, 0 };
        std::int64_t m_Integer = 0;
        double m_Real = 0.0;
        std::string m_Text;
        std::vector<std::uint8_t> m_Bytes;
        std::shared_ptr<Array> m_Array;
        std::shared_ptr<Dictionary> m_Dictionary;

        void Unshare();
    };

    // Compares two version strings the way a numeric search does: runs of digits compare as
    // numbers ("10.0" > "7.0", "4.10" > "4.9"), other characters one by one. -1, 0 or 1.
    int CompareVersionStrings(const std::string& a, const std::string& b);
}
