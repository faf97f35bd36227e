// The extended settings panel's remote names and program choice, and the quick help's pages.

#include "app/ChosenProgramName.h"
#include "app/Program.h"

namespace qrt {

void Program::EditRemoteName(int index, const std::string& text) {
    if (!windowShown_)
        return;
    std::string* name = nullptr;
    switch (index) {
    case 0:
        name = &form_.RemoteNames.TextRemoteTopic;
        break;
    case 1:
        name = &form_.RemoteNames.TextRemoteItem;
        break;
    case 2:
        name = &form_.RemoteNames.DisplayRemoteTopic;
        break;
    case 3:
        name = &form_.RemoteNames.DisplayRemoteItem;
        break;
    default:
        return;
    }
    *name = LeadingCharacters(text, kRemoteNameLength);
    // A running link keeps its names; the next connect takes the new ones.
    const RemoteLink link = index < 2 ? RemoteLink::Text : RemoteLink::Display;
    if (index % 2 == 0)
        remote_.SetTopic(link, *name);
    else
        remote_.SetItem(link, *name);
}

void Program::ChooseRemoteProgram(const std::optional<std::string>& chosenFile) {
    Focus(FocusTarget::Text3);
    if (!chosenFile || ending_)
        return;
    if (ChosenProgramAppName(*chosenFile).empty())
        return; // a folder, not a program: nothing to link to
    const std::string app = remote_.ChooseRemoteProgram(*chosenFile);
    form_.RemoteNames.TextRemoteApp = app;
    form_.RemoteNames.DisplayRemoteApp = app;
    ShowForm();
}

QuickHelpPage Program::QuickHelp(std::string_view tag) const {
    return ComposeQuickHelp(tag, HelpContext{resultOptions_.ExportPath, ctx_.BarrierRoles});
}

} // namespace qrt
