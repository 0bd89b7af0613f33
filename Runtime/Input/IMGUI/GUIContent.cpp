/*
 * Keeps one function-local GUIContent for the process and refills it in place, so a reference kept
 * from an earlier fill shows the newest content. The null path resets all three fields, so nothing
 * of the previous control remains.
 */
#include "Runtime/Input/IMGUI/GUIContent.h"

#include "Runtime/Utilities/LogAssert.h"

GUIContent& GetSharedGUIContent()
{
    static GUIContent content;
    return content;
}

GUIContent& FillSharedGUIContent(const GUIContentFields* fields)
{
    GUIContent& content = GetSharedGUIContent();
    if (fields == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        content.m_Text.Clear();
        content.m_Tooltip.Clear();
        content.m_Image = 0;
        return content;
    }
    content.m_Text.CopyFrom(fields->text, fields->textLength);
    content.m_Tooltip.CopyFrom(fields->tooltip, fields->tooltipLength);
    content.m_Image = fields->imageInstanceID;
    return content;
}
