/*
 * Shows the Wet EQ's summed response as a curve over a grid, and lets the user pick, drag, wheel
 * and type values for four bands and a low-pass point. A watched parameter change, a resize, a
 * rate change or a new selection runs recompute, which reads all parameters into settings,
 * rebuilds curve and fill, lays out the label, shape chip and value fields, and repaints. Edits go
 * out through ParameterAttachments that have no callbacks, so the display always follows the
 * parameters themselves. Drags and wheel turns keep host gestures open across events, and a shared
 * tip popup is shown while a point is held. Invisible NodeAccess children expose each point to
 * screen readers.
 */
#include "WetEqView.h"

#include "../shell/GlassLookAndFeel.h"
#include "../help/HelpTable.h"
#include "../shell/Palette.h"
#include "../help/TipPopup.h"

#include "../../engine/ReverbEngine.h"
#include "../../params/ParameterTable.h"

namespace zq6::ui
{
namespace
{
// Pick radius in base units around each point, scaled by context.scale.
constexpr float hitRadius = 13.0f;
constexpr float qStep = 1.1f;
constexpr float lowestQ = 0.3f, highestQ = 8.0f;
// A dragged low-pass at or above this snaps to lowPassOffHz, so 19200 becomes 20000.
constexpr float lowPassOffFromHz = 19000.0f;
constexpr float lowPassOffHz = 20000.0f;
// The curve is sampled every two pixels of width, but never with fewer than this many steps.
constexpr int minimumCurveSteps = 24;
// followHostRate ignores effective rates at or below this, and changes within rateTolerance of the
// current rate.
constexpr double lowestEffectiveRate = 8000.0;
constexpr double rateTolerance = 0.5;

constexpr float textSize = 11.5f;
constexpr float axisTextSize = 10.0f;
constexpr float popupMargin = 10.0f;

// The row above the graph: point label, shape chip, value fields.
constexpr float rowTop = 9.0f;
constexpr float rowHeight = 18.0f;
constexpr float rowGap = 8.0f;
constexpr float chipPadding = 14.0f;

const juce::Colour pointOutline = juce::Colour::fromRGB(6, 19, 42).withAlpha(0.8f);
constexpr juce::uint8 selectedPointAlpha = 255, otherPointAlpha = 140;
constexpr juce::uint8 lowCutAlpha = 178;
constexpr juce::uint8 fillAlpha = 31;
constexpr juce::uint8 frequencyGridAlpha = 26, gainGridAlpha = 15, zeroLineAlpha = 46;

constexpr double gridFrequencies[] = { 100.0, 1000.0, 10000.0 };
constexpr const char* gridFrequencyTexts[] = { "100", "1k", "10k" };
// 0 dB is left out here because paintGrid draws its own, brighter zero line.
constexpr double gridGains[] = { -12.0, -6.0, 6.0, 12.0 };
constexpr double labelledGains[] = { 12.0, 6.0, 0.0, -6.0, -12.0 };

// 6.0 gives "+6", -6.0 gives "-6" and 0 gives "0".
juce::String gainLabel(double gain)
{
    return (gain > 0.0 ? "+" : "") + juce::String(juce::roundToInt(gain));
}
} // namespace

// Screen-reader value for one point's frequency, read and written in the parameter's own units
// rather than 0..1.
class WetEqView::NodeAccess::Value : public juce::AccessibilityValueInterface
{
public:
    Value(WetEqView& viewToUse, int pointToUse) : view(viewToUse), point(pointToUse) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return parameter().convertFrom0to1(parameter().getValue()); }
    juce::String getCurrentValueAsString() const override;
    void setValue(double newValue) override;
    void setValueAsString(const juce::String& newValue) override;
    AccessibleValueRange getRange() const override;

private:
    // Looked up again on every call, through the view.
    juce::RangedAudioParameter& parameter() const { return view.frequencyParameter(point); }

    WetEqView& view;
    const int point;
};

// addControls runs before recompute because placeControls sets bounds on the fields and nodes it
// creates. attachParameters starts the watch that calls recompute on later changes, and the last
// recompute covers the initial state.
WetEqView::WetEqView(const UiContext& contextToUse, juce::AudioProcessorValueTreeState& parametersToUse)
    : context(contextToUse),
      parameters(parametersToUse),
      shapeButton(contextToUse, GlassButton::Style::chip, {}, false),
      watch([this] { recompute(); })
{
    applyHelp(*this, "ui.stageEq");
    setTitle("Wet EQ");
    addControls();
    attachParameters();
    recompute();
}

void WetEqView::addControls()
{
    applyHelp(shapeButton, "ui.eqShape");
    shapeButton.setTooltip(tooltipText("ui.eqShape"));
    shapeButton.onClick = [this] { switchShape(); };
    // Clicking the chip leaves keyboard focus where it was.
    shapeButton.setWantsKeyboardFocus(false);
    // Added hidden; placeShapeButton shows it only while a band is selected.
    addChildComponent(shapeButton);

    for (int f = 0; f < fieldCount; ++f)
    {
        const auto field = static_cast<Field>(f);
        auto& slot = fields[static_cast<size_t>(f)];
        slot = std::make_unique<WetEqValueField>(context, fieldCallbacks(field), field == frequencyField);
        addAndMakeVisible(*slot);
    }
    // One NodeAccess per point from 1 to lowPassPoint; nodes[k - 1] stands for point k.
    for (int point = 1; point <= lowPassPoint; ++point)
    {
        auto& slot = nodes[static_cast<size_t>(point - 1)];
        slot = std::make_unique<NodeAccess>(*this, point);
        addAndMakeVisible(*slot);
    }
}

// Each band gets type, frequency, gain and Q attachments, while lowPass and lowCut get one each.
// Every attached parameter is also watched.
void WetEqView::attachParameters()
{
    for (int b = 0; b < WetEqSettings::bandCount; ++b)
    {
        auto& band = bands[static_cast<size_t>(b)];
        attach(band.type, idOf(eqTypeParam(b)));
        attach(band.frequency, idOf(eqFreqParam(b)));
        attach(band.gain, idOf(eqGainParam(b)));
        attach(band.q, idOf(eqQParam(b)));
    }
    attach(lowPass, idOf(Param::eqLp));
    attach(lowCut, idOf(Param::lowcut));
}

// The timer stops first. Open wheel and drag gestures are then ended, so no beginGesture is left
// without its endGesture, and a popup this view owns is hidden.
WetEqView::~WetEqView()
{
    stopTimer();
    endWheelGesture();
    endDrag();
    hidePopup();
}

juce::RangedAudioParameter& WetEqView::parameter(const char* id) const
{
    auto* p = parameters.getParameter(id);
    jassert(p != nullptr);
    return *p;
}

void WetEqView::attach(std::unique_ptr<juce::ParameterAttachment>& attachment, const char* id)
{
    // The attachment only carries the view's own edits and gestures; the watch redraws.
    attachment = std::make_unique<juce::ParameterAttachment>(parameter(id), nullptr);
    // Any change to the parameter, whether from this view or elsewhere, triggers recompute.
    watch.watch(parameter(id));
}

// point is 1-based: band point k uses bands[k - 1], and lowPassPoint uses lowPass.
juce::ParameterAttachment& WetEqView::frequencyAttachment(int point) const
{
    return point == lowPassPoint ? *lowPass : *bands[static_cast<size_t>(point - 1)].frequency;
}

juce::RangedAudioParameter& WetEqView::frequencyParameter(int point) const
{
    return parameter(point == lowPassPoint ? idOf(Param::eqLp) : idOf(eqFreqParam(point - 1)));
}

// With the low-pass selected, every field maps to its frequency; placeFields then disables the
// gain and Q fields.
juce::RangedAudioParameter& WetEqView::fieldParameter(Field field) const
{
    if (field == frequencyField || !isBand(selected))
        return frequencyParameter(selected);
    return parameter(field == gainField ? idOf(eqGainParam(selected - 1)) : idOf(eqQParam(selected - 1)));
}

juce::ParameterAttachment& WetEqView::fieldAttachment(Field field) const
{
    if (field == frequencyField || !isBand(selected))
        return frequencyAttachment(selected);
    const auto& band = bands[static_cast<size_t>(selected - 1)];
    return field == gainField ? *band.gain : *band.q;
}

// The curve is designed at this rate, so it is rebuilt at once.
void WetEqView::setSampleRate(double rate)
{
    sampleRate = rate;
    recompute();
}

void WetEqView::followHostRate(double hostRate)
{
    if (hostRate <= 0.0)
        return;
    // The curve uses the engine's rate after decimation. A host at 96000 with a factor of 2 gives
    // 48000, which replaces 44100 because it differs by more than rateTolerance.
    const auto rate = hostRate / decimationForRate(hostRate);
    if (rate > lowestEffectiveRate && std::abs(rate - sampleRate) > rateTolerance)
        setSampleRate(rate);
}

// Out-of-range points clamp to 1..lowPassPoint. A new selection discards half-typed field text,
// because the fields are about to show another point's parameters.
void WetEqView::setSelected(int point)
{
    const auto clamped = juce::jlimit(1, lowPassPoint, point);
    if (clamped == selected)
        return;
    discardEntries();
    selected = clamped;
    recompute();
}

// settings must be read first, since buildCurve, the labels and the node positions in
// placeControls all use it.
void WetEqView::recompute()
{
    readParameters();
    buildCurve();
    placeControls();
    repaint();
}

void WetEqView::readParameters()
{
    // From the parameters themselves: their raw-value mirrors may not have heard of a change yet
    // when an attachment reports it.
    const auto valueOf = [this](const char* id) {
        const auto& p = parameter(id);
        return p.convertFrom0to1(p.getValue());
    };
    for (int b = 0; b < WetEqSettings::bandCount; ++b)
    {
        settings.type[b] = valueOf(idOf(eqTypeParam(b)));
        settings.frequency[b] = valueOf(idOf(eqFreqParam(b)));
        settings.gain[b] = valueOf(idOf(eqGainParam(b)));
        settings.q[b] = valueOf(idOf(eqQParam(b)));
    }
    settings.lowPassHz = valueOf(idOf(Param::eqLp));
    settings.lowCutHz = valueOf(idOf(Param::lowcut));
}

// With no graph area, curve and fill stay empty, and paint returns before using them.
void WetEqView::buildCurve()
{
    curve.clear();
    fill.clear();
    if (!geometry.hasArea())
        return;

    // A 300 px graph gives 150 steps, and a 30 px one gives 24. The loop takes steps + 1 samples,
    // so both ends are included.
    const auto steps = juce::jmax(minimumCurveSteps, juce::roundToInt(geometry.width / 2.0f));
    // Filters are designed once per curve, not once per sample.
    const auto filters = settings.designs(sampleRate);
    for (int i = 0; i <= steps; ++i)
    {
        const auto x = geometry.x0 + static_cast<float>(i) * geometry.width / static_cast<float>(steps);
        const auto y = geometry.yOf(WetEqSettings::responseDb(filters, geometry.frequencyAt(x), sampleRate));
        if (i == 0)
            curve.startNewSubPath(x, y);
        else
            curve.lineTo(x, y);
    }
    // fill is the curve closed down along the graph's bottom edge, for the translucent area under
    // it.
    fill = curve;
    fill.lineTo(geometry.x0 + geometry.width, geometry.y0 + geometry.height);
    fill.lineTo(geometry.x0, geometry.y0 + geometry.height);
    fill.closeSubPath();
}

juce::String WetEqView::pointName(int point) const
{
    return point == lowPassPoint ? juce::String("Low-pass") : "Band " + juce::String(point);
}

juce::String WetEqView::shapeName(int band) const
{
    return eqKindName(settings.kind(band - 1));
}

// Gain and Q show placeholders while the low-pass is selected. A low-pass that is off shows the
// parameter's text without " Hz".
juce::String WetEqView::fieldText(Field field) const
{
    if (field != frequencyField && !isBand(selected))
        return field == gainField ? "- dB" : "Q -";
    const auto text = fieldParameter(field).getCurrentValueAsText();
    if (field == gainField)
        return text + " dB";
    if (field == qField)
        return "Q " + text;
    return selected == lowPassPoint && settings.lowPassOff() ? text : text + " Hz";
}

// Lays out the row left to right: label, then the chip if a band is selected, then the fields,
// each separated by rowGap. Each NodeAccess becomes a square twice the hit radius wide, centred on
// its point.
void WetEqView::placeControls()
{
    const auto s = context.scale;
    label = pointName(selected);
    const auto labelWidth = GlassLookAndFeel::textWidth(context.font(textSize, true), label) + 2.0f * s;
    labelArea = { geometry.x0, rowTop * s, labelWidth, rowHeight * s };
    const auto afterChip = placeShapeButton(labelArea.getRight() + rowGap * s);
    placeFields(afterChip + rowGap * s);

    const auto reach = juce::roundToInt(2.0f * hitRadius * context.scale);
    for (auto& node : nodes)
        node->setBounds(juce::Rectangle<int>(reach, reach).withCentre(pointPosition(node->getPoint()).toInt()));
}

// Returns where the next control starts; with no band selected, the chip is hidden and x passes
// through unchanged.
float WetEqView::placeShapeButton(float x)
{
    const auto band = isBand(selected);
    shapeButton.setVisible(band);
    if (!band)
        return x;
    const auto shape = shapeName(selected);
    shapeButton.setCaption(shape);
    shapeButton.setButtonText(shape);
    shapeButton.setTitle("EQ band " + juce::String(selected) + " shape");
    const auto width = GlassLookAndFeel::textWidth(shapeButton.chipFont(), shape) + chipPadding * context.scale;
    shapeButton.setBounds(labelArea.withX(x).withWidth(width).toNearestInt());
    // Uses the rounded bounds' right edge, so the fields follow the chip as it was actually
    // placed.
    return static_cast<float>(shapeButton.getRight()) + rowGap * context.scale;
}

void WetEqView::placeFields(float x)
{
    for (int f = 0; f < fieldCount; ++f)
    {
        auto& field = *fields[static_cast<size_t>(f)];
        field.setText(fieldText(static_cast<Field>(f)));
        field.setEnabled(isBand(selected) || f == frequencyField);
        // Wide enough for the box a double-click opens over it, so that box covers no neighbour.
        const auto width = static_cast<float>(juce::jmax(field.idealWidth(), quil::ui::DoubleClickValueEntry::minimumWidth));
        field.setBounds(labelArea.withX(x).withWidth(width).toNearestInt());
        x += width + rowGap * context.scale;
    }
}

// The low cut and the low-pass sit on the 0 dB line, while bands use their frequency and gain. A
// low-pass that is off sits at a fixed x given by the geometry.
juce::Point<float> WetEqView::pointPosition(int point) const
{
    const auto zeroDb = geometry.yOf(0.0);
    if (point == lowCutPoint)
        return { geometry.xOf(settings.lowCutHz), zeroDb };
    if (point == lowPassPoint)
        return { settings.lowPassOff() ? geometry.lowPassOffX() : geometry.xOf(settings.lowPassHz), zeroDb };
    return { geometry.xOf(settings.frequency[point - 1]), geometry.yOf(settings.gain[point - 1]) };
}

// Picks the nearest point within the scaled hit radius. The second test accepts a point exactly at
// the radius while nothing is found yet; after that, only strictly closer points replace it, so on
// a tie the lower-numbered point wins.
int WetEqView::pointAt(juce::Point<float> position) const
{
    if (!geometry.hasArea())
        return noPoint;
    auto nearest = noPoint;
    auto nearestDistance = hitRadius * context.scale;
    for (int point = 1; point <= lowPassPoint; ++point)
    {
        const auto distance = position.getDistanceFrom(pointPosition(point));
        if (distance < nearestDistance || (nearest == noPoint && distance <= nearestDistance))
        {
            nearest = point;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The callbacks look up the field's parameter when called, so they always act on whichever point
// is selected at that moment.
quil::ui::DoubleClickValueEntry::Callbacks WetEqView::fieldCallbacks(Field field)
{
    quil::ui::DoubleClickValueEntry::Callbacks callbacks;
    callbacks.text = [this, field] { return fieldParameter(field).getCurrentValueAsText(); };
    callbacks.range = [this, field] {
        const auto& range = fieldParameter(field).getNormalisableRange();
        return juce::Range<double>(range.start, range.end);
    };
    callbacks.commit = [this, field](double value) {
        // Commits as one complete gesture, in parameter units.
        fieldAttachment(field).setValueAsCompleteGesture(static_cast<float>(value));
    };
    callbacks.setUpEditor = [this, field](juce::TextEditor& editor) {
        if (auto* glass = dynamic_cast<GlassLookAndFeel*>(&getLookAndFeel()))
            glass->styleTextEditor(editor);
        // Indexed by the Field value, so frequencyField, gainField and qField must be 0, 1 and 2
        // in that order for the names to match.
        static constexpr const char* names[] = { " frequency value", " gain value", " Q value" };
        editor.setDescription(pointName(selected) + names[field]);
    };
    callbacks.bounds = [this, field] { return getField(field).getLocalBounds(); };
    return callbacks;
}

int WetEqView::pointPressed(const juce::MouseEvent& event) const
{
    // Right-clicks never pick a point.
    return event.mods.isRightButtonDown() ? noPoint : pointAt(event.position);
}

// A press selects the point and prepares a drag, but begins no gesture; the host sees one only
// once the mouse moves. Any open wheel gesture is closed first.
void WetEqView::mouseDown(const juce::MouseEvent& event)
{
    const auto point = pointPressed(event);
    if (point == noPoint)
        return;
    setSelected(point);
    endWheelGesture();
    dragPoint = point;
    dragStarted = false;
    fine.start(event.position, pointPosition(point), event.mods.isShiftDown());
    showPopup(point);
}

void WetEqView::mouseDrag(const juce::MouseEvent& event)
{
    if (dragPoint == noPoint)
        return;
    // Gestures begin on the first move: always the frequency, plus the gain for a band, matching
    // the values moveDraggedPoint sets.
    if (!dragStarted)
    {
        dragStarted = true;
        frequencyAttachment(dragPoint).beginGesture();
        if (isBand(dragPoint))
            bands[static_cast<size_t>(dragPoint - 1)].gain->beginGesture();
    }
    moveDraggedPoint(fine.map(event.position, event.mods.isShiftDown()));
    placePopup(dragPoint);
}

void WetEqView::moveDraggedPoint(juce::Point<float> position)
{
    const auto& range = frequencyParameter(dragPoint).getNormalisableRange();
    // The frequency is clamped to the parameter's range before any snapping, so a low-pass dragged
    // to 19500 is stored as lowPassOffHz.
    auto hz = juce::jlimit(range.start, range.end, static_cast<float>(geometry.frequencyAt(position.x)));
    if (dragPoint == lowPassPoint)
    {
        if (hz >= lowPassOffFromHz)
            hz = lowPassOffHz;
        lowPass->setValueAsPartOfGesture(hz);
        return;
    }
    auto& band = bands[static_cast<size_t>(dragPoint - 1)];
    band.frequency->setValueAsPartOfGesture(hz);
    band.gain->setValueAsPartOfGesture(static_cast<float>(geometry.gainAt(position.y)));
}

void WetEqView::mouseUp(const juce::MouseEvent&)
{
    endDrag();
}

// Ends gestures only if mouseDrag began them, so a press without movement leaves nothing to end.
// Also called from the destructor.
void WetEqView::endDrag()
{
    if (dragPoint == noPoint)
        return;
    if (dragStarted)
    {
        frequencyAttachment(dragPoint).endGesture();
        if (isBand(dragPoint))
            bands[static_cast<size_t>(dragPoint - 1)].gain->endGesture();
    }
    dragPoint = noPoint;
    dragStarted = false;
    hidePopup();
}

// Selects the point and opens its frequency field for typing, after hiding the popup the press
// showed.
void WetEqView::mouseDoubleClick(const juce::MouseEvent& event)
{
    const auto point = pointPressed(event);
    if (point == noPoint)
        return;
    hidePopup();
    setSelected(point);
    getField(frequencyField).open();
}

// Horizontal-only wheel moves do nothing. Wheeling over a point selects it first; the selected
// point's Q is then stepped, but only for a band.
void WetEqView::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    const auto point = pointAt(event.position);
    if (point != noPoint)
        setSelected(point);
    if (isBand(selected))
        stepQ(wheel.deltaY > 0.0f);
}

// Wheel steps on the same band share one gesture, and moving to another band ends the old gesture
// first. Each step restarts the wheelGestureMs timer. The step starts from the Q last read into
// settings.
void WetEqView::stepQ(bool up)
{
    auto& q = *bands[static_cast<size_t>(selected - 1)].q;
    if (wheelBand != selected)
    {
        endWheelGesture();
        q.beginGesture();
        wheelBand = selected;
    }
    const auto current = settings.q[selected - 1];
    q.setValueAsPartOfGesture(juce::jlimit(lowestQ, highestQ, up ? current * qStep : current / qStep));
    startTimer(wheelGestureMs);
}

void WetEqView::endWheelGesture()
{
    stopTimer();
    if (wheelBand == noPoint)
        return;
    bands[static_cast<size_t>(wheelBand - 1)].q->endGesture();
    wheelBand = noPoint;
}

// Toggles the raw choice between 0 and 1: values from 0.5 up become 0, and values below become 1.
void WetEqView::switchShape()
{
    endWheelGesture();
    if (!isBand(selected))
        return;
    const auto band = selected - 1;
    bands[static_cast<size_t>(band)].type->setValueAsCompleteGesture(settings.type[band] >= 0.5f ? 0.0f : 1.0f);
}

int WetEqView::openField() const
{
    for (int f = 0; f < fieldCount; ++f)
        if (fields[static_cast<size_t>(f)]->isOpen())
            return f;
    return -1;
}

// Tab moves only between open value fields, and shift-tab moves back. At either end the key is
// still consumed, and a disabled neighbour is simply not opened.
bool WetEqView::keyPressed(const juce::KeyPress& key)
{
    const auto open = openField();
    if (key.getKeyCode() != juce::KeyPress::tabKey || open < 0)
        return false;
    const auto next = open + (key.getModifiers().isShiftDown() ? -1 : 1);
    if (next < 0 || next >= fieldCount)
        return true;
    auto& field = *fields[static_cast<size_t>(next)];
    // Opening the next field takes the keyboard focus, and the field losing it commits.
    if (field.isEnabled())
        field.open();
    return true;
}

void WetEqView::discardEntries()
{
    for (auto& field : fields)
        field->discard();
}

// Hiding the view drops uncommitted field text and any popup it owns.
void WetEqView::visibilityChanged()
{
    if (isVisible())
        return;
    discardEntries();
    hidePopup();
}

// Removal from a parent also drops uncommitted field text.
void WetEqView::parentHierarchyChanged()
{
    if (getParentComponent() == nullptr)
        discardEntries();
}

// Does nothing without a shared popup. The heading and help text depend on whether the point is a
// band or the low-pass.
void WetEqView::showPopup(int point)
{
    auto* popup = context.tipPopup;
    if (popup == nullptr)
        return;
    const auto heading = point == lowPassPoint ? juce::String("EQ low-pass")
                                               : "EQ band " + juce::String(point) + " (" + shapeName(point) + ")";
    const auto* entry = help(point == lowPassPoint ? "ui.eqLowpass" : "ui.eqBand");
    popup->show(this, heading, entry != nullptr ? juce::String::fromUTF8(entry->body) : juce::String(), {}, {});
    placePopup(point);
}

// Moves the popup only while this view owns it. The popup goes to the half away from the point,
// centred vertically and inset by the margin, so a point left of centre puts it on the right.
void WetEqView::placePopup(int point)
{
    auto* popup = context.tipPopup;
    auto* editor = popup != nullptr ? popup->getParentComponent() : nullptr;
    if (editor == nullptr || popup->owner() != this)
        return;
    const auto view = editor->getLocalArea(this, getLocalBounds());
    const auto margin = juce::roundToInt(popupMargin * context.scale);
    const auto inLeftHalf = pointPosition(point).x < static_cast<float>(getWidth()) / 2.0f;
    const auto x = inLeftHalf ? view.getRight() - margin - popup->getWidth() : view.getX() + margin;
    popup->place({ x, view.getCentreY() - popup->getHeight() / 2, popup->getWidth(), popup->getHeight() });
}

void WetEqView::hidePopup()
{
    if (auto* popup = context.tipPopup; popup != nullptr && popup->owner() == this)
        popup->hide();
}

// The geometry is rebuilt for the new size before recompute, which depends on it for the curve,
// the controls and the nodes.
void WetEqView::resized()
{
    geometry = WetEqGeometry::forSize(static_cast<float>(getWidth()), static_cast<float>(getHeight()), context.scale);
    recompute();
}

void WetEqView::paint(juce::Graphics& g)
{
    if (!geometry.hasArea())
        return;
    const auto s = context.scale;
    {
        // Grid, fill and curve are clipped to the gain area, so an extreme curve stays inside the
        // graph.
        const juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(geometry.gainArea().getSmallestIntegerContainer());
        // Grid lines are at least one unit thick; scale 1 gives 1.0 and scale 2 gives 1.2.
        paintGrid(g, juce::jmax(0.6f * s, 1.0f));
        g.setColour(palette::wetEq.withAlpha(fillAlpha));
        g.fillPath(fill);
        g.setColour(palette::wetEq);
        g.strokePath(curve, juce::PathStrokeType(1.4f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    paintAxisLabels(g);
    paintPoints(g);
    GlassLookAndFeel::drawText(g, this, label, labelArea, context.font(textSize, true), palette::brightText,
                               juce::Justification::centredLeft, "label");
}

void WetEqView::paintGrid(juce::Graphics& g, float line) const
{
    const auto area = geometry.gainArea();
    g.setColour(palette::whiteVeil.withAlpha(frequencyGridAlpha));
    for (auto hz : gridFrequencies)
        g.fillRect(juce::Rectangle<float>(geometry.xOf(hz) - line / 2.0f, area.getY(), line, area.getHeight()));
    g.setColour(palette::whiteVeil.withAlpha(gainGridAlpha));
    for (auto gain : gridGains)
        g.fillRect(juce::Rectangle<float>(area.getX(), geometry.yOf(gain) - line / 2.0f, area.getWidth(), line));
    g.setColour(palette::whiteVeil.withAlpha(zeroLineAlpha));
    g.fillRect(juce::Rectangle<float>(area.getX(), geometry.yOf(0.0) - line / 2.0f, area.getWidth(), line));
}

void WetEqView::paintAxisLabels(juce::Graphics& g) const
{
    const auto s = context.scale;
    const auto font = context.font(axisTextSize);
    const auto boxHeight = 12.0f * s;
    for (auto gain : labelledGains)
    {
        // Gain labels fill the margin left of the graph, right-aligned against it.
        const juce::Rectangle<float> box(0.0f, geometry.yOf(gain) - boxHeight / 2.0f, geometry.x0, boxHeight);
        GlassLookAndFeel::drawText(g, this, gainLabel(gain), box, font, palette::headerText,
                                   juce::Justification::centredRight, "axis");
    }
    const auto boxWidth = 40.0f * s;
    const auto top = geometry.y0 + geometry.height + 1.0f * s;
    for (size_t i = 0; i < std::size(gridFrequencies); ++i)
    {
        const juce::Rectangle<float> box(geometry.xOf(gridFrequencies[i]) - boxWidth / 2.0f, top, boxWidth, boxHeight);
        GlassLookAndFeel::drawText(g, this, gridFrequencyTexts[i], box, font, palette::headerText,
                                   juce::Justification::centred, "axis");
    }
}

// The low cut is always a plain ring that is never selected. The selected point is larger and
// opaque, and a low-pass that is off is drawn hollow.
void WetEqView::paintPoints(juce::Graphics& g) const
{
    const auto s = context.scale;
    const auto circle = [](juce::Point<float> centre, float radius) {
        return juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    };

    g.setColour(palette::salmon.withAlpha(lowCutAlpha));
    g.drawEllipse(circle(pointPosition(lowCutPoint), 3.2f * s), 1.2f * s);

    for (int point = 1; point <= lowPassPoint; ++point)
    {
        const auto isSelected = point == selected;
        const auto area = circle(pointPosition(point), (isSelected ? 4.2f : 3.2f) * s);
        const auto white = palette::whiteVeil.withAlpha(isSelected ? selectedPointAlpha : otherPointAlpha);
        if (point == lowPassPoint && settings.lowPassOff())
        {
            g.setColour(white);
            g.drawEllipse(area, 1.2f * s);
            continue;
        }
        g.setColour(white);
        g.fillEllipse(area);
        g.setColour(pointOutline);
        g.drawEllipse(area, 0.8f * s);
    }
}

WetEqView::NodeAccess::NodeAccess(WetEqView& viewToUse, int pointToUse) : view(viewToUse), point(pointToUse)
{
    // Nodes take no mouse input, so presses on points reach the view itself.
    setInterceptsMouseClicks(false, false);
    setTitle(point == lowPassPoint ? juce::String("EQ low-pass") : "EQ band " + juce::String(point));
    if (const auto* entry = help(point == lowPassPoint ? "ui.eqLowpass" : "ui.eqBand"))
        setDescription(juce::String::fromUTF8(entry->body));
}

// The press action selects the point; the value interface exposes its frequency.
std::unique_ptr<juce::AccessibilityHandler> WetEqView::NodeAccess::createAccessibilityHandler()
{
    auto select = juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                         [this] { view.setSelected(point); });
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::slider, std::move(select),
                                                        juce::AccessibilityHandler::Interfaces {
                                                            std::make_unique<Value>(view, point) });
}

// Bands read as "<shape>, <frequency> Hz, <gain> dB, Q <q>", built from each parameter's own text.
juce::String WetEqView::NodeAccess::Value::getCurrentValueAsString() const
{
    const auto frequency = parameter().getCurrentValueAsText();
    if (point == lowPassPoint)
        return view.settings.lowPassOff() ? frequency : frequency + " Hz";
    const auto band = point - 1;
    const auto& parameters = view.parameters;
    return view.shapeName(point) + ", " + frequency + " Hz, "
           + parameters.getParameter(idOf(eqGainParam(band)))->getCurrentValueAsText() + " dB, Q "
           + parameters.getParameter(idOf(eqQParam(band)))->getCurrentValueAsText();
}

void WetEqView::NodeAccess::Value::setValue(double newValue)
{
    // Writes in parameter units, as one complete gesture.
    view.frequencyAttachment(point).setValueAsCompleteGesture(static_cast<float>(newValue));
}

void WetEqView::NodeAccess::Value::setValueAsString(const juce::String& newValue)
{
    // The parameter parses the text into 0..1, which is converted back to its own units for
    // setValue.
    setValue(parameter().convertFrom0to1(parameter().getValueForText(newValue)));
}

juce::AccessibilityValueInterface::AccessibleValueRange WetEqView::NodeAccess::Value::getRange() const
{
    const auto& range = parameter().getNormalisableRange();
    // The step is one hundredth of the full range; a range of 20 to 20000 gives 199.8.
    return { { range.start, range.end }, (range.end - range.start) / 100.0 };
}
} // namespace zq6::ui
