/*
 * Declares every parameter once, as a constexpr table of ParameterSpec rows indexed by the Param
 * enum. Rows are built by the paramspec factories, which fill in the kind, range and text. They
 * are then chained through onKnob and smoothed, which return altered copies that add an editor
 * knob or engine smoothing. Lookups such as spec, idOf and clampToRange read the row at the enum's
 * index. The compile-time checks at the end keep that index right and keep the knob and smoothing
 * fields consistent.
 */
#pragma once

#include "../dsp/Smoothing.h"
#include "KnobFace.h"
#include "TableOrder.h"
#include "WetEqBands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace zq6
{
// Every parameter, in the order the host lists them; the index of its row in parameterTable.
enum class Param : int
{
    // Each table row must sit at its member's index, which the static_assert below checks, so a
    // new member needs its row at the same place.
    size, decay, decayBeats, decayUnit, predelay, predelayNote, predelayUnit, attack, brightness, lowcut, width,
    cleanUnmask, cleanShaping, deltaUnmask, deltaShaping, mix, output, bypass, decayMultLow, erTrim, motion,
    diffusion, unmaskSpeed, shapeSibilance, shapeBreath, shapeAttack,
    // A band's four members must stay together in type, frequency, gain, Q order, since
    // eqTypeParam and its siblings step by 4 per band.
    eq1Type, eq1Freq, eq1Gain, eq1Q, eq2Type, eq2Freq, eq2Gain, eq2Q,
    eq3Type, eq3Freq, eq3Gain, eq3Q, eq4Type, eq4Freq, eq4Gain, eq4Q,
    eqLp,
    // A sentinel with no row of its own; it stays last so that it equals the parameter count.
    count
};

inline constexpr int parameterCount = static_cast<int>(Param::count);

// Float: a continuous range; choice: a list of texts, raw value the index; toggle: off or on, raw 0 or 1.
enum class ParameterKind { continuous, choice, toggle };

// How a continuous parameter's value and text convert into each other.
enum class TextFamily { none, percent, number, bandFrequency, lowPassFrequency, levelWithFloor };

struct ParameterText
{
    // Choices and toggles keep none, since their factories leave the text empty.
    TextFamily family = TextFamily::none;
    const char* unit = "";
    int decimals = 0; // of the number family
};

struct ParameterRange
{
    // A centre equal to this sentinel is read as no centre, so a range cannot ask for -1 at
    // mid-travel.
    static constexpr float linear = -1.0f;

    // The step stays 0 for continuous ranges that don't set one; choices and toggles use step 1.
    float start = 0.0f, end = 1.0f, step = 0.0f;
    float centre = linear; // value at the middle of the travel; linear when none
};

// The factories fill this aggregate positionally, so any reordered or inserted field must be
// matched in continuous, choice and toggle.
struct ParameterSpec
{
    Param param;
    const char* id;
    const char* name;
    ParameterKind kind;
    ParameterRange range;
    float defaultValue; // the choice index of a choice, 0 for a toggle
    ParameterText text;
    // Set only by choice(); nullptr and 0 elsewhere.
    const char* const* choices;
    int choiceCount;
    // What the editor calls it (knob, tooltip, help popup, screen readers); its help entry's key is
    // the id. Empty for parameters without a knob of their own.
    const char* label = nullptr;
    // Panel none means no knob; the check at the end ties this to label and layoutId.
    KnobFace knob {};
    // How the engine follows the value when it reads the parameter as it stands, limited to its range;
    // off for parameters it reads only through controls that mix several values.
    Smoothing smoothing {};

    // Returns an altered copy, so the initializer can chain calls on a temporary. Label, panel and
    // layout id are set together, which keeps everyKnobLabelledAndPlaced true.
    constexpr ParameterSpec onKnob(const char* shownLabel, KnobPanel panel, const char* layoutId,
                                   KnobOptions options = {}) const
    {
        auto shown = *this;
        shown.label = shownLabel;
        shown.knob = { panel, layoutId, options };
        return shown;
    }

    // Same copy pattern; only continuous rows may use it, as onlyContinuousSmoothed enforces.
    constexpr ParameterSpec smoothed(Smoothing followed) const
    {
        auto read = *this;
        read.smoothing = followed;
        return read;
    }
};

namespace paramspec
{
// number is the only family with a caller-chosen unit and decimals; the others fix theirs, such as
// dB to one decimal for levelWithFloor.
constexpr ParameterText percent() { return { TextFamily::percent, "%", 0 }; }
constexpr ParameterText number(const char* unit, int decimals) { return { TextFamily::number, unit, decimals }; }
constexpr ParameterText bandFrequency() { return { TextFamily::bandFrequency, "Hz", 0 }; }
constexpr ParameterText lowPassFrequency() { return { TextFamily::lowPassFrequency, "Hz", 0 }; }
constexpr ParameterText levelWithFloor() { return { TextFamily::levelWithFloor, "dB", 1 }; }

// No choice list, no label and no knob; smoothing keeps its default until smoothed is called.
constexpr ParameterSpec continuous(Param param, const char* id, const char* name, ParameterRange range,
                                   float defaultValue, ParameterText text)
{
    return { param, id, name, ParameterKind::continuous, range, defaultValue, text, nullptr, 0, nullptr, {} };
}

// N comes from the array, so the range runs from 0 to N-1 in steps of 1 and the raw value is the
// text's index. notes has 8 texts, giving range 0 to 7, and default 4 is "1/8". The stored pointer
// needs an array that lives as long as the table, as these inline constexpr arrays do.
template <std::size_t N>
constexpr ParameterSpec choice(Param param, const char* id, const char* name, const char* const (&texts)[N],
                               int defaultIndex)
{
    return { param, id, name, ParameterKind::choice, { 0.0f, static_cast<float>(N - 1), 1.0f },
             static_cast<float>(defaultIndex), {}, texts, static_cast<int>(N), nullptr, {} };
}

// Off by default, with a range of 0 to 1 in a single step.
constexpr ParameterSpec toggle(Param param, const char* id, const char* name)
{
    return { param, id, name, ParameterKind::toggle, { 0.0f, 1.0f, 1.0f }, 0.0f, {}, nullptr, 0, nullptr, {} };
}

// A choice's raw value is the index into these lists, so reordering entries changes what every
// stored value means.
inline constexpr const char* decayUnits[] = { "Seconds", "Beats" };
inline constexpr const char* notes[] = { "1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2" };
inline constexpr const char* preDelayUnits[] = { "Ms", "Note" };
inline constexpr const char* unmaskSpeeds[] = { "Fast", "Med", "Slow" };
// The names of each band's two filter kinds.
inline constexpr const char* eqTypes[wetEqBandCount][2] = {
    { eqKindName(wetEqBands[0].kinds[0]), eqKindName(wetEqBands[0].kinds[1]) },
    { eqKindName(wetEqBands[1].kinds[0]), eqKindName(wetEqBands[1].kinds[1]) },
    { eqKindName(wetEqBands[2].kinds[0]), eqKindName(wetEqBands[2].kinds[1]) },
    { eqKindName(wetEqBands[3].kinds[0]), eqKindName(wetEqBands[3].kinds[1]) },
};

// Each band lists its own two filter kinds, taken from wetEqBands; index 0 is the default.
constexpr ParameterSpec eqType(Param param, const char* id, const char* name, int band)
{
    return choice(param, id, name, eqTypes[band], 0);
}

constexpr ParameterSpec eqFreq(Param param, const char* id, const char* name, int band)
{
    // Centre 1000 puts 1 kHz at mid-travel of the 20 Hz to 20 kHz range; the default frequency is
    // set per band.
    return continuous(param, id, name, { 20.0f, 20000.0f, 0.0f, 1000.0f }, wetEqBands[band].defaultFrequency, bandFrequency());
}

constexpr ParameterSpec eqGain(Param param, const char* id, const char* name)
{
    // All bands share ±12 dB in 0.1 dB steps with no centre, so the 0 dB default sits at
    // mid-travel.
    return continuous(param, id, name, { -12.0f, 12.0f, 0.1f }, 0.0f, number("dB", 1));
}

constexpr ParameterSpec eqQ(Param param, const char* id, const char* name, int band)
{
    // 0.3 to 8 with 1 at mid-travel, two decimals and no unit.
    return continuous(param, id, name, { 0.3f, 8.0f, 0.0f, 1.0f }, wetEqBands[band].defaultQ, number("", 2));
}

// Start 0, end 1, step 0 and no centre: the field defaults.
constexpr ParameterRange zeroToOne { 0.0f, 1.0f };
} // namespace paramspec

// The one declaration of every parameter: identifier (version hint 1), host name, range and curve,
// default, kind, unit and text family, for those with a knob its label and place, and for those
// the engine reads as they stand their smoothing.
inline constexpr ParameterSpec parameterTable[parameterCount] = {
    paramspec::continuous(Param::size, "size", "Size", paramspec::zeroToOne, 0.5f, paramspec::percent())
        .onKnob("Size", KnobPanel::space, "knob.size"),
    paramspec::continuous(Param::decay, "decay", "Decay", { 0.1f, 20.0f, 0.0f, 2.0f }, 2.0f, paramspec::number("s", 2))
        .onKnob("Decay", KnobPanel::space, "knob.decay", withUnitToggle),
    paramspec::continuous(Param::decayBeats, "decay_beats", "Decay Beats", { 0.25f, 32.0f, 0.0f, 4.0f }, 4.0f,
                          paramspec::number("beats", 2))
        .onKnob("Decay", KnobPanel::space, "knob.decay", withUnitToggle),
    paramspec::choice(Param::decayUnit, "decay_unit", "Decay Unit", paramspec::decayUnits, 0),
    paramspec::continuous(Param::predelay, "predelay", "Pre-delay", { 0.0f, 500.0f, 0.0f, 60.0f }, 20.0f,
                          paramspec::number("ms", 0))
        .onKnob("Pre-delay", KnobPanel::space, "knob.preDelay", withUnitToggle),
    paramspec::choice(Param::predelayNote, "predelay_note", "Pre-delay Note", paramspec::notes, 4)
        .onKnob("Pre-delay", KnobPanel::space, "knob.preDelay", withUnitToggle),
    paramspec::choice(Param::predelayUnit, "predelay_unit", "Pre-delay Unit", paramspec::preDelayUnits, 0),
    paramspec::continuous(Param::attack, "attack", "Attack", { 0.0f, 250.0f, 0.0f, 60.0f }, 0.0f, paramspec::number("ms", 0))
        .onKnob("Attack", KnobPanel::space, "knob.attack"),
    paramspec::continuous(Param::brightness, "brightness", "Brightness", paramspec::zeroToOne, 0.5f, paramspec::percent())
        .onKnob("Brightness", KnobPanel::space, "knob.brightness"),
    paramspec::continuous(Param::lowcut, "lowcut", "Low Cut", { 20.0f, 1000.0f, 0.0f, 150.0f }, 100.0f,
                          paramspec::bandFrequency())
        .onKnob("Low cut", KnobPanel::space, "knob.lowCut")
        .smoothed(Smoothing::inLogDomain(0.06f).clearedWithItsChain()),
    paramspec::continuous(Param::width, "width", "Width", { 0.0f, 2.0f }, 1.0f, paramspec::percent())
        .onKnob("Width", KnobPanel::space, "knob.width")
        .smoothed(Smoothing::linear(0.04f)),
    paramspec::continuous(Param::cleanUnmask, "clean_unmask", "Clean Unmask", paramspec::zeroToOne, 0.0f, paramspec::percent())
        .onKnob("Unmask Amount", KnobPanel::clean, "knob.unmask")
        .smoothed(Smoothing::linear(0.03f)),
    paramspec::continuous(Param::cleanShaping, "clean_shaping", "Clean Shaping", paramspec::zeroToOne, 0.0f, paramspec::percent())
        .onKnob("Shaping Amount", KnobPanel::clean, "knob.shaping"),
    paramspec::toggle(Param::deltaUnmask, "delta_unmask", "Delta Unmask"),
    paramspec::toggle(Param::deltaShaping, "delta_shaping", "Delta Shaping"),
    paramspec::continuous(Param::mix, "mix", "Mix", paramspec::zeroToOne, 0.3f, paramspec::percent())
        .onKnob("Mix", KnobPanel::outlet, "knob.mix"),
    paramspec::continuous(Param::output, "output", "Output", { -24.0f, 12.0f, 0.01f }, 0.0f, paramspec::number("dB", 1))
        .onKnob("Output", KnobPanel::outlet, "knob.output", litFromZero),
    paramspec::toggle(Param::bypass, "bypass", "Bypass"),
    paramspec::continuous(Param::decayMultLow, "decay_mult_low", "Decay Low Multiplier", { 0.25f, 4.0f, 0.0f, 1.0f }, 1.0f,
                          paramspec::number("x", 2))
        .onKnob("Low decay", KnobPanel::space, "knob.lowDecay", litFromUnity),
    paramspec::continuous(Param::erTrim, "er_trim", "ER Level", { -48.0f, 12.0f, 0.1f, 0.0f }, 0.0f,
                          paramspec::levelWithFloor())
        .onKnob("ER level", KnobPanel::clean, "knob.erLevel", litFromZero),
    paramspec::continuous(Param::motion, "motion", "Motion", paramspec::zeroToOne, 0.3f, paramspec::percent())
        .onKnob("Motion", KnobPanel::space, "knob.motion")
        .smoothed(Smoothing::linear(0.05f)),
    paramspec::continuous(Param::diffusion, "diffusion", "Diffusion", paramspec::zeroToOne, 0.7f, paramspec::percent())
        .onKnob("Diffusion", KnobPanel::clean, "knob.diffusion")
        .smoothed(Smoothing::linear(0.05f)),
    paramspec::choice(Param::unmaskSpeed, "unmask_speed", "Unmask Speed", paramspec::unmaskSpeeds, 1),
    paramspec::continuous(Param::shapeSibilance, "shape_sibilance", "Shape Sibilance", paramspec::zeroToOne, 1.0f,
                          paramspec::percent())
        .onKnob("Sibilance", KnobPanel::clean, "knob.sibilance"),
    paramspec::continuous(Param::shapeBreath, "shape_breath", "Shape Breath", paramspec::zeroToOne, 1.0f, paramspec::percent())
        .onKnob("Breath", KnobPanel::clean, "knob.breath"),
    paramspec::continuous(Param::shapeAttack, "shape_attack", "Shape Transient", paramspec::zeroToOne, 1.0f, paramspec::percent())
        .onKnob("Transient", KnobPanel::clean, "knob.transient"),
    paramspec::eqType(Param::eq1Type, "eq1_type", "EQ1 Type", 0),
    paramspec::eqFreq(Param::eq1Freq, "eq1_freq", "EQ1 Freq", 0),
    paramspec::eqGain(Param::eq1Gain, "eq1_gain", "EQ1 Gain"),
    paramspec::eqQ(Param::eq1Q, "eq1_q", "EQ1 Q", 0),
    paramspec::eqType(Param::eq2Type, "eq2_type", "EQ2 Type", 1),
    paramspec::eqFreq(Param::eq2Freq, "eq2_freq", "EQ2 Freq", 1),
    paramspec::eqGain(Param::eq2Gain, "eq2_gain", "EQ2 Gain"),
    paramspec::eqQ(Param::eq2Q, "eq2_q", "EQ2 Q", 1),
    paramspec::eqType(Param::eq3Type, "eq3_type", "EQ3 Type", 2),
    paramspec::eqFreq(Param::eq3Freq, "eq3_freq", "EQ3 Freq", 2),
    paramspec::eqGain(Param::eq3Gain, "eq3_gain", "EQ3 Gain"),
    paramspec::eqQ(Param::eq3Q, "eq3_q", "EQ3 Q", 2),
    paramspec::eqType(Param::eq4Type, "eq4_type", "EQ4 Type", 3),
    paramspec::eqFreq(Param::eq4Freq, "eq4_freq", "EQ4 Freq", 3),
    paramspec::eqGain(Param::eq4Gain, "eq4_gain", "EQ4 Gain"),
    paramspec::eqQ(Param::eq4Q, "eq4_q", "EQ4 Q", 3),
    paramspec::continuous(Param::eqLp, "eq_lp", "EQ Low-pass", { 1000.0f, 20000.0f, 0.0f, 5000.0f }, 20000.0f,
                          paramspec::lowPassFrequency()),
};

// Correct only because each row sits at its enum's index; Param::count has no row and must never
// be passed.
constexpr const ParameterSpec& spec(Param param)
{
    return parameterTable[static_cast<int>(param)];
}

constexpr const char* idOf(Param param)
{
    return spec(param).id;
}

constexpr float defaultOf(Param param)
{
    return spec(param).defaultValue;
}

// The row with this identifier, or nullptr.
constexpr const ParameterSpec* findSpec(std::string_view id)
{
    // A linear scan in table order. Nothing here checks that ids are unique, so the first match is
    // returned.
    for (const auto& row : parameterTable)
        if (id == row.id)
            return &row;
    return nullptr;
}

// The value limited to the parameter's range, as the engine reads it.
constexpr float clampToRange(Param param, float value)
{
    // Reads only start and end and ignores the step; for a choice that is 0 to N-1. Example: a
    // Width of 2.5 becomes 2.
    return std::clamp(value, spec(param).range.start, spec(param).range.end);
}

// Levels with a floor sound (and read) as silence at or below this.
inline constexpr float levelFloorDb = -47.95f;
// The Wet EQ low-pass is off at or above this.
inline constexpr float lowPassOffHz = 19999.5f;

// The four parameters of a Wet EQ band, band 0 to 3.
constexpr Param eqTypeParam(int band) { return static_cast<Param>(static_cast<int>(Param::eq1Type) + 4 * band); }
// eqFreqParam(2) is eq1Freq + 8, which is eq3Freq, as long as the enum keeps four members per
// band.
constexpr Param eqFreqParam(int band) { return static_cast<Param>(static_cast<int>(Param::eq1Freq) + 4 * band); }
constexpr Param eqGainParam(int band) { return static_cast<Param>(static_cast<int>(Param::eq1Gain) + 4 * band); }
constexpr Param eqQParam(int band) { return static_cast<Param>(static_cast<int>(Param::eq1Q) + 4 * band); }

namespace paramspec
{
constexpr bool everyKnobLabelledAndPlaced()
{
    // A row with a panel needs both a label and a layoutId; a row without one must not have both.
    for (const auto& row : parameterTable)
        if ((row.knob.panel != KnobPanel::none) != (row.label != nullptr && row.knob.layoutId != nullptr))
            return false;
    return true;
}

// Choices and switches change in steps that the engine crossfades or ramps where they act.
constexpr bool onlyContinuousSmoothed()
{
    // Any row that reports smoothing as on must be continuous.
    for (const auto& row : parameterTable)
        if (row.smoothing.isOn() && row.kind != ParameterKind::continuous)
            return false;
    return true;
}
} // namespace paramspec
// These run at compile time, so a misordered row, a half-set knob or a smoothed choice or toggle
// stops the build.
static_assert(rowsAtTheirIndex(parameterTable, &ParameterSpec::param), "each row sits at the index of its Param");
static_assert(paramspec::everyKnobLabelledAndPlaced(), "a knob has a label and a layout id, and only a knob");
static_assert(paramspec::onlyContinuousSmoothed(), "only a continuous parameter carries a smoothing");
} // namespace zq6
