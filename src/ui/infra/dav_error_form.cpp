/*
 * Builds and drives the error report window. The constructor lays out the title, the report label,
 * the machine labels, a comment box and six buttons, installs default actions for ending the
 * program, opening a link and checking for a mail program, and then fills the captions from the
 * program globals. DAV_Error_Handler clears the shared text array, shows the window, lets pending
 * events run and then writes the report into the array and the label. Saving, printing and mailing
 * read that same array together with the operator's comment, while copying grabs a picture of the
 * window.
 */
#include "infra/dav_error_form.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "infra/error_report_output.h"
#include "infra/error_report_text.h"
#include "infra/failure.h"
#include "infra/log_file.h"
#include "infra/program_globals.h"
#include "infra/support_contact.h"
#include "infra/text_array.h"
#include "infra/trace.h"
#include "platform/do_sleep.h"
#include "platform/prompter.h"

namespace runora {
namespace {

// Turns the progress bar's twip placement into pixels: 1440 twips per inch over 96 pixels per inch
// gives 15.
constexpr int kTwipsPerPixel = 15;

QString q(const std::string& s) { return QString::fromStdString(s); }

// The button is made without a parent and becomes a child of the window once its row is added to
// the window's layout.
QPushButton* add_button(QHBoxLayout* row, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setObjectName(QString::fromUtf8(name));
  row->addWidget(b);
  return b;
}

QLabel* add_named_label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

// Qt::Window makes this a top-level window even when a parent is given, and the stay-on-top hint
// keeps the report above the program's other windows.
DAV_error_form::DAV_error_form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("DAV_error_form"));
  exit_program_ = [] {
    // At once and without questions: no window gets a close event that could ask one.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
  };
  open_url_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  mail_program_available_ = [] {
    // The desktop hands a mail link to xdg-open, which reports success even when nothing takes
    // the link; so ask which program would take it.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    // The query gets three seconds. If it hangs, it is killed and given one more second to finish,
    // and the answer is "no mail program".
    if (!query.waitForFinished(3000)) {
      query.kill();
      query.waitForFinished(1000);
      return false;
    }
    // The answer is yes only for a normal exit with code 0 and some non-blank output (the
    // handler's name). An error, a crash or empty output all count as no program.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
  };

  auto* layout = new QVBoxLayout(this);
  Label1_ = add_named_label(this, "Label1");
  QFont title_font = Label1_->font();
  title_font.setPointSize(title_font.pointSize() + 4);
  title_font.setBold(true);
  Label1_->setFont(title_font);
  layout->addWidget(Label1_);

  err_lbl_ = add_named_label(this, "err_lbl");
  err_lbl_->setMinimumWidth(600);
  layout->addWidget(err_lbl_);

  auto* techs = new QGroupBox(QStringLiteral("PC tech data"), this);
  techs->setObjectName(QStringLiteral("Frame_PC_techs"));
  auto* grid = new QGridLayout(techs);
  grid->addWidget(new QLabel(QStringLiteral("PC info:"), techs), 0, 0, Qt::AlignTop);
  Label_PC_info_ = add_named_label(techs, "Label_PC_info");
  grid->addWidget(Label_PC_info_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Windows version:"), techs), 1, 0, Qt::AlignTop);
  Label_Windows_version_ = add_named_label(techs, "Label_Windows_version");
  grid->addWidget(Label_Windows_version_, 1, 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(techs);

  auto* comments = new QGroupBox(QStringLiteral("Enter your comments here"), this);
  comments->setObjectName(QStringLiteral("Frame_Comments"));
  auto* comments_layout = new QVBoxLayout(comments);
  Text_error_comments_ = new QPlainTextEdit(comments);
  Text_error_comments_->setObjectName(QStringLiteral("Text_error_comments"));
  comments_layout->addWidget(Text_error_comments_);
  layout->addWidget(comments);

  auto* row = new QHBoxLayout;
  connect(add_button(row, "Cmd_continue", "Continue"), &QPushButton::clicked, this, [this] { hide(); });
  connect(add_button(row, "Cmd_exit", "Exit program"), &QPushButton::clicked, this, [this] { Exit_Program(); });
  connect(add_button(row, "Cmd_save_log", "Save in log file"), &QPushButton::clicked, this,
          [this] { Save_Error_Log(); });
  connect(add_button(row, "Cmd_print_error", "Print report"), &QPushButton::clicked, this, [this] { Print_Report(); });
  connect(add_button(row, "Cmd_mailto", "Send mail"), &QPushButton::clicked, this, [this] { Send_Mail(); });
  connect(add_button(row, "Command_copy_clipboard", "Copy form to clipboard"), &QPushButton::clicked, this,
          [this] { Copy_Form_To_Clipboard(); });
  layout->addLayout(row);

  // Placed over the window, outside the layout, where the print progress always showed.
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  // With 15 twips per pixel and integer division, the bar is placed at x 40 and y 160, and is 433
  // wide (6495 / 15 rounds down) and 33 high.
  ProgressBar1_->setGeometry(600 / kTwipsPerPixel, 2400 / kTwipsPerPixel, 6495 / kTwipsPerPixel, 495 / kTwipsPerPixel);
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->hide();

  // Runs last, because it writes into the labels made above.
  DAV_Error_Initialize();
}

void DAV_error_form::DAV_Error_Initialize() {
  const ProgramGlobals& g = globals();
  setWindowTitle(q(g.program_title + " error"));
  Label1_->setText(q(g.program_title + " error report"));
  Label_PC_info_->setText(q(g.computer_name + " " + g.cpu_description + " Ram: " + g.memory_text));
  Label_Windows_version_->setText(q(g.windows_version + "\nCPU = " + g.cpu_bitness + " OS = " + g.os_bitness));
}

void DAV_error_form::DAV_Error_Handler(const FailureRecord& failure) {
  // step records how far the handler got and is reported as erl if anything throws: 1 is clearing,
  // 2 is the modal check and showing, 3 is waiting for events and 4 is filling.
  int step = 1;
  try {
    // Runs before the modal check, so it runs even for a report that is then dropped.
    Clear_Text_Array();
    step = 2;
    // A modeless window cannot come up while a modal one is open: the report is dropped.
    if (prompter().modal_dialog_open()) return;
    // Example: a first failure takes number 1, and a second failure handled during processEvents
    // takes 2 and fills the window. The first call then sees 2 and returns without filling.
    const unsigned mine = ++generation_;
    show();
    raise();
    step = 3;
    // Lets the window appear before the report is built, and may run another failure's handler
    // inside this call.
    QCoreApplication::processEvents();
    // A failure handled while events ran has filled the window with its own, newer report.
    if (mine != generation_) return;
    Trace_Text("*DAV_error_handler2");
    step = 4;
    fill(failure);
    Trace_Text("*DAV_error_handler5");
  } catch (const std::exception& e) {
    // A failure in here is not rethrown. It is shown as a plain message with its description,
    // number and the step reached.
    const FailureRecord inner = failure_of(e);
    prompter().message("*Error in Error_form " + inner.description + " err nbr = " + std::to_string(inner.number) +
                       " erl =" + std::to_string(step));
  }
}

void DAV_error_form::fill(const FailureRecord& failure) {
  // Writes this failure's report, with the current machine facts, into the shared text array. The
  // label then shows the array's entries, one per line.
  fill_report_text(Text_Array(), failure, current_report_facts());
  QString text;
  for (const std::string& entry : report_entries(Text_Array())) text += q(entry) + QLatin1Char('\n');
  err_lbl_->setText(text);
  // The window is repainted at once with the text, and the label then gets the same text with one
  // more trailing newline.
  repaint();
  err_lbl_->setText(text + QLatin1Char('\n'));
}

void DAV_error_form::Save_Error_Log() {
  // The name is qualified because an unqualified call would find this member function instead of
  // the free function that takes the entries and the comment.
  runora::Save_Error_Log(report_entries(Text_Array()), Text_error_comments_->toPlainText().toStdString());
}

bool DAV_error_form::print_report_to(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // This gives device pixels per twip. At 1200 dpi one twip is 1200 / 1440 ≈ 0.833 pixels, so the
  // 100-twip margin is about 83 pixels.
  const double twip = printer.resolution() / 1440.0;
  const double left = 100 * twip;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double width = page.width() - 2 * left;
  double y = 100 * twip;
  const auto lines = error_report_print_lines(globals().program_title, report_entries(Text_Array()),
                                              Text_error_comments_->toPlainText().toStdString());
  for (const PrintLine& line : lines) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(line.point_size);
    font.setItalic(line.italic);
    painter.setFont(font);
    // An empty line is drawn as a single space, so boundingRect still gives it a line's height and
    // it leaves a gap.
    const QString text = line.text.empty() ? QStringLiteral(" ") : q(line.text);
    QRectF box = painter.boundingRect(QRectF(left, y, width, 1e6), Qt::TextWordWrap, text);
    // A new page starts only when the line would pass the bottom and is not already at the top. A
    // line taller than a page is therefore still drawn on the page where it starts.
    if (y + box.height() > page.height() && y > 100 * twip) {
      if (!printer.newPage()) return false;
      y = 100 * twip;
      box.moveTop(y);
    }
    painter.drawText(QRectF(left, y, width, box.height()), Qt::TextWordWrap, text);
    y += box.height();
  }
  return painter.end();
}

void DAV_error_form::Print_Report() {
  try {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      prompter().message("No printer availible");
      return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // A false result becomes a Failure, so it ends in the same handler and the same message as any
    // other printing error.
    if (!print_report_to(printer)) throw Failure(failure_number::io_error, "Printer error");
    ProgressBar1_->show();
    ProgressBar1_->raise();
    // The bar runs only after printing has returned: 100 steps, each followed by Do_Sleep(5,
    // true), and then it is hidden.
    for (int i = 1; i <= 100; ++i) {
      ProgressBar1_->setValue(i);
      Do_Sleep(5, true);
    }
    ProgressBar1_->hide();
  } catch (const std::exception&) {
    ProgressBar1_->hide();
    prompter().message("Printer error");
  }
}

void DAV_error_form::Send_Mail() {
  const std::string link = error_report_mail_link(kSupportMailAddress, globals().program_title,
                                                  report_entries(Text_Array()),
                                                  Text_error_comments_->toPlainText().toStdString());
  // Mailing counts as done only if the check is set, says yes and the link opens, with the link
  // taken as already-encoded text in strict mode. An unset check, a no or a failed open all lead
  // to the question below.
  if (mail_program_available_ && mail_program_available_() &&
      open_url_(QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode)))
    return;
  // Nothing would take the mail: say so, rather than leave the operator waiting for a mail
  // window that never comes, and offer the report as text to paste into a mail by hand.
  if (prompter().ask_yes_no("No mail program is set up on this computer, so the report cannot be mailed from "
                            "here.\nCopy the report to the clipboard instead, to paste it into a mail to " +
                                std::string(kSupportMailAddress) + "?",
                            "Send mail") != Answer::Yes)
    return;
  // The clipboard gets the report as text built for pasting into a mail, not the mailto link.
  QGuiApplication::clipboard()->setText(
      q(error_report_mail_text(kSupportMailAddress, globals().program_title, report_entries(Text_Array()),
                               Text_error_comments_->toPlainText().toStdString())));
}

void DAV_error_form::Copy_Form_To_Clipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // grab() renders the whole window with its widgets into a pixmap, which replaces the cleared
  // clipboard content.
  clipboard->setPixmap(grab());
}

void DAV_error_form::Exit_Program() {
  // An empty action, which a test may set, makes the Exit button do nothing.
  if (exit_program_) exit_program_();
}

}  // namespace runora
