// The hosts' frame bookkeeping: a frame is due once anything the monitor shows may have changed since
// the last one shown, and not before.
#include "graph_fixture.h"
#include "hosts/host_monitor.h"
#include "platform/graph.h"
#include "platform/host/mouse.h"
#include "platform/mouse.h"
#include "platform/video_refresh.h"

namespace {

// Checks when a host must draw a new frame: the tests change the picture, the cursor or the video
// refresh and ask FramePending about one ShownFrame record. FrameShown brings that record up to
// date, so it has to run before the change under test. MouseFunction calls the mouse driver's
// interrupt with nothing but the function number set.
void MouseFunction(std::uint16_t ax) {
    MouseDriverRegisters regs;
    regs.ax = ax;
    MouseDriverInterrupt(regs);
}

class ShownFrames : public GraphTest {};

TEST_F(ShownFrames, AFrameIsDueBeforeAnyIsShownAndWhenWhatWasShownIsGone) {
    ShownFrame shown;
    EXPECT_TRUE(FramePending(shown));
    FrameShown(shown);
    EXPECT_FALSE(FramePending(shown));
    shown.stale = true; // the window exposed, or text mode
    EXPECT_TRUE(FramePending(shown));
}

TEST_F(ShownFrames, EachChangeOfWhatTheMonitorShowsMakesAFrameDueUntilItIsShown) {
    struct Change {
        const char* what;
        void (*make)();
    };
    // The order matters: the cursor must be shown before its move can count, and it is hidden
    // again before the refresh goes off, so each step is a change of its own.
    const Change changes[] = {
        {"a pixel drawn", [] { PutPixel(10, 10, 14); }},
        {"the cursor shown", [] { MouseFunction(1); }},
        {"the shown cursor moved", [] { MouseDriverMotion(200, 100); }},
        {"the cursor hidden", [] { MouseFunction(2); }},
        {"the video refresh off", [] { SetVideoRefresh(false); }},
        {"the video refresh on", [] { SetVideoRefresh(true); }},
    };
    MouseFunction(0);
    ShownFrame shown;
    FrameShown(shown);
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(FramePending(shown)) << change.what;
        FrameShown(shown);
        EXPECT_FALSE(FramePending(shown)) << change.what;
    }
}

TEST_F(ShownFrames, WhileTheMonitorIsDarkNeitherDrawingNorTheCursorMakesAFrameDue) {
    MouseFunction(0);
    MouseFunction(1);
    SetVideoRefresh(false);
    ShownFrame shown;
    FrameShown(shown);
    PutPixel(10, 10, 14);
    MouseDriverMotion(300, 200);
    EXPECT_FALSE(FramePending(shown));
    // The pixel and the cursor's move from the dark time become visible only now.
    SetVideoRefresh(true);
    EXPECT_TRUE(FramePending(shown));
}

} // namespace
