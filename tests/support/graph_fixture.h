#pragma once
// A freshly initialised screen on the replay host, for the tests of the graphics library and the hosts.
#include "hosts/replay/host_replay.h"
#include "platform/host/graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class GraphTest : public testing::Test {
  protected:
    void SetUp() override {
        ReplaySetUp({});
        int driver = VGA;
        int mode = VGAHi;
        RegisterBGIdriver();
        InitGraph(driver, mode, "resultaat");
        RegisterBGIfont();
        ClearViewPort();
    }

    static int At(int x, int y) { return VideoMemory()[static_cast<std::size_t>(y) * ScreenWidth + x]; }
    static std::vector<std::uint8_t> Screen() { return {VideoMemory().begin(), VideoMemory().end()}; }
    static void Fill(int x1, int y1, int x2, int y2, int colour) {
        SetFillStyle(SolidFill, colour);
        Bar(x1, y1, x2, y2);
    }
    // Set pixels (not colour 0) in the rectangle, both corners included.
    static int CountSet(int x1, int y1, int x2, int y2) {
        int count = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) count += At(x, y) != 0;
        return count;
    }
};
