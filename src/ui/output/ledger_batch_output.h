// The print of all ledgers and the ledger workbook
// from the windows, with the progress window, the messages and the ledger
// window, which these runs close.
#pragma once

#include <functional>
#include <string>

#include "export/ledger_batch.h"
#include "reports/report_period.h"

class QWidget;

namespace morivane {

class BookSession;
class WindowRegistry;

inline constexpr const char* kPrintAllQuestion =
    "本当に全科目全ページ印刷してもよろしいでしょうか？（勘定科目一覧にある科目をすべて印刷するので時間とインク、紙を大量消費します。）";

// What a run over every account ended with, for the caller's windows.
enum class BatchOutcome {
    Refused,  // a check failed before anything started; its message was shown
    Failed,   // the engine failed once it ran; its message was shown
    Done,     // printed or saved; the closing message was shown
    Cancelled,  // the print dialog was cancelled; nothing was said
};

// Prints every account's ledger while ProgressWindow counts them, then tells
// "すべて印刷しました。". The ledger window, if open, is closed.
BatchOutcome runPrintAllLedgers(BookSession& session, WindowRegistry& windows, QWidget* owner,
                                const EngineFactory& engine);

// The ledger workbook at target for the period. A failed check is told by
// the caller (it knows which box to focus) and nothing is shown here;
// started is called once the engine runs, before ProgressWindow appears.
struct WorkbookRun {
    BatchOutcome outcome = BatchOutcome::Refused;
    BatchRefusal refusal;  // when Refused
};
WorkbookRun runLedgerWorkbook(BookSession& session, WindowRegistry& windows, const ReportPeriod& period,
                              const std::string& target, QWidget* owner, const EngineFactory& engine,
                              const std::function<void()>& started);

}  // namespace morivane
