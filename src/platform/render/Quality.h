// How much the picture may cost. `High` smooths edges (multisampling) and casts shadows from the
// sun (a shadow map); `Low` draws plain edges and the blob shadows only. `Auto` starts high and
// steps down for good once frames have been too slow for a second: a tier that flips back and
// forth looks worse than either.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

namespace platform {

enum class QualityTier { High, Low };
enum class QualityMode { High, Low, Auto };

// "high", "low", "auto"; nothing for another text.
std::optional<QualityMode> ParseQualityMode(std::string_view text);
const char* QualityName(QualityTier tier);

class AutoQuality {
public:
    // A frame slower than this (start to start) is too slow.
    static constexpr double kSlowFrame = 0.020;
    // Over the last second of frames, more than half too slow steps down.
    static constexpr double kWindow = 1.0;
    // A frame this long is a stall (loading, a dragged window), not the device's pace: it starts
    // the window again.
    static constexpr double kStall = 0.25;

    explicit AutoQuality(QualityMode mode)
        : tier_(mode == QualityMode::Low ? QualityTier::Low : QualityTier::High),
          adapts_(mode == QualityMode::Auto) {}

    QualityTier Tier() const { return tier_; }
    // One frame took `seconds`. True when that stepped the tier down.
    bool Frame(double seconds);

private:
    QualityTier tier_;
    bool adapts_;
    std::deque<double> window_;
    double windowSeconds_ = 0;
    std::size_t slowFrames_ = 0;
};

}  // namespace platform
