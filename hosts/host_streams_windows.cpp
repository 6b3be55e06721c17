/*
 * Puts stdin, stdout and stderr in binary mode, so line ends and Ctrl-Z pass unchanged.
 */
#include "hosts/host_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void StandardStreamsAsBytes() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
