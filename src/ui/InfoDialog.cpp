#include "ui/InfoDialog.h"

#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

InfoDialog::InfoDialog(const ProgramInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(TwipsSize(7545, 4635));
    for (std::size_t i = 0; i < info.Values.size(); ++i) {
        MakeLabel(this, "Label1_" + std::to_string(i), info.Captions[i], 240, 240 + 360 * static_cast<int>(i),
                  1300, 300);
        MakeLabel(this, "Label2_" + std::to_string(i), info.Values[i], 2760, 240 + 360 * static_cast<int>(i),
                  4575, 300);
    }
    auto* close = MakeButton(this, "Command1", "Sch&ließen", 3360, 3840, 1095, 375);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace qrt::ui
