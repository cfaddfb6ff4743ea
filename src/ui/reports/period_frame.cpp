#include "ui/reports/period_frame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/widgets/half_width_digits.h"
#include "ui/widgets/twips.h"

namespace morivane {
namespace {

template <class W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return w;
}

}  // namespace

PeriodFrame PeriodFrame::build(QWidget* dialog, int leftTwips, int topTwips) {
    PeriodFrame f;
    f.Frame5 = placed(new QGroupBox(QStringLiteral("期間設定"), dialog), "Frame5", leftTwips, topTwips, 2655, 2655);
    f.Option8 = placed(new QRadioButton(QStringLiteral("すべて(&A)"), f.Frame5), "Option8", 240, 330, 2300, 300);
    f.Option7 = placed(new QRadioButton(QStringLiteral("任意の期間(&N)"), f.Frame5), "Option7", 240, 690, 2300, 300);
    f.Option9 =
        placed(new QRadioButton(QStringLiteral("期首から任意の日まで(&T)"), f.Frame5), "Option9", 240, 1050, 2300, 300);
    f.Text2 = placed(new QLineEdit(f.Frame5), "Text2", 360, 1560, 1560, 330);
    f.Label2 = placed(new QLabel(QStringLiteral("から"), f.Frame5), "Label2", 2010, 1605, 540, 240);
    f.Text1 = placed(new QLineEdit(f.Frame5), "Text1", 360, 2040, 1560, 330);
    f.Label1 = placed(new QLabel(QStringLiteral("まで"), f.Frame5), "Label1", 2010, 2085, 540, 240);
    takeFullWidthDigits(f.Text1);
    takeFullWidthDigits(f.Text2);
    f.Option8->setChecked(true);
    for (QRadioButton* option : {f.Option8, f.Option7, f.Option9})
        QObject::connect(option, &QRadioButton::toggled, f.Frame5, [f](bool on) {
            if (on) f.applyOption();
        });
    return f;
}

ReportPeriod PeriodFrame::period() const {
    ReportPeriod p;
    p.kind = Option7->isChecked()   ? ReportPeriod::Kind::AnyPeriod
             : Option9->isChecked() ? ReportPeriod::Kind::FromStart
                                    : ReportPeriod::Kind::All;
    p.fromText = Text2->text().toStdString();
    p.toText = Text1->text().toStdString();
    return p;
}

void PeriodFrame::applyOption() const {
    Text2->setEnabled(Option7->isChecked());
    Text1->setEnabled(Option7->isChecked() || Option9->isChecked());
}

}  // namespace morivane
