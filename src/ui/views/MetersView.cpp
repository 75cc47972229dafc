/*
 * Draws four level bars, two peak readouts with clip lamps, and treats a click on a readout area
 * as a reset of that side. update passes one Peaks array to each MeterBar and each PeakReadout,
 * then announces and repaints only when something changed. paint keeps the composed bars in the
 * marks image, keyed on each bar's lit count and held segment, the component size and the pixel
 * scale. renderMarks builds that image from a fully lit and a fully unlit layer, which are redrawn
 * only when the pixel size changes. The readouts are drawn over the cached image on every paint,
 * and a static-text accessibility handler exposes accessibleText as a read-only value.
 */
#include "MetersView.h"

#include "../shell/CacheKey.h"
#include "../shell/GlassLookAndFeel.h"
#include "../help/HelpTable.h"
#include "../shell/Palette.h"

namespace zq6::ui
{
namespace
{
// Key shared by the help entry and the tooltip, both set in the constructor.
constexpr auto helpKey = "ui.meters";
// 10 units: at the narrowest editor the numbers are still 8 px high.
constexpr float peakTextSize = 10.0f;
// A segment is hot when its centre lies above this share of the segment count, as tested in
// renderSegments.
constexpr float hotShare = 0.9f;
const juce::Colour hotSegment = juce::Colour::fromHSV(1.0f, 0.72f, 0.35f, 1.0f);
const juce::Colour clipLamp = palette::salmon;
const juce::Colour peakMark = palette::salmon;

// Without a layout, the view falls back to a default-built MeterGeometry.
MeterGeometry geometryOf(const UiContext& context)
{
    return context.layout != nullptr ? MeterGeometry::fromLayout(*context.layout) : MeterGeometry {};
}

// The meter reads as one line of text and never takes a value.
class PeakTextValue : public juce::AccessibilityTextValueInterface
{
public:
    // Holds a reference to the view, so it is valid only while that view lives; the view's own
    // accessibility handler owns it.
    explicit PeakTextValue(const MetersView& view) : meters(view) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return meters.accessibleText(); }
    // Writes are ignored, in line with isReadOnly.
    void setValueAsString(const juce::String&) override {}

private:
    const MetersView& meters;
};
} // namespace

// geometry is const and fixed here, so a later change of the layout does not reach this view.
MetersView::MetersView(const UiContext& uiContext) : context(uiContext), geometry(geometryOf(uiContext))
{
    applyHelp(*this, helpKey);
    setTooltip(tooltipText(helpKey));
}

// Bar i takes peaks[i], and readout side s takes peaks 2s and 2s+1, so side 1 reads indices 2 and
// 3, the output pair. Each update call sits before the ||, so every bar and readout is updated
// even after an earlier one reported a change.
void MetersView::update(const Peaks& peaks)
{
    auto changed = false;
    for (size_t i = 0; i < bars.size(); ++i)
        changed = bars[i].update(peaks[i], geometry.segmentCount) || changed;

    auto textChanged = false;
    for (size_t side = 0; side < readouts.size(); ++side)
        textChanged = readouts[side].update(peaks[2 * side], peaks[2 * side + 1]) || textChanged;

    // Screen readers hear only readout changes, meaning the text or the clip state, and not bar
    // motion.
    if (textChanged)
        announce();
    if (changed || textChanged)
        repaint();
}

// side indexes readouts directly, so callers pass 0 or 1, as sideAt returns. It announces and
// repaints even when nothing was held.
void MetersView::resetSide(int side)
{
    readouts[static_cast<size_t>(side)].reset();
    announce();
    repaint();
}

// Produces, for example, "Input peak -3.2 dB, Output peak +0.4 dB (clipped)".
juce::String MetersView::accessibleText() const
{
    const auto sideText = [this](const char* name, int side) {
        const auto& r = readout(side);
        return juce::String(name) + " peak " + r.text() + " dB" + (r.clipped() ? " (clipped)" : "");
    };
    return sideText("Input", MeterGeometry::input) + ", " + sideText("Output", MeterGeometry::output);
}

std::uint64_t MetersView::marksKey(float pixelScale) const
{
    return cacheKey({ bars[0].litSegments(), bars[1].litSegments(), bars[2].litSegments(), bars[3].litSegments(),
                      bars[0].markSegment(), bars[1].markSegment(), bars[2].markSegment(), bars[3].markSegment(),
                      getWidth(), getHeight(), juce::roundToInt(pixelScale * 100.0f) });
}

void MetersView::paint(juce::Graphics& g)
{
    // An empty component gets no image, and its caches stay as they were.
    if (getLocalBounds().isEmpty())
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto key = marksKey(pixelScale);
    // The invalid-image test covers the first paint, when marksCacheKey still holds its initial 0.
    if (!marks.isValid() || key != marksCacheKey)
    {
        renderMarks(pixelScale);
        marksCacheKey = key;
    }
    // marks is in physical pixels and is drawn scaled back into the local bounds.
    g.drawImage(marks, getLocalBounds().toFloat());
    // Readouts are drawn outside the cache on every paint, since their text and clip state are not
    // part of marksKey.
    paintReadouts(g);
}

// Every change of a bar composes the marks from two pictures made once per size, all segments
// lit and all unlit, instead of drawing every segment's glow again.
void MetersView::renderMarks(float pixelScale)
{
    // Physical pixel size, at least 1 each way; for example, 60 x 200 at scale 1.5 gives 90 x 300.
    const auto width = juce::jmax(1, juce::roundToInt(static_cast<float>(getWidth()) * pixelScale));
    const auto height = juce::jmax(1, juce::roundToInt(static_cast<float>(getHeight()) * pixelScale));
    const auto layersKey = cacheKey({ width, height });
    // The two full layers are redrawn only when the pixel size differs from the one they were last
    // made at.
    if (layersKey != segmentLayersKey)
    {
        litLayer = renderSegments(width, height, pixelScale, true);
        unlitLayer = renderSegments(width, height, pixelScale, false);
        segmentLayersKey = layersKey;
    }

    marks = juce::Image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(marks);
    // Drawing uses component units scaled up to pixels. The layers are already in pixels, so
    // layerToMarks undoes that scale before each one is drawn.
    g.addTransform(juce::AffineTransform::scale(pixelScale));
    const auto layerToMarks = juce::AffineTransform::scale(1.0f / pixelScale);
    juce::Path held;
    for (int b = 0; b < static_cast<int>(bars.size()); ++b)
    {
        const auto column = columnArea(b);
        // The column is split at litTop: from the split down it shows the lit layer, above it the
        // unlit layer.
        const auto split = litTop(b);
        for (const auto& [layer, area] : { std::pair { &litLayer, column.withTop(split) },
                                           std::pair { &unlitLayer, column.withBottom(split) } })
        {
            const juce::Graphics::ScopedSaveState saved(g);
            g.reduceClipRegion(area.getSmallestIntegerContainer());
            g.drawImageTransformed(*layer, layerToMarks);
        }
        // A negative markSegment means no held mark. All held marks go into one path and get a
        // single glow fill after the loop.
        if (const auto mark = bars[static_cast<size_t>(b)].markSegment(); mark >= 0)
            held.addRectangle(scaled(geometry.segment(b, mark)));
    }
    GlassLookAndFeel::glowFill(g, held, peakMark, context.glow, context.scale);
    ++renders;
}

// Draws every segment of every bar into one pixel-sized image, either glowing in lit colours or
// flat in the unlit colour.
juce::Image MetersView::renderSegments(int width, int height, float pixelScale, bool lit) const
{
    juce::Image layer(juce::Image::ARGB, width, height, true);
    juce::Graphics g(layer);
    g.addTransform(juce::AffineTransform::scale(pixelScale));
    juce::Path cool, hot;
    const auto count = geometry.segmentCount;
    // Each segment goes to hot or cool by its centre's share of the count. With 20 segments, j =
    // 18 gives 0.925 and j = 19 gives 0.975, both above hotShare, so only those two are hot.
    for (int b = 0; b < static_cast<int>(bars.size()); ++b)
        for (int j = 0; j < count; ++j)
            ((static_cast<float>(j) + 0.5f) / static_cast<float>(count) > hotShare ? hot : cool)
                .addRectangle(scaled(geometry.segment(b, j)));
    // Unlit hot and cool segments look alike, so they are merged and filled once, without glow.
    if (!lit)
    {
        cool.addPath(hot);
        g.setColour(palette::unlitSegment);
        g.fillPath(cool);
        return layer;
    }
    GlassLookAndFeel::glowFill(g, cool, palette::accent, context.glow, context.scale);
    GlassLookAndFeel::glowFill(g, hot, hotSegment, context.glow, context.scale);
    return layer;
}

// A bar's column with room for its glow, which stops halfway to its neighbour of the same side.
juce::Rectangle<float> MetersView::columnArea(int bar) const
{
    const auto segment = scaled(geometry.segment(bar, 0));
    const auto reach = context.glow.radius * context.glow.spread * context.scale;
    const auto halfGap = 0.5f * geometry.barGap * context.scale;
    const auto leftOfPair = bar % 2 == 0;
    return { segment.getX() - (leftOfPair ? reach : halfGap), 0.0f,
             segment.getWidth() + reach + halfGap, static_cast<float>(getHeight()) };
}

// Where the lit part of a bar begins: halfway into the gap above its top lit segment.
float MetersView::litTop(int bar) const
{
    const auto lit = bars[static_cast<size_t>(bar)].litSegments();
    // With nothing lit, the split sits at the bottom, so the whole column shows the unlit layer.
    if (lit <= 0)
        return static_cast<float>(getHeight());
    // Segment lit - 1 is the top lit one; moving up by half a segment gap places the split midway
    // to the next segment.
    return scaled(geometry.segment(bar, lit - 1)).getY() - 0.5f * geometry.segmentGap * context.scale;
}

void MetersView::paintReadouts(juce::Graphics& g) const
{
    const auto font = context.font(peakTextSize);
    for (int side = 0; side < 2; ++side)
    {
        const auto& r = readout(side);
        if (r.clipped())
        {
            juce::Path lamp;
            const auto area = scaled(geometry.lamp[static_cast<size_t>(side)]);
            // A corner radius of half the height makes the lamp a pill.
            lamp.addRoundedRectangle(area, area.getHeight() * 0.5f);
            GlassLookAndFeel::glowFill(g, lamp, clipLamp, context.glow, context.scale);
        }
        GlassLookAndFeel::drawText(g, this, r.text(), scaled(geometry.peakText[static_cast<size_t>(side)]), font,
                                   palette::value, juce::Justification::centred, "peak");
    }
}

// Geometry is kept in base units, and every rectangle is scaled by context.scale before drawing or
// hit testing.
juce::Rectangle<float> MetersView::scaled(juce::Rectangle<float> baseRect) const
{
    return baseRect * context.scale;
}

// Returns the first side whose scaled click area contains the point, or -1 when neither does.
int MetersView::sideAt(juce::Point<float> position) const
{
    for (int side = 0; side < 2; ++side)
        if (scaled(geometry.clickArea(side)).contains(position))
            return side;
    return -1;
}

// Points outside both click areas are not taken by this component, so clicks there reach whatever
// lies beneath.
bool MetersView::hitTest(int x, int y)
{
    return sideAt({ static_cast<float>(x), static_cast<float>(y) }) >= 0;
}

void MetersView::mouseDown(const juce::MouseEvent& event)
{
    const auto side = sideAt(event.position);
    if (side >= 0)
        resetSide(side);
}

// Does nothing until an accessibility handler has been created.
void MetersView::announce()
{
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

// Static text with no actions; its only interface reports accessibleText.
std::unique_ptr<juce::AccessibilityHandler> MetersView::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText,
                                                        juce::AccessibilityActions {},
                                                        juce::AccessibilityHandler::Interfaces {
                                                            std::make_unique<PeakTextValue>(*this) });
}
} // namespace zq6::ui
