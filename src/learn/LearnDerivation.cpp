/*
 * Turns a source choice, a Character choice, optional measured features and a host tempo into one
 * record of proposed parameter values. deriveLearnSettings keeps valid features, or fills neutral
 * ones from the source preset, and settles the effective Character, which the Auto rule may
 * override by scoring gap and attack. It then derives one gap in seconds and passes it with the
 * beat length to the time proposals. Tone and shaping come from the features alone, so the
 * features and the override must be in the record before the proposal helpers run.
 */
#include "LearnDerivation.h"

#include "../dsp/Clamp.h"
#include "../params/EffectiveTimes.h"
#include "CharacterScale.h"
#include "SourcePresets.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
constexpr bool isCharacter(int value)
{
    return value >= room && value <= plate;
}

bool isUsableTempo(double tempo)
{
    return std::isfinite(tempo) && tempo >= 20.0 && tempo <= 300.0;
}

// The gap the Auto rule weighs, in seconds, or in half beats when a tempo is known; 0 when unknown.
float autoRuleGap(const LearnFeatures& features)
{
    // The median gap wins. Otherwise the onset rate is used, but only from 0.05 per second, so a
    // gap taken from it is at most 20 s.
    float gap = 0.0f;
    if (features.fGapMedianSec > 0.0f)
        gap = features.fGapMedianSec;
    else if (features.fOnsetsPerSec >= 0.05f)
        gap = 1.0f / features.fOnsetsPerSec;
    if (gap > 0.0f && features.fTempoBpm > 1.0f)
        gap = static_cast<float>(gap / (60.0 / features.fTempoBpm) * 0.5);
    return gap;
}

void describeNeutrally(LearnFeatures& features, const SourcePreset& preset, double tempo)
{
    // Reference levels equal to the preset's make proposeTone return the preset's own low cut and
    // brightness, and an attack sharpness of 0.5 leaves its ER trim unchanged.
    features.fLowDb = preset.lowRefDb;
    features.fHighDb = preset.highRefDb;
    // These give sibilance and breath terms of half their preset weights in proposeShaping: (-21 +
    // 28) / 14 = 0.5 and 0.125 * 4 = 0.5.
    features.fSibilanceDb = -21.0f;
    features.fBreathShare = 0.125f;
    features.fAttackSharp = 0.5f;
    features.fLevelDb = -100.0f;
    features.fTempoBpm = isUsableTempo(tempo) ? static_cast<float>(tempo) : 0.0f;
}

// Picks, among the eight note values, the one nearest the pre-delay on a log scale, so notes twice
// and half as long are equally far. The pre-delay is floored at 1 ms to keep the logarithm finite,
// and ties keep the lower index.
int nearestNoteIndex(double preDelayMs, double beatSeconds)
{
    int best = 0;
    double bestDistance = 0.0;
    for (int n = 0; n < 8; ++n)
    {
        const auto distance = std::abs(std::log(noteValueBeats[n] * beatSeconds * 1000.0 / std::max(preDelayMs, 1.0)));
        if (n == 0 || distance < bestDistance)
        {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

// Sets the time proposals from the gap G and the beat length b.
void proposeTimes(LearnRecord& r, const SourcePreset& preset, const CharacterScale& scale, float gap, bool tempoKnown,
                  double beat)
{
    // The beat count is rounded to quarter beats within the Decay Beats range: with a 0.5 s beat,
    // 1.3 s gives 2.6 beats and round(10.4) / 4 = 2.5.
    auto decay = std::clamp(preset.decayFactor * gap * scale.decayScale, preset.decayMinSeconds, preset.decayMaxSeconds);
    r.pDecayBeats = static_cast<float>(std::clamp(std::round(decay / beat * 4.0) / 4.0, 0.25, 32.0));
    // With a known tempo the seconds are rebuilt from the rounded beats (2.5 beats → 1.25 s), so
    // both decay parameters agree.
    if (tempoKnown)
        decay = static_cast<float>(r.pDecayBeats * beat);
    r.pDecaySeconds = std::clamp(decay, 0.1f, 20.0f);

    const auto preDelay = std::clamp(preset.preDelayFactor * gap * 1000.0f * scale.preDelayScale, preset.preDelayMinMs,
                                     preset.preDelayMaxMs);
    r.pPreDelayMs = std::clamp(preDelay, 0.0f, 500.0f);
    r.pPreDelayNote = nearestNoteIndex(r.pPreDelayMs, beat);
}

void proposeTone(LearnRecord& r, const SourcePreset& preset)
{
    const auto& f = r.features;
    // Each 10 dB of low level above the reference multiplies the low cut by 2^1.2 (about 2.3).
    // Brightness drops 0.01 per extra dB of high level, and an attack sharpness of 1.0 adds 3 dB
    // of ER trim.
    r.pLowCutHz = std::clamp(preset.lowCutHz * std::exp2((f.fLowDb - preset.lowRefDb) * 0.12f), 30.0f, 600.0f);
    r.pBrightness = std::clamp(preset.brightness - (f.fHighDb - preset.highRefDb) * 0.01f, 0.3f, 0.7f);
    r.pErTrimDb = std::clamp(preset.erTrimDb + 6.0f * (f.fAttackSharp - 0.5f), -9.0f, 9.0f);
}

// Shaping amount and the three shares, the largest share being 1.
void proposeShaping(LearnRecord& r, const SourcePreset& preset)
{
    const auto& f = r.features;
    const auto sibilance = clamp01(preset.sibilanceWeight * (f.fSibilanceDb + 28.0f) / 14.0f);
    const auto breath = clamp01(preset.breathWeight * f.fBreathShare * 4.0f);
    const auto attack = clamp01(preset.transientBase + 0.4f * (f.fAttackSharp - 0.5f));
    const auto largest = std::max({ sibilance, breath, attack });
    // With every share under 0.02, shaping is off and the shares stay at 1, their parameter
    // defaults. This also avoids dividing by a near-zero largest.
    if (largest < 0.02f)
    {
        r.pCleanShaping = 0.0f;
        r.pShapeSibilance = r.pShapeBreath = r.pShapeAttack = 1.0f;
        return;
    }
    // Example: shares 0.6, 0.3 and 0.45 give an amount of 0.6 and shares of 1, 0.5 and 0.75.
    r.pCleanShaping = largest;
    r.pShapeSibilance = sibilance / largest;
    r.pShapeBreath = breath / largest;
    r.pShapeAttack = attack / largest;
}
} // namespace

int effectiveCharacter(int choice, int group, int entry, int spaceOverride)
{
    // Choices 1 to 4 pick a Character directly; any other value, 0 included, goes to the Auto
    // choice.
    if (choice >= 1 && choice <= 4)
        return choice - 1;
    return autoCharacter(group, entry, spaceOverride);
}

int autoCharacter(int group, int entry, int spaceOverride)
{
    // An override outside the Character range, such as -1, means the preset's default.
    return isCharacter(spaceOverride) ? spaceOverride : sourcePreset(group, entry).defaultCharacter;
}

int autoRuleOverride(const LearnFeatures& features, int defaultCharacter)
{
    // Each score adds a gap term, dropped when no gap is known, to an attack term. The first score
    // rises as the gap falls from 0.4 to 0.12 and as attack rises from 0.45 to 0.85. The second
    // rises with the gap from 0.35 to 1 and as attack falls from 0.55 to 0.15. The third peaks at
    // attack 0.5 and gap 0.4. The fourth reuses the first's attack term.
    const auto x = autoRuleGap(features);
    const auto hasGap = x > 0.0f;
    const auto a = features.fAttackSharp;
    const auto gapTerm = [hasGap](float term) { return hasGap ? term : 0.0f; };
    const float scores[4] = {
        gapTerm(2.0f * clamp01((x - 0.4f) / -0.28f)) + 1.5f * clamp01((a - 0.45f) / 0.4f),
        gapTerm(2.0f * clamp01((x - 0.35f) / 0.65f)) + 1.5f * clamp01((a - 0.55f) / -0.4f),
        std::max(0.0f, 1.0f - std::abs(a - 0.5f) / 0.2f) + gapTerm(std::max(0.0f, 1.0f - 4.0f * std::abs(x - 0.4f))),
        gapTerm(1.5f * clamp01((x - 0.35f) / 0.65f)) + 1.5f * clamp01((a - 0.45f) / 0.4f),
    };

    // The best of the other Characters, with ties going to the lower one, must beat the default by
    // 1.5. Example: gap 0.1, attack 0.9, with the second Character as default: the first scores 2
    // + 1.5 = 3.5 and the default scores 0, so the first is returned.
    int best = -1;
    for (int c = room; c <= plate; ++c)
        if (c != defaultCharacter && (best < 0 || scores[c] > scores[best]))
            best = c;
    const auto defaultScore = isCharacter(defaultCharacter) ? scores[defaultCharacter] : 0.0f;
    return scores[best] - defaultScore >= 1.5f ? best : -1;
}

LearnDerivation deriveLearnSettings(const std::optional<LearnFeatures>& features, int group, int entry, int choice,
                                    double tempo)
{
    const auto g = foldSourceGroup(group);
    const auto e = foldSourceEntry(g, entry);
    const auto& preset = sourcePresets[g][e];

    LearnDerivation result;
    auto& r = result.record;
    // Only features marked valid are used and may override the Character. Otherwise the neutral
    // description stands and the host tempo supplies the beat.
    if (features.has_value() && features->fValid == 1)
    {
        r.features = *features;
        r.sSpaceOverride = autoRuleOverride(r.features, preset.defaultCharacter);
    }
    else
    {
        describeNeutrally(r.features, preset, tempo);
    }
    r.features.sourceGroup = g;
    r.features.sourceEntry = e;

    result.effectiveCharacter = effectiveCharacter(choice, g, e, r.sSpaceOverride);
    const auto& scale = characterScaleFor(result.effectiveCharacter);

    const auto tempoBpm = r.features.fTempoBpm;
    const auto tempoKnown = tempoBpm > 1.0f;
    // With no tempo a 0.5 s beat is assumed, so Decay Beats still gets a value.
    const auto beat = tempoKnown ? 60.0 / tempoBpm : 0.5;
    r.pTempoKnown = tempoKnown ? 1 : 0;
    r.pTempoBpm = tempoKnown ? tempoBpm : 0.0f;

    // fGapP75Sec, or the preset's gap when it is absent, is limited to 0.08 to 4 s. With a tempo
    // it then snaps to whole half beats, never fewer than one: at 120 BPM, 0.6 s gives round(2.4)
    // = 2 halves (0.5 s), and 0.08 s gives 0.25 s.
    auto gap = std::clamp(r.features.fGapP75Sec > 0.0f ? r.features.fGapP75Sec : preset.defaultGapSeconds, 0.08f, 4.0f);
    if (tempoKnown)
        gap = static_cast<float>(std::max(1.0, std::round(gap / (beat / 2.0))) * beat / 2.0);
    r.pGapUsedSec = gap;

    r.pSize = clamp01(preset.size + scale.sizeOffset);
    r.pMix = sourceMix[g][e];
    r.pCleanUnmask = preset.unmask;
    proposeTimes(r, preset, scale, gap, tempoKnown, beat);
    proposeTone(r, preset);
    proposeShaping(r, preset);
    return result;
}
} // namespace zq6
