#pragma once

#include <algorithm>
#include <type_traits>

namespace zq6
{
struct StereoView
{
    float* left = nullptr;
    float* right = nullptr;
};

struct ConstStereoView
{
    const float* left = nullptr;
    const float* right = nullptr;
};

// The audio of one chunk that a stage reads and writes, in caller-owned buffers of n samples. `in`
// is the stage's input and `out` its output, the same buffers when the stage works in place; `side`
// is a second input (the tail for WetTone, the dry key for Unmask) and `extra` a second output (what
// Shaping removes). What a stage does not use stays null.
struct StageIo
{
    ConstStereoView in;
    StereoView out;
    int n = 0;
    ConstStereoView side {};
    StereoView extra {};

    // For a stage that works on `out` in place: brings the input there first unless it is there.
    void bringInputToOutput() const noexcept
    {
        if (in.left != out.left)
            std::copy(in.left, in.left + n, out.left);
        if (in.right != out.right)
            std::copy(in.right, in.right + n, out.right);
    }
};

// In and out one stereo buffer pair, processed in place.
inline StageIo inPlace(float* left, float* right, int n) noexcept
{
    return { { left, right }, { left, right }, n };
}

// Every stage of the signal path has this form:
// - prepare(rate) sizes and designs it for its rate and clears it; it may allocate and never runs
//   while audio runs.
// - clear() returns it to silence without allocating: after it, silence in gives exactly silence out.
// - process(io, controls) runs one chunk, never allocating or locking, reading only its own controls
//   struct, `Controls`.
template <class Stage>
using StagePrepare = void (Stage::*)(double);
template <class Stage>
using StageClear = void (Stage::*)() noexcept;
template <class Stage>
using StageProcess = void (Stage::*)(const StageIo&, const typename Stage::Controls&) noexcept;

template <class Stage, class = void>
struct MeetsStageContract : std::false_type
{
};

template <class Stage>
struct MeetsStageContract<Stage, std::void_t<typename Stage::Controls>>
    : std::bool_constant<std::is_same_v<decltype(&Stage::prepare), StagePrepare<Stage>>
                         && std::is_same_v<decltype(&Stage::clear), StageClear<Stage>>
                         && std::is_same_v<decltype(&Stage::process), StageProcess<Stage>>>
{
};

template <class Stage>
inline constexpr bool meetsStageContract = MeetsStageContract<Stage>::value;
} // namespace zq6
