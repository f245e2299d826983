/*
 * Converts between quality names and values, and judges frame times through a queue with a running
 * sum and slow count, so that no frame needs the whole queue added up again.
 */
#include "platform/render/Quality.h"

namespace platform {

std::optional<QualityMode> ParseQualityMode(std::string_view text) {
    if (text == "high") return QualityMode::High;
    if (text == "low") return QualityMode::Low;
    if (text == "auto") return QualityMode::Auto;
    return std::nullopt;
}

const char* QualityName(QualityTier tier) { return tier == QualityTier::High ? "high" : "low"; }

bool AutoQuality::Frame(double seconds) {
    if (!adapts_ || tier_ == QualityTier::Low) return false;
    if (seconds >= kStall) {
        window_.clear();
        windowSeconds_ = 0;
        slowFrames_ = 0;
        return false;
    }
    window_.push_back(seconds);
    windowSeconds_ += seconds;
    slowFrames_ += seconds > kSlowFrame;
    // Keep the fewest latest frames that still span the window.
    while (windowSeconds_ - window_.front() >= kWindow) {
        windowSeconds_ -= window_.front();
        slowFrames_ -= window_.front() > kSlowFrame;
        window_.pop_front();
    }
    // At 30 ms a frame, the 34th first fills the window (1.02 s), and 68 > 34 steps down; exactly
    // half slow does not.
    if (windowSeconds_ < kWindow || slowFrames_ * 2 <= window_.size()) return false;
    tier_ = QualityTier::Low;
    return true;
}

}  // namespace platform
