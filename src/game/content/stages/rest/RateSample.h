#pragma once

#include <initializer_list>
#include <vector>

namespace vorlane {

/// Amounts per minute of play, as moving averages that are kept in the preferences.
/// Amounts and time gather in a window, which is folded into the averages when it is full.
class RateSample {
public:
    static constexpr float WINDOW_SEC = 60;
    static constexpr float TAU_SEC = 1800;  ///< A window weighs its share of this.
    static constexpr float MIN_SAMPLE_SEC = 300;

    /// Loads one rate from each key. Rates are then named by their position in this list.
    RateSample(std::initializer_list<const char*> rateKeys, const char* secondsKey);

    /// Whether enough play has been folded for the rates to be trusted.
    bool HasSample() const { return _sampleSec >= MIN_SAMPLE_SEC; }
    double PerMin(int rate) const { return rates.at(rate).perMin; }
    float WindowSeconds() const { return _winSec; }

    void Add(int rate, double amount) { rates.at(rate).inWindow += amount; }
    void AddSeconds(float seconds);
    void Fold();
    void Reset();

private:
    struct Rate {
        const char* key;
        double perMin = 0;
        double inWindow = 0;
    };

    void Save() const;

    std::vector<Rate> rates;
    const char* sampleSecKey;
    float _sampleSec;
    float _winSec = 0;
};

}  // namespace vorlane
