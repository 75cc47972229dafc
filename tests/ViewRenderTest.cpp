/*
 * Feeds a processor harness with synthetic drum bursts, 33 ms of audio per refresh, and passes its
 * meter peaks, unmask reductions and tail inputs to the meters, bands and tail views. Each test
 * then renders a view and checks pixels where the view's geometry says something is drawn. render
 * snapshots a view at the baked background's resolution and pastes it over the matching crop of
 * the background. It writes that picture as a PNG only when ZQ6_PICTURE_DIR names a folder; the
 * checks read the bare snapshot.
 */
#include "support/ProcessorHarness.h"
#include "support/ShippedUi.h"
#include "params/ParameterTable.h"
#include "ui/shell/BakedImageData.h"
#include "ui/views/BandsView.h"
#include "ui/views/InstrumentWindow.h"
#include "ui/views/MetersView.h"
#include "ui/shell/Palette.h"
#include "ui/views/TailInputReader.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
constexpr double rate = 48000.0;
// 1584 / 48000 = 0.033 s per refresh.
constexpr int refreshSamples = 1584; // 33 ms

// Drum-like bursts of noise, one every 400 ms, under a quiet steady tone.
juce::AudioBuffer<float> bursts(int startSample, int samples)
{
    juce::AudioBuffer<float> buffer(2, samples);
    // Seeding with the start sample makes each block reproducible.
    juce::Random random(startSample);
    for (int i = 0; i < samples; ++i)
    {
        const auto n = startSample + i;
        // 19200 samples is 400 ms at 48 kHz; the burst decays as exp(-30 t), so 100 ms after a hit
        // it is at e^-3, about 5 % of 0.8. The right channel gets 0.9 of the hit and the same 220
        // Hz tone.
        const auto sinceHit = static_cast<float>(n % 19200) / static_cast<float>(rate);
        const auto hit = 0.8f * std::exp(-sinceHit * 30.0f) * (random.nextFloat() * 2.0f - 1.0f);
        const auto tone = 0.05f * std::sin(2.0f * juce::MathConstants<float>::pi * 220.0f * static_cast<float>(n) / 48000.0f);
        buffer.setSample(0, i, hit + tone);
        buffer.setSample(1, i, 0.9f * hit + tone);
    }
    return buffer;
}

juce::Image bakedBackground()
{
    int size = 0;
    const auto* data = BakedResources::getNamedResource("zq6_baked_png", size);
    // Gives an empty image if the resource is absent.
    return data != nullptr ? juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size)) : juce::Image();
}

// The three views fed from a running processor, each refresh 33 ms of signal apart.
class ViewRendering : public testing::Test
{
protected:
    ViewRendering()
    {
        meters.setBounds(ui.layout.scaledRect("outlet.meter", 1.0f));
        bands.setBounds(ui.layout.scaledRect("clean.bands.fill", 1.0f));
        tail.setBounds(ui.layout.scaledRect("stage.window", 1.0f));
        // Full unmask amount, so the bands view has reductions to show.
        harness.set(idOf(Param::cleanUnmask), 1.0f);
    }

    void play(int refreshes)
    {
        for (int i = 0; i < refreshes; ++i)
        {
            auto block = bursts(played, refreshSamples);
            harness.process(block);
            played += refreshSamples;
            nowMs += 33.0;

            auto& processor = harness.processor();
            // Peaks are cleared as they are read, so each refresh sees only the block just played;
            // peaks 0 and 1 feed the tail view's two levels.
            const auto peaks = processor.session().getMeterPeaks().readAndClearAll();
            meters.update(peaks);
            bands.update(processor.session().getUnmaskReductionsDb());
            tail.refresh(reader.read(), peaks[0], peaks[1]);
        }
    }

    // The view as drawn, at the background's resolution; saved over its panel's part of the background
    // when a folder is named in ZQ6_PICTURE_DIR.
    juce::Image render(juce::Component& view, const char* panelId)
    {
        // Ratio of bake width to base width; the snapshot is taken at this scale so it matches the
        // background's pixels.
        const auto bakeScale = static_cast<float>(ui.layout.bakeWidth) / static_cast<float>(ui.layout.baseWidth);
        auto live = view.createComponentSnapshot(view.getLocalBounds(), true, bakeScale);
        const auto panel = ui.layout.scaledRect(panelId, 1.0f);
        // Crops the background to the panel rectangle scaled up and rounded outward to whole
        // pixels, then makes an ARGB copy to draw on.
        auto image = background.getClippedImage((panel.toFloat() * bakeScale).getSmallestIntegerContainer())
                         .createCopy()
                         .convertedToFormat(juce::Image::ARGB);
        {
            juce::Graphics g(image);
            // The view's offset inside its panel, scaled to bake pixels.
            const auto offset = (view.getPosition() - panel.getPosition()).toFloat() * bakeScale;
            g.drawImageAt(live, juce::roundToInt(offset.x), juce::roundToInt(offset.y));
        }
        saveIfAsked(image, panelId);
        // Returns the bare snapshot, not the composite, so alpha checks see only what the view
        // drew.
        return live;
    }

    static void saveIfAsked(const juce::Image& image, const char* name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("ZQ6_PICTURE_DIR", {});
        if (folder.isEmpty())
            return;
        juce::FileOutputStream out(juce::File(folder).getChildFile(juce::String(name) + ".png"));
        // Seeking to 0 and truncating overwrites any earlier file of the same name.
        out.setPosition(0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    ShippedUi ui;
    ProcessorHarness harness { rate, 256 };
    ui::TailInputReader reader { harness.processor().session() };
    double nowMs = 0.0;
    int played = 0;
    ui::MetersView meters { ui.context };
    ui::BandsView bands { ui.context };
    ui::InstrumentWindow tail { ui.context, [this] { return nowMs; }, [] { return false; } };
    juce::Image background = bakedBackground();
};

// Sum of absolute red, green and blue differences, from 0 to 3; alpha is ignored.
float distance(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getFloatRed() - b.getFloatRed()) + std::abs(a.getFloatGreen() - b.getFloatGreen())
           + std::abs(a.getFloatBlue() - b.getFloatBlue());
}

TEST_F(ViewRendering, MetersLightTheirSegmentsAndTheClipLamp)
{
    play(45);
    // An input peak of 1.2, above full scale, lights the input clip lamp; 0.3 fills part of the
    // other bar.
    meters.update({ 1.2f, 0.3f, 0.0f, 0.0f });
    const auto image = render(meters, "outlet");
    // Pixels per view unit, equal to the bake scale used in render.
    const auto scale = static_cast<float>(image.getWidth()) / static_cast<float>(meters.getWidth());
    const auto& geometry = meters.getGeometry();
    const auto pixelAt = [&](int bar, int segment) {
        const auto centre = geometry.segment(bar, segment).getCentre() * scale;
        return image.getPixelAt(juce::roundToInt(centre.x), juce::roundToInt(centre.y));
    };
    ASSERT_GT(meters.bar(0).litSegments(), 2);
    // The lowest segment of bar 0 must be opaque accent; its top segment a dim red; bar 2's top
    // segment mostly transparent; the input lamp salmon and the output lamp unlit.
    EXPECT_LT(distance(pixelAt(0, 0), ui::palette::accent), 0.05f);
    EXPECT_EQ(pixelAt(0, 0).getAlpha(), 255);
    EXPECT_LT(distance(pixelAt(0, geometry.segmentCount - 1), juce::Colour::fromHSV(1.0f, 0.72f, 0.35f, 1.0f)), 0.05f);
    EXPECT_LT(pixelAt(2, geometry.segmentCount - 1).getAlpha(), 128);
    EXPECT_GT(meters.readout(ui::MeterGeometry::output).heldDb(), -30.0f);
    const auto lamp = [&](int side) {
        const auto centre = geometry.lamp[static_cast<size_t>(side)].getCentre() * scale;
        return image.getPixelAt(juce::roundToInt(centre.x), juce::roundToInt(centre.y));
    };
    EXPECT_LT(distance(lamp(ui::MeterGeometry::input), ui::palette::salmon), 0.05f);
    EXPECT_EQ(lamp(ui::MeterGeometry::output).getAlpha(), 0);
}

TEST_F(ViewRendering, UnmaskBandsHangFromTheTop)
{
    play(60);
    const auto image = render(bands, "clean");
    auto tallest = 0;
    // Finds the band with the largest shown value; ties keep the lower index.
    for (int j = 1; j < ui::BandsView::bandCount; ++j)
        if (bands.shown(j) > bands.shown(tallest))
            tallest = j;
    ASSERT_GT(bands.shown(tallest), 0.05f);
    const auto scale = static_cast<float>(image.getWidth()) / static_cast<float>(bands.getWidth());
    const auto bar = bands.barArea(tallest) * scale;
    // A pixel 2 units below the bar's top edge must be nearly opaque, showing bars hang from the
    // top.
    EXPECT_GT(image.getPixelAt(juce::roundToInt(bar.getCentreX()), juce::roundToInt(bar.getY() + 2.0f)).getAlpha(),
              200);
}

TEST_F(ViewRendering, TailDrawsItsRidgesAndThePulseOfAnOnset)
{
    // 660 ms of audio includes at least one burst, so an onset must have been counted.
    play(20);
    ASSERT_GT(tail.getPulse().onsetCount(), 0);
    const auto image = render(tail, "stage");
    const auto& front = tail.getGraph().ridge(0);
    const auto scale = static_cast<float>(image.getWidth()) / static_cast<float>(tail.getWidth());
    // Samples just below and right of the front ridge's 50th point, which must be drawn with alpha
    // above 100.
    const auto at = (juce::Point<float>(front.x[50], front.y[50]) + juce::Point<float>(2.4f, 2.4f)) * scale;
    EXPECT_GT(image.getPixelAt(juce::roundToInt(at.x), juce::roundToInt(at.y)).getAlpha(), 100);
}
} // namespace
} // namespace zq6::test
