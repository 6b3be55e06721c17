/*
 * POSIX streams already pass bytes through untranslated, so the call does nothing.
 */
#include "hosts/host_streams.h"

void StandardStreamsAsBytes() {}
