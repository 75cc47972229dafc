/*
 * Draws the tail graph computed by TailGraph: time and frequency axes with ticks, a set of
 * coloured ridges, text labels, and a pulse that brightens the ridges near a moving position.
 * refresh is the entry point. It recomputes the graph only when the inputs differ from the last
 * ones, and lets the pulse decide whether the inner area needs repainting. The axes and ridges are
 * rendered once into an image at device-pixel resolution and reused until the inputs, size or
 * pixel scale change, while labels and pulse are drawn live on each paint. The clock and the
 * reduced-motion query can be passed in; otherwise the high-resolution millisecond counter and an
 * owned ReducedMotionCheck are used.
 */
#include "InstrumentWindow.h"

#include "../shell/GlassLookAndFeel.h"
#include "../shell/Palette.h"

#include <cmath>

namespace zq6::ui
{
namespace
{
constexpr auto windowId = "stage.window";
constexpr auto selectorId = "stage.view";
constexpr float labelSize = 10.0f;
constexpr float labelBoxWidth = 48.0f;
constexpr float labelBoxHeight = 14.0f;
// 87 of 255, about a third of the value colour's opacity, for the axis and its ticks.
constexpr juce::uint8 axisAlpha = 87;
constexpr float pulseSpread = 11.52f;
constexpr float pulseFloor = 0.05f;
constexpr float pulseBlend = 0.45f;
constexpr std::array<float, 3> frequencyTicks { 100.0f, 1000.0f, 10000.0f };
// Kept index for index with frequencyTicks.
constexpr std::array<const char*, 3> frequencyLabels { "100 Hz", "1k", "10k" };

TailGraph::Frame frameOf(const UiContext& context)
{
    // Without a layout, the graph uses a default frame.
    return context.layout != nullptr ? TailGraph::Frame::fromLayout(windowId, selectorId, *context.layout)
                                     : TailGraph::Frame {};
}

double highResolutionMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

juce::String tickLabel(float seconds, int decimals)
{
    // Decimals apply only to positive times: (1.5, 1) gives "1.5 s", while 0 gives "0 s" whatever
    // the decimals, and (2.4, 0) gives "2 s".
    const auto number = decimals > 0 && seconds > 0.0f ? juce::String(seconds, decimals)
                                                        : juce::String(juce::roundToInt(seconds));
    return number + " s";
}
} // namespace

InstrumentWindow::InstrumentWindow(const UiContext& uiContext, Clock clockToUse, MotionQuery motionQuery)
    : context(uiContext),
      frame(frameOf(uiContext)),
      clock(clockToUse ? std::move(clockToUse) : Clock(highResolutionMs)),
      graph(TailGraph::compute(inputs, frame))
{
    if (motionQuery)
        prefersReducedMotion = std::move(motionQuery);
    else
    {
        motionCheck = std::make_unique<ReducedMotionCheck>();
        // The lambda holds a raw pointer to the check that motionCheck owns, which lives as long
        // as the window.
        prefersReducedMotion = [check = motionCheck.get()] { return check->prefersReducedMotion(); };
    }
    // The window ignores mouse clicks for itself and its children, so they reach whatever lies
    // under it.
    setInterceptsMouseClicks(false, false);
}

void InstrumentWindow::refresh(const TailGraphInputs& newInputs, float inputPeakLeft, float inputPeakRight)
{
    // Equal inputs skip the recomputation, the image rerender and the full repaint.
    if (newInputs != inputs)
    {
        inputs = newInputs;
        graph = TailGraph::compute(inputs, frame);
        ++graphs;
        dirty = true;
        repaint();
    }
    // A pulse frame repaints only the inner area, whose cached image is reused.
    if (pulse.update(inputPeakLeft, inputPeakRight, clock(), prefersReducedMotion))
        repaint(innerArea().getSmallestIntegerContainer());
}

juce::Rectangle<float> InstrumentWindow::innerArea() const
{
    return getLocalBounds().toFloat().reduced(TailGraph::innerInset * context.scale);
}

float InstrumentWindow::lineWidth() const
{
    // In graph units, which are then scaled by the context's scale: on screen the line is
    // max(0.95, 1.15 × scale) pixels, e.g. 0.95 px at scale 0.5 and 2.3 px at scale 2.
    return std::max(0.95f / context.scale, 1.15f);
}

void InstrumentWindow::paint(juce::Graphics& g)
{
    const auto inner = innerArea();
    if (inner.isEmpty())
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At least one device pixel each way, so the image is never empty.
    const juce::Point<int> pixelSize { std::max(1, juce::roundToInt(inner.getWidth() * pixelScale)),
                                       std::max(1, juce::roundToInt(inner.getHeight() * pixelScale)) };
    // The image is rerendered when the graph changed, the display's pixel scale moved, or the
    // inner area's size in device pixels changed.
    if (dirty || !image.isValid() || std::abs(pixelScale - imagePixelScale) > 0.001f
        || image.getBounds().getBottomRight() != pixelSize)
        renderGraph(pixelSize, pixelScale);

    // Placed on whole device pixels, the picture is copied rather than resampled on every pulse frame.
    const auto onPixels = [pixelScale](float x) { return std::round(x * pixelScale) / pixelScale; };
    g.drawImageTransformed(image, juce::AffineTransform::scale(1.0f / pixelScale)
                                      .translated(onPixels(inner.getX()), onPixels(inner.getY())));
    paintLabels(g);
    if (pulse.running())
        paintPulse(g);
}

void InstrumentWindow::renderGraph(juce::Point<int> pixelSize, float pixelScale)
{
    // A fresh, cleared image whose origin is the inner area's top left corner, so the graph is
    // drawn in coordinates relative to the inner area.
    image = juce::Image(juce::Image::ARGB, pixelSize.x, pixelSize.y, true);
    imagePixelScale = pixelScale;
    dirty = false;

    juce::Graphics g(image);
    // Graph units to device pixels in one step: the context's scale times the physical pixel
    // scale.
    g.addTransform(juce::AffineTransform::scale(context.scale * pixelScale));

    g.setColour(palette::value.withAlpha(axisAlpha));
    g.drawLine(graph.timeAxis(), 1.0f);

    const auto y0 = graph.baseline();
    for (const auto hz : frequencyTicks)
        g.fillRect(juce::Rectangle<float>(graph.frequencyX(hz) - 0.5f, y0, 1.0f, 3.0f));
    for (const auto tick : graph.timeTicks())
    {
        const auto at = graph.axisPoint(tick);
        // Time ticks are 3 units long and end 1 unit left of the axis point.
        g.fillRect(juce::Rectangle<float>(at.x - 4.0f, at.y - 0.5f, 3.0f, 1.0f));
    }

    const juce::PathStrokeType stroke(lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (int r = 0; r < TailGraph::ridgeCount; ++r)
    {
        const auto& ridge = graph.ridge(r);
        g.setColour(ridge.colour.withMultipliedAlpha(ridge.alpha));
        g.strokePath(ridge.visiblePath, stroke);
    }
}

void InstrumentWindow::paintLabels(juce::Graphics& g) const
{
    const auto s = context.scale;
    const auto font = context.font(labelSize);
    const auto inset = TailGraph::innerInset;
    // Graph coordinates are measured from the inner area, so the inset is added to reach the
    // component's own units before scaling.
    const auto y0 = graph.baseline() + inset;

    for (size_t i = 0; i < frequencyTicks.size(); ++i)
    {
        const auto x = graph.frequencyX(frequencyTicks[i]) + inset;
        // Box centred under the tick, 4 units below the baseline, given in unscaled units and
        // scaled as a whole by s.
        const juce::Rectangle<float> box { x - labelBoxWidth * 0.5f, y0 + 4.0f, labelBoxWidth, labelBoxHeight };
        GlassLookAndFeel::drawText(g, this, frequencyLabels[i], box * s, font, palette::headerText,
                                   juce::Justification::centredTop, "axis");
    }

    // Time labels end left of their ticks, their baseline 4 units below the tick.
    const auto timeLabel = [&](float seconds) {
        const auto at = graph.axisPoint(seconds);
        const auto right = (at.x + inset - 8.0f) * s;
        // The font's descent is already in pixels, so it is added after scaling.
        const auto bottom = (at.y + inset + 4.0f) * s + font.getDescent();
        const auto height = labelBoxHeight * s;
        const juce::Rectangle<float> box { right - labelBoxWidth * s, bottom - height, labelBoxWidth * s, height };
        GlassLookAndFeel::drawText(g, this, tickLabel(seconds, graph.tickDecimals()), box, font, palette::headerText,
                                   juce::Justification::bottomRight, "axis");
    };
    // The zero label is drawn in addition to the tick labels.
    timeLabel(0.0f);
    for (const auto tick : graph.timeTicks())
        timeLabel(tick);
}

void InstrumentWindow::paintPulse(juce::Graphics& g) const
{
    const auto inner = innerArea();
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(inner.getSmallestIntegerContainer());
    // The same mapping as the cached image, so the pulse strokes lie exactly on the ridges.
    g.addTransform(juce::AffineTransform::scale(context.scale).translated(inner.getX(), inner.getY()));

    // White moved 45% of the way towards the value colour.
    const auto colour = juce::Colours::white.interpolatedWith(palette::value, pulseBlend);
    for (int r = 0; r < TailGraph::ridgeCount; ++r)
    {
        const auto distance = static_cast<float>(r) - pulse.position();
        // A Gaussian over ridge distance: weight 1 at the pulse position, about 0.71 two ridges
        // away, and below the 0.05 floor beyond about 5.9 ridges, where that ridge is skipped.
        const auto weight = std::exp(-distance * distance / pulseSpread);
        if (weight < pulseFloor)
            continue;
        // At most 0.8 opacity, and up to 1.1 units wider than the base line at the pulse's centre.
        g.setColour(colour.withAlpha(std::min(0.8f * weight, 1.0f)));
        g.strokePath(graph.ridge(r).visiblePath,
                     juce::PathStrokeType(lineWidth() + 1.1f * weight, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded));
    }
}
} // namespace zq6::ui
