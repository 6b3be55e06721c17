#pragma once
// The video-refresh switch as the hosts see it: while off the monitor shows black.
#include "platform/video_refresh.h"

bool VideoRefreshEnabled();
