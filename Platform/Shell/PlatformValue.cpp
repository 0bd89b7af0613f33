/*
 * Implements a value that can hold text, a number, bytes, a date, an array or a dictionary, with
 * factories that set the type and getters that fall back to a neutral result for other types.
 * Numbers keep an Objective-C type letter that decides whether the integer or the real field is
 * read. Arrays and dictionaries are shared between copies and duplicated when one copy asks for
 * write access. A free function compares version strings by their numeric parts.
 */
#include "Platform/Shell/PlatformValue.h"

namespace Platform
{
namespace
{
    const PlatformValue::Array& EmptyArray()
    {
        // The read-only getters return references, so a value of another type needs an empty
        // object that outlives the call.
        static const PlatformValue::Array s_Empty;
        return s_Empty;
    }
    const PlatformValue::Dictionary& EmptyDictionary()
    {
        static const PlatformValue::Dictionary s_Empty;
        return s_Empty;
    }
}

PlatformValue PlatformValue::String(std::string text)
{
    PlatformValue v;
    v.m_Type = Type::kString;
    v.m_Text = std::move(text);
    return v;
}

PlatformValue PlatformValue::Bool(bool value)
{
    PlatformValue v;
    v.m_Type = Type::kNumber;
    // A boolean is a number of type 'c', so it passes wherever a number is accepted and reads as 1
    // or 0.
    v.m_NumberType[0] = 'c';
    v.m_Integer = value ? 1 : 0;
    v.m_Real = (double)v.m_Integer;
    return v;
}

PlatformValue PlatformValue::Int(std::int32_t value)
{
    PlatformValue v;
    v.m_Type = Type::kNumber;
    v.m_NumberType[0] = 'i';
    v.m_Integer = value;
    v.m_Real = (double)value;
    return v;
}

PlatformValue PlatformValue::Int64(std::int64_t value)
{
    PlatformValue v;
    v.m_Type = Type::kNumber;
    v.m_NumberType[0] = 'q';
    v.m_Integer = value;
    // A double holds integers exactly up to 2^53: 9007199254740993 is rounded to 9007199254740992
    // here. The getters therefore read the integer field for this type.
    v.m_Real = (double)value;
    return v;
}

PlatformValue PlatformValue::Float(float value)
{
    PlatformValue v;
    v.m_Type = Type::kNumber;
    v.m_NumberType[0] = 'f';
    // Only the real field is filled for 'f' and 'd', so readers must ask IsIntegral first.
    // Widening keeps the float's rounding: Float(0.1f) does not equal Double(0.1).
    v.m_Real = value;
    return v;
}

PlatformValue PlatformValue::Double(double value)
{
    PlatformValue v;
    v.m_Type = Type::kNumber;
    v.m_NumberType[0] = 'd';
    v.m_Real = value;
    return v;
}

PlatformValue PlatformValue::Data(std::vector<std::uint8_t> bytes)
{
    PlatformValue v;
    v.m_Type = Type::kData;
    v.m_Bytes = std::move(bytes);
    return v;
}

PlatformValue PlatformValue::Date(double secondsSinceReferenceDate)
{
    PlatformValue v;
    v.m_Type = Type::kDate;
    // Shares the field with real numbers, but the type differs, so the number getters give 0 for a
    // date.
    v.m_Real = secondsSinceReferenceDate;
    return v;
}

PlatformValue PlatformValue::MakeArray(Array items)
{
    PlatformValue v;
    v.m_Type = Type::kArray;
    v.m_Array = std::make_shared<Array>(std::move(items));
    return v;
}

PlatformValue PlatformValue::MakeDictionary(Dictionary items)
{
    PlatformValue v;
    v.m_Type = Type::kDictionary;
    v.m_Dictionary = std::make_shared<Dictionary>(std::move(items));
    return v;
}

const char* PlatformValue::GetObjCType() const
{
    // The pointer refers to storage inside this value and must not be used after the value is
    // gone.
    return m_Type == Type::kNumber ? m_NumberType : "";
}

bool PlatformValue::IsIntegral() const
{
    return m_Type == Type::kNumber && m_NumberType[0] != 'f' && m_NumberType[0] != 'd';
}

std::int64_t PlatformValue::GetInt64Value() const
{
    if (m_Type != Type::kNumber)
        return 0;
    if (IsIntegral())
        return m_Integer;
    double d = m_Real;
    // True only for NaN, which is unequal to itself and would pass both range checks below.
    if (!(d == d))
        return 0;
    // The limit is 2^63. Converting a double outside the 64-bit range is undefined in C++, so such
    // values are clamped first.
    if (d >= 9.2233720368547758e18)
        return INT64_MAX;
    if (d <= -9.2233720368547758e18)
        return INT64_MIN;
    // Drops the fraction towards zero: -2.7 gives -2.
    return (std::int64_t)d;
}

int PlatformValue::GetIntValue() const
{
    // Keeps the low 32 bits instead of clamping: 4294967297 gives 1, and a real 1e10 gives
    // 1410065408.
    return (int)(std::int32_t)(std::uint32_t)(std::uint64_t)GetInt64Value();
}

double PlatformValue::GetDoubleValue() const
{
    if (m_Type != Type::kNumber)
        return 0.0;
    return IsIntegral() ? (double)m_Integer : m_Real;
}

float PlatformValue::GetFloatValue() const
{
    return (float)GetDoubleValue();
}

bool PlatformValue::GetBoolValue() const
{
    // Reals are compared directly and not through the integer: 0.5 is true although GetIntValue
    // gives 0. A value that is no number is false.
    return IsIntegral() ? m_Integer != 0 : GetDoubleValue() != 0.0;
}

const PlatformValue::Array& PlatformValue::GetArray() const
{
    return m_Type == Type::kArray && m_Array ? *m_Array : EmptyArray();
}

PlatformValue::Array& PlatformValue::GetArray()
{
    // Asking for write access turns a value of another type into an empty array, and what it held
    // is lost.
    if (m_Type != Type::kArray)
        *this = MakeArray();
    // Separates this value from its copies before the reference is given out. A copy made later
    // shares the container again, so a reference kept from before would change that copy too; ask
    // again after copying.
    Unshare();
    return *m_Array;
}

const PlatformValue::Dictionary& PlatformValue::GetDictionary() const
{
    return m_Type == Type::kDictionary && m_Dictionary ? *m_Dictionary : EmptyDictionary();
}

PlatformValue::Dictionary& PlatformValue::GetDictionary()
{
    if (m_Type != Type::kDictionary)
        *this = MakeDictionary();
    Unshare();
    return *m_Dictionary;
}

void PlatformValue::Unshare()
{
    // Values copy by value: containers are shared until one copy is changed.
    if (m_Array && m_Array.use_count() > 1)
        m_Array = std::make_shared<Array>(*m_Array);
    if (m_Dictionary && m_Dictionary.use_count() > 1)
        m_Dictionary = std::make_shared<Dictionary>(*m_Dictionary);
}

const PlatformValue* PlatformValue::Find(const std::string& key) const
{
    if (m_Type != Type::kDictionary || !m_Dictionary)
        return nullptr;
    auto it = m_Dictionary->find(key);
    // Points into the dictionary, so it is valid only while that entry exists.
    return it == m_Dictionary->end() ? nullptr : &it->second;
}

bool PlatformValue::operator==(const PlatformValue& other) const
{
    if (m_Type != other.m_Type)
        return false;
    switch (m_Type)
    {
    case Type::kNone: return true;
    case Type::kString: return m_Text == other.m_Text;
    case Type::kNumber:
        // Two integers are compared exactly; a mix of integer and real is compared as doubles.
        // Int(1), Bool(true) and Double(1.0) are therefore all equal.
        if (IsIntegral() && other.IsIntegral())
            return m_Integer == other.m_Integer;
        return GetDoubleValue() == other.GetDoubleValue();
    case Type::kData: return m_Bytes == other.m_Bytes;
    case Type::kDate: return m_Real == other.m_Real;
    case Type::kArray: return GetArray() == other.GetArray();
    case Type::kDictionary: return GetDictionary() == other.GetDictionary();
    }
    return false;
}

// Gives -1, 0 or 1. Where both strings have a digit, the whole runs are compared as numbers, so
// "7.0" comes before "10.0": a run of one digit against a run of two.
int CompareVersionStrings(const std::string& a, const std::string& b)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        if (isDigit(a[i]) && isDigit(b[j]))
        {
            size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie]))
                ++ie;
            while (je < b.size() && isDigit(b[je]))
                ++je;
            // Compare the numbers without converting (no overflow): skip leading zeros, then
            // the longer run is larger, then digit by digit.
            size_t is = i, js = j;
            // Stops before the last digit, so "000" still leaves "0" to compare. "1.05" and "1.5"
            // come out equal.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            // Without leading zeros, the number with more digits is the larger one.
            if (ie - is != je - js)
                return ie - is < je - js ? -1 : 1;
            for (; is < ie; ++is, ++js)
                if (a[is] != b[js])
                    return a[is] < b[js] ? -1 : 1;
            // The runs are equal in value but may differ in length, so each index jumps to its own
            // end.
            i = ie;
            j = je;
            continue;
        }
        // Also reached when just one side has a digit. Unsigned bytes put non-ASCII text after
        // ASCII whether or not char is signed.
        if (a[i] != b[j])
            return (unsigned char)a[i] < (unsigned char)b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One string ran out with everything equal so far, and the longer one is the larger: "7.0"
    // comes after "7".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
}
