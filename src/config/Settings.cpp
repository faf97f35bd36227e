/*
 * Connects the settings store with the controls. PrepareFirstStart writes the defaults once,
 * guarded by the "data00" marker. ApplySettings decodes each key into a local ProgramSettings and
 * passes each value straight to a SettingsTarget. ReadSettings runs that against a
 * SettingsRecorder to get the record and the missing-sound messages. SaveSettings encodes the
 * record back into every key and clamps the stored window position. CheckValue, RowValue and
 * OptionValue map the control enums onto record members, so their tables must follow the enum
 * order.
 */
#include "config/Settings.h"

#include "config/ControlLists.h"
#include "config/SettingsCodec.h"
#include "config/TextCodes.h"
#include "results/ExportFile.h"
#include "sound/SoundEntries.h"

namespace qrt {

namespace {

constexpr std::int32_t kBottomMargin = 400; // twips kept free above the screen's bottom (task bar)

bool SoundFileFound(const SettingsEnvironment& env, const std::string& name) {
    // A caller-given test gets the bare name; the fallback appends the name directly to
    // SoundFolder, so that folder must end with a separator.
    return env.SoundFileExists ? env.SoundFileExists(name) : SoundFileExists(env.SoundFolder + name);
}

// The order in which ApplySettings assigns the main check boxes; the speed and points boxes come
// later through their own calls.
constexpr std::array<CheckControl, kCheckBoxCount> kCheckOrder = {
    CheckControl::Check01, CheckControl::Check02, CheckControl::Check03, CheckControl::Check04,
    CheckControl::Check05, CheckControl::Check06, CheckControl::Check07, CheckControl::Check08,
    CheckControl::Check09, CheckControl::Check10, CheckControl::Check11, CheckControl::Check12,
    CheckControl::Check13};

// Combo10 and Combo12 are left out because they are assigned only when a port row is stored; the
// speed and points lists follow their own keys.
constexpr std::array<ListControl, 8> kListOrder = {
    ListControl::Combo1, ListControl::Combo2, ListControl::Combo3, ListControl::Combo4,
    ListControl::Combo5, ListControl::Combo6, ListControl::Combo7, ListControl::Combo9};

} // namespace

ProgramSettings FirstStartSettings(const SettingsEnvironment& env) {
    ProgramSettings s;
    // The centred text goes through the same decoder as a stored "data01", so first-start and
    // stored positions are read alike.
    DecodeWindowPosition(CentredWindowPosition(env.ScreenWidth, env.ScreenHeight), s);
    s.ExportFolder = env.DefaultExportFolder;
    return s;
}

bool FirstStartDone(const SettingsStore& store) {
    std::string marker = store.Get("data00");
    // A marker such as "093015" passes on its number; "000000" has the number 0 and passes only
    // through the six-digit test.
    return LeadingNumber(marker) > 0 || (marker.size() == 6 && DigitField(marker).has_value());
}

bool PrepareFirstStart(SettingsStore& store, const SettingsEnvironment& env, int hour, int minute,
                       int second) {
    if (FirstStartDone(store))
        return false;
    // Each part is padded to two digits: 9:05:07 gives "090507".
    store.Set("data00", ZeroPadded(hour, 2) + ZeroPadded(minute, 2) + ZeroPadded(second, 2));
    store.Set("data01", CentredWindowPosition(env.ScreenWidth, env.ScreenHeight));
    store.Set("data02", kDefaultRoles);
    store.Set("data03", kDefaultChecks);
    store.Set("data04", kDefaultListRows);
    store.Set("data05", env.DefaultExportFolder);
    // The three sound keys start empty, so no row has a sound after a first start.
    store.Set("data06", "");
    store.Set("data07", "");
    store.Set("data08", "");
    store.Set("data09", kDefaultAddons);
    store.Set("data10", kDefaultRemoteNames);
    store.Set("data11", kDefaultSpeed);
    store.Set("data12", kDefaultPoints);
    store.Flush();
    return true;
}

std::string ReadMakerAddress(const SettingsStore& store) {
    std::string address = store.Get(kMakerAddressKey);
    // An empty stored value counts as missing.
    return address.empty() ? std::string(kDefaultMakerAddress) : address;
}

std::string MissingSoundText(int row) {
    return MissingSoundMessage(EventName(row));
}

int& CheckValue(ProgramSettings& s, CheckControl control) {
    // Indexed by the CheckControl value, so this order must follow the enum: the 13 main boxes,
    // then the four speed boxes and the points box, 18 in all.
    static constexpr std::array<int ProgramSettings::*, 18> kMembers = {
        &ProgramSettings::Check01,  &ProgramSettings::Check02,  &ProgramSettings::Check03,
        &ProgramSettings::Check04,  &ProgramSettings::Check05,  &ProgramSettings::Check06,
        &ProgramSettings::Check07,  &ProgramSettings::Check08,  &ProgramSettings::Check09,
        &ProgramSettings::Check10,  &ProgramSettings::Check11,  &ProgramSettings::Check12,
        &ProgramSettings::Check13,  &ProgramSettings::Chksf201, &ProgramSettings::Chksf202,
        &ProgramSettings::Chksf203, &ProgramSettings::Chksf204, &ProgramSettings::Chksf301};
    // control must be one of the 18 enumerators.
    return s.*kMembers[static_cast<std::size_t>(control)];
}

int& RowValue(ProgramSettings& s, ListControl control) {
    // Same scheme for ListControl: 13 entries in enum order.
    static constexpr std::array<int ProgramSettings::*, 13> kMembers = {
        &ProgramSettings::Combo1,  &ProgramSettings::Combo2,  &ProgramSettings::Combo3,
        &ProgramSettings::Combo4,  &ProgramSettings::Combo5,  &ProgramSettings::Combo6,
        &ProgramSettings::Combo7,  &ProgramSettings::Combo9,  &ProgramSettings::Combo10,
        &ProgramSettings::Combo12, &ProgramSettings::Cmbsf21, &ProgramSettings::Cmbsf22,
        &ProgramSettings::Cmbsf31};
    return s.*kMembers[static_cast<std::size_t>(control)];
}

int& OptionValue(ProgramSettings& s, OptionControl control) {
    // Any value other than Option2 selects Option3.
    return control == OptionControl::Option2 ? s.Option2 : s.Option3;
}

void SettingsRecorder::SetWindowPosition(std::int32_t left, std::int32_t top) {
    settings_.WindowLeft = left;
    settings_.WindowTop = top;
}
void SettingsRecorder::SetBarrierRoles(const std::array<BarrierRole, 3>& roles) {
    settings_.BarrierRoles = roles;
}
void SettingsRecorder::SetCheck(CheckControl control, int value) {
    CheckValue(settings_, control) = value;
}
void SettingsRecorder::SelectRow(ListControl control, int row) {
    RowValue(settings_, control) = row;
}
// Only the folder is recorded; the joined file path is dropped.
void SettingsRecorder::SetExportFolder(const std::string& folder, const std::string&) {
    settings_.ExportFolder = folder;
}
// Messages are collected in order instead of shown, so reading never waits on a dialog.
void SettingsRecorder::ShowMissingSound(const std::string& message) {
    messages_.push_back(message);
}
void SettingsRecorder::SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) {
    settings_.Sounds = sounds;
}
void SettingsRecorder::SetAddonActive(const std::array<bool, kAddonSlots>& active) {
    settings_.AddonActive = active;
}
void SettingsRecorder::SetRemoteNames(const RemoteLinkNames& names) {
    settings_.RemoteNames = names;
}
void SettingsRecorder::SelectOption(OptionControl control, int index) {
    OptionValue(settings_, control) = index;
}

void ApplySettings(const SettingsStore& store, const SettingsEnvironment& env, Cp1252Codec& codec,
                   SettingsTarget& target) {
    // Every field comes from its key; the record's own defaults never show through.
    ProgramSettings s;

    // Each step decodes one key into s and passes the result on at once, so a target reacting to
    // one control already sees the earlier ones set.
    DecodeWindowPosition(store.Get("data01"), s);
    target.SetWindowPosition(s.WindowLeft, s.WindowTop);

    DecodeBarrierRoles(store.Get("data02"), s);
    target.SetBarrierRoles(s.BarrierRoles);
    // One repaint per barrier, in A, B, C order, after the role flags have been set.
    for (Barrier b : {Barrier::A, Barrier::B, Barrier::C})
        target.RepaintBarrierRoles(b);

    DecodeChecks(store.Get("data03"), s);
    for (CheckControl c : kCheckOrder)
        target.SetCheck(c, CheckValue(s, c));

    DecodeListRows(store.Get("data04"), s);
    for (ListControl l : kListOrder)
        target.SelectRow(l, RowValue(s, l));

    DecodeExportFolder(store.Get("data05"), env.DefaultExportFolder, s);
    // The target gets both the folder and the full path of today's export file inside it.
    target.SetExportFolder(s.ExportFolder, JoinExportPath(s.ExportFolder, env.ExportFileName));

    for (const auto& key : kSoundEntryKeys) {
        // An entry whose file is missing produces one message and leaves its row without a sound;
        // the entries after it still load.
        for (const StoredSoundEntry& e : DecodeSoundEntries(store.Get(key.Key), codec)) {
            if (!SoundFileFound(env, e.FileName)) {
                target.ShowMissingSound(MissingSoundText(e.Row));
                continue;
            }
            // A later entry for the same row replaces an earlier one.
            s.Sounds[static_cast<std::size_t>(e.Row)] = {e.FileName, e.Volume};
        }
    }
    // Sent once, after all three keys, so the event list is redrawn a single time.
    target.SetEventSounds(s.Sounds);

    DecodeAddons(store.Get("data09"), s);
    target.SetAddonActive(s.AddonActive);

    DecodeRemoteNames(store.Get("data10"), s);
    target.SetRemoteNames(s.RemoteNames);

    DecodeSpeed(store.Get("data11"), s);
    // "data11" carries both lists and check boxes; the lists are assigned first.
    target.SelectRow(ListControl::Cmbsf21, s.Cmbsf21);
    target.SelectRow(ListControl::Cmbsf22, s.Cmbsf22);
    for (CheckControl c :
         {CheckControl::Chksf201, CheckControl::Chksf202, CheckControl::Chksf203, CheckControl::Chksf204})
        target.SetCheck(c, CheckValue(s, c));

    DecodePoints(store.Get("data12"), s);
    target.SelectRow(ListControl::Cmbsf31, s.Cmbsf31);
    target.SetCheck(CheckControl::Chksf301, s.Chksf301);

    DecodeDevicePortRow(store.Get("data24"), s);
    // When a "+c" port was given, or no row is stored (-1), the list keeps its current choice.
    if (env.DevicePortSetting == -1 && s.Combo10 >= 0)
        target.SelectRow(ListControl::Combo10, s.Combo10);

    DecodeDisplayConnection(store.Get("data25"), s);
    target.SelectOption(OptionControl::Option2, s.Option2);

    DecodeDisplayBaud(store.Get("data26"), s);
    target.SelectOption(OptionControl::Option3, s.Option3);

    DecodeDisplayPortRow(store.Get("data27"), s);
    // Combo12 has no start-up override; only a stored row of 0 or more is selected.
    if (s.Combo12 >= 0)
        target.SelectRow(ListControl::Combo12, s.Combo12);
}

ProgramSettings ReadSettings(const SettingsStore& store, const SettingsEnvironment& env, Cp1252Codec& codec,
                             std::vector<std::string>* messages) {
    SettingsRecorder recorder;
    ApplySettings(store, env, codec, recorder);
    // messages may be null when only the record is wanted.
    if (messages)
        *messages = recorder.Messages();
    return recorder.Settings();
}

SaveResult SaveSettings(SettingsStore& store, const ProgramSettings& s, const WindowAndScreen& g,
                        Cp1252Codec& codec) {
    SaveResult result;
    result.WindowLeft = s.WindowLeft;
    result.WindowTop = s.WindowTop;
    // A negative edge is set to 0 and flagged so that the caller moves the window; the clamp below
    // only changes what is stored.
    if (result.WindowLeft < 0) {
        result.WindowLeft = 0;
        result.WindowMoved = true;
    }
    if (result.WindowTop < 0) {
        result.WindowTop = 0;
        result.WindowMoved = true;
    }
    // Pull the stored edges back until the window fits; a window larger than the screen stays at 0,
    // since the seven-digit fields hold no negative position.
    std::int64_t left = result.WindowLeft;
    std::int64_t top = result.WindowTop;
    // 64-bit sums avoid overflow. Example: screen 19200 by 14400 and window 11835 by 5760 give
    // limits of 7365 and 14400 - 400 - 5760 = 8240, so a stored 9000, 9000 becomes 7365, 8240.
    left = std::min<std::int64_t>(left, std::int64_t{g.ScreenWidth} - g.WindowWidth);
    top = std::min<std::int64_t>(top, std::int64_t{g.ScreenHeight} - kBottomMargin - g.WindowHeight);
    // If the window is larger than the screen, the limit is negative and this brings it back to 0.
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);

    store.Set("data01",
              EncodeWindowPosition(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)));
    store.Set("data02", EncodeBarrierRoles(s.BarrierRoles));
    store.Set("data03", EncodeChecks(s));
    store.Set("data04", EncodeListRows(s));
    store.Set("data05", s.ExportFolder);
    std::array<std::string, 3> soundTexts;
    // Each key encodes only its own row range; rows whose names cannot be stored collect in
    // UnsavedSoundRows across all three keys, in key order.
    for (std::size_t k = 0; k < kSoundEntryKeys.size(); ++k)
        soundTexts[k] = EncodeStoredSounds(s.Sounds, kSoundEntryKeys[k].FirstRow, kSoundEntryKeys[k].LastRow,
                                           codec, &result.UnsavedSoundRows);
    for (std::size_t k = 0; k < kSoundEntryKeys.size(); ++k)
        store.Set(kSoundEntryKeys[k].Key, soundTexts[k]);
    store.Set("data09", EncodeAddons(s));
    store.Set("data10", EncodeRemoteNames(s.RemoteNames));
    store.Set("data11", EncodeSpeed(s));
    store.Set("data12", EncodePoints(s));
    store.Set("data24", std::to_string(s.Combo10));
    // Any value other than 1 is stored as "0", matching how OptionIndex reads it back.
    store.Set("data25", s.Option2 == 1 ? "1" : "0");
    store.Set("data26", s.Option3 == 1 ? "1" : "0");
    store.Set("data27", std::to_string(s.Combo12));
    // Written is what Flush reports.
    result.Written = store.Flush();
    return result;
}

} // namespace qrt
