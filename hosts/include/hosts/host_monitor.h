#pragma once
// What the monitor shows, the same in every host: video memory, all black while the video refresh is off
// or graphics mode is not on, and the mouse driver's cursor drawn over it while it is visible (the cursor
// is never part of video memory); and the bookkeeping of the hosts that show it as it runs, which tells
// them whether a frame is worth showing.
#include "platform/host/graph.h"
#include "platform/host/mouse.h"
#include "platform/host/video_refresh.h"

#include <algorithm>
#include <cstdint>
#include <span>

inline bool MonitorDark() {
    return !VideoRefreshEnabled() || !GraphActive();
}

// Fills frame (ScreenWidth * ScreenHeight colour indices) with the monitor's picture; withCursor false
// leaves the cursor out.
inline void MonitorPicture(std::span<std::uint8_t> frame, bool withCursor = true) {
    if (MonitorDark()) {
        std::fill(frame.begin(), frame.end(), std::uint8_t{0});
        return;
    }
    const std::span<const std::uint8_t> video = VideoMemory();
    std::copy_n(video.begin(), std::min(video.size(), frame.size()), frame.begin());
    if (withCursor) MouseDriverDrawCursor(frame);
}

// What a host showed last: the generations of video memory and of the cursor, and whether it was dark.
struct ShownFrame {
    bool stale = true; // nothing shown yet, or what was shown is gone (the window exposed, text mode)
    std::uint64_t video = 0;
    std::uint64_t cursor = 0;
    bool dark = false;
};

// Whether the monitor may now show other than what was shown: while it is dark, a change of video
// memory or of the cursor shows nothing.
inline bool FramePending(const ShownFrame& shown) {
    const bool dark = MonitorDark();
    return shown.stale || dark != shown.dark ||
           (!dark && (VideoGeneration() != shown.video || MouseDriverGeneration() != shown.cursor));
}

// Records that the monitor's picture of this moment was shown.
inline void FrameShown(ShownFrame& shown) {
    shown = {
        .stale = false, .video = VideoGeneration(), .cursor = MouseDriverGeneration(), .dark = MonitorDark()};
}
