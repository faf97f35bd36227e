/*
 * Turns the program's output for the displays, the form and the dialogs into text lines for a
 * terminal, without a window. ConsoleView remembers what it last printed (the entry text, the
 * status line, the link states, the demo notice) and writes a line only when something changed.
 * ConsoleDialogs answers questions at once with a default, or runs a nested event loop until
 * Answer or InputEnded ends it. The program keeps ticking during that loop.
 */
#include "app/console/ConsoleFrontEnd.h"

#include <cstdio>

#include "device/MissingPortNotice.h"
#include "device/qt/SystemDevices.h"
#include "engine/RunState.h"
#include "results/UnsavedWarnings.h"

namespace qrt {

// There are six digit places. A digit 0–9 becomes its character, kDigitDash becomes '-', and
// anything else becomes a blank. A colon (or a blank) follows the second place and a point follows
// the fourth, so the digits 1 2 3 4 5 6 give "12:34.56".
std::string ConsoleView::DigitsText(const TimeDisplay& t) {
    std::string s;
    for (std::size_t p = 0; p < 6; ++p) {
        const int d = t.Digits[p];
        s += d <= 9 ? static_cast<char>('0' + d) : d == kDigitDash ? '-' : ' ';
        if (p == 1)
            s += t.ColonVisible ? ':' : ' ';
        if (p == 3)
            s += '.';
    }
    return s;
}

void ConsoleView::ShowRefresh(const RefreshOutput& out) {
    if (out.Text1 != shownText1_) {
        shownText1_ = std::string(out.Text1);
        Line("Text1: " + shownText1_); // the entry box, as typed or as the text remote filled it
    }
    const auto& t = out.Time;
    std::string modules;
    // Only labels with a size are joined, so two filled labels A and B give "[A] [B]", and all
    // empty labels leave the modules part out.
    for (const auto& label : out.Preview.Label5) {
        if (label.Size == 0)
            continue;
        modules += modules.empty() ? "[" : "] [";
        modules.append(label.Bytes.data(), label.Size);
    }
    if (!modules.empty())
        modules += "]";
    std::string status(out.Status);
    // Line breaks in the status would split one display line into several on the output.
    for (auto& c : status)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string line =
        std::string(t.Trans13) + "  " + DigitsText(t) + "  " + status +
        (modules.empty() ? "" : "  modules " + modules) +
        (out.DisplayPortUnavailable ? "  (Displays: Schnittstelle nicht verfügbar)" : "");
    // While the time runs or counts down, one line a second is enough to follow it.
    std::string key = line;
    // In "run" and "pre" the key holds only the first four characters of the time text and the
    // status, so a line counts as new only when one of these changes. Outside these phases the key
    // is the whole line.
    if (t.Trans13 == "run" || t.Trans13 == "pre")
        key = std::string(t.Trans13) + std::string(t.Trans14Text()).substr(0, 4) + status;
    if (line == lastLine_ || key == lastKey_)
        return;
    lastLine_ = line;
    lastKey_ = key;
    Line(line);
}

void ConsoleView::ShowForm(const FormState& form) {
    static constexpr const char* kSwitches[] = {"Textzeilen Remote", "Display Remote"};
    for (std::size_t i = 0; i < shownLinkStatus_.size(); ++i) {
        if (form.LinkStatus[i].Text == shownLinkStatus_[i])
            continue;
        shownLinkStatus_[i] = form.LinkStatus[i].Text;
        // An empty link status is printed as "aus".
        Line(std::string(kSwitches[i]) + ": " + (shownLinkStatus_[i].empty() ? "aus" : shownLinkStatus_[i]));
    }
    // The demo notice is printed once per view, even if the demo time later ends and starts again.
    if (form.Frames.DemoLeft > 0 && !demoShown_) {
        demoShown_ = true;
        Line("DEMO-MODE");
    }
}

void ConsoleView::OpenDeviceManager(const PortTable& table) {
    const auto rows = CurrentDeviceListRows(table);
    if (rows.empty())
        Line("Gerätemanager: keine serielle Schnittstelle gefunden");
    for (const auto& r : rows) {
        char text[512];
        // Rows longer than the 512-byte buffer are cut off by snprintf.
        std::snprintf(text, sizeof text, "Gerätemanager: %-6s %-20s %s %s %s", r.ComText.c_str(),
                      r.Device.Path.c_str(), r.Device.Description.c_str(), r.Device.Manufacturer.c_str(),
                      r.Device.SerialNumber.c_str());
        Line(text);
    }
}

void ConsoleView::ShowMissingPort(const PortTable& table, int com) {
    // A port number of zero or less prints nothing.
    if (com > 0)
        Line(MissingPortNotice::Text(com, table.PathFor(com), CurrentDeviceListRows(table)));
}

void ConsoleView::ShowProgramInfo(const ProgramInfo& info) {
    for (std::size_t i = 0; i < info.Captions.size(); ++i)
        Line(info.Captions[i] + " " + info.Values[i]);
}

bool ConsoleView::ShowSplash() {
    Line("Willkommen beim Ersten Start des Arvex QRT7 Zeitmesssystems");
    return false; // nothing to look at for three seconds
}

void ConsoleView::Beep() {
    out_.Bell();
}

void ConsoleDialogs::ShowMessage(std::string_view text, std::string_view title) {
    std::string t(text);
    for (auto& c : t)
        if (c == '\r')
            c = '\n';
    out_.Message(std::string(title) + ": " + t);
}

std::string ConsoleDialogs::Ask(int kind) {
    const bool isReset = kind == kResetQuestion;
    const std::string question(QuestionText(kind));
    // The default keeps an unsaved result on a reset (no) and answers yes to every other question.
    const std::string fallback(AnswerCodeFor(!isReset, false));
    // Without a terminal, or while another question already waits, the default is printed and
    // returned at once, so questions never nest.
    if (!interactive_ || loop_ != nullptr) {
        Print("question: " + question + " -> " + (isReset ? "NEIN" : "JA"));
        return fallback;
    }
    Print("question: " + question + " (ja/nein, mit ! nicht wieder fragen)");
    QEventLoop loop; // the program keeps running while the operator thinks
    loop_ = &loop;
    // The answer is preset to the default, so a loop that InputEnded quits returns the default.
    answer_ = fallback;
    loop.exec();
    loop_ = nullptr;
    return answer_;
}

bool ConsoleDialogs::Answer(const std::string& line) {
    if (loop_ == nullptr)
        return false;
    // A trailing "!" asks not to be asked again. Only exactly "ja" or "nein" count as answers, and
    // the check is case-sensitive.
    const bool check76 = !line.empty() && line.back() == '!';
    const std::string word = check76 ? line.substr(0, line.size() - 1) : line;
    if (word != "ja" && word != "nein") {
        Print("ja oder nein");
        return false;
    }
    answer_ = AnswerCodeFor(word == "ja", check76);
    loop_->quit();
    return true;
}

void ConsoleDialogs::InputEnded() {
    // All later questions then take their default without waiting.
    interactive_ = false;
    if (loop_ != nullptr)
        loop_->quit(); // the default answer stands
}

void ConsoleDialogs::ShowResultSaved() {
    Print("result saved");
}

} // namespace qrt
