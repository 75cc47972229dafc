/*
 * Stores a LearnBaseline as a child element of a value tree and reads it back, keeping every field
 * as text: a version, the effective Character, a three-integer selection, and one attribute per
 * learn target. writeBaseline creates or updates the element. readBaseline accepts the element
 * only when the version, selection and effective index all parse; it then keeps each target value
 * only if that value parses and lies within its parameter's range. dropForeignBaselineContent
 * trims a loaded element down to the known attributes. baselineFromParameters builds a baseline
 * from the parameters' current values instead of from a tree.
 */
#include "LearnBaseline.h"

#include "../../plugin-common/ParameterTree.h"
#include "NumberText.h"

#include <algorithm>

namespace zq6
{
namespace
{
// A stored value may lie this far outside its parameter's range, in parameter units, and still be
// read back. For a range ending at 1, the value 1.00005 is kept and 1.0002 is dropped.
constexpr float rangeTolerance = 0.0001f;

// Splits at every single space, so two spaces in a row give an empty token.
juce::StringArray splitAtSpaces(const juce::String& text)
{
    juce::StringArray tokens;
    int start = 0;
    // Each pass cuts the token before the next space and resumes just after it. For "1 2 3" the
    // loop adds "1" and "2", and the final add takes the trailing "3". Empty text gives one empty
    // token.
    for (int index = text.indexOfChar(' '); index >= 0; index = text.indexOfChar(start, ' '))
    {
        tokens.add(text.substring(start, index));
        start = index + 1;
    }
    tokens.add(text.substring(start));
    return tokens;
}

std::optional<SourceSelection> readSelection(const juce::String& text)
{
    const auto tokens = splitAtSpaces(text);
    // Exactly three tokens are required, so an extra space or a missing number rejects the whole
    // selection.
    if (tokens.size() != 3)
        return std::nullopt;
    const auto group = numbertext::readStrictInteger(tokens[0]);
    const auto entry = numbertext::readStrictInteger(tokens[1]);
    const auto character = numbertext::readStrictInteger(tokens[2]);
    if (!group || !entry || !character)
        return std::nullopt;
    const SourceSelection sel { *group, *entry, *character };
    // The three integers must also form a selection that SourceSelection::isValid accepts.
    return sel.isValid() ? std::optional<SourceSelection>(sel) : std::nullopt;
}

juce::String selectionText(SourceSelection sel)
{
    using numbertext::integerText;
    // Writes the single-space form that readSelection parses: group 2, entry 5, character 1
    // becomes "2 5 1".
    return integerText(sel.group) + " " + integerText(sel.entry) + " " + integerText(sel.character);
}

std::optional<float> readTargetValue(const juce::ValueTree& element, const LearnTarget& target,
                                     const juce::AudioProcessorValueTreeState& parameters)
{
    const auto* parameter = parameters.getParameter(target.parameterId());
    const auto* text = element.getPropertyPointer(target.baselineKey);
    // A target whose parameter is not in the state, or whose attribute is absent, gets no value
    // without spoiling the rest of the baseline.
    if (parameter == nullptr || text == nullptr)
        return std::nullopt;
    const auto value = numbertext::readStrictFloat(text->toString());
    const auto& range = parameter->getNormalisableRange();
    if (!value || *value < range.start - rangeTolerance || *value > range.end + rangeTolerance)
        return std::nullopt;
    return value;
}
} // namespace

void writeBaseline(juce::ValueTree& tree, const LearnBaseline& baseline, juce::UndoManager* undoManager)
{
    auto element = tree.getChildWithName(baselineids::element);
    // A missing element is appended without the undo manager, so only the property changes below
    // can be undone.
    if (!element.isValid())
    {
        element = juce::ValueTree(baselineids::element);
        tree.appendChild(element, nullptr);
    }
    element.setProperty(baselineids::version, baselineids::currentVersion, undoManager);
    element.setProperty(baselineids::effective, numbertext::integerText(baseline.eff), undoManager);
    for (int i = 0; i < learnTargetCount; ++i)
    {
        const juce::Identifier attribute { learnTargets[i].baselineKey };
        // A target without a value has its attribute removed, so a number left by an earlier write
        // cannot be read back.
        if (const auto& value = baseline.values[static_cast<size_t>(i)])
            element.setProperty(attribute, numbertext::shortestFloatText(*value), undoManager);
        else
            element.removeProperty(attribute, undoManager);
    }
    element.setProperty(baselineids::selection, selectionText(baseline.sel), undoManager);
}

LearnBaseline readBaseline(const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    LearnBaseline baseline;
    const auto element = tree.getChildWithName(baselineids::element);
    // A different version, or a version that does not parse, returns the default baseline, whose
    // valid flag is false.
    if (!element.isValid()
        || numbertext::readStrictInteger(element[baselineids::version].toString()) != baselineids::currentVersion)
        return baseline;
    const auto sel = readSelection(element[baselineids::selection].toString());
    const auto eff = numbertext::readStrictInteger(element[baselineids::effective].toString());
    // eff must be 0 to 3. Either "4" or "-1" invalidates the whole baseline, while one bad target
    // value only leaves that entry empty.
    if (!sel || !eff || *eff < 0 || *eff > 3)
        return baseline;
    baseline.valid = true;
    baseline.sel = *sel;
    baseline.eff = *eff;
    for (int i = 0; i < learnTargetCount; ++i)
        baseline.values[static_cast<size_t>(i)] = readTargetValue(element, learnTargets[i], parameters);
    return baseline;
}

void dropForeignBaselineContent(juce::ValueTree element)
{
    element.removeAllChildren(nullptr);
    const auto isKnown = [](const juce::Identifier& name)
    {
        return name == baselineids::version || name == baselineids::effective || name == baselineids::selection
            || std::any_of(std::begin(learnTargets), std::end(learnTargets),
                           [&](const LearnTarget& target) { return name.toString() == target.baselineKey; });
    };
    // Counts down, so removing a property does not shift the indices still to be visited.
    for (int i = element.getNumProperties(); --i >= 0;)
        if (const auto name = element.getPropertyName(i); !isKnown(name))
            element.removeProperty(name, nullptr);
}

LearnBaseline baselineFromParameters(const juce::AudioProcessorValueTreeState& parameters, SourceSelection sel, int eff)
{
    LearnBaseline baseline;
    baseline.valid = true;
    baseline.sel = sel;
    baseline.eff = eff;
    for (int i = 0; i < learnTargetCount; ++i)
        if (const auto* parameter = parameters.getParameter(learnTargets[i].parameterId()))
            baseline.values[static_cast<size_t>(i)] = quil::valueInUnits(*parameter);
    return baseline;
}
} // namespace zq6
