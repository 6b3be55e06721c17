// Headless host: a virtual clock that never sleeps and a scripted user. The script is parsed once into
// timed events; the clock's every step applies the events that have come due.
#include "hosts/replay/host_replay.h"

#include "hosts/host_buttons.h"
#include "hosts/host_cp437.h"
#include "hosts/host_keys.h"
#include "hosts/host_monitor.h"
#include "hosts/png_writer.h"
#include "platform/host.h"
#include "platform/host/graph.h"
#include "platform/host/keyboard.h"
#include "platform/host/mouse.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "platform/video_refresh.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

enum class EventKind : std::uint8_t { Move, Buttons, Key, ExtendedKey, CtrlC, CtrlBreak, Type, Shot, Screen };

struct ScriptEvent {
    std::int64_t atUs = 0; // script time
    EventKind kind = EventKind::Key;
    // For Buttons, a is the whole button word after the change, not just the button that changed.
    int a = 0, b = 0; // x and y, the button word, or the key code
    std::string file; // the shot's file, or the character codes of a type line (one event for them all)
    int line = 0;
};

// Shared by the loader, the clock step and the tone lines; ReplaySetUp replaces it whole, so
// nothing carries over between runs.
struct ReplayState {
    // In ascending atUs, since parsing only moves time forward; HostAdvance relies on this and
    // looks at the front event alone.
    std::vector<ScriptEvent> events;
    std::size_t nextEvent = 0;
    // The sum of all waits and clicks, so it can lie past the last event: a key followed by "wait
    // 500" puts the key at 0 and the end at 500000.
    std::int64_t scriptEndUs = 0;
    bool scriptLoaded = false;
    // Script time counts from this clock reading, taken when the machine is set up.
    std::int64_t baseUs = 0;
    // Absolute clock time of the next thing to do, so that the common call is one comparison.
    std::int64_t nextDueUs = std::numeric_limits<std::int64_t>::max();
    unsigned toneHz = 0;
};

ReplayState& Replay() {
    static ReplayState state;
    return state;
}

constexpr std::int64_t MaxMs = ReplayLongestWaitMs;
constexpr std::int64_t MaxScriptMs = ReplayLongestScriptMs;
constexpr long long MaxCoordinate = 1'000'000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words are views into text and must not outlive it.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Collects a script apart from ReplayState, so a bad line leaves whatever was loaded before
// untouched.
struct ParseState {
    std::vector<ScriptEvent> events;
    std::int64_t timeUs = 0;
    // The buttons held at this point of the script; press, release and click change one bit and
    // send the whole word.
    int buttons = 0;
    int line = 0;
    std::string error;

    // Returns false so that a parser can record the error and give up in one return statement.
    bool Fail(const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    // Stamps the event with the time reached so far, so AddTime has to run before the events it is
    // meant to delay.
    void Add(EventKind kind, int a = 0, int b = 0, std::string file = {}) {
        events.push_back({timeUs, kind, a, b, std::move(file), line});
    }
};

// Appends rather than prepends: GCC 12 warns wrongly about "literal" + std::string at -O3.
std::string Quoted(std::string_view word) {
    std::string quoted(1, '"');
    quoted.append(word);
    quoted += '"';
    return quoted;
}

bool ParseNumber(ParseState& s, std::string_view word, long long low, long long high, long long& value) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    const bool whole = end == word.data() + word.size();
    // On overflow from_chars still moves end past the digits, so twenty nines count as a whole
    // number and get the range message below, while "12x" fails here. A leading '+' fails here
    // too, as from_chars does not accept one.
    if ((ec != std::errc{} && ec != std::errc::result_out_of_range) || !whole)
        return s.Fail(Quoted(word) + " is not a whole number");
    if (ec == std::errc::result_out_of_range || value < low || value > high)
        return s.Fail(std::string(word) + " is out of range " + std::to_string(low) + " to " +
                      std::to_string(high));
    return true;
}

bool ParseButton(ParseState& s, std::string_view word, int& bit) {
    const auto button = ButtonNamed(word);
    if (!button) return s.Fail("unknown button " + Quoted(word) + " (left, middle, right)");
    bit = *button;
    return true;
}

// words[0] is the command itself, hence the size less one; words must not be empty, or the
// subtraction would wrap.
bool ExpectArguments(ParseState& s, const std::vector<std::string_view>& words, std::size_t least,
                     std::size_t most, std::string_view what) {
    if (words.size() - 1 < least) return s.Fail(std::string(words[0]) + " needs " + std::string(what));
    if (words.size() - 1 > most) return s.Fail("too many arguments for " + std::string(words[0]));
    return true;
}

// Converts while parsing, so a character that cannot be typed is reported with its line before the
// program runs.
bool ParseType(ParseState& s, std::string_view text) {
    std::string codes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto code = Cp437FromUnicode(NextUtf8(text, pos));
        if (!code) return s.Fail("type: a character that code page 437 does not have");
        codes.push_back(static_cast<char>(*code));
    }
    if (!codes.empty()) s.Add(EventKind::Type, 0, 0, std::move(codes));
    return true;
}

// Moves the script time on by ms, refusing a script whose times add up past MaxScriptMs.
bool AddTime(ParseState& s, long long ms) {
    // Compares with the time left instead of adding first, so the check itself cannot overflow.
    // With 999999999000 ms used, 1000 more are accepted and 1001 are refused. Callers have already
    // limited ms to 0 through MaxMs.
    if (ms > MaxScriptMs - s.timeUs / 1000)
        return s.Fail("the script's times add up to more than " + std::to_string(MaxScriptMs) + " ms");
    s.timeUs += ms * 1000;
    return true;
}

EventKind KeyEvent(PcKeyKind kind) {
    switch (kind) {
    case PcKeyKind::Extended:
        return EventKind::ExtendedKey;
    case PcKeyKind::CtrlC:
        return EventKind::CtrlC;
    case PcKeyKind::CtrlBreak:
        return EventKind::CtrlBreak;
    case PcKeyKind::Character:
        break;
    }
    return EventKind::Key;
}

bool ParseCommand(ParseState& s, std::string_view line) {
    // Used to recognise the command; type goes back to the untrimmed line, so "type  hi " types a
    // blank, "hi" and a blank: only the one blank after the word is dropped.
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') return true;
    // `type` takes the rest of the line as it stands, '#' and spaces included.
    if (content.starts_with("type") && (content.size() == 4 || IsBlank(content[4])))
        return ParseType(s, content.size() == 4 ? std::string_view{} : line.substr(line.find("type") + 5));

    // There is at least one word here, because content is not empty and starts with neither a
    // blank nor '#'. The cut also falls inside a word: "wait 5#x" waits 5 ms.
    const std::vector<std::string_view> words = SplitWords(content.substr(0, content.find('#')));
    const std::string_view command = words[0];
    long long n = 0, m = 0;
    int bit = 0;
    if (command == "wait") {
        if (!ExpectArguments(s, words, 1, 1, "a number of milliseconds")) return false;
        // A wait makes no event; it only moves the time at which later events, and the script's
        // end, are stamped.
        if (!ParseNumber(s, words[1], 0, MaxMs, n) || !AddTime(s, n)) return false;
    } else if (command == "move") {
        if (!ExpectArguments(s, words, 2, 2, "X and Y")) return false;
        // Positions off the screen are allowed, negative ones too; the limit keeps the casts to
        // int below lossless.
        if (!ParseNumber(s, words[1], -MaxCoordinate, MaxCoordinate, n)) return false;
        if (!ParseNumber(s, words[2], -MaxCoordinate, MaxCoordinate, m)) return false;
        s.Add(EventKind::Move, static_cast<int>(n), static_cast<int>(m));
    } else if (command == "press" || command == "release") {
        if (!ExpectArguments(s, words, 1, 1, "a button")) return false;
        if (!ParseButton(s, words[1], bit)) return false;
        // Pressing left, pressing right and releasing left sends left, then both, then right
        // alone.
        s.buttons = command == "press" ? (s.buttons | bit) : (s.buttons & ~bit);
        s.Add(EventKind::Buttons, s.buttons);
    } else if (command == "click") {
        if (!ExpectArguments(s, words, 1, 2, "a button")) return false;
        if (!ParseButton(s, words[1], bit)) return false;
        // The hold time in ms when the line gives none.
        n = 100;
        if (words.size() == 3 && !ParseNumber(s, words[2], 0, MaxMs, n)) return false;
        // A click is two events with its hold time between them, and that time counts as script
        // time: "click left 50" at 200 ms goes down at 200 and up at 250, where the next command
        // starts. A button already held by press ends up released.
        s.buttons |= bit;
        s.Add(EventKind::Buttons, s.buttons);
        if (!AddTime(s, n)) return false;
        s.buttons &= ~bit;
        s.Add(EventKind::Buttons, s.buttons);
    } else if (command == "key") {
        if (!ExpectArguments(s, words, 1, 1, "a key name")) return false;
        const auto key = PcKeyNamed(words[1]);
        if (!key) return s.Fail("unknown key " + Quoted(words[1]));
        s.Add(KeyEvent(key->kind), key->code);
    } else if (command == "shot" || command == "screen") {
        // Taken from the text rather than from words, so a name may contain blanks: "shot a b.png
        // # end" writes "a b.png". Without a '#' the length is huge and substr stops at the end of
        // the text.
        const std::string_view file =
            Trim(content.substr(command.size(), content.find('#') - command.size()));
        if (file.empty()) return s.Fail(std::string(command) + " needs a file name");
        // The program may change its current directory; a shot lands where the script was started.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(file), ec);
        s.Add(command == "shot" ? EventKind::Shot : EventKind::Screen, 0, 0,
              ec ? std::string(file) : path.string());
    } else {
        return s.Fail("unknown command " + Quoted(command));
    }
    return true;
}

// Has to run after each change to baseUs, the events or nextEvent; otherwise HostAdvance would act
// on an outdated due time.
void RecomputeNextDue() {
    ReplayState& r = Replay();
    // With no script, adding baseUs back gives the largest clock value, so nothing comes due and
    // the sum cannot overflow.
    std::int64_t rel = std::numeric_limits<std::int64_t>::max() - r.baseUs;
    if (r.scriptLoaded) rel = r.scriptEndUs;
    if (r.nextEvent < r.events.size()) rel = std::min(rel, r.events[r.nextEvent].atUs);
    r.nextDueUs = r.baseUs + rel;
}

// Flushes stdout first, so that the event lines printed so far come ahead of the message. The exit
// code has to stay equal to the constant in main.cpp.
[[noreturn]] void ReplayFault(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "replay: %s\n", message.c_str());
    MachineAtExit();
    std::exit(125);
}

// A shot copies video memory as it stands; a screen asks the monitor for what it shows at this
// moment. A failed write ends the whole run, so a missing picture cannot go unnoticed.
void WriteShot(const ScriptEvent& event) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
    if (event.kind == EventKind::Screen) {
        MonitorPicture(frame);
    } else {
        // std::copy checks no bounds: the frame must be at least as large as video memory.
        const std::span<const std::uint8_t> video = VideoMemory();
        std::copy(video.begin(), video.end(), frame.begin());
    }
    if (!WriteShotPng(event.file, frame, ScreenWidth, ScreenHeight))
        ReplayFault("line " + std::to_string(event.line) + ": cannot write " + event.file);
}

void Apply(const ScriptEvent& event) {
    switch (event.kind) {
    case EventKind::Move:
        MouseDriverMotion(event.a, event.b);
        break;
    case EventKind::Buttons:
        MouseDriverButtons(static_cast<std::uint16_t>(event.a));
        break;
    case EventKind::Key:
        KeyboardPush(static_cast<std::uint8_t>(event.a));
        break;
    case EventKind::ExtendedKey:
        KeyboardPushExtended(static_cast<std::uint8_t>(event.a));
        break;
    case EventKind::CtrlC:
        KeyboardPushCtrlC();
        break;
    case EventKind::CtrlBreak:
        KeyboardPushCtrlBreak();
        break;
    case EventKind::Type:
        // The whole text is pushed at one clock time, with no pause between keys. The cast keeps
        // codes above 127 from turning negative where char is signed.
        for (const char code : event.file) KeyboardPush(static_cast<std::uint8_t>(code));
        break;
    case EventKind::Shot:
    case EventKind::Screen:
        WriteShot(event);
        break;
    }
}

// Counted from set-up like script time and rounded down, so the printed times compare directly
// with the script's.
long long EmulatedMs() {
    return static_cast<long long>((ClockNowUs() - Replay().baseUs) / 1000);
}

} // namespace

// Options and operands may come in any order. A bad option returns at once, so the operand count
// is checked only when the options are in order.
ReplayCommandLine ParseReplayCommandLine(const std::vector<std::string_view>& arguments) {
    ReplayCommandLine line;
    bool driverChosen = false;
    for (const std::string_view arg : arguments) {
        if (arg == "--no-mouse-driver" || arg == "--iret-mouse-driver") {
            // Refuses the same option given twice as well as two different ones.
            if (driverChosen) {
                line.error = "choose one mouse driver option";
                return line;
            }
            driverChosen = true;
            line.options.mouseDriver =
                arg == "--no-mouse-driver" ? MouseDriverKind::Absent : MouseDriverKind::IretOnly;
        } else if (arg == "--no-vga") {
            line.options.vga = false;
        } else if (arg.starts_with("--")) {
            line.error = "unknown option " + std::string(arg);
            return line;
        } else {
            line.operands.emplace_back(arg);
        }
    }
    if (line.operands.size() != 2) line.error = "a program and a script are needed";
    return line;
}

// Everything is parsed before anything is stored. An empty script is valid: it ends at time 0, so
// the first clock step ends the run.
std::optional<std::string> ReplayLoadScript(std::string_view script) {
    ParseState s;
    while (!script.empty()) {
        // Counted before parsing, so messages number lines from 1, blank and comment lines
        // included.
        ++s.line;
        const std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        // Scripts with Windows line ends would otherwise type the '\r' or carry it into the last
        // word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!ParseCommand(s, line)) return s.error;
    }
    ReplayState& r = Replay();
    r.events = std::move(s.events);
    r.scriptEndUs = s.timeUs;
    r.scriptLoaded = true;
    r.nextEvent = 0;
    RecomputeNextDue();
    return std::nullopt;
}

void ReplaySetUp(const ReplayOptions& options) {
    MachinePowerOn(options);
    // A fresh machine has no user yet: a script loaded for an earlier run must not replay into this one.
    Replay() = ReplayState{};
    // Read after power-on, which sets the clock, so that script time 0 is the start of this run.
    Replay().baseUs = ClockNowUs();
    RecomputeNextDue();
}

std::int64_t ReplayScriptEndUs() {
    return Replay().scriptEndUs;
}

// Never moves the clock itself: it hands back nowUs without sleeping, which is what makes the run
// independent of real time.
std::int64_t HostAdvance(std::int64_t nowUs, bool /*idlePoll*/) {
    ReplayState& r = Replay();
    // The usual way out; a time equal to nextDueUs counts as due.
    if (nowUs < r.nextDueUs) return nowUs;
    const std::int64_t rel = nowUs - r.baseUs;
    while (r.nextEvent < r.events.size() && r.events[r.nextEvent].atUs <= rel) Apply(r.events[r.nextEvent++]);
    // No event lies past the end, so all have been applied by now and a final shot is written. A
    // script ending in "key Enter" stops in the very step that pushes the key; the program needs a
    // wait after it to react.
    if (r.scriptLoaded && rel >= r.scriptEndUs) {
        // The scripted user has gone: the session ends here, which is not a fault of the program.
        std::fflush(stdout);
        MachineAtExit();
        std::exit(0);
    }
    RecomputeNextDue();
    return nowUs;
}

void HostTone(unsigned hz) {
    // The speaker either sounds one pitch or is silent; repeating the same state is no event.
    unsigned& toneHz = Replay().toneHz;
    // The state starts silent, so an initial 0 prints nothing; 440, 440, 0 prints one tone line
    // and one silence line.
    if (hz == toneHz) return;
    toneHz = hz;
    if (hz == 0)
        std::printf("%lld silence\n", EmulatedMs());
    else
        std::printf("%lld tone %u\n", EmulatedMs(), hz);
    std::fflush(stdout);
}

// Reached when the program ends or fails by itself. A script that runs out exits in HostAdvance
// instead and prints no exit line.
void HostExit(int code) {
    MachineAtExit();
    std::printf("%lld exit %d\n", EmulatedMs(), code);
    std::fflush(stdout);
    std::exit(code);
}

// Nothing to refresh: no picture is kept between shots, and a screen asks for its picture when it
// is taken.
void HostTextMode() {}
