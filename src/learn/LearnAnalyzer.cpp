/*
 * Analyses one stream of samples at three time scales. Each sample feeds the attack envelope and
 * adds its energy to running hop sums for the full band, eight octave band-passes and a two-stage
 * sibilance band-pass. Each completed hop runs the onset detectors. Each block of
 * AnalyzerTiming::hopsPerBlock hops judges its level, and only valid blocks add energy, onsets and
 * levels to the totals. configure must run before feeding, since it designs the filters and
 * reserves every list. computeLearnFeatures then reduces the totals and lists to LearnFeatures
 * without changing any state.
 */
#include "LearnAnalyzer.h"

#include "LearnStatistics.h"

#include <algorithm>
#include <cmath>

namespace zq6
{
namespace
{
constexpr std::array<double, LearnAnalyzer::bandCount> bandCentresHz { 63.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0 };
// Low bands ring longer after a note starts, so they need a larger rise to count as an onset.
constexpr std::array<float, LearnAnalyzer::bandCount> bandThresholdsDb { 12.0f, 10.0f, 8.0f, 7.0f, 6.0f, 6.0f, 6.0f, 6.0f };
// twoQ for the octave bands, giving Q = 1.41.
constexpr double octaveTwoQ = 2.82;
constexpr double sibilanceCentreHz = 7000.0;
constexpr double sibilanceTwoQ = 2.4;

constexpr float fullBandThresholdDb = 6.0f;
constexpr float fullBandEnableDb = -50.0f;
constexpr float bandEnableDb = -65.0f;
constexpr float bandBelowFullBandDb = 40.0f;
constexpr float validBlockDb = -60.0f;
constexpr int holdHopsAfterGap = 3;
// The mode value that means send; configure maps any other mode to 0.
constexpr int sendMode = 1;

// A band takes part in the crowded choice only with at least this share (-35 dB) of the loudest
// band's total energy.
constexpr double crowdedEnergyRatio = 3.1622776601683795e-4; // 10^-3.5
constexpr float breathMinBelowP90Db = 12.0f;
constexpr float breathMaxBelowP90Db = 35.0f;
constexpr float breathMinFlatness = 0.2f;
constexpr float softestAttackMs = 80.0f;

// A 0 dB band-pass, cleared, its centre kept between 5 Hz and 0.4 of the rate; twoQ is twice its Q.
void startBandPass(Biquad& filter, double rate, double centreHz, double twoQ) noexcept
{
    // At 16 kHz, the 8 kHz band is placed at 6.4 kHz instead.
    const double limited = std::min(centreHz, 0.4 * rate);
    filter.setDesign(designBandPass(limited < 5.0 ? 5.0 : limited, twoQ / 2.0, rate));
    filter.clear();
}

float powerDb(double meanPower)
{
    // The 1e-12 floor keeps silence at -120 dB rather than minus infinity.
    return static_cast<float>(10.0 * std::log10(std::max(1.0e-12, meanPower)));
}

float logOdds(double share)
{
    // A share of 0.5 gives 0 dB and 0.9 about +9.5 dB; the clamp turns 0 and 1 into about -60 and
    // +60 dB.
    const double s = std::clamp(share, 1.0e-6, 0.999999);
    return static_cast<float>(10.0 * std::log10(s / (1.0 - s)));
}

template <typename T>
void appendCapped(std::vector<T>& list, T value, int capacity) noexcept
{
    // Values past capacity are dropped, so appends stay inside the space reserveList set aside.
    if (static_cast<int>(list.size()) < capacity)
        list.push_back(value);
}

template <typename T>
void reserveList(std::vector<T>& list, int capacity)
{
    list.clear();
    list.reserve(static_cast<size_t>(capacity));
}

void appendGapMarker(std::vector<std::int64_t>& list) noexcept
{
    // Nothing is added to an empty list or after an entry that is negative.
    if (! list.empty() && list.back() >= 0)
        appendCapped(list, learnStatistics::positionMarker, LearnAnalyzer::onsetCapacity);
}
} // namespace

LearnAnalyzer::LearnAnalyzer()
{
    configure({});
}

void LearnAnalyzer::configure(const AnalyzerConfig& newConfig)
{
    config = newConfig;
    config.mode = newConfig.mode == sendMode ? sendMode : 0;
    // The filters and lists all depend on the timing, so a new config redesigns them and reset
    // clears all state.
    timing = AnalyzerTiming::from(config);
    envelope.prepare(timing);
    for (size_t i = 0; i < bands.size(); ++i)
        startBandPass(bands[i].filter, timing.sampleRate, bandCentresHz[i], octaveTwoQ);
    for (auto& filter : sibilanceFilters)
        startBandPass(filter, timing.sampleRate, sibilanceCentreHz, sibilanceTwoQ);

    reserveList(onsets, onsetCapacity);
    for (auto& band : bands)
        reserveList(band.onsets, onsetCapacity);
    reserveList(validLevels, levelCapacity);
    reserveList(flatness, levelCapacity);
    reserveList(allLevels, levelCapacity);
    reserveList(attacks, attackCapacity);
    reset();
}

void LearnAnalyzer::reset() noexcept
{
    // Unlike discontinuity, this empties every list and counter and restarts the detectors with no
    // hold.
    clearFilters();
    envelope.clear();
    clearRunningSums();
    resetDetectors(0);
    sampleCounter = 0;
    totalEnergy = totalSibilance = 0.0;
    validBlockCount = 0;
    firstValidSample = lastValidSample = -1;
    droppedListening = 0;
    overflows = 0;
    tempo.clear();
    onsets.clear();
    for (auto& band : bands)
    {
        band.totalEnergy = 0.0;
        band.onsets.clear();
    }
    validLevels.clear();
    flatness.clear();
    allLevels.clear();
    attacks.clear();
}

void LearnAnalyzer::addSamples(const float* samples, int count) noexcept
{
    // The loop stops mid-buffer once the target count of valid blocks is reached; the remaining
    // samples are neither analysed nor counted.
    for (int i = 0; i < count && validBlockCount < timing.targetBlocks; ++i)
        analyseSample(samples[i]);
}

void LearnAnalyzer::analyseSample(float x) noexcept
{
    // The envelope gets the sample's position counted from 0, before sampleCounter advances.
    envelope.push(x, sampleCounter);
    const double wide = x;
    hopEnergy += wide * wide;
    for (auto& band : bands)
    {
        const double y = static_cast<float>(band.filter.process(wide));
        band.hopEnergy += y * y;
    }
    // Two identically designed 7 kHz band-passes in series, so the sibilance band falls off more
    // steeply than either alone.
    const auto first = static_cast<float>(sibilanceFilters[0].process(wide));
    const double second = static_cast<float>(sibilanceFilters[1].process(first));
    hopSibilance += second * second;

    ++sampleCounter;
    // hopStep runs after the counter has moved past this sample, so the positions it records point
    // just after the hop's last sample.
    if (++hopPosition == timing.hop)
        hopStep();
}

void LearnAnalyzer::hopStep() noexcept
{
    hopPosition = 0;
    // The hop's mean power in dB; a full-scale sine averages 0.5, about -3 dB.
    const float level = powerDb(hopEnergy / timing.hop);
    // The full-band detector may fire only on hops above -50 dB. A hit sets the block's onset, and
    // a later hit in the same block replaces it.
    if (fullBandDetector.step(level, fullBandThresholdDb, level > fullBandEnableDb))
        blockOnset = sampleCounter;

    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = bands[i];
        const float bandLevel = powerDb(band.hopEnergy / timing.hop);
        // A band may fire only above -65 dB and no more than 40 dB under the full band. With the
        // full band at -20 dB, a band at -62 dB is enabled only if it reaches -60 dB, so it stays
        // off.
        const bool enabled = bandLevel > bandEnableDb && bandLevel >= level - bandBelowFullBandDb;
        if (band.detector.step(bandLevel, bandThresholdsDb[i], enabled))
            band.onsetPosition = sampleCounter;
        band.blockEnergy += band.hopEnergy;
        band.hopEnergy = 0.0;
    }
    blockEnergy += hopEnergy;
    blockSibilance += hopSibilance;
    hopEnergy = hopSibilance = 0.0;

    if (++blockPosition == AnalyzerTiming::hopsPerBlock)
        blockStep();
}

void LearnAnalyzer::blockStep() noexcept
{
    blockPosition = 0;
    // The block's mean power; blocks at or below -60 dB are not valid.
    const float level = powerDb(blockEnergy / timing.block);
    const bool valid = level > validBlockDb;
    // Levels are kept from the first valid block on, quiet blocks included, so silence before it
    // is left out while later pauses stay in.
    if (firstValidSample >= 0 || valid)
        appendCapped(allLevels, level, levelCapacity);
    if (valid)
        addValidBlock(level);

    // The previous block's pending attack is measured before this block's onset can take its
    // place.
    measurePendingAttack();
    // Measured one block later, once up to 50 ms after the onset have been heard.
    if (valid && blockOnset >= 0)
        pendingAttack = blockOnset;

    blockEnergy = blockSibilance = 0.0;
    blockOnset = -1;
    for (auto& band : bands)
    {
        band.blockEnergy = 0.0;
        band.onsetPosition = -1;
    }
}

void LearnAnalyzer::addValidBlock(float level) noexcept
{
    ++validBlockCount;
    if (firstValidSample < 0)
        firstValidSample = sampleCounter - timing.block;
    lastValidSample = sampleCounter;

    totalEnergy += blockEnergy;
    totalSibilance += blockSibilance;
    for (auto& band : bands)
        band.totalEnergy += band.blockEnergy;

    // Levels and flatness are pushed together, so their indices match for measureBreath.
    if (static_cast<int>(validLevels.size()) < levelCapacity)
    {
        validLevels.push_back(level);
        flatness.push_back(blockFlatness());
    }
    // Onsets are kept only from valid blocks.
    if (blockOnset >= 0)
        appendCapped(onsets, blockOnset, onsetCapacity);
    for (auto& band : bands)
        if (band.onsetPosition >= 0)
            appendCapped(band.onsets, band.onsetPosition, onsetCapacity);
}

void LearnAnalyzer::measurePendingAttack() noexcept
{
    if (pendingAttack < 0)
        return;
    if (static_cast<int>(attacks.size()) < attackCapacity)
    {
        // A negative result means no attack was measured, and nothing is stored.
        const float seconds = envelope.measureAttack(pendingAttack, sampleCounter);
        if (seconds >= 0.0f)
            attacks.push_back(seconds);
    }
    pendingAttack = -1;
}

// Geometric over arithmetic mean of the band energies per hertz: near 1 for noise, low for tones.
float LearnAnalyzer::blockFlatness() const noexcept
{
    double logSum = 0.0, sum = 0.0;
    for (size_t i = 0; i < bands.size(); ++i)
    {
        // Each octave band is twice as wide as the one below, so dividing by its centre gives
        // energy per hertz; 1e-18 keeps the log finite.
        const double perHz = bands[i].blockEnergy / bandCentresHz[i] + 1.0e-18;
        logSum += std::log(perHz);
        sum += perHz;
    }
    // Equal per-hertz energies give exactly 1; one band holding all the energy pulls the geometric
    // mean toward 1e-18 and the value toward 0.
    const double value = std::exp(logSum / bandCount) / (sum / bandCount);
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

void LearnAnalyzer::discontinuity(std::int64_t droppedSamples) noexcept
{
    // Filters, sums and envelope restart from silence, and the detectors restart with a hold of
    // holdHopsAfterGap hops.
    clearFilters();
    envelope.clear();
    clearRunningSums();
    resetDetectors(holdHopsAfterGap);
    markGap();
    // Sample positions count only analysed audio, so the lost samples are kept apart.
    if (firstValidSample >= 0)
        droppedListening += std::max<std::int64_t>(0, droppedSamples);
    ++overflows;
}

void LearnAnalyzer::countTick(double hostBpm) noexcept
{
    tempo.countTick(hostBpm);
}

void LearnAnalyzer::clearRunningSums() noexcept
{
    // Partial hop and block sums are discarded, so no hop or block spans a gap.
    hopPosition = blockPosition = 0;
    hopEnergy = hopSibilance = 0.0;
    blockEnergy = blockSibilance = 0.0;
    blockOnset = -1;
    pendingAttack = -1;
    for (auto& band : bands)
    {
        band.hopEnergy = band.blockEnergy = 0.0;
        band.onsetPosition = -1;
    }
}

void LearnAnalyzer::clearFilters() noexcept
{
    for (auto& band : bands)
        band.filter.clear();
    for (auto& filter : sibilanceFilters)
        filter.clear();
}

void LearnAnalyzer::resetDetectors(int holdHops) noexcept
{
    fullBandDetector.reset(holdHops);
    for (auto& band : bands)
        band.detector.reset(holdHops);
}

void LearnAnalyzer::markGap() noexcept
{
    appendGapMarker(onsets);
    for (auto& band : bands)
        appendGapMarker(band.onsets);
    // A level marker is added only once levels are being kept.
    if (! allLevels.empty())
        appendCapped(allLevels, learnStatistics::levelMarkerDb, levelCapacity);
}

LearnFeatures LearnAnalyzer::computeLearnFeatures() const
{
    LearnFeatures features;
    features.mode = config.mode;
    features.sourceGroup = config.sourceGroup;
    features.sourceEntry = config.sourceEntry;
    features.fValid = validBlockCount > 0 ? 1 : 0;
    // Each valid block is timing.block samples, so 100 blocks of 4800 samples at 48 kHz give 10 s.
    features.fValidSeconds = static_cast<float>(static_cast<double>(validBlockCount) * timing.block / timing.sampleRate);
    // Without valid blocks, only mode, source and the validity fields are filled.
    if (validBlockCount == 0)
        return features;

    // Positions count analysed samples only: lost audio is already outside the span.
    features.fSpanSeconds = static_cast<float>(std::max(0.0, static_cast<double>(lastValidSample - firstValidSample) / timing.sampleRate));
    features.fLevelDb = powerDb(totalEnergy / (static_cast<double>(validBlockCount) * timing.block));
    // Only send mode computes band rates and picks a crowded band; otherwise the rates stay zero.
    const auto rates = config.mode == sendMode ? bandOnsetRates(features.fSpanSeconds) : std::array<double, bandCount> {};
    if (config.mode == sendMode)
        features.fCrowdedBand = crowdedBand(rates);
    measureOnsets(features);
    measureTonalBalance(features, rates);
    measureSibilance(features);
    measureBreath(features);
    measureAttacks(features);
    features.fTempoBpm = tempo.estimate();
    return features;
}

std::array<double, LearnAnalyzer::bandCount> LearnAnalyzer::bandOnsetRates(float spanSeconds) const
{
    std::array<double, bandCount> rates {};
    if (spanSeconds > 0.0f)
        for (size_t i = 0; i < bands.size(); ++i)
            rates[i] = learnStatistics::countPositions(bands[i].onsets) / static_cast<double>(spanSeconds);
    return rates;
}

// In a mix the band with the most onsets (among those with a real share of the energy) carries
// the rhythm; -1 when no band has onsets.
int LearnAnalyzer::crowdedBand(const std::array<double, bandCount>& rates) const
{
    double maxEnergy = 0.0;
    for (const auto& band : bands)
        maxEnergy = std::max(maxEnergy, band.totalEnergy);
    int crowded = -1;
    for (size_t i = 0; i < bands.size(); ++i)
    {
        // With every total at zero, each band passes, since 0 >= 0.
        const bool loudEnough = bands[i].totalEnergy >= maxEnergy * crowdedEnergyRatio;
        // Only a strictly higher rate wins, so ties keep the lower band and a band with rate 0 is
        // never chosen.
        const bool faster = rates[i] > (crowded < 0 ? 0.0 : rates[static_cast<size_t>(crowded)]);
        if (loudEnough && faster)
            crowded = static_cast<int>(i);
    }
    return crowded;
}

void LearnAnalyzer::measureOnsets(LearnFeatures& features) const
{
    // Onsets come from the crowded band when there is one, otherwise from the full-band detector.
    const auto& list = features.fCrowdedBand >= 0 ? bands[static_cast<size_t>(features.fCrowdedBand)].onsets : onsets;
    features.fOnsetCount = learnStatistics::countPositions(list);
    if (features.fSpanSeconds > 0.0f)
        features.fOnsetsPerSec = static_cast<float>(features.fOnsetCount / static_cast<double>(features.fSpanSeconds));

    auto gaps = learnStatistics::summariseGaps(learnStatistics::onsetGaps(list, timing.sampleRate));
    // With fewer than 3 onset gaps, gaps between level events in allLevels are tried, and used
    // only if there are at least 3.
    if (gaps.count < 3)
    {
        const auto fallback = learnStatistics::summariseGaps(
            learnStatistics::levelEventGaps(allLevels, timing.block / timing.sampleRate));
        if (fallback.count >= 3)
            gaps = fallback;
    }
    features.fGapCount = gaps.count;
    features.fGapMedianSec = gaps.median;
    features.fGapP75Sec = gaps.p75;
}

void LearnAnalyzer::measureTonalBalance(LearnFeatures& features, const std::array<double, bandCount>& rates) const
{
    std::array<double, bandCount> energies {};
    for (size_t i = 0; i < bands.size(); ++i)
        energies[i] = bands[i].totalEnergy;
    if (features.fCrowdedBand >= 0)
    {
        // Weigh the bands by how busy they are next to the crowded one.
        const double crowdedRate = rates[static_cast<size_t>(features.fCrowdedBand)];
        for (size_t i = 0; i < bands.size(); ++i)
            energies[i] *= std::pow(rates[i] / crowdedRate, 4.0);
    }
    double all = 0.0;
    for (const auto energy : energies)
        all += energy;
    // The low share is the 63 to 250 Hz bands and the high share the 4 and 8 kHz bands. With no
    // energy both are 0, which logOdds maps to about -60 dB.
    const double low = all > 0.0 ? (energies[0] + energies[1] + energies[2]) / all : 0.0;
    const double high = all > 0.0 ? (energies[6] + energies[7]) / all : 0.0;
    features.fLowDb = logOdds(low);
    features.fHighDb = logOdds(high);
}

void LearnAnalyzer::measureSibilance(LearnFeatures& features) const
{
    // Sibilance relative to the total energy of valid blocks; -120 dB when there is no energy.
    const double ratio = totalEnergy > 0.0 ? totalSibilance / totalEnergy : 0.0;
    features.fSibilanceDb = powerDb(ratio);
}

// Breath: blocks well below the loud ones (12 to 35 dB under the 90th percentile) that sound
// like noise.
void LearnAnalyzer::measureBreath(LearnFeatures& features) const
{
    if (validLevels.empty())
        return;
    // Example: with the 90th percentile at -20 dB, a block at -40 dB with flatness 0.3 counts as
    // breath; a block at -60 dB, 40 dB below, does not.
    const float p90 = learnStatistics::quantile(validLevels, 0.9);
    int breaths = 0;
    for (size_t j = 0; j < validLevels.size(); ++j)
    {
        const float below = p90 - validLevels[j];
        if (below >= breathMinBelowP90Db && below <= breathMaxBelowP90Db && flatness[j] >= breathMinFlatness)
            ++breaths;
    }
    // The share is among the valid blocks kept in validLevels, which holds at most levelCapacity.
    features.fBreathShare = static_cast<float>(breaths) / static_cast<float>(validLevels.size());
}

void LearnAnalyzer::measureAttacks(LearnFeatures& features) const
{
    features.fAttackCount = static_cast<int>(attacks.size());
    if (attacks.empty())
        return;
    std::vector<float> milliseconds(attacks.size());
    std::transform(attacks.begin(), attacks.end(), milliseconds.begin(), [](float s) { return s * 1000.0f; });
    const float median = learnStatistics::quantile(std::move(milliseconds), 0.5);
    // The median in ms on a log scale: 1 ms or less gives 1, about 9 ms (√80) gives 0.5, and 80 ms
    // or more clamps to 0.
    const double sharpness = 1.0 - std::log(std::max(1.0f, median)) / std::log(static_cast<double>(softestAttackMs));
    features.fAttackSharp = static_cast<float>(std::clamp(sharpness, 0.0, 1.0));
}
} // namespace zq6
