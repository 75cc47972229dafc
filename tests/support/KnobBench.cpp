/*
 * Sets up a knob test bench and measures what the knobs draw. The constructor builds a UiContext
 * that points at the bench's own layout, so the layout member must be initialised before the
 * context. Knobs share that context, the parameter state of one processor and the window. litTicks
 * photographs a knob at twice the pixel scale and samples the picture at ring points worked out
 * from the layout's KnobStyle.
 */
#include "KnobBench.h"

#include "ShippedLayout.h"

#include "ui/shell/BakedImageData.h"
#include "ui/controls/KnobStyle.h"
#include "ui/shell/Palette.h"

#include <cmath>

namespace zq6::test
{
namespace
{
ui::UiContext contextFor(const ui::Layout& layout, float scale)
{
    ui::UiContext context;
    context.useEmbeddedFaces();
    context.layout = &layout;
    context.scale = scale;
    return context;
}

quil::ui::SharedImageCache::Handle bakedImage()
{
    int size = 0;
    // A missing or empty resource gives an empty handle, so the background shows only the chassis
    // colour.
    const auto* data = BakedResources::getNamedResource("zq6_baked_png", size);
    return data != nullptr && size > 0 ? quil::ui::SharedImageCache::get(data, static_cast<size_t>(size))
                                       : quil::ui::SharedImageCache::Handle();
}

// A lit tick shows the accent at nearly full brightness; an unlit one stays dark under its
// neighbours' glow.
constexpr float litBrightness = 0.6f;
} // namespace

float KnobBench::brightnessOverBlack(juce::Colour pixel)
{
    // A pixel is weighted by its alpha, so half-transparent white reads 0.5 over black.
    return pixel.getBrightness() * pixel.getFloatAlpha();
}

// The window width is the base width times the scale, rounded: a base of 600 at scale 1.5 gives
// 900 pixels. The height follows from the layout's heightForWidth.
KnobBench::KnobBench(float scale)
    : layout(shippedLayout()),
      context(contextFor(layout, scale)),
      lookAndFeel(std::make_unique<ui::GlassLookAndFeel>(context)),
      window(juce::roundToInt(static_cast<float>(layout.baseWidth) * scale),
             layout.heightForWidth(juce::roundToInt(static_cast<float>(layout.baseWidth) * scale))),
      background(ui::palette::chassis),
      popup(context)
{
    window.setLookAndFeel(lookAndFeel.get());
    background.setImage(bakedImage());
    background.setBounds(window.getLocalBounds());
    window.addAndMakeVisible(background);
    window.addChildComponent(popup);
    // Knobs reach the help popup through the context, so it is set before any knob is added.
    context.tipPopup = &popup;
}

KnobBench::~KnobBench()
{
    // The knobs go first, then the window lets go of the look and feel, before the unique_ptr that
    // holds it is destroyed.
    knobs.clear();
    window.setLookAndFeel(nullptr);
}

ui::GlassKnob& KnobBench::add(const juce::String& parameterId, const juce::String& layoutId, KnobOptions options)
{
    auto& knob = *knobs.emplace_back(std::make_unique<ui::GlassKnob>(context, processor.session().getValueTreeState(),
                                                                     parameterId, layoutId, parameterId, options));
    knob.addTo(window);
    knob.place({});
    // Each new knob is added above the popup, so the popup is raised again to stay on top.
    popup.toFront(false);
    return knob;
}

void KnobBench::set(const juce::String& parameterId, float value)
{
    auto* parameter = processor.session().getValueTreeState().getParameter(parameterId);
    // The value in parameter units is normalised to 0..1 first, since that is what
    // setValueNotifyingHost takes.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

float KnobBench::valueOf(const juce::String& parameterId)
{
    return processor.session().getValueTreeState().getRawParameterValue(parameterId)->load();
}

juce::Image KnobBench::snapshot(ui::GlassKnob& knob, float pixelScale)
{
    return knob.createComponentSnapshot(knob.getLocalBounds(), true, pixelScale);
}

juce::Point<float> KnobBench::ringPoint(ui::GlassKnob& knob, float proportion, float radius) const
{
    const auto style = ui::KnobStyle::fromLayout(layout);
    // The radius is given in body radii, so it is multiplied by the layout's bodyRadius for this
    // knob and by the UI scale.
    const auto r = radius * layout.number(knob.getLayoutId(), "bodyRadius") * context.scale;
    const auto angle = juce::degreesToRadians(style.angleOf(proportion));
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    // Screen y grows downwards, so the sine is subtracted: at 90° the point lies r pixels straight
    // above the centre.
    return { centre.x + r * std::cos(angle), centre.y - r * std::sin(angle) };
}

std::vector<bool> KnobBench::litTicks(ui::GlassKnob& knob)
{
    constexpr float pixelScale = 2.0f;
    const auto style = ui::KnobStyle::fromLayout(layout);
    const auto image = snapshot(knob, pixelScale);
    std::vector<bool> lit;
    for (int i = 0; i < style.ticks; ++i)
    {
        // Tick i sits at i/(ticks-1) of the travel, so with 11 ticks they fall at 0, 0.1, … 1. The
        // point is scaled by 2 to match the snapshot's pixels.
        const auto at = ringPoint(knob, static_cast<float>(i) / static_cast<float>(style.ticks - 1), style.tickRadius)
                        * pixelScale;
        lit.push_back(tickColourAt(image, at.roundToInt()).getBrightness() > litBrightness);
    }
    return lit;
}

// The most opaque pixel around the point: the tick's own colour rather than a glow or its edge.
juce::Colour KnobBench::tickColourAt(const juce::Image& image, juce::Point<int> at)
{
    // The search starts at the centre pixel and looks at its eight neighbours.
    auto best = image.getPixelAt(at.x, at.y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto pixel = image.getPixelAt(at.x + dx, at.y + dy);
            if (pixel.getAlpha() > best.getAlpha())
                best = pixel;
        }
    return best;
}

juce::Image KnobBench::picture(juce::Rectangle<int> area, float pixelScale)
{
    return window.createComponentSnapshot(area, true, pixelScale);
}
} // namespace zq6::test
