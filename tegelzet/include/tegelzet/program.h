#pragma once
// TEGELZET, the image-to-icon converter: start-up to the main menu, which never returns.
namespace tegelzet {
[[noreturn]] void Program();
}
