/*
 * Builds the period controls at positions given in twips, enables the date boxes to match the
 * chosen option, and reads the choice back as a ReportPeriod. The struct holds only pointers, so
 * its copies refer to the same widgets, which Qt's parent chain under the dialog owns. Dates are
 * passed on as typed, without a check.
 */
#include "ui/reports/period_frame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/widgets/half_width_digits.h"
#include "ui/widgets/twips.h"

namespace morivane {
namespace {

// Returns the widget in its own type, so that creating, naming and placing it fit in one
// assignment.
template <class W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return w;
}

}  // namespace

PeriodFrame PeriodFrame::build(QWidget* dialog, int leftTwips, int topTwips) {
    PeriodFrame f;
    f.group = placed(new QGroupBox(QStringLiteral("期間設定"), dialog), "periodGroup", leftTwips, topTwips, 2655, 2655);
    f.allOption = placed(new QRadioButton(QStringLiteral("すべて(&A)"), f.group), "allOption", 240, 330, 2300, 300);
    f.anyPeriodOption =
        placed(new QRadioButton(QStringLiteral("任意の期間(&N)"), f.group), "anyPeriodOption", 240, 690, 2300, 300);
    f.fromStartOption = placed(new QRadioButton(QStringLiteral("期首から任意の日まで(&T)"), f.group), "fromStartOption",
                               240, 1050, 2300, 300);
    f.fromDateEdit = placed(new QLineEdit(f.group), "fromDateEdit", 360, 1560, 1560, 330);
    f.fromLabel = placed(new QLabel(QStringLiteral("から"), f.group), "fromLabel", 2010, 1605, 540, 240);
    f.toDateEdit = placed(new QLineEdit(f.group), "toDateEdit", 360, 2040, 1560, 330);
    f.toLabel = placed(new QLabel(QStringLiteral("まで"), f.group), "toLabel", 2010, 2085, 540, 240);
    takeFullWidthDigits(f.toDateEdit);
    takeFullWidthDigits(f.fromDateEdit);
    // Checked before the connections exist, so applyOption does not run here and both date boxes
    // leave build enabled.
    f.allOption->setChecked(true);
    // The lambda copies f, since the local one ends with build; all its pointers must be set by
    // now. Changing the option toggles two buttons, and only the one switched on applies the rule.
    for (QRadioButton* option : {f.allOption, f.anyPeriodOption, f.fromStartOption})
        QObject::connect(option, &QRadioButton::toggled, f.group, [f](bool on) {
            if (on) f.applyOption();
        });
    return f;
}

ReportPeriod PeriodFrame::period() const {
    ReportPeriod p;
    p.kind = anyPeriodOption->isChecked()   ? ReportPeriod::Kind::AnyPeriod
             : fromStartOption->isChecked() ? ReportPeriod::Kind::FromStart
                                            : ReportPeriod::Kind::All;
    // Both texts are taken whatever the option, also from a disabled box.
    p.fromText = fromDateEdit->text().toStdString();
    p.toText = toDateEdit->text().toStdString();
    return p;
}

void PeriodFrame::applyOption() const {
    fromDateEdit->setEnabled(anyPeriodOption->isChecked());
    toDateEdit->setEnabled(anyPeriodOption->isChecked() || fromStartOption->isChecked());
}

}  // namespace morivane
