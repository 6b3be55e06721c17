// The video refresh switch of the VGA BIOS (interrupt 10h, AH = 12h, BL = 36h).
#include "platform/host/video_refresh.h"

namespace {

struct VideoRefreshState {
    bool on = true;
};

VideoRefreshState& Refresh() {
    static VideoRefreshState state;
    return state;
}

} // namespace

void SetVideoRefresh(bool on) {
    Refresh().on = on;
}
bool VideoRefreshEnabled() {
    return Refresh().on;
}
