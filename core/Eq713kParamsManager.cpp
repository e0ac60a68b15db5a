/*
 * Builds the product's parameter store and its rules around the base store. The constructor
 * registers a host parameter with a value-to-text function for each automatable id, a published
 * setting and a thread hand-over object for each setting, and a stereo linker pairing each
 * first-channel id with its twin. setParamValue copies the selected channel onto the other before
 * CHANNEL leaves "DUAL MONO", and valuesAfterRestoring computes that same outcome for a host's
 * restore without touching the store. The text functions format values for display and read typed
 * decibel expressions back onto 0..1, and save and restore go through StateFormat.
 */
#include "core/Eq713kParamsManager.h"

#include "core/NumberText.h"
#include "core/ProductTable.h"
#include "core/StateFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

/** Truncation toward zero that stays defined for any float: a NaN or an infinity counts as 0
    and huge values saturate. */
juce::int64 integerPart (double x)
{
    // Casting a double outside the int64 range is undefined behaviour, so the value is clamped to
    // ±9e18, which lies just inside that range.
    if (! std::isfinite (x))
        return 0;

    constexpr auto limit = 9.0e18;
    return (juce::int64) juce::jlimit (-limit, limit, x);
}

using Control = ProductTable::Control;

/** The label of the switch position nearest to v: k = integer part of (positions - 1) × v + 0.5,
    as the unit's switch positions are read; no text beyond the ends. */
juce::String positionText (const Control& control, float v)
{
    // The product is computed in float and then widened. For example, with 5 labels and v 0.6: 4 ×
    // 0.6 + 0.5 = 2.9, so k is 2; with v 1.2 the sum is 5.3, so k is 5 and the text is empty.
    const auto k = integerPart ((double) ((float) (control.numLabels - 1) * v) + 0.5);

    if (k < 0 || k >= control.numLabels)
        return {};

    return control.labels[(size_t) k];
}

juce::String modeText (const Control& control, float v)
{
    // A linked value shows the first label; any other value shows the second.
    return control.labels[ProductTable::channelsLinked (v) ? 0 : 1];
}

juce::String onOffText (const Control& control, float v)
{
    // A value of 0.4 rounds to 0 and shows the first label; 0.6 rounds to 1 and shows the second.
    return control.labels[(integerPart ((double) v + 0.5) & 0xff) == 0 ? 0 : 1];
}

juce::String levelText (float v)
{
    // The unit's gain step, kept to its low 8 bits as the unit's byte would be, in tenths of
    // the scale's 0..10.
    const auto n = (int) (integerPart ((double) (v * (float) ProductTable::gainSteps) + 0.5) & 0xff);
    const auto tenths = (100 * n) / ProductTable::gainSteps;
    return NumberText::fixed ((double) ((float) tenths * 0.1f), 1);
}

/** Rounds as printing with a fixed number of decimals and reading back does. */
float keepDecimals (double x, int decimals)
{
    return (float) NumberText::fixed (x, decimals).getDoubleValue();
}

float keepSignificantDigits (double x)
{
    return (float) NumberText::general (x).getDoubleValue();
}

float leadingNumber (const juce::String& text)
{
    return (float) text.getDoubleValue();
}

/** The characters a level expression may hold, in an order that can be computed. */
bool isAcceptableExpression (const juce::String& text)
{
    // Indexing by character is bounded here because only '*', '+', '/' and ':' are counted, and
    // all of them are below 128.
    int operatorCounts[128] = {};
    bool minusWaitingForDigit = false;
    bool dotSeen = false;
    bool operatorSeen = false;

    for (auto c : text)
    {
        if (juce::CharacterFunctions::isDigit (c))
        {
            minusWaitingForDigit = false;
        }
        else if (c == '.')
        {
            // dotSeen never resets. A second dot is refused only while no operator has been seen
            // and no minus is pending, so "1.2.3" fails and "1.2+3.4" passes.
            if (dotSeen && ! operatorSeen && ! minusWaitingForDigit)
                return false;

            dotSeen = true;
        }
        else if (c == '*' || c == '+' || c == '/' || c == ':')
        {
            // Each of these operators may appear at most once: "1+2+3" fails, while "1+2*3"
            // passes.
            if (operatorCounts[c]++ > 0)
                return false;

            operatorSeen = true;
        }
        else if (c == '-')
        {
            // Two minus signs with no digit between them fail, as in "--3"; "-3-2" passes.
            if (minusWaitingForDigit)
                return false;

            minusWaitingForDigit = true;
        }
        else
        {
            // Letters, spaces and any other character reject the whole text.
            return false;
        }
    }

    return true;
}

/** The decibel value of an accepted expression, before it is mapped onto 0..1. */
double evaluateExpression (const juce::String& text, float factor)
{
    const auto operands = [&text] (int position)
    {
        // Each side is read by its leading number only.
        return std::make_pair (leadingNumber (text.substring (0, position)), leadingNumber (text.substring (position + 1)));
    };

    // The operators are tried in the order '/', ':', '*', '+', '-', and only the first one found
    // is applied. For example, "12/2" gives factor × 6.
    for (const auto division : { '/', ':' })
    {
        // A position greater than 0 means an operator in the first character is never treated as a
        // split point.
        if (const auto position = text.indexOfChar (division); position > 0)
        {
            const auto [a, b] = operands (position);
            // A zero divisor returns 1000 instead of dividing.
            if (b == 0.0f)
                return 1000.0;

            return keepDecimals ((double) (factor * a / b), 2);
        }
    }

    if (const auto position = text.indexOfChar ('*'); position > 0)
    {
        const auto [a, b] = operands (position);
        return keepDecimals ((double) (factor * a * b), 2);
    }

    if (const auto position = text.indexOfChar ('+'); position > 0)
    {
        const auto [a, b] = operands (position);
        return keepDecimals ((double) (factor * (a + b)), 2);
    }

    // The search starts at index 1 so that a leading minus stays a sign. "-3" falls through to the
    // plain number; "-3-2" splits at index 2 and gives -3 - 2 = -5.
    if (const auto position = text.indexOfChar (1, '-'); position > 0)
    {
        const auto [a, b] = operands (position);
        return keepDecimals ((double) (factor * (a - b)), 2);
    }

    return keepSignificantDigits ((double) (factor * leadingNumber (text)));
}

} // namespace

//==============================================================================
Eq713kParamsManager::Eq713kParamsManager()
{
    for (int id = 0; id < ParamData::NUM_PARAMS; ++id)
    {
        // Each automatable id gets a host parameter with the text function of its control
        // attached.
        auto* hostParameter = new juce::HvDawParameter (*this, id, ParamData::paramName[id], ParamData::paramDefault[id]);
        hostParameter->setValueToTextFunction (getValueToTextFunction (id));
        addAutomatableParam (*hostParameter);
    }

    for (int id = 0; id < ParamData::NUM_NA_PARAMS; ++id)
    {
        const auto& setting = ProductTable::settings[(size_t) id];
        // Bool settings are stored as a bool var, so they are published and read back as bools
        // rather than as ints.
        addNonAutomatableParam (setting.type == ProductTable::boolSetting ? juce::var (setting.initialValue != 0)
                                                                          : juce::var (setting.initialValue));

        settingBarriers.add (new juce::ThreadBarierNonAutomatableParameter (*this, id));
    }

    // Each id from ENGAGE_1 to HI_KCS_ATTEN_1 is linked to its twin one channelStride further on.
    for (int firstId = ParamData::ENGAGE_1; firstId <= ParamData::HI_KCS_ATTEN_1; ++firstId)
        stereoLinkers.add (new StereoParameterLinker (*this, firstId, firstId + ParamData::channelStride));
}

Eq713kParamsManager::~Eq713kParamsManager()
{
    // The linkers and barriers both hold the manager, so they are destroyed here, linkers first,
    // while the manager is still whole.
    stereoLinkers.clear();
    settingBarriers.clear();
}

bool Eq713kParamsManager::leavesDualMono (int id, float newValue, float currentChannel) noexcept
{
    // To one half or below: a NaN goes to neither mode.
    return id == ParamData::CHANNEL && newValue <= ProductTable::channelModeBoundary
        && ProductTable::channelsApartOnUnit (currentChannel);
}

int Eq713kParamsManager::copiedChannelFirstId (int selectedChannel) noexcept
{
    // The selected channel is kept and copied onto the other.
    if (selectedChannel == 0)
        return ParamData::ENGAGE_1;

    if (selectedChannel == 1)
        return ParamData::ENGAGE_2;

    return -1;
}

void Eq713kParamsManager::setParamValue (AutomatableParamListener* source, int id, float value)
{
    const auto isHostAutomation = isHostParameter (source);

    // Changes made by the host itself never trigger the copy. The copy happens only when the
    // current CHANNEL value is still apart and the new one is at or below the boundary.
    if (getNumParams() > 0 && ! isHostAutomation && leavesDualMono (id, value, getParamValue (ParamData::CHANNEL)))
    {
        // CHANNEL is stored only after the copy, so the linkers still see "DUAL MONO" and
        // do not mirror the copied values back.
        const auto from = copiedChannelFirstId (static_cast<int> (getNonAutomatableParamValue (ParamData::SELECTED_CHANNEL)));

        // A selected channel other than 0 or 1 gives -1: nothing is copied, but CHANNEL is still
        // stored below.
        if (from >= 0)
            copyChannel (from, otherChannelFirstId (from));
    }

    HvParamsManager::setParamValue (source, id, value);
}

int Eq713kParamsManager::otherChannelFirstId (int firstId) noexcept
{
    // Any id other than ENGAGE_1 maps to ENGAGE_1.
    return firstId == ParamData::ENGAGE_1 ? ParamData::ENGAGE_2 : ParamData::ENGAGE_1;
}

std::vector<std::pair<int, float>> Eq713kParamsManager::valuesAfterRestoring (const std::vector<std::pair<int, float>>& restored,
                                                                              const Snapshot& current)
{
    // Works on a copy of the snapshot. touched records each id once, in the order it was first
    // set.
    auto values = current.params;
    std::vector<int> touched;

    const auto set = [&] (int id, float value)
    {
        values[(size_t) id] = value;

        if (std::find (touched.begin(), touched.end(), id) == touched.end())
            touched.push_back (id);
    };

    for (const auto& [id, value] : restored)
    {
        // Ids outside the parameter table are skipped.
        if (! juce::isPositiveAndBelow (id, (int) values.size()))
            continue;

        // The test compares against the values as updated so far, so a CHANNEL change earlier in
        // the same list counts. The channel selection itself is read from the current settings.
        if (leavesDualMono (id, value, values[(size_t) ParamData::CHANNEL]))
        {
            const auto from = copiedChannelFirstId (static_cast<int> (current.settings[(size_t) ParamData::SELECTED_CHANNEL]));

            if (from >= 0)
                for (int i = 0; i < ParamData::channelStride; ++i)
                    set (otherChannelFirstId (from) + i, values[(size_t) (from + i)]);
        }

        set (id, value);
    }

    std::vector<std::pair<int, float>> result;
    for (auto id : touched)
        result.emplace_back (id, values[(size_t) id]);

    return result;
}

void Eq713kParamsManager::copyChannel (int fromFirstId, int toFirstId)
{
    for (int i = 0; i < ParamData::channelStride; ++i)
    {
        const auto target = toFirstId + i;
        // Each copied value is sent as its own gesture with a null source, so every listener, the
        // host parameter included, is told.
        beginParamGesture (nullptr, target);
        setParamValue (nullptr, target, getParamValue (fromFirstId + i));
        endParamGesture (nullptr, target);
    }
}

Eq713kParamsManager::ValueToText Eq713kParamsManager::getValueToTextFunction (int id)
{
    const auto* control = ProductTable::controlOf (id);

    // An id with no control shows its raw value with two decimals.
    if (control == nullptr)
        return [] (float v) { return NumberText::fixed ((double) v, 2); };

    switch (control->text)
    {
        case ProductTable::modeText:     return [control] (float v) { return modeText (*control, v); };
        case ProductTable::onOffText:    return [control] (float v) { return onOffText (*control, v); };
        case ProductTable::levelText:    return levelText;
        case ProductTable::positionText: return [control] (float v) { return positionText (*control, v); };
    }

    // A text kind not handled above yields an empty function.
    return {};
}

Eq713kParamsManager::TextToValue Eq713kParamsManager::getTextToValueFunction (int id) const
{
    const auto* control = ProductTable::controlOf (id);
    // An id without a control falls through to returning its current value.
    const auto entry = control != nullptr ? control->typedEntry : ProductTable::currentValue;

    switch (entry)
    {
        case ProductTable::firstLabelTest:
            // Only an exact match with the first label gives 0; any other text gives 1.
            return [firstLabel = juce::String (control->labels[0])] (const juce::String& text) { return text == firstLabel ? 0.0f : 1.0f; };

        case ProductTable::decibelEntry:
            return [this, id] (const juce::String& text) { return readDecibelExpression (id, text); };

        case ProductTable::currentValue:
            break;
    }

    // The typed text is ignored and the current value is kept.
    return [this, id] (const juce::String&) { return getParamValue (id); };
}

juce::String Eq713kParamsManager::getCurrentValueAsText (int id) const
{
    return getValueToTextFunction (id) (getParamValue (id));
}

float Eq713kParamsManager::readDecibelExpression (int id, const juce::String& text) const
{
    const auto currentValue = getParamValue (id);

    // Empty text keeps the current value, as does any text rejected further down.
    if (text.isEmpty())
        return currentValue;

    auto expression = text.toLowerCase().trim();
    auto factor = 1.0f;

    // A "db" suffix is dropped. A bare trailing 'b' means bels, so "-0.6b" becomes -6 dB.
    if (expression.endsWith ("db"))
    {
        expression = expression.dropLastCharacters (2);
    }
    else if (expression.endsWithChar ('b'))
    {
        // Bels.
        expression = expression.dropLastCharacters (1);
        factor = 10.0f;
    }

    // Commas become dots and inner spaces are removed, so "1, 5" reads as 1.5.
    expression = expression.trim().replaceCharacter (',', '.').removeCharacters (" ");

    if (expression.isEmpty() || ! isAcceptableExpression (expression))
        return currentValue;

    const auto decibels = (float) evaluateExpression (expression, factor);
    // Maps -range..+range onto 0..1 with 0 dB at 0.5, with no clamping. For example, with a range
    // of 12, "6" gives 18 / 24 = 0.75.
    return (decibels + ProductTable::typedDecibelRange) / (2.0f * ProductTable::typedDecibelRange);
}

juce::ValueTree Eq713kParamsManager::getStateInformation() const
{
    return StateFormat::createTree (takeSnapshot());
}

bool Eq713kParamsManager::setStateInformation (const void* data, int sizeInBytes)
{
    // A block of zero or negative size is rejected before StateFormat sees it.
    return sizeInBytes > 0 && StateFormat::restore (*this, data, (size_t) sizeInBytes);
}
