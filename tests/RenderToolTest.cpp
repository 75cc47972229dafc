/*
 * Runs the built command-line renderer as a child process and checks its exit codes, its messages
 * and the files it writes. Every test goes through render, which puts the tool's path first,
 * collects stdout and stderr into one string and returns it with the exit code. Output files are
 * created in a TempFolder, and the tests inspect them afterwards. Bad arguments come from a
 * parameterised table whose placeholder paths are resolved for each run. Other tests compare
 * renders byte for byte with each other, sample for sample with a ZQ6AudioProcessor fed the same
 * state in 512-sample blocks, or, on Windows, with a render from the Linux build.
 */
#include "params/ParameterTable.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/CraftedStates.h"
#include "support/LinuxReferences.h"
#include "support/StateBlocks.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// Result of one renderer run: its exit code and everything it printed on either stream.
struct Run
{
    // -1 when the process could not be started; otherwise the child's own exit code.
    int exitCode;
    juce::String output;
};

// Starts the renderer, reads its output, then waits up to 60 seconds for it to end. It reads a
// second time to pick up any text that arrived after the first read. The arguments are taken by
// value, so the caller's array is left as it was.
Run render(juce::StringArray args)
{
    // The tool's path becomes the first argument, so callers pass only options and file names.
    args.insert(0, ZQ6_RENDER_PATH);
    juce::ChildProcess process;
    // Both streams are captured, so an error on stderr and a report on stdout end up in the one
    // string the tests search.
    if (!process.start(args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start" };
    auto output = process.readAllProcessOutput();
    // The 60000 ms limit makes a renderer that hangs fail its test instead of stalling the whole
    // suite.
    process.waitForProcessToFinish(60000);
    // Wine can report the child ended before its last output reached the pipe.
    output += process.readAllProcessOutput();
    // A debug build of the framework announces its version first.
    if (output.startsWith("JUCE v"))
        output = output.fromFirstOccurrenceOf("\n", false, false);
    return { static_cast<int>(process.getExitCode()), output };
}

// One row of the invalid-input table: a test name, the arguments, and text that the single error
// line must contain.
struct BadCase
{
    const char* name;
    // "OUT" is replaced by the output path, and "NOWHERE/..." in both by a path in a missing folder,
    // written as the platform writes paths.
    std::vector<const char*> args;
    // This text also goes through resolvePaths, so a case can expect the same missing-folder path
    // that it passed in, written in the platform's form.
    const char* mentions;
};

// Exactly "OUT" becomes the output file. "NOWHERE/rest" becomes rest under the folder that is
// never created, and any other text is returned unchanged. For example, "NOWHERE/dir/out.wav"
// becomes <temp>/nonexistent/dir/out.wav.
juce::String resolvePaths(const juce::String& text, const juce::File& out, const juce::File& nowhere)
{
    if (text == "OUT")
        return out.getFullPathName();
    if (text.startsWith("NOWHERE/"))
        return nowhere.getChildFile(text.fromFirstOccurrenceOf("/", false, false)).getFullPathName();
    return text;
}

class BadInput : public testing::TestWithParam<BadCase>
{
};
} // namespace

// Every bad case must exit with 2, print exactly one line that names the offending item, and leave
// the temporary folder completely empty.
TEST_P(BadInput, ExitsWithTwoAndWritesNothing)
{
    const auto c = GetParam();
    TempFolder folder;
    const auto out = folder.file("out.wav");
    // This folder is never created, so any path under it can be neither read nor written.
    const auto nowhere = folder.file("nonexistent");
    juce::StringArray args;
    for (auto* a : c.args)
        args.add(resolvePaths(a, out, nowhere));
    const auto run = render(args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // trim removes a trailing newline, so a one-line message has no '\n' left, and indexOfChar
    // then returns -1.
    EXPECT_EQ(run.output.trim().indexOfChar('\n'), -1) << "one line: " << run.output;
    EXPECT_TRUE(run.output.contains(resolvePaths(c.mentions, out, nowhere))) << run.output;
    EXPECT_FALSE(out.exists());
    // Counting every child of the folder, not just out.wav, also catches any temporary file the
    // renderer left behind.
    EXPECT_EQ(folder.dir.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0) << "no temporary file left";
}

// The expected texts check the tool's hints: the closest valid id for a near miss, the list of
// accepted choices, the form id=value, and the known source names. The lambda turns each row's
// name into a readable test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(BadCase { "unknownId", { "--set", "nosuch=1", "OUT" }, "nosuch" },
                    BadCase { "knobTitleAsId", { "--set", "low_decay=2", "OUT" }, "closest: decay_mult_low" },
                    BadCase { "nameAsId", { "--set", "er_level=0", "OUT" }, "closest: er_trim" },
                    BadCase { "unparsedNumber", { "--set", "decay=abc", "OUT" }, "decay" },
                    BadCase { "unknownChoice", { "--set", "decay_unit=Weeks", "OUT" }, "Seconds" },
                    BadCase { "badSwitch", { "--set", "bypass=maybe", "OUT" }, "bypass" },
                    BadCase { "missingEquals", { "--set", "decay", "OUT" }, "id=value" },
                    BadCase { "unreadableInput", { "NOWHERE/in.wav", "OUT" }, "NOWHERE/in.wav" },
                    BadCase { "unwritableOutput", { "NOWHERE/dir/out.wav" }, "NOWHERE/dir" },
                    BadCase { "unknownOption", { "--bogus", "OUT" }, "--bogus" },
                    BadCase { "badTail", { "--tail", "-3", "OUT" }, "--tail" },
                    BadCase { "unknownSource", { "--source", "Drums/Cowbell", "OUT" }, "Drums/Snare" },
                    BadCase { "sourceWithoutGroup", { "--source", "Snare", "OUT" }, "Bus / Send/Drum Bus" },
                    BadCase { "unknownCharacter", { "--character", "Cave", "OUT" }, "Auto, Room, Hall, Chamber, Plate" },
                    BadCase { "unreadableState", { "--state", "NOWHERE/a.zq6state", "OUT" }, "NOWHERE/a.zq6state" },
                    BadCase { "stateWithoutFile", { "OUT", "--state" }, "--state" },
                    BadCase { "stateSavedIntoNoFolder", { "--save-state", "NOWHERE/dir/a.zq6state", "OUT" }, "NOWHERE/dir" }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Group names start their own lines, and each entry follows indented by two spaces as Group/Entry.
// The 26 lines are 7 groups plus 19 entries.
TEST(RenderTool, ListsTheSourcesByGroup)
{
    const auto run = render({ "--list-sources" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // trim removes the final newline, so fromLines yields no empty last line to throw off the
    // count.
    const auto lines = juce::StringArray::fromLines(run.output.trim());
    ASSERT_EQ(lines.size(), 7 + 19);
    EXPECT_EQ(lines[0], "Universal");
    EXPECT_EQ(lines[1], "  Universal/Natural");
    EXPECT_TRUE(lines.contains("Strings / Pad"));
    EXPECT_TRUE(lines.contains("  Drums/Kick-Tom"));
    EXPECT_EQ(lines[lines.size() - 1], "  Bus / Send/Drum Bus");
}

// Names are matched case-insensitively, with or without spaces around a group's slash.
TEST(RenderTool, AppliesTheNamedSourceAndCharacter)
{
    // Renders the demo with the given choice plus --quiet and a half-second tail, then returns the
    // written file's bytes for comparison.
    TempFolder folder;
    const auto renderWith = [&folder](const char* file, juce::StringArray choice)
    {
        const auto out = folder.file(file);
        choice.addArray({ out.getFullPathName(), "--quiet", "--tail", "0.5" });
        EXPECT_EQ(render(choice).exitCode, 0);
        juce::MemoryBlock data;
        out.loadFileAsData(data);
        return data;
    };
    const auto pad = renderWith("pad.wav", { "--source", "Strings / Pad/Pad", "--character", "Hall" });
    // The same source and character, written in different case and spacing, must produce identical
    // bytes.
    EXPECT_EQ(renderWith("pad2.wav", { "--source", "strings/pad/PAD", "--character", "hall" }), pad);
    // Changing only the source, or only the character, must change the bytes, which shows that
    // each option is actually applied.
    EXPECT_NE(renderWith("snare.wav", { "--source", "Drums/Snare", "--character", "Hall" }), pad);
    EXPECT_NE(renderWith("padRoom.wav", { "--source", "Strings / Pad/Pad", "--character", "Room" }), pad);
}

// A single path renders the built-in demo. Several --set options are combined here, including -inf
// for a level in dB and a choice given by its name.
TEST(RenderTool, RendersTheDemoAt48kHzStereo)
{
    TempFolder folder;
    const auto out = folder.file("demo.wav");
    const auto run = render({ out.getFullPathName(), "--quiet", "--set", "eq_lp=Off", "--set", "er_trim=-inf",
                              "--set", "decay_unit=Beats", "--set", "decay=3.5" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto reader = openWav(out);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 48000.0);
    EXPECT_EQ(reader->numChannels, 2u);
    // 6 * 48000 = 288000 samples, which is six seconds at 48 kHz.
    EXPECT_GE(reader->lengthInSamples, 6 * 48000);
}

// The demo is synthesised anew on every run and comes out the same each time, without clipping.
TEST(RenderTool, TheDemoIsTheSameOnEveryRunAndDoesNotClip)
{
    TempFolder folder;
    const auto first = folder.file("first.wav");
    const auto second = folder.file("second.wav");
    for (const auto& file : { first, second })
        ASSERT_EQ(render({ file.getFullPathName(), "--quiet", "--set", "mix=0", "--tail", "0" }).exitCode, 0);
    juce::MemoryBlock a, b;
    ASSERT_TRUE(first.loadFileAsData(a));
    ASSERT_TRUE(second.loadFileAsData(b));
    // Identical bytes across two separate processes show that the demo synthesis is deterministic.
    EXPECT_EQ(a, b);
    const auto dry = readWav(first);
    // The larger of the two channel peaks must be above 0.5, so the demo is not quiet, and below
    // 0.99, so it stays under full scale.
    const auto peak = std::max(dry.getMagnitude(0, 0, dry.getNumSamples()), dry.getMagnitude(1, 0, dry.getNumSamples()));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 0.99f);
}

#if JUCE_WINDOWS
// The demo through the defaults, as the Linux build's renderer wrote it into the references folder
// (scripts/test.sh does that before the Windows tests run).
TEST(RenderTool, TheDemoSoundsAsTheLinuxBuildRendersIt)
{
    const auto reference = LinuxReferences::file("demo.wav");
    // Without the reference file the test is skipped rather than failed, and the message names the
    // variable that points to the references folder.
    if (!reference.existsAsFile())
        GTEST_SKIP() << "no Linux render of the demo at " << LinuxReferences::folderVariable;
    TempFolder folder;
    const auto out = folder.file("demo.wav");
    ASSERT_EQ(render({ out.getFullPathName(), "--quiet" }).exitCode, 0);
    // differenceDb gives the difference between the two renders as a level in dB. The limit of
    // -120 requires the Windows and Linux renders to agree almost exactly.
    const auto db = differenceDb(readWav(out), readWav(reference));
    // Records the measured figure, to one decimal, in the test report.
    RecordProperty("demo_db", juce::String(db, 1).toStdString());
    EXPECT_LE(db, -120.0);
}
#endif

// A single file argument is where the demo goes; an existing file there is most likely an input
// whose output name was forgotten, so it is kept unless --overwrite says otherwise.
TEST(RenderTool, ASingleExistingFileIsKeptUnlessOverwriteIsGiven)
{
    TempFolder folder;
    const auto vocal = folder.file("vocal.wav");
    // A one-second mono 16-bit file at 8 kHz with one nonzero sample gives known bytes that must
    // survive the refused run.
    juce::AudioBuffer<float> audio(1, 8000);
    audio.clear();
    audio.setSample(0, 100, 0.5f);
    writeWav(vocal, audio, 8000.0, 16);
    juce::MemoryBlock before;
    ASSERT_TRUE(vocal.loadFileAsData(before));

    // This run is refused with exit code 2, and its message names --overwrite.
    const auto refused = render({ vocal.getFullPathName(), "--quiet" });
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_TRUE(refused.output.contains("--overwrite")) << refused.output;
    juce::MemoryBlock after;
    ASSERT_TRUE(vocal.loadFileAsData(after));
    EXPECT_EQ(after, before);
    // Exactly one entry, the input itself, shows that the refused run wrote no temporary file.
    EXPECT_EQ(folder.dir.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // Two runs are made, so the second one replaces a file the tool wrote itself. The 48 kHz
    // result shows the demo replaced the 8 kHz input.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(render({ vocal.getFullPathName(), "--overwrite", "--quiet", "--tail", "0" }).exitCode, 0);
    const auto reader = openWav(vocal);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 48000.0);
}

TEST(RenderTool, HelpAndVersionExitWithZero)
{
    // Both spellings of help must exit with 0 and mention the listing and overwrite options.
    for (const auto* option : { "--help", "-h" })
    {
        const auto run = render({ option });
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_TRUE(run.output.contains("--list-params")) << run.output;
        EXPECT_TRUE(run.output.contains("--overwrite")) << run.output;
    }
    const auto version = render({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    // The version line is compared exactly after trimming its newline.
    EXPECT_EQ(version.output.trim(), "zq6-render 1.0.0");
}

TEST(RenderTool, ListsEveryParameterWithItsValuesAndDefault)
{
    // The output is one header line plus one line per parameter. Each parameter line starts with
    // its id and a space.
    const auto run = render({ "--list-params" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = juce::StringArray::fromLines(run.output.trim());
    ASSERT_EQ(lines.size(), 1 + 43);
    // Finds the line whose first word is id. It returns an empty string when no line matches, and
    // the following checks then fail and print that empty line.
    const auto line = [&lines](const char* id) {
        for (const auto& l : lines)
            if (l.upToFirstOccurrenceOf(" ", false, false) == id)
                return l;
        return juce::String();
    };
    EXPECT_TRUE(line("er_trim").contains("ER Level")) << line("er_trim");
    EXPECT_TRUE(line("er_trim").contains("-48 to 12 dB")) << line("er_trim");
    EXPECT_TRUE(line("decay_mult_low").contains("0.25 to 4 x")) << line("decay_mult_low");
    // A choice parameter lists its options, and each line ends with the default: Seconds for
    // decay_unit and 0.3 for mix.
    EXPECT_TRUE(line("decay_unit").contains("Seconds, Beats")) << line("decay_unit");
    EXPECT_TRUE(line("decay_unit").endsWith("Seconds")) << line("decay_unit");
    EXPECT_TRUE(line("delta_unmask").contains("off, on")) << line("delta_unmask");
    EXPECT_TRUE(line("mix").endsWith("0.3")) << line("mix");
}

// A value outside its parameter's range is limited to it, and stderr says what was used.
TEST(RenderTool, NamesTheValueUsedForOneOutsideTheRange)
{
    TempFolder folder;
    const auto out = folder.file("out.wav");
    const auto stateFile = folder.file("clamped.zq6state");
    // decay=1e30 and lowcut=2k both lie above their ranges, while mix=0.5 lies inside, so exactly
    // two notices are expected. The lowcut message shows that 2k was read as a value above 1000.
    const auto run = render({ out.getFullPathName(), "--quiet", "--tail", "0", "--set", "decay=1e30", "--set",
                              "lowcut=2k", "--set", "mix=0.5", "--save-state", stateFile.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("decay=1e30 is outside 0.1 to 20; used 20")) << run.output;
    EXPECT_TRUE(run.output.contains("lowcut=2k is outside 20 to 1000; used 1000")) << run.output;
    // An in-range value produces no notice, so the word mix must not appear anywhere in the
    // output.
    EXPECT_FALSE(run.output.contains("mix")) << run.output;

    juce::MemoryBlock saved;
    ASSERT_TRUE(stateFile.loadFileAsData(saved));
    ZQ6AudioProcessor plugin;
    ASSERT_TRUE(plugin.restoreState(saved.getData(), static_cast<int>(saved.getSize())));
    // The saved state holds the clamped value 20, not the requested 1e30.
    EXPECT_FLOAT_EQ(plugin.session().getValueTreeState().getRawParameterValue(idOf(Param::decay))->load(), 20.0f);
}

// With mix 0 and no tail the output is the input itself: the latency is removed and the format kept.
TEST(RenderTool, KeepsRateDepthAndAlignment)
{
    // One input file format: sample rate, bit depth and channel count.
    struct Format
    {
        double rate;
        int bits;
        int channels;
    };
    // 16-bit mono at 44.1 kHz, 24-bit stereo at 96 kHz, and 32-bit stereo at 48 kHz.
    for (const auto format : { Format { 44100.0, 16, 1 }, Format { 96000.0, 24, 2 }, Format { 48000.0, 32, 2 } })
    {
        TempFolder folder;
        // The fixed seed makes the input the same on every run.
        juce::Random random(5);
        juce::AudioBuffer<float> audio(format.channels, 20000);
        for (int c = 0; c < format.channels; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample(c, i, std::round((random.nextFloat() - 0.5f) * 0.5f * 32767.0f) / 32767.0f);
        const auto in = folder.file("in.wav");
        const auto out = folder.file("out.wav");
        writeWav(in, audio, format.rate, format.bits);

        const auto run = render({ in.getFullPathName(), out.getFullPathName(), "--set", "mix=0", "--tail", "0", "--quiet" });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto reader = openWav(out);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->sampleRate, format.rate);
        EXPECT_EQ(static_cast<int>(reader->bitsPerSample), format.bits);
        // Only the 32-bit output may use floating point; 16-bit and 24-bit must stay integer PCM.
        EXPECT_EQ(reader->usesFloatingPointData, format.bits == 32);
        // An equal length shows that the latency was removed and no tail was added.
        ASSERT_EQ(reader->lengthInSamples, audio.getNumSamples());
        juce::AudioBuffer<float> rendered(format.channels, audio.getNumSamples());
        reader->read(&rendered, 0, audio.getNumSamples(), 0, true, true);
        for (int c = 0; c < format.channels; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_NEAR(rendered.getSample(c, i), audio.getSample(c, i), 1.0e-4f) << format.rate << " Hz, sample " << i;
    }
}
// Percentages take fractions, as every parameter takes its own units, or a number with "%".
TEST(RenderTool, PercentagesTakeFractionsOrPercentTexts)
{
    TempFolder folder;
    const auto a = folder.file("a.wav");
    const auto b = folder.file("b.wav");
    // mix=1 and mix=100% must give byte-identical files. This shows that a percentage text is read
    // as the matching fraction.
    ASSERT_EQ(render({ a.getFullPathName(), "--quiet", "--set", "mix=1", "--tail", "0.5" }).exitCode, 0);
    ASSERT_EQ(render({ b.getFullPathName(), "--quiet", "--set", "mix=100%", "--tail", "0.5" }).exitCode, 0);
    juce::MemoryBlock first, second;
    ASSERT_TRUE(a.loadFileAsData(first));
    ASSERT_TRUE(b.loadFileAsData(second));
    EXPECT_EQ(first, second);
}
namespace
{
// Snare-like noise bursts four times a second over a low tone: material Learn can finish on.
juce::AudioBuffer<float> learnableMaterial(double seconds)
{
    // Bursts start every 0.25 s, and sinceHit is the time since the last quarter-second mark. The
    // envelope exp(-30 t) decays to about exp(-7.5), roughly 0.00055, by the next burst. A 110 Hz
    // sine at 0.05 runs underneath, and the right channel carries the burst at 0.9 of the left's
    // level. Seed 17 makes every call return the same samples.
    const auto rate = 48000.0;
    juce::AudioBuffer<float> audio(2, static_cast<int>(seconds * rate));
    juce::Random random(17);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto sinceHit = std::fmod(i / rate, 0.25);
        const auto burst = (random.nextFloat() * 2.0f - 1.0f) * 0.5f * std::exp(-static_cast<float>(sinceHit) * 30.0f);
        const auto tone = 0.05f * std::sin(2.0f * juce::MathConstants<float>::pi * 110.0f * static_cast<float>(i / rate));
        audio.setSample(0, i, burst + tone);
        audio.setSample(1, i, burst * 0.9f + tone);
    }
    return audio;
}
} // namespace

// Learn runs on the file before rendering, the same cycle the plug-in runs, and reports what it set.
TEST(RenderTool, LearnsFromTheInputBeforeRendering)
{
    TempFolder folder;
    const auto in = folder.file("in.wav");
    const auto out = folder.file("out.wav");
    // A 14-second input at 24 bits, for Learn to analyse before the render.
    writeWav(in, learnableMaterial(14.0), 48000.0, 24);

    const auto learned = render({ in.getFullPathName(), out.getFullPathName(), "--learn", "--source", "Drums/Snare", "--quiet" });
    ASSERT_EQ(learned.exitCode, 0) << learned.output;
    EXPECT_TRUE(learned.output.contains("onsets")) << learned.output;
    // Each id is followed by a space, so it only matches the report's own entry for that
    // parameter.
    for (auto* id : { "decay ", "predelay ", "brightness ", "size ", "mix " })
        EXPECT_TRUE(learned.output.contains(id)) << id << " in " << learned.output;
    EXPECT_TRUE(out.existsAsFile());

    // --learn-only takes just the input and prints the learned settings.
    const auto only = render({ "--learn-only", in.getFullPathName(), "--quiet" });
    EXPECT_EQ(only.exitCode, 0) << only.output;
    EXPECT_TRUE(only.output.contains("settings:"));
    // findFiles counts in.wav and out.wav from the earlier run; a third file would mean
    // --learn-only wrote something.
    EXPECT_EQ(folder.dir.getNumberOfChildFiles(juce::File::findFiles), 2) << "--learn-only writes nothing";
}

TEST(RenderTool, LearnOnTooShortAnInputExitsWithThreeAndWritesNothing)
{
    TempFolder folder;
    const auto in = folder.file("in.wav");
    const auto out = folder.file("out.wav");
    writeWav(in, learnableMaterial(3.0), 48000.0, 16);
    // Three seconds of the same material is not enough for Learn.
    const auto run = render({ in.getFullPathName(), out.getFullPathName(), "--learn", "--quiet" });
    // Exit code 3 is kept apart from 2, the code for bad arguments.
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(run.output.contains("too short or too quiet")) << run.output;
    EXPECT_FALSE(out.exists());
}
namespace
{
// The exact comparison below only holds if this matches the block size the renderer uses.
constexpr int renderBlockSize = 512;

// What the plug-in plays for the input with a state loaded, in the renderer's blocks, with the
// latency removed and `tailSamples` appended.
juce::AudioBuffer<float> pluginOutput(const juce::MemoryBlock& state, const juce::AudioBuffer<float>& input,
                                      int tailSamples)
{
    ZQ6AudioProcessor processor;
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    // The layout is set before prepareToPlay, so the processor prepares for two channels in and
    // two out.
    processor.setBusesLayout(layout);
    processor.setRateAndBufferSizeDetails(48000.0, renderBlockSize);
    processor.prepareToPlay(48000.0, renderBlockSize);

    const auto latency = processor.getLatencySamples();
    const auto length = input.getNumSamples() + tailSamples;
    juce::AudioBuffer<float> played(2, length + latency);
    // Cleared so the tail and the extra latency samples feed silence into the processor.
    played.clear();
    for (int c = 0; c < 2; ++c)
        played.copyFrom(c, 0, input, c, 0, input.getNumSamples());
    juce::MidiBuffer midi;
    for (int start = 0; start < played.getNumSamples(); start += renderBlockSize)
    {
        // Each block refers to played's memory at offset start, so processing writes in place. The
        // last block may be shorter than 512 samples.
        juce::AudioBuffer<float> block(played.getArrayOfWritePointers(), 2, start,
                                       std::min(renderBlockSize, played.getNumSamples() - start));
        processor.processBlock(block, midi);
    }
    juce::AudioBuffer<float> aligned(2, length);
    for (int c = 0; c < 2; ++c)
        aligned.copyFrom(c, 0, played, c, latency, length);
    return aligned;
}

juce::AudioBuffer<float> readAll(const juce::File& file)
{
    // Reads the whole file at its own channel count and length.
    const auto reader = openWav(file);
    juce::AudioBuffer<float> audio(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

void writeState(const juce::File& file, const juce::MemoryBlock& state)
{
    // The state bytes become the file's entire content, replacing any earlier file with the same
    // name.
    ASSERT_TRUE(file.replaceWithData(state.getData(), state.getSize()));
}
} // namespace

TEST(RenderTool, PlaysAStateSavedByThePlugInAsThePlugInDoes)
{
    ZQ6AudioProcessor plugin;
    // Group 2, entry 1, the same numbers that the later test expects after --source Drums/Snare.
    ASSERT_TRUE(plugin.session().chooseSource(2, 1));
    auto& state = plugin.session().getValueTreeState();
    for (const auto& [id, value] : { std::pair { idOf(Param::decay), 3.5f }, std::pair { idOf(Param::mix), 0.6f },
                                     std::pair { idOf(Param::width), 1.4f }, std::pair { idOf(eqGainParam(2)), -6.0f } })
        state.getParameter(id)->setValueNotifyingHost(state.getParameter(id)->convertTo0to1(value));
    plugin.session().setMode(PluginSession::send);
    const auto saved = saveOf(plugin);

    TempFolder folder;
    const auto in = folder.file("in.wav");
    const auto out = folder.file("out.wav");
    const auto stateFile = folder.file("plugin.zq6state");
    writeState(stateFile, saved);
    const auto input = learnableMaterial(0.5);
    writeWav(in, input, 48000.0, 32);

    const auto run = render({ in.getFullPathName(), out.getFullPathName(), "--state", stateFile.getFullPathName(),
                              "--tail", "0.5", "--quiet" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto rendered = readAll(out);
    const auto expected = pluginOutput(saved, input, 24000);
    ASSERT_EQ(rendered.getNumSamples(), expected.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(rendered.getSample(c, i), expected.getSample(c, i)) << "channel " << c << ", sample " << i;
    // The level check stops silent output on both sides from passing the comparison.
    EXPECT_GT(rendered.getMagnitude(0, 0, rendered.getNumSamples()), 0.01f);
}

// The state written after the options carries them: loading it renders the same file, and the
// plug-in loads the same settings.
TEST(RenderTool, SavesTheStateItsOptionsMade)
{
    TempFolder folder;
    const auto in = folder.file("in.wav");
    const auto stateFile = folder.file("saved.zq6state");
    writeWav(in, learnableMaterial(0.3), 48000.0, 24);
    const auto withOptions = folder.file("options.wav");
    const auto withState = folder.file("state.wav");

    // The first run applies options and saves the resulting state. The second run loads that state
    // alone, and its output must be byte-identical.
    ASSERT_EQ(render({ in.getFullPathName(), withOptions.getFullPathName(), "--source", "Drums/Snare", "--set",
                       "decay=3.5", "--set", "decay_unit=Beats", "--tail", "0.3", "--quiet", "--save-state",
                       stateFile.getFullPathName() })
                  .exitCode,
              0);
    ASSERT_EQ(render({ in.getFullPathName(), withState.getFullPathName(), "--state", stateFile.getFullPathName(),
                       "--tail", "0.3", "--quiet" })
                  .exitCode,
              0);
    juce::MemoryBlock first, second;
    ASSERT_TRUE(withOptions.loadFileAsData(first));
    ASSERT_TRUE(withState.loadFileAsData(second));
    EXPECT_EQ(first, second);

    juce::MemoryBlock saved;
    ASSERT_TRUE(stateFile.loadFileAsData(saved));
    ZQ6AudioProcessor plugin;
    ASSERT_TRUE(plugin.restoreState(saved.getData(), static_cast<int>(saved.getSize())));
    EXPECT_FLOAT_EQ(plugin.session().getValueTreeState().getRawParameterValue(idOf(Param::decay))->load(), 3.5f);
    // A raw decay_unit of 1 is the second choice, Beats, in the listed order Seconds, Beats.
    EXPECT_FLOAT_EQ(plugin.session().getValueTreeState().getRawParameterValue(idOf(Param::decayUnit))->load(), 1.0f);
    EXPECT_EQ(plugin.session().getSourceSelection(), (SourceSelection { 2, 1, 0 }));
}

TEST(RenderTool, ADamagedOrCraftedStateExitsWithTwoAndWritesNothing)
{
    TempFolder folder;
    ZQ6AudioProcessor plugin;
    const auto saved = saveOf(plugin);
    // The first state is a valid one cut in half. The rest are crafted documents built from the
    // saved text and wrapped in a valid header by headerWithText.
    std::vector<std::pair<const char*, juce::MemoryBlock>> states { { "cutInHalf", { saved.getData(), saved.getSize() / 2 } } };
    for (const auto& [name, text] : crafted::hostileDocuments(textOf(saved)))
        states.emplace_back(name, headerWithText(text));

    for (const auto& [name, state] : states)
    {
        SCOPED_TRACE(name);
        // The same file name is used every round, and writeState replaces its content.
        const auto stateFile = folder.file("damaged.zq6state");
        writeState(stateFile, state);
        const auto out = folder.file("out.wav");
        const auto run = render({ out.getFullPathName(), "--state", stateFile.getFullPathName(), "--quiet" });
        EXPECT_EQ(run.exitCode, 2) << run.output;
        // Each state must be refused with exit code 2 and this message, and must leave no output
        // file.
        EXPECT_TRUE(run.output.contains("not a saved ZQ-6 state")) << run.output;
        EXPECT_FALSE(out.exists());
    }
}
} // namespace zq6::test
