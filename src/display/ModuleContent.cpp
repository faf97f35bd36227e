/*
 * Turns the run context and display settings into the byte content of one display frame.
 * ChooseModuleContents picks a content code for each display from the display count and run state.
 * BuildModuleContent encodes only the texts those codes need, and SendDisplayModules appends each
 * display's bytes in Codes order. Every content except the Exp text yields exactly six character
 * positions, with point and colon markers taking none, so each display starts where the modules
 * expect it. WrapModuleFrame then adds the envelope for the port in use.
 */
#include "display/ModuleContent.h"

#include <algorithm>

#include "protocol/WireBytes.h"

namespace qrt {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kPoint = wire::kMarkerPoint;
constexpr std::uint8_t kColon = wire::kMarkerColon;

using Six = std::array<std::uint8_t, 6>;

// v (0..999999) written "000000".
Six SixDigits(std::int32_t v) {
    // Digits are filled from the right, so 1234 gives "001234". Only the low six digits of a
    // larger value survive, and a negative v would give bytes below '0', which is why every caller
    // clamps first.
    Six s{};
    for (int i = 5; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('0' + v % 10);
        v /= 10;
    }
    return s;
}

bool MinutesFormat(const RunContext& ctx) {
    return ctx.TimeFormat == kTimeFormatMinutes;
}

// The time the modules can show: six digits, and in minutes format at most 99:59.99. A negative
// time (the first tenth after a start) would write a seventh character, so it shows as 0.
std::int32_t ModuleTime(const RunContext& ctx) {
    return std::clamp<std::int32_t>(ctx.RunTime, 0, MaxDisplayTime(ctx.TimeFormat));
}

// The six-digit value V of the running and result times: ssss hh in seconds format, mm ss hh in
// minutes format.
std::int32_t TimeValue(const RunContext& ctx) {
    const std::int32_t t = ModuleTime(ctx);
    if (!MinutesFormat(ctx))
        return t;
    const std::int32_t wholeSeconds = t / 100;
    // For example, 12345 hundredths (123.45 s) gives 123 whole seconds, that is 2 min 3 s, so the
    // value is 2*10000 + 3*100 + 45 = 20345.
    return (wholeSeconds / 60) * 10000 + (wholeSeconds % 60) * 100 + t % 100;
}

void Push(ModuleContent& out, std::initializer_list<std::uint8_t> bytes) {
    for (auto b : bytes)
        out.Push(b);
}

void PushBlanks(ModuleContent& out, int count) {
    for (int i = 0; i < count; ++i)
        out.Push(kBlank);
}

void SendConfirmedText(ModuleContent& out, const ModuleTexts& texts) {
    const auto& text = texts.Confirmed;
    for (std::size_t i = 0; i < kModulePositions; ++i)
        out.Push(i < text.Size() ? text[i] : kBlank);
}

void SendCountdown(ModuleContent& out, const RunContext& ctx) {
    const std::int32_t t = ModuleTime(ctx);
    const Six f = SixDigits(t);
    // For t = 1234 (12.34 s), f = 001234 and the bytes show "- 12.3s": the hundredths digit f[5]
    // is dropped, and the tens digit f[2] appears only from 10.00 s on.
    Push(out, {'-', kBlank, t > 999 ? f[2] : kBlank, kPoint, f[3], f[4], 's'});
}

void SendRunningTime(ModuleContent& out, const RunContext& ctx) {
    const std::int32_t v = TimeValue(ctx);
    const Six s = SixDigits(v);
    // Leading digits blank out by value. In minutes format, 123.45 s gives v = 20345 and s =
    // 020345, so the bytes are blank, colon marker, '2', '0', point marker, '3', '4', 's', which
    // shows " 2:03.4s".
    out.Push(v > 99999 ? s[0] : kBlank);
    if (MinutesFormat(ctx) && v > 9999)
        out.Push(kColon);
    out.Push(v > 9999 ? s[1] : kBlank);
    out.Push(v > 999 ? s[2] : kBlank);
    Push(out, {kPoint, s[3], s[4], 's'});
}

void SendResultTime(ModuleContent& out, const RunContext& ctx) {
    const std::int32_t v = TimeValue(ctx);
    // Below one minute (or 1000 s in seconds format) the hundredths are shown with a trailing "s".
    const bool shortForm = v < 100000 && (!MinutesFormat(ctx) || v < 6000);
    // The short form shifts the digits left by multiplying by 10, so s[5] is free for the 's'. For
    // v = 1234, s = 01234s and the bytes are blank, '1', point, '2', '3', '4', 's', which shows "
    // 12.34s".
    Six s = SixDigits(shortForm ? v * 10 : v);
    if (shortForm)
        s[5] = 's';
    out.Push(v < 10000 ? kBlank : s[0]);
    // The long form keeps all six digits. In minutes format 20345 gives '0', colon, '2', '0',
    // point, '3', '4', '5', which shows "02:03.45".
    if (!shortForm && MinutesFormat(ctx) && v > 9999)
        out.Push(kColon);
    out.Push(v > 999 ? s[1] : kBlank);
    if (shortForm)
        Push(out, {kPoint, s[2]});
    else
        Push(out, {s[2], kPoint});
    Push(out, {s[3], s[4], s[5]});
}

bool IsSign(std::uint8_t c) {
    return c == '.' || c == ':';
}

// The marker a text sign after position i asks for, or 0.
std::uint8_t MarkerAfter(const ByteBuffer<kRemoteDisplayTextMax>& text, std::size_t i) {
    // A sign is never sent as a character. Instead its marker goes just before the preceding
    // character, so that it lights there.
    if (i + 1 >= text.Size())
        return 0;
    if (text[i + 1] == '.')
        return kPoint;
    if (text[i + 1] == ':')
        return kColon;
    return 0;
}

void SendRemoteText(ModuleContent& out, const ModuleTexts& texts) {
    const auto& text = texts.Remote;
    int n = 0;
    // Signs take no position, so "12.5" sends '1', point marker, '2', '5', fills three positions,
    // and leaves three blanks to pad.
    for (std::size_t i = 0; i < text.Size() && n < kModulePositions; ++i) {
        if (const std::uint8_t marker = MarkerAfter(text, i))
            out.Push(marker);
        if (!IsSign(text[i])) {
            out.Push(text[i]);
            ++n;
        }
    }
    PushBlanks(out, kModulePositions - n);
}

bool RemoteWordAt(const ByteBuffer<kRemoteDisplayTextMax>& text, std::size_t i) {
    constexpr std::string_view kWord = "REMOTE";
    if (i + kWord.size() > text.Size())
        return false;
    for (std::size_t k = 0; k < kWord.size(); ++k)
        if (text[i + k] != static_cast<std::uint8_t>(kWord[k]))
            return false;
    return true;
}

// The "Exp" layout: the remote text over up to 30 positions, each "REMOTE" in it replaced by the
// running time. The character after a replaced word is handled in the same step, so a second
// "REMOTE" right behind the first stays plain letters.
void SendExpText(ModuleContent& out, const RunContext& ctx, const ModuleTexts& texts) {
    const auto& text = texts.Remote;
    int n = 0;
    for (std::size_t i = 0; i < text.Size(); ++i) {
        // The running time inserted for the word adds its own six positions but does not count
        // toward n; only text characters count toward the 30.
        if (RemoteWordAt(text, i)) {
            SendRunningTime(out, ctx);
            // i now stands on the character after the word, which is handled in this same pass
            // before the loop's ++i.
            i += 6;
            if (i >= text.Size())
                break;
        }
        if (const std::uint8_t marker = MarkerAfter(text, i))
            out.Push(marker);
        if (!IsSign(text[i])) {
            out.Push(text[i]);
            if (++n == kExpPositionLimit)
                break;
        }
    }
}

bool FirstFinishHalf(const RunContext& ctx) {
    // The modulo is made non-negative for negative counts, so 0..19 is the first half and 20..39
    // the second; for example, -5 gives 35, the second half.
    return ((ctx.FinishCycle % 40) + 40) % 40 < 20;
}

// Which display shows what after the finish; the halves alternate every two seconds.
void ChooseFinishContents(const RunContext& ctx, const ModuleSettings& settings, ModuleChoice& choice) {
    const bool text = ctx.TextConfirmed;
    const bool speed = ctx.Speed > 0;
    const bool remote = settings.RemoteDisplayActive;
    const bool first = FirstFinishHalf(ctx);
    auto& c = choice.Codes;
    if (choice.Count == 2) {
        if (first) {
            // Without a confirmed text, the text display shows six blanks, because Confirmed stays
            // empty.
            c[0] = text ? kContentConfirmedText : speed ? kContentSpeed : kContentBlank;
            c[1] = kContentResultTime;
        } else {
            c[0] = speed ? kContentSpeed : kContentConfirmedText;
            c[1] = remote ? kContentRemoteText : kContentResultTime;
        }
        return;
    }
    // With three displays the first two stay fixed and only the third alternates. Speed reaches
    // the third display only when a text already holds the first.
    c[0] = text ? kContentConfirmedText : speed ? kContentSpeed : kContentBlank;
    c[1] = kContentResultTime;
    if (first)
        c[2] = remote ? kContentRemoteText : (text && speed) ? kContentSpeed : kContentBlank;
    else
        c[2] = (speed && text) ? kContentSpeed : remote ? kContentRemoteText : kContentBlank;
}

// The content that shows the phase itself (the only display of one, the second of two or three).
int PhaseContent(RunState state) {
    switch (state) {
    case RunState::Nul:
    case RunState::Fre:
        return kContentReady;
    case RunState::Pre:
        return kContentCountdown;
    case RunState::Brk:
    case RunState::Brd:
        return kContentBreak;
    case RunState::Run:
        return kContentRunningTime;
    case RunState::Lap:
    case RunState::Fin:
        return kContentResultTime;
    default:
        return kContentBlank;
    }
}

bool ShowsNothing(RunState state) {
    return state == RunState::Sfc || state == RunState::Noc || state == RunState::Err ||
           state == RunState::Ovl;
}

// Text bytes that would confuse the modules: control codes (2 and 3 frame the content) become
// blanks, the characters coded like the markers their plain letters.
void MakeSendable(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) {
        // This runs on the CP1252 bytes, after encoding, so a character whose code equals a marker
        // byte is caught here.
        if (b < 32 || b == 127)
            b = kBlank;
        else if (b == kPoint)
            b = 'i';
        else if (b == kColon)
            b = 'Y';
    }
}

template <std::size_t N> void EncodeInto(ByteBuffer<N>& out, std::string_view utf8, Cp1252Codec& codec) {
    // The codec gets only N bytes of room, which bounds what is appended; for Confirmed that is
    // six characters.
    std::array<std::uint8_t, N> bytes{};
    const std::size_t n = codec.Encode(utf8, bytes);
    MakeSendable({bytes.data(), n});
    out.Append({bytes.data(), n});
}

bool NeedsText(const ModuleChoice& choice, int code) {
    // Only the first Count codes are searched.
    return std::find(choice.Codes.begin(), choice.Codes.begin() + choice.Count, code) !=
           choice.Codes.begin() + choice.Count;
}

} // namespace

ModuleChoice ChooseModuleContents(const RunContext& ctx, const ModuleSettings& settings) {
    ModuleChoice choice;
    const RunState state = ctx.RunState;
    switch (settings.DisplayCount) {
    case 1:
        choice.Count = 1;
        // One display shows the phase itself, except that before a run (Nul) a confirmed text
        // takes its place.
        choice.Codes[0] =
            (state == RunState::Nul && ctx.TextConfirmed) ? kContentConfirmedText : PhaseContent(state);
        return choice;
    case 2:
    case 3:
        choice.Count = settings.DisplayCount;
        if (ShowsNothing(state))
            return choice; // all blank
        if (state == RunState::Fin) {
            ChooseFinishContents(ctx, settings, choice);
            return choice;
        }
        // Outside the finish, the first display always carries the confirmed text, which is blanks
        // when none is confirmed.
        choice.Codes[0] = kContentConfirmedText;
        choice.Codes[1] = PhaseContent(state);
        if (choice.Count == 2 && state == RunState::Nul && settings.RemoteDisplayActive)
            choice.Codes[1] = kContentRemoteText;
        // The third display shows the remote text whether or not RemoteDisplayActive is set.
        if (choice.Count == 3)
            choice.Codes[2] = kContentRemoteText;
        return choice;
    case kExpDisplayCount:
        choice.Count = 1;
        choice.Codes[0] = kContentExpText;
        return choice;
    default:
        // Count stays 0, so BuildModuleContent appends nothing.
        return choice; // no displays: an empty frame
    }
}

ModuleTexts EncodeModuleTexts(const RunContext& ctx, const ModuleSettings& settings, Cp1252Codec& codec) {
    // Unlike BuildModuleContent, this encodes the remote text whether or not a display shows it.
    ModuleTexts texts;
    if (ctx.TextConfirmed)
        EncodeInto(texts.Confirmed, ctx.ConfirmedText, codec);
    EncodeInto(texts.Remote, settings.RemoteDisplayText, codec);
    return texts;
}

void SendDisplayModules(ModuleContent& out, int code, const RunContext& ctx, const ModuleTexts& texts) {
    switch (code) {
    case kContentConfirmedText:
        SendConfirmedText(out, texts);
        return;
    case kContentReady:
        Push(out, {kBlank, kBlank, kBlank, kPoint, '0', '0', '0'});
        return;
    case kContentCountdown:
        SendCountdown(out, ctx);
        return;
    case kContentBreak:
        Push(out, {'B', 'r', 'e', 'a', 'k', kBlank});
        return;
    case kContentRunningTime:
        SendRunningTime(out, ctx);
        return;
    case kContentResultTime:
        SendResultTime(out, ctx);
        return;
    case kContentRemoteText:
        SendRemoteText(out, texts);
        return;
    case kContentSpeed: {
        const std::int32_t speed = std::clamp<std::int32_t>(ctx.Speed, 0, 999999);
        const Six s = SixDigits(speed);
        // Speed is in hundredths. 3600 gives 003600 and the bytes colon marker, 'v', blank, '3',
        // point marker, '6', '0', '0', which shows "v: 36.00" in six positions.
        Push(out, {kColon, 'v', speed > 9999 ? s[1] : kBlank, speed > 999 ? s[2] : kBlank, kPoint, s[3], s[4],
                   s[5]});
        return;
    }
    case kContentExpText:
        SendExpText(out, ctx, texts);
        return;
    default:
        PushBlanks(out, kModulePositions);
        return;
    }
}

ModuleContent BuildModuleContent(const RunContext& ctx, const ModuleSettings& settings, Cp1252Codec& codec) {
    const ModuleChoice choice = ChooseModuleContents(ctx, settings);
    ModuleTexts texts;
    // Only convert the texts a display is going to show.
    if (NeedsText(choice, kContentConfirmedText) && ctx.TextConfirmed)
        EncodeInto(texts.Confirmed, ctx.ConfirmedText, codec);
    // The Exp layout reads the same remote text, so it needs the encoding too.
    if (NeedsText(choice, kContentRemoteText) || NeedsText(choice, kContentExpText))
        EncodeInto(texts.Remote, settings.RemoteDisplayText, codec);
    ModuleContent content;
    for (int i = 0; i < choice.Count; ++i)
        SendDisplayModules(content, choice.Codes[static_cast<std::size_t>(i)], ctx, texts);
    return content;
}

wire::Frame WrapModuleFrame(int displayPortMode, const ModuleContent& content) {
    // Any mode other than 1 gets the device-port envelope.
    return displayPortMode == 1 ? wire::DisplayFrameForDisplayPort(content.Bytes())
                                : wire::DisplayFrameForDevicePort(content.Bytes());
}

} // namespace qrt
