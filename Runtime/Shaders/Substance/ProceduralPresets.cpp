/*
 * Writes a material's inputs as preset text and reads such text back. The reader works line by
 * line and relies on the writer's layout, with one input per line, so this is not a general XML
 * parser. It finds each input by name, checks type and component count against it, passes the
 * accepted values to QueueValue and asks for a single rebuild at the end.
 */
#include "Runtime/Shaders/Substance/ProceduralPresets.h"

#include <cstdlib>
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Utilities/FormatString.h"

int ParsePresetAttribute(std::vector<EngineString>& values, const char* key, const EngineString& line)
{
    // SetPresetString uses one vector for all its calls, so old pieces must be gone even when the
    // key is not found.
    values.clear();
    const size_t at = line.find(key);
    if (at == EngineString::npos)
        return 0;
    const EngineString rest = line.substr(at + strlen(key));
    // The key must be followed directly by an equals sign and a quote. The length check comes
    // first and keeps both index accesses in range.
    if (rest.size() <= 2 || rest[0] != '=' || rest[1] != '"')
        return 0;
    const size_t end = rest.find('"', 2);
    const EngineString text = rest.substr(2, end == EngineString::npos ? EngineString::npos : end - 2);
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        if (comma == EngineString::npos)
        {
            // Drops an empty last piece: "1,2," gives two values, and an empty attribute gives
            // none.
            if (start < text.size())
                values.push_back(text.substr(start));
            break;
        }
        // An empty piece in the middle is kept, so "1,,3" still counts as three. SetPresetString
        // reads it as 0.
        values.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return int(values.size());
}

EngineString ProceduralMaterial::GetPresetString() const
{
    EngineString text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    for (const SubstanceInput& input : m_Inputs)
    {
        text += " <presetinput identifier=\"";
        text += input.name;
        text += FormatString("\" uid=\"%d\" type=\"%d\" value=\"", int(input.internalIdentifier), int(input.internalType));
        // Zero for an image, which is therefore written with an empty value.
        const int components = GetSubstanceComponentCount(input.internalType);
        const bool integer = IsSubstanceIntegerType(input.internalType);
        for (int i = 0; i < components; ++i)
        {
            if (i != 0)
                text += ",";
            text += integer ? FormatString("%d", int(SubstanceFloatToInt(input.value.scalar[i]))) : FormatString("%f", input.value.scalar[i]);
        }
        text += "\"/>\n";
    }
    text += " </sbspreset>\n</sbspresets>\n";
    return text;
}

// Lines that do not fit are skipped without a sign to the caller. Values accepted before a skipped
// line stay accepted.
bool ProceduralMaterial::SetPresetString(const EngineString& text)
{
    const size_t firstEnd = text.find('\n');
    const EngineString first = text.substr(0, firstEnd);
    if (first.find("formatversion=\"1.0\"") == EngineString::npos)
        return false;
    size_t position = firstEnd == EngineString::npos ? text.size() : firstEnd + 1;
    EngineString line = first;
    std::vector<EngineString> values;
    for (;;)
    {
        // Tested before the next line is fetched, so the line handled last has already been
        // applied, even if the text ends without a line break.
        if (position >= text.size() || line.find("/sbspreset") != EngineString::npos)
        {
            RebuildTextures();
            return true;
        }
        const size_t end = text.find('\n', position);
        line = text.substr(position, end == EngineString::npos ? EngineString::npos : end - position);
        position = end == EngineString::npos ? text.size() : end + 1;
        if (line.find("presetinput") == EngineString::npos)
            continue;
        if (ParsePresetAttribute(values, "identifier", line) != 1)
            continue;
        // A copy, because the parse calls below overwrite the vector it came from.
        const EngineString name = values[0];
        if (name == "$normalformat" || name == "$outputsize")
            continue;
        const SubstanceInput* input = FindInput(name);
        if (input == nullptr)
            continue;
        if (ParsePresetAttribute(values, "type", line) != 1)
            continue;
        const int type = atoi(values[0].c_str());
        // The type must equal that of the input as it is now. Images are left out, since the text
        // holds no pixels for them.
        if (type != input->internalType || type == kSubstanceInputImage)
            continue;
        const int components = GetSubstanceComponentCount(type);
        if (components == 0 || ParsePresetAttribute(values, "value", line) != components)
            continue;
        // Starts from the current value, so components that the type does not use keep their
        // content.
        SubstanceValue value = input->value;
        for (int i = 0; i < components; ++i)
            value.scalar[i] = float(strtod(values[size_t(i)].c_str(), nullptr));
        QueueValue(name, value);
    }
}
