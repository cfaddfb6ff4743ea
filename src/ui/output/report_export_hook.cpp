/*
 * Keeps the program's current report exporter and, while none is installed, answers with one that
 * only shows a message and leaves the window open.
 */
#include "ui/output/report_export_hook.h"

#include <QString>

#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

class UnavailableExporter : public ReportExporter {
public:
    void print(ReportKind, const ReportTable&, QWidget* window) override { tell(window); }
    void chooseFile(ReportKind, const ReportTable&, QWidget* window) override { tell(window); }

private:
    static void tell(QWidget* window) {
        messenger().tell(window, QString::fromUtf8("表計算ソフトへの出力はまだ使えません。"),
                         MessageIcon::Information);
    }
};

UnavailableExporter& unavailable() {
    static UnavailableExporter e;
    return e;
}

// Not owned: the installed object has to outlive its use here or be taken out with nullptr first.
ReportExporter* installed = nullptr;

}  // namespace

ReportExporter& reportExporter() { return installed ? *installed : unavailable(); }

void setReportExporter(ReportExporter* exporter) { installed = exporter; }

}  // namespace morivane
