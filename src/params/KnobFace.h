#pragma once

namespace zq6
{
// How a knob shows its value; everything off by default.
struct KnobOptions
{
    // The unit follows the number without a space ("1.00x").
    bool unitAttached = false;
    // Ticks light between `centre` (in parameter units) and the value instead of from the start.
    bool lightFromCentre = false;
    float centre = 0.0f;
    // The display window also holds a unit toggle, so the readout shows the number alone.
    bool hasUnitToggle = false;
};

// Output and ER level light their ticks from 0 dB.
inline constexpr KnobOptions litFromZero { false, true, 0.0f, false };
inline constexpr KnobOptions withUnitToggle { false, false, 0.0f, true };
// Low decay reads "1.00x" and lights from x1.
inline constexpr KnobOptions litFromUnity { true, true, 1.0f, false };

// The editor panels that hold knobs.
enum class KnobPanel { none, outlet, space, clean };

// Where a parameter's knob sits: its panel and the layout id of its rectangles. Two parameters
// that a unit toggle swaps share one place.
struct KnobFace
{
    KnobPanel panel = KnobPanel::none;
    const char* layoutId = nullptr;
    KnobOptions options {};
};
} // namespace zq6
