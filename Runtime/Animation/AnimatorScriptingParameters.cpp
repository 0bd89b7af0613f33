/*
 * Reports the outcome of parameter calls as warnings, writes damped floats, and tells whether a
 * curve drives a parameter. Results travel as ParameterAccessResult values: the accessors here
 * return them, and the two report methods turn them into text. Damping reads the current value,
 * moves it towards the target and writes it back through SetFloat, so the setter's result is also
 * the result of the damped write.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/clip/Clip.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Utilities/FormatString.h"

// Parameter names come from scripts: they are only ever arguments of the fixed formats.
void Animator::ReportParameterResult(ParameterAccessResult result, const char* name) const
{
    if (name == nullptr)
        name = "";
    switch (result)
    {
    case kParameterAccessTypeMismatch:
        LogWarning(FormatString("Parameter type '%s' does not match.", name).c_str());
        break;
    case kParameterAccessDoesNotExist:
        LogWarning(FormatString("Parameter '%s' does not exist.", name).c_str());
        break;
    case kParameterAccessNotInitialized:
        LogWarning("Animator has not been initialized.");
        break;
    case kParameterAccessControlledByCurve:
        LogWarning(FormatString("Parameter '%s' is controlled by a curve.", name).c_str());
        break;
    default:
        // Success, and a setter refused during playback, say nothing.
        break;
    }
}

void Animator::ReportParameterResultForID(ParameterAccessResult result, int id) const
{
    // Leaves before formatting when nothing would be logged. Otherwise -123 becomes the name "Hash
    // -123", giving "Parameter 'Hash -123' does not exist."
    if (result == kParameterAccessOK || result == kParameterAccessInPlayback)
        return;
    ReportParameterResult(result, FormatString("Hash %d", id).c_str());
}

ParameterAccessResult Animator::SetFloatDamp(int id, float value, float dampTime, float deltaTime)
{
    // The negated test sends NaN here along with zero and negative times, so the value is then set
    // undamped.
    if (!(dampTime > 0))
        return SetFloat(id, value);
    tarvel::FloatDamper damper;
    damper.m_DampTime = dampTime;
    // An unreadable parameter damps from 0; the setter reports why it cannot be written.
    GetFloat(id, damper.m_Value);
    damper.Evaluate(value, deltaTime);
    return SetFloat(id, damper.m_Value);
}

ParameterAccessResult Animator::IsParameterControlledByCurve(int id)
{
    tarvel::ControllerMemory* controllerMemory = m_AvatarMemory != nullptr && m_ControllerMemory != nullptr ? GetBoundControllerMemory() : nullptr;
    if (controllerMemory == nullptr || m_ControllerConstant == nullptr)
        return kParameterAccessNotInitialized;
    int32_t index = tarvel::FindValueIndex(m_ControllerConstant->m_Values.IsNull() ? nullptr : m_ControllerConstant->m_Values.Get(), uint32_t(id));
    if (index == -1)
        return kParameterAccessDoesNotExist;
    // The index found among the controller's values also indexes the flag array; an index at or
    // past m_AdditionalCount has no flag and counts as not controlled.
    if (uint32_t(index) < controllerMemory->m_AdditionalCount && controllerMemory->m_IsAdditionalArray[size_t(index)])
        return kParameterAccessControlledByCurve;
    return kParameterAccessOK;
}
