#pragma once
// What the monitor shows, the same in every host: video memory, all black while the video refresh is off
// or graphics mode is not on, and the mouse driver's cursor drawn over it while it is visible (the cursor
// is never part of video memory).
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
