/*
 * Draws a group of mutually exclusive items inside one component and adds one invisible child per
 * item for screen readers. The chosen geometry (grid, two segments or layout rectangles) fills
 * areas in resized, and painting, hit testing and the children's bounds all read those areas.
 * Every selection passes through select. A mouse press or an accessible press reaches it through
 * choose, which first writes any attached parameter; a parameter change reaches it through the
 * attachment's callback. select then moves the sliding cap, repaints, tells screen readers and
 * calls onChange. A timer advances the cap between the two segments.
 */
#include "ChoiceGroup.h"

#include "../shell/GlassLookAndFeel.h"
#include "../help/HelpTable.h"
#include "../shell/Palette.h"

namespace zq6::ui
{
namespace
{
// The labels' em size as a share of the type size (the row height).
constexpr float labelEmPerTypeSize = 0.5f;
constexpr float disabledOpacity = 0.45f;
constexpr float gridInset = 3.0f;
constexpr float gridSpacing = 2.0f;
const juce::Colour capTop { 0xFF404349 };
const juce::Colour capBottom { 0xFF26282C };

juce::Path roundedBar(juce::Rectangle<float> area)
{
    juce::Path bar;
    // A radius of half the shorter side gives fully rounded ends.
    bar.addRoundedRectangle(area, 0.5f * juce::jmin(area.getWidth(), area.getHeight()));
    return bar;
}
} // namespace

ChoiceGroup::ChoiceGroup(const UiContext& uiContext, const juce::StringArray& itemTexts, int columnCount,
                         float labelTypeSize)
    : context(uiContext), items(itemTexts), columns(juce::jmax(1, columnCount)), typeSize(labelTypeSize)
{
    for (int i = 0; i < items.size(); ++i)
    {
        // Children are created here with no bounds; resized places them over their items.
        accessItems.push_back(std::make_unique<AccessItem>(*this, i));
        addAndMakeVisible(*accessItems.back());
    }
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Screen readers list the items as the group's children.
    setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
}

ChoiceGroup::~ChoiceGroup()
{
    // The attachment goes first: its callback uses the rest of the group.
    attachment.reset();
}

void ChoiceGroup::useSegments(const juce::String& layoutId)
{
    geometry = Geometry::segments;
    // Without a layout, the segment measurements keep their previous values, which are zero by
    // default.
    if (context.layout != nullptr)
    {
        const auto& item = context.layout->item(layoutId);
        segments = { item.number("pad"), item.number("gap"), item.number("capRad"), item.number("rad") };
    }
    // Recomputes the areas at once, so the new geometry takes effect without waiting for a size
    // change.
    resized();
}

void ChoiceGroup::useItemRects(const juce::String& layoutId, const juce::StringArray& layoutIds)
{
    geometry = Geometry::itemRects;
    groupLayoutId = layoutId;
    itemLayoutIds = layoutIds;
    resized();
}

void ChoiceGroup::setSelectionMark(SelectionMark newMark)
{
    mark = newMark;
    repaint();
}

ChoiceGroup::SelectionMark ChoiceGroup::markFromLayout(const Layout& layout, const juce::String& markId,
                                                       const juce::String& labelId)
{
    const auto& bar = layout.item(markId);
    const auto& label = layout.item(labelId);
    const juce::Point<float> labelCentre(label.x + 0.5f * label.w, label.y + 0.5f * label.h);
    // The offset runs from the label's centre to the bar's top centre. A label at (10,20) sized 40
    // by 10 has its centre at (30,25); a bar at (20,32) with width 20 has its top centre at
    // (30,32), so the offset is (0,7).
    return { bar.w, bar.h, juce::Point<float>(bar.x + 0.5f * bar.w, bar.y) - labelCentre };
}

void ChoiceGroup::select(int index, bool notify)
{
    // Clamps into the item range: with 3 items, 5 becomes 2. With no items the upper limit is 0.
    const auto clamped = juce::jlimit(0, juce::jmax(0, items.size() - 1), index);
    const auto changed = clamped != selected;
    const auto first = !everSelected;
    everSelected = true;
    selected = clamped;
    // The first call places the cap even when the index is unchanged, and never animates. Later
    // changes slide the cap only while the group is showing.
    if (changed || first)
        placeCap(!first && isShowing());
    if (!changed)
        return;
    repaint();
    // Every item is told, because both the old and the new item change their checked state.
    for (auto& item : accessItems)
        if (auto* handler = item->getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
    if (notify && onChange)
        onChange(selected);
}

void ChoiceGroup::attach(juce::RangedAudioParameter& parameter)
{
    attachment = std::make_unique<juce::ParameterAttachment>(
        parameter, [this](float value) { select(juce::roundToInt(value), true); }, nullptr);
    // Selects the parameter's current value straight away. When this is the group's first
    // selection, the cap is placed without sliding.
    attachment->sendInitialUpdate();
}

void ChoiceGroup::setHelp(const juce::String& helpKey, const juce::StringArray& itemHelpKeys)
{
    applyHelp(*this, helpKey);
    setTooltip(tooltipText(helpKey));
    // Runs over the shorter of the key list and the item list; the extra entries get no help.
    for (int i = 0; i < juce::jmin(itemHelpKeys.size(), static_cast<int>(accessItems.size())); ++i)
        applyHelp(*accessItems[static_cast<size_t>(i)], itemHelpKeys[i]);
}

void ChoiceGroup::choose(int index)
{
    // Rejects -1, which itemAt returns for a press that falls between items.
    if (index < 0 || index >= items.size())
        return;
    // The write is a single host gesture. select is then called directly, so the group updates
    // whether or not a parameter is attached.
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture(static_cast<float>(index));
    select(index, true);
}

void ChoiceGroup::placeCap(bool animate)
{
    // The cap rests at 0 for the first item and at 1 for any other.
    const auto target = selected > 0 ? 1.0f : 0.0f;
    // Geometries other than segments, and placements that are not animated, jump straight to the
    // target.
    if (geometry != Geometry::segments || !animate)
    {
        slide.jumpTo(target);
        stopTimer();
        return;
    }
    slide.start(target, juce::Time::getMillisecondCounterHiRes());
    startTimer(CapSlide::frameMs);
}

void ChoiceGroup::timerCallback()
{
    // The timer stops once the slide reports it has finished, but a last repaint still draws the
    // final position.
    if (!slide.advance(juce::Time::getMillisecondCounterHiRes()))
        stopTimer();
    repaint();
}

juce::Rectangle<float> ChoiceGroup::itemArea(int index) const
{
    // An index outside the areas gives an empty rectangle.
    return juce::isPositiveAndBelow(index, static_cast<int>(areas.size())) ? areas[static_cast<size_t>(index)]
                                                                            : juce::Rectangle<float>();
}

std::vector<juce::Rectangle<float>> ChoiceGroup::gridAreas() const
{
    const auto s = context.scale;
    const auto spacing = gridSpacing * s;
    // The cells share what remains after two insets and the gaps between columns. A width of 200
    // at scale 1 with 3 columns gives (200 − 6 − 4) / 3 ≈ 63.3.
    const auto cellWidth = (static_cast<float>(getWidth()) - 2.0f * gridInset * s
                            - static_cast<float>(columns - 1) * spacing)
                           / static_cast<float>(columns);
    const auto rowHeight = typeSize * s;
    std::vector<juce::Rectangle<float>> cells;
    for (int i = 0; i < items.size(); ++i)
        cells.emplace_back(gridInset * s + static_cast<float>(i % columns) * (cellWidth + spacing),
                           gridInset * s + static_cast<float>(i / columns) * (rowHeight + spacing), cellWidth,
                           rowHeight);
    return cells;
}

std::vector<juce::Rectangle<float>> ChoiceGroup::segmentAreas() const
{
    const auto s = context.scale;
    const auto inner = getLocalBounds().toFloat().reduced(segments.pad * s);
    // Each half takes half of the padded width minus the gap, and is never negative.
    const auto width = juce::jmax(0.0f, 0.5f * (inner.getWidth() - segments.gap * s));
    const auto first = inner.withWidth(width);
    std::vector<juce::Rectangle<float>> halves { first, first.translated(width + segments.gap * s, 0.0f) };
    // Items past the second share the first half's rectangle. With fewer than two items the list
    // is cut short.
    halves.resize(static_cast<size_t>(items.size()), first);
    return halves;
}

std::vector<juce::Rectangle<float>> ChoiceGroup::layoutAreas() const
{
    std::vector<juce::Rectangle<float>> rects;
    if (context.layout == nullptr)
        return rects;
    // Subtracting the group's own origin makes each item rectangle relative to the group.
    const auto origin = context.layout->scaledRect(groupLayoutId, context.scale).getPosition();
    for (int i = 0; i < items.size(); ++i)
        rects.push_back((context.layout->scaledRect(itemLayoutIds[i], context.scale) - origin).toFloat());
    return rects;
}

void ChoiceGroup::resized()
{
    switch (geometry)
    {
        case Geometry::grid: areas = gridAreas(); break;
        case Geometry::segments: areas = segmentAreas(); break;
        case Geometry::itemRects: areas = layoutAreas(); break;
    }
    // Each child's bounds are rounded outward to whole pixels.
    for (size_t i = 0; i < accessItems.size(); ++i)
        accessItems[i]->setBounds(itemArea(static_cast<int>(i)).getSmallestIntegerContainer());
}

int ChoiceGroup::itemAt(juce::Point<float> point) const
{
    // The first area containing the point wins; -1 means no item was hit.
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

void ChoiceGroup::setHovered(int index)
{
    if (index == hovered)
        return;
    hovered = index;
    repaint();
}

void ChoiceGroup::mouseEnter(const juce::MouseEvent& event)
{
    setHovered(itemAt(event.position));
    // Repaints even when the hovered item stays the same, because the hover veil in paintCap
    // depends on the mouse being over the group at all.
    repaint();
}

void ChoiceGroup::mouseMove(const juce::MouseEvent& event)
{
    setHovered(itemAt(event.position));
}

void ChoiceGroup::mouseExit(const juce::MouseEvent&)
{
    setHovered(-1);
    repaint();
}

void ChoiceGroup::mouseDown(const juce::MouseEvent& event)
{
    // A disabled group ignores presses but still tracks hover.
    if (isEnabled())
        choose(itemAt(event.position));
}

float ChoiceGroup::opacity() const
{
    return isEnabled() ? 1.0f : disabledOpacity;
}

juce::Colour ChoiceGroup::textColour(int index) const
{
    const auto hoveredHere = index == hovered && isEnabled();
    if (geometry == Geometry::segments)
        return index == selected ? palette::brightText : (hoveredHere ? palette::softText : palette::steel);
    // Beside its thin mark, the chosen item also stands out by its text: the others are in steel.
    return index == selected || hoveredHere ? palette::brightText : palette::steel;
}

juce::Font ChoiceGroup::labelFont() const
{
    return context.font(typeSize * labelEmPerTypeSize, true);
}

void ChoiceGroup::paint(juce::Graphics& g)
{
    const auto alpha = opacity();
    // The cap is drawn before the text so that the labels sit on top of it.
    if (geometry == Geometry::segments)
        paintCap(g, alpha);

    const auto font = labelFont();
    const auto justification = geometry == Geometry::itemRects ? juce::Justification::centredLeft
                                                               : juce::Justification::centred;
    for (int i = 0; i < items.size(); ++i)
        GlassLookAndFeel::drawText(g, this, items[i], itemArea(i), font, textColour(i).withMultipliedAlpha(alpha),
                                   justification, "segment");
    paintMark(g, alpha);
}

void ChoiceGroup::paintCap(juce::Graphics& g, float alpha) const
{
    const auto s = context.scale;
    if (isEnabled() && isMouseOver(true))
    {
        g.setColour(palette::whiteVeil.withAlpha(0.05f));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), segments.radius * s);
    }
    // Only the hover veil is drawn unless there are two areas for the cap to move between.
    if (areas.size() < 2)
        return;

    const auto position = slide.position();
    const auto& from = areas[0];
    // The cap's x is interpolated between the two halves: halves at x 4 and 54 with position 0.5
    // give x 29.
    const auto cap = from.withX(from.getX() + position * (areas[1].getX() - from.getX()));
    const auto corner = segments.capRadius * s;

    g.setColour(juce::Colours::black.withAlpha(0.5f * alpha));
    // A shadow offset 0.8 units down, drawn under the cap.
    g.fillRoundedRectangle(cap.translated(0.0f, 0.8f * s), corner);
    g.setGradientFill(juce::ColourGradient(capTop.withAlpha(alpha), 0.0f, cap.getY(), capBottom.withAlpha(alpha), 0.0f,
                                           cap.getBottom(), false));
    g.fillRoundedRectangle(cap, corner);
    g.setColour(juce::Colours::white.withAlpha(0.16f * alpha));
    // A rim and a top highlight, each kept at least 0.8 and 0.6 pixels thick at small scales.
    g.drawRoundedRectangle(cap.reduced(0.4f * s), (segments.capRadius - 0.4f) * s, juce::jmax(0.8f * s, 0.8f));
    g.setColour(juce::Colours::white.withAlpha(0.14f * alpha));
    g.fillRect(juce::Rectangle<float>(cap.getX() + corner, cap.getY() + 0.7f * s,
                                      juce::jmax(0.0f, cap.getWidth() - 2.0f * corner), juce::jmax(0.6f * s, 0.6f)));
}

void ChoiceGroup::paintMark(juce::Graphics& g, float alpha) const
{
    // Nothing is drawn without a mark, or when the selected item has no area, as happens when the
    // layout is missing.
    if (!mark.has_value() || selected >= static_cast<int>(areas.size()))
        return;
    const auto s = context.scale;
    // The bar's top centre is the selected item's centre plus the scaled offset.
    const auto top = itemArea(selected).getCentre() + mark->offset * s;
    const juce::Rectangle<float> bar(top.x - 0.5f * mark->width * s, top.y, mark->width * s, mark->height * s);
    GlassLookAndFeel::glowFill(g, roundedBar(bar), palette::accent.withMultipliedAlpha(alpha), context.glow, s);
}

std::unique_ptr<juce::AccessibilityHandler> ChoiceGroup::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

ChoiceGroup::AccessItem::AccessItem(ChoiceGroup& owner, int itemIndex) : group(owner), index(itemIndex)
{
    // Mouse clicks pass through to the group, so these children only serve screen readers.
    setInterceptsMouseClicks(false, false);
    setTitle(group.itemText(index));
}

std::unique_ptr<juce::AccessibilityHandler> ChoiceGroup::AccessItem::createAccessibilityHandler()
{
    return std::make_unique<Handler>(*this);
}

ChoiceGroup::AccessItem::Handler::Handler(AccessItem& accessItem)
    : juce::AccessibilityHandler(accessItem, juce::AccessibilityRole::radioButton,
                                 juce::AccessibilityActions().addAction(
                                     juce::AccessibilityActionType::press,
                                     [&accessItem] { accessItem.group.choose(accessItem.index); })),
      item(accessItem)
{
}

juce::AccessibleState ChoiceGroup::AccessItem::Handler::getCurrentState() const
{
    const auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
    // The item reports itself checked when it is the group's selection.
    return item.group.getSelected() == item.index ? state.withChecked() : state;
}
} // namespace zq6::ui
