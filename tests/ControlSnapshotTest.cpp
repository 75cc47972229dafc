// Renders the editor with the buttons, choice groups, feedback form and update notice in their
// main states into PNG files for review. Runs only when ZQ6_SNAPSHOT_DIR names a folder.

#include "help/FeedbackDialog.h"
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedSettingsHome.h"
#include "support/SnapshotFolder.h"
#include "ui/controls/ChoiceGroup.h"
#include "ui/controls/GlassButton.h"
#include "ui/shell/ZQ6Editor.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
using Style = ui::GlassButton::Style;

// Runs the message loop before capturing, so work queued on it reaches the image. The snapshot
// includes child components and is drawn at the given scale, so 2.0 doubles the pixel size.
void writeSnapshot(juce::Component& component, const char* name, float scale = 1.0f)
{
    pumpMessages(200);
    ASSERT_TRUE(writeSnapshotImage(component.createComponentSnapshot(component.getLocalBounds(), true, scale), name));
}

// The controls mounted over their printed places, as the panels will hold them.
class Mounted
{
public:
    // Each control gets the layout rectangle of its id at the editor's scale and becomes a visible
    // child of the editor. The Learn and Delta Unmask buttons are kept for the test to change
    // their states.
    Mounted(ZQ6Editor& editorToUse, ZQ6AudioProcessor& processor) : editor(editorToUse)
    {
        const auto& context = editor.getUiContext();
        auto& state = processor.session().getValueTreeState();
        window("learn.mode", "Routing", "Insert");
        // The key text is built from UTF-8 bytes because it holds a character outside plain ASCII.
        window("learn.source", juce::String::fromUTF8("Source \xc2\xb7 Vocal"), "Lead vocal");
        window("learn.character", "Character", "Auto (Hall)");
        learn = &add(std::make_unique<ui::GlassButton>(context, Style::learn, "Learn", false), "learn.button");
        // The layout id is set as well as used for placement, as done for every window button.
        learn->setLayoutId("learn.button");
        deltaUnmask = &add(std::make_unique<ui::GlassButton>(context, Style::delta, "Delta", true), "clean.delta.unmask");
        add(std::make_unique<ui::GlassButton>(context, Style::delta, "Delta", true), "clean.delta.shaping");

        auto& stage = addGroup(std::make_unique<ui::ChoiceGroup>(context, juce::StringArray { "Tail", "EQ" }, 2, 20.0f),
                               "stage.view");
        // The group's selection mark is read from the layout, from its mark id and the Tail item's
        // id.
        stage.setSelectionMark(ui::ChoiceGroup::markFromLayout(*context.layout, "stage.view.mark", "stage.view.tail"));
        // The decay and pre-delay unit groups each take their segments from their own layout id.
        // Each is attached to its unit parameter, so changing the parameter moves the selection
        // the snapshot shows.
        for (auto [id, items, parameter] : { std::tuple { "knob.decay.unit", juce::StringArray { "s", "beat" }, idOf(Param::decayUnit) },
                                             std::tuple { "knob.preDelay.unit", juce::StringArray { "ms", "note" }, idOf(Param::predelayUnit) } })
        {
            auto& unit = addGroup(std::make_unique<ui::ChoiceGroup>(context, items, 2, 14.0f), id);
            unit.useSegments(id);
            unit.attach(*state.getParameter(parameter));
        }
        auto& speed = addGroup(std::make_unique<ui::ChoiceGroup>(context, juce::StringArray { "Fast", "Med", "Slow" }, 1, 20.0f),
                               "clean.speed");
        // Speed takes one layout rectangle per item, and its mark is drawn from the layout,
        // positioned against the Med item. Attaching to the unmask speed parameter lets the group
        // follow its value.
        speed.useItemRects("clean.speed", { "clean.speed.fast", "clean.speed.med", "clean.speed.slow" });
        speed.setSelectionMark(ui::ChoiceGroup::markFromLayout(*context.layout, "clean.speed.mark", "clean.speed.med"));
        speed.attach(*state.getParameter(idOf(Param::unmaskSpeed)));
    }

    // Pointers into owned, valid only while this object lives.
    ui::GlassButton* learn = nullptr;
    ui::GlassButton* deltaUnmask = nullptr;

private:
    void window(const char* id, const juce::String& key, const juce::String& value)
    {
        auto& button = add(std::make_unique<ui::GlassButton>(editor.getUiContext(), Style::window, juce::String(), false), id);
        button.setLayoutId(id);
        button.setKey(key);
        button.setValue(value);
    }

    // The reference is taken before the pointer moves into owned, and the object itself never
    // moves, so the reference stays valid. addAndMakeVisible does not give the editor ownership;
    // owned keeps each control alive until this object is destroyed.
    template <typename ComponentType>
    ComponentType& place(std::unique_ptr<ComponentType> component, const char* id)
    {
        const auto& context = editor.getUiContext();
        component->setBounds(context.layout->scaledRect(id, context.scale));
        editor.addAndMakeVisible(*component);
        auto& placed = *component;
        owned.push_back(std::move(component));
        return placed;
    }

    ui::GlassButton& add(std::unique_ptr<ui::GlassButton> button, const char* id) { return place(std::move(button), id); }
    ui::ChoiceGroup& addGroup(std::unique_ptr<ui::ChoiceGroup> group, const char* id) { return place(std::move(group), id); }

    ZQ6Editor& editor;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Runs only when a snapshot folder is named.
class SnapshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A default File means no folder was named. The folder is then created before any image is
        // written.
        if (snapshotFolder() == juce::File())
            GTEST_SKIP() << "set ZQ6_SNAPSHOT_DIR to write the snapshots";
        snapshotFolder().createDirectory();
    }
};

class ControlSnapshots : public SnapshotTest
{
protected:

    void write(juce::Component& component, const char* name, float scale = 1.0f)
    {
        writeSnapshot(component, name, scale);
    }

    // Members are built in order and destroyed in reverse. The settings home comes first and goes
    // last, and the editor is destroyed before the processor it was created from. The tests
    // dereference the editor, so createEditor must return a ZQ6Editor.
    ScopedSettingsHome home;
    ZQ6AudioProcessor processor;
    std::unique_ptr<ZQ6Editor> editor { dynamic_cast<ZQ6Editor*>(processor.createEditor()) };
};

TEST_F(ControlSnapshots, EditorWithItsControls)
{
    // Living in the test body, the mounted controls are destroyed before the fixture destroys the
    // editor.
    Mounted controls(*editor, processor);
    write(*editor, "controls-idle.png");
    write(*editor, "controls-idle-2x.png", 2.0f);

    // Listening state: Cancel caption, a status line and progress at 0.4, with Delta Unmask
    // toggled on.
    controls.learn->setCaption("Cancel");
    controls.learn->setStatus("Listening... 40%");
    controls.learn->setProgress(0.4f);
    controls.deltaUnmask->setToggleState(true, juce::dontSendNotification);
    // Setting the parameter moves the attached decay unit group to its second segment through the
    // attachment, as a host change would.
    processor.session().getValueTreeState().getParameter(idOf(Param::decayUnit))->setValueNotifyingHost(1.0f);
    write(*editor, "controls-listening-2x.png", 2.0f);

    controls.learn->setCaption("Learned");
    controls.learn->setStatus({});
    // Progress -1 and an empty status put Learn into its learned state rather than listening.
    controls.learn->setProgress(-1.0f);
    controls.learn->setLearned(true);
    write(*editor, "controls-learned-2x.png", 2.0f);
}

// Each style in the states the editor rarely shows at rest, side by side at four times the size.
TEST_F(ControlSnapshots, ButtonStates)
{
    // A copy of the editor's context with scale 4, so each button draws at four times its base
    // size.
    auto context = editor->getUiContext();
    context.scale = 4.0f;
    struct State
    {
        Style style;
        const char* caption;
        bool on, enabled, highlighted, down;
        juce::Rectangle<int> base;
    };
    const State states[] = {
        { Style::chip, "Bell", false, true, false, false, { 0, 0, 40, 16 } },
        { Style::chip, "Bell", true, true, false, false, { 0, 0, 40, 16 } },
        { Style::chip, "Bell", false, true, true, false, { 0, 0, 40, 16 } },
        { Style::delta, "Delta", false, true, true, false, { 0, 0, 54, 18 } },
        { Style::roundCap, "", false, true, true, false, { 0, 0, 16, 16 } },
        { Style::roundCap, "", false, true, true, true, { 0, 0, 16, 16 } },
        { Style::learn, "Learn", false, true, true, false, { 0, 0, 124, 52 } },
        { Style::learn, "Learn", false, false, false, false, { 0, 0, 124, 52 } },
    };
    // The width holds the eight base widths, 40 * 3 + 54 + 16 * 2 + 124 * 2 = 454, plus eight gaps
    // of 9. That is 526, times 4 gives 2104 pixels; the height is 4 * 60 = 240.
    juce::Image strip(juce::Image::RGB, 4 * (40 * 3 + 54 + 16 * 2 + 124 * 2 + 9 * 8), 4 * 60, true);
    juce::Graphics g(strip);
    g.fillAll(juce::Colour(0xFF1A1C20));
    int x = 0;
    for (const auto& state : states)
    {
        ui::GlassButton button(context, state.style, state.caption, false);
        button.setBounds(state.base * 4);
        button.setEnabled(state.enabled);
        button.setToggleState(state.on, juce::dontSendNotification);
        if (state.style == Style::learn)
            button.setLayoutId("learn.button");
        // Restores the origin after each button, so each setOrigin offset starts from the strip's
        // corner instead of adding up.
        const juce::Graphics::ScopedSaveState saved(g);
        g.setOrigin(x, 8);
        // Painting directly with the highlight and down flags shows hover and press states without
        // a mouse.
        button.paintButton(g, state.highlighted, state.down);
        // Each button is followed by a 36-pixel gap; for example, a chip at 160 wide moves x by
        // 196.
        x += button.getWidth() + 4 * 9;
    }
    ASSERT_TRUE(writeSnapshotImage(strip, "button-states-4x.png"));
}

TEST_F(ControlSnapshots, FeedbackFormAndUpdateNotice)
{
    editor->getHeaderExtras().openFeedback();
    auto& form = *editor->getHeaderExtras().feedbackDialog();
    form.textEditor().setText("The tail clicks when I switch Character while playing.");
    write(*editor, "feedback-form.png");

    quil::update::UpdateCore::Config config;
    config.product = "ZQ-6";
    config.currentVersion = "1.0.0";
    config.baseUrl = "https://example.invalid";
    // The transport returns a fixed reply offering a newer version, so the check needs no network.
    config.transport = [](const quil::api::Request&) {
        return quil::http::Result { quil::http::Status::ok, 200,
                                    R"({"status":"ok","product":"ZQ-6","latest_version":"1.0.1",)"
                                    R"("page_url":"https://example.invalid/zq6"})" };
    };
    // The launcher runs the job on the calling thread and reports success, so the check is
    // complete before the notice is captured.
    config.launcher = [](std::function<void()> job) {
        job();
        return true;
    };
    // The form is closed first so that only the notice shows in the last image.
    editor->getHeaderExtras().closeFeedback();
    quil::update::UpdateNotice notice(std::make_shared<quil::update::UpdateCore>(config), *editor, { 1120, true });
    notice.setColours(quil::update::headerNoticeColours());
    notice.setTypeface(editor->getUiContext().regular);
    write(*editor, "update-notice-2x.png", 2.0f);
}
// The editor as its panels build it, in its main states, fed by a prepared processor.
class EditorSnapshots : public SnapshotTest
{
protected:
    void set(const char* id, float value)
    {
        // The refresh shows the new value at once instead of waiting for the editor's timer.
        harness.set(id, value);
        editor->refresh();
    }

    // Plays noise through the processor in 33 ms steps, each followed by the editor's tick.
    void play(double seconds)
    {
        // One refresh period in samples at 48 kHz; if refreshMilliseconds is 33, a tick is 1584
        // samples and play(0.5) runs 16 blocks.
        constexpr int tick = 48000 * ZQ6Editor::refreshMilliseconds / 1000;
        for (int done = 0; done < static_cast<int>(seconds * 48000.0); done += tick)
        {
            // The seed increases on every block, so each block gets new noise.
            auto block = makeNoise(2, tick, 0.7f, ++seed);
            harness.process(block);
            // The learn tick and the editor refresh follow every block, standing in for the timers
            // that would run while audio plays.
            processor().session().tickLearn();
            editor->refresh();
        }
    }

    int seed = 0;

    ZQ6AudioProcessor& processor() { return harness.processor(); }

    ScopedSettingsHome home;
    // Declared before the editor, so the processor the editor was created from outlives it.
    ProcessorHarness harness { 48000.0, 256 };
    std::unique_ptr<ZQ6Editor> editor { dynamic_cast<ZQ6Editor*>(processor().createEditor()) };
};

TEST_F(EditorSnapshots, MainStates)
{
    writeSnapshot(*editor, "editor-default.png");
    writeSnapshot(*editor, "editor-default-2x.png", 2.0f);

    // Unmask is turned on only while half a second of noise plays, and turned off again before the
    // next state.
    harness.set(idOf(Param::cleanUnmask), 1.0f);
    play(0.5);
    writeSnapshot(*editor, "editor-signal.png");
    harness.set(idOf(Param::cleanUnmask), 0.0f);

    processor().session().startLearn();
    play(2.0);
    writeSnapshot(*editor, "editor-learn-listening.png");
    // The cancel is followed by one tick, the same call play makes after each block.
    processor().session().cancelLearn();
    processor().session().tickLearn();

    // Each state is set for its snapshot and then undone, so every image shows one change from the
    // default. Bypass is the last state and is left on.
    processor().session().setMode(PluginSession::send);
    writeSnapshot(*editor, "editor-send.png");
    processor().session().setMode(PluginSession::insert);

    set(idOf(Param::deltaUnmask), 1.0f);
    writeSnapshot(*editor, "editor-delta.png");
    set(idOf(Param::deltaUnmask), 0.0f);

    // View 1 is the EQ, as the image name shows, and view 0 brings the tail back.
    editor->getStagePanel().setView(1, false);
    writeSnapshot(*editor, "editor-eq.png");
    editor->getStagePanel().setView(0, false);

    set(idOf(Param::bypass), 1.0f);
    writeSnapshot(*editor, "editor-bypass.png");
}
// The Wet EQ with a value being typed, at the smallest and the largest editor.
TEST_F(EditorSnapshots, WetEqValueEntry)
{
    editor->getStagePanel().setView(1, false);
    for (const auto width : { 896, 1280 })
    {
        // The height comes from the layout for each width, so both images keep the editor's
        // proportions.
        editor->setSize(width, editor->getUiContext().layout->heightForWidth(width));
        for (int f = 0; f < ui::WetEqView::fieldCount; ++f)
        {
            auto& field = editor->getStagePanel().getEq().getField(static_cast<ui::WetEqView::Field>(f));
            field.open();
            // The image name holds the field index and the width, such as eq-entry-0-896.png.
            writeSnapshot(*editor, ("eq-entry-" + juce::String(f) + "-" + juce::String(width) + ".png").toRawUTF8());
            // The edit is discarded rather than committed, so each field opens with no value
            // changed and no other field open.
            field.discard();
        }
    }
}

} // namespace
} // namespace zq6::test
