#pragma once
// The answer to what the user typed or chose and the machine refuses: a path the directory dialog
// cannot enter, a name SAVE cannot create, an icon LOAD cannot open.
void RefusalTone();
