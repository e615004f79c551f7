/*
 * Gathers the About text and shows it in a read-only window. current_about_text puts the report's
 * machine facts, program globals, active board backend and library versions into AboutFacts and
 * formats them with about_text. show_about refills the window from it each time it is shown.
 * connect_about_command ties the Help action to one window per main window, made on first use and
 * found again afterwards by its object name.
 */
#include "infra/form_about.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "board/board_backend_choice.h"
#include "infra/about_text.h"
#include "infra/device_library_versions.h"
#include "infra/error_report_text.h"
#include "infra/program_globals.h"

namespace runora {

std::string current_about_text() {
  const ProgramGlobals& g = globals();
  AboutFacts facts;
  facts.report = current_report_facts();
  facts.executable_path = g.executable_path;
  facts.cpu_description = g.cpu_description;
  facts.memory_text = g.memory_text;
  facts.board_backend = active_backend_name();
  // Qt as it runs, and as the program was built, since the two may differ after an update.
  facts.libraries.push_back({"Qt", std::string(qVersion()) + " (built with " + QT_VERSION_STR + ")"});
  // The core and then the device library versions follow Qt in that order, moved out of the
  // returned lists.
  for (auto& lib : core_library_versions()) facts.libraries.push_back(std::move(lib));
  for (auto& lib : device_library_versions()) facts.libraries.push_back(std::move(lib));
  return about_text(facts);
}

// Qt::Window with an owner gives a separate window that is still the owner's child, so it is
// destroyed with the owner and found again by connect_about_command.
Form_about::Form_about(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("Form_about"));
  setWindowTitle(QStringLiteral("About Runora HDMI"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromLatin1(kAboutProgramName), this);
  title->setObjectName(QStringLiteral("Label_title"));
  QFont title_font = title->font();
  title_font.setPointSize(title_font.pointSize() + 6);
  title_font.setBold(true);
  title->setFont(title_font);
  layout->addWidget(title);
  Text_about_ = new QPlainTextEdit(this);
  Text_about_->setObjectName(QStringLiteral("Text_about"));
  Text_about_->setReadOnly(true);
  Text_about_->setAccessibleName(QStringLiteral("About this program"));
  layout->addWidget(Text_about_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* copy = new QPushButton(QStringLiteral("Copy to clipboard"), this);
  copy->setObjectName(QStringLiteral("Command_copy"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("Command_close"));
  // Close is the default button, so Enter hides the window.
  close->setDefault(true);
  row->addWidget(copy);
  row->addWidget(close);
  layout->addLayout(row);
  connect(copy, &QPushButton::clicked, this, [this] { Command_copy_Click(); });
  // Close only hides the window, so it stays alive for the next About.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  resize(620, 440);
}

void Form_about::show_about() {
  Text_about_->setPlainText(QString::fromStdString(current_about_text()));
  show();
  raise();
  activateWindow();
}

void Form_about::Command_copy_Click() { QApplication::clipboard()->setText(text()); }

QString Form_about::text() const { return Text_about_->toPlainText(); }

void connect_about_command(QAction* about, QWidget* main_window) {
  if (about == nullptr || main_window == nullptr) return;
  about->setEnabled(true);
  QObject::connect(about, &QAction::triggered, main_window, [main_window] {
    // Only a direct child with this object name counts, which matches the window made below with
    // main_window as its owner.
    auto* window = main_window->findChild<Form_about*>(QStringLiteral("Form_about"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new Form_about(main_window);
    window->show_about();
  });
}

}  // namespace runora
