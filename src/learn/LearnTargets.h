#pragma once

#include "../params/ParameterTable.h"
#include "LearnRecord.h"

#include <iterator>

namespace zq6
{
// A parameter that Learn, the Source and the Character choice set: the proposal of the record it
// takes and the attribute of the baseline element that keeps the suggestion.
struct LearnTarget
{
    Param param;
    const char* baselineKey;
    float (*proposal)(const LearnRecord&);

    constexpr const char* parameterId() const { return idOf(param); }
    constexpr bool isChoice() const { return spec(param).kind == ParameterKind::choice; }
};

// In the order the suggestions are made and written; `mix` is last and left alone in Send mode.
inline constexpr LearnTarget learnTargets[] = {
    { Param::decay, "bDecay", [](const LearnRecord& r) { return r.pDecaySeconds; } },
    { Param::decayBeats, "bDecayBeats", [](const LearnRecord& r) { return r.pDecayBeats; } },
    { Param::predelay, "bPreDelay", [](const LearnRecord& r) { return r.pPreDelayMs; } },
    { Param::predelayNote, "bPreDelayNote", [](const LearnRecord& r) { return static_cast<float>(r.pPreDelayNote); } },
    { Param::brightness, "bBrightness", [](const LearnRecord& r) { return r.pBrightness; } },
    { Param::lowcut, "bLowCut", [](const LearnRecord& r) { return r.pLowCutHz; } },
    { Param::erTrim, "bErTrim", [](const LearnRecord& r) { return r.pErTrimDb; } },
    { Param::cleanShaping, "bCleanShaping", [](const LearnRecord& r) { return r.pCleanShaping; } },
    { Param::shapeSibilance, "bShapeSibilance", [](const LearnRecord& r) { return r.pShapeSibilance; } },
    { Param::shapeBreath, "bShapeBreath", [](const LearnRecord& r) { return r.pShapeBreath; } },
    { Param::shapeAttack, "bShapeAttack", [](const LearnRecord& r) { return r.pShapeAttack; } },
    { Param::cleanUnmask, "bCleanUnmask", [](const LearnRecord& r) { return r.pCleanUnmask; } },
    { Param::size, "bSize", [](const LearnRecord& r) { return r.pSize; } },
    { Param::mix, "bMix", [](const LearnRecord& r) { return r.pMix; } },
};

inline constexpr int learnTargetCount = static_cast<int>(std::size(learnTargets));
inline constexpr int mixTargetIndex = learnTargetCount - 1;

// The target's index in learnTargets, or -1 when Learn leaves the parameter alone.
constexpr int learnTargetIndex(Param param)
{
    for (int i = 0; i < learnTargetCount; ++i)
        if (learnTargets[i].param == param)
            return i;
    return -1;
}
} // namespace zq6
