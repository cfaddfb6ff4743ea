#!/bin/sh
# The naming check: each line below alone in a file is refused or passed.
set -u
check="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0

expect() {  # refused|passed, line
  printf '%s\n' "$2" >"$dir/case.cpp"
  if "$check" "$dir" >/dev/null 2>&1; then got=passed; else got=refused; fi
  if [ "$got" != "$1" ]; then
    echo "expected $1, got $got: $2"
    status=1
  fi
}

# The refused names are put together here, so this file passes the check itself.
n=1
expect refused "class Form$n : public QMainWindow {"
expect refused "QLineEdit* Text$n;"
expect refused "dialog->Combo$n->setCurrentIndex(0);"
expect refused "connect(Command$n, &QPushButton::clicked, this, &Window::add);"
expect refused "QLabel* Label${n}2;  // account shown"
expect refused "QGroupBox* Frame$n = nullptr;"
expect refused "QRadioButton* Option$n;"
expect refused "QTableView* ListView$n;"
expect refused "class Module$n : public ReportExporter {"
expect refused "fr""mAbout* box = showAboutBox(this);"
expect refused "box->setObjectName(QStringLiteral(\"Text$n\"));"
expect refused "// Form${n}1 keeps the target path."
expect refused "QLabel* lb""lTitle;"
expect refused "QPushButton* cm""dOK;"
expect refused "QProgressBar* ProgressBar$n;"
expect refused "TEST_F(LedgerBatchWindows, Form${n}1SaveShowsTheDialog) {"
expect refused "TEST_F(Menus, LedgerWorkbookGoesThroughForm${n}3) {"
expect passed 'QLabel* balanceLabel = new QLabel(frame);'
expect passed 'auto* frame = new QFrame(this); QTextFrameFormat format;'
expect passed 'QStyleOptionFrame option; QComboBox* box; QCommandLineParser parser;'
expect passed 'messenger().tell(this, u8("金額は半角数字で入力してください。"), MessageIcon::None);'
expect passed 'const char* kFile = "torikomi-rules.tsv"; int label2Width = 0; std::string cmdline;'
expect passed 'from(1); frame1 = 0; form_1(); Formula1 f;'
expect passed 'css::table::BorderLine2 line; QVector3D v; XText2 t;'

exit $status
