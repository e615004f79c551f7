/*
 * Builds the commentator's card window: a white card with a Form/Print menu, event and heat
 * headings, start and length captions, and a six-row grid pairing each box picture with a dog-name
 * label. The editor calls fill_from_editor() to set the texts. The box pictures are redrawn when
 * the window is built, each time it is shown and after every fill. Printing grabs the window as an
 * image, keeps it in the hidden Picture1 and hands the window to a PrintJob.
 */
#include "event/form_runora_speaker_card.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include "event/paint_box.h"
#include "infra/error_handler.h"
#include "infra/error_locations.h"
#include "print/print_job.h"
#include "print/print_texts.h"

namespace runora {
namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Sets the object name, accessible name and font of one card label. Callers that pass empty names
// set them afterwards, as the dog rows do.
QLabel* card_label(QWidget* parent, const char* name, const char* accessible, const QString& family, int points,
                   bool bold) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAccessibleName(QString::fromLatin1(accessible));
  QFont font(family);
  font.setPointSize(points);
  font.setBold(bold);
  l->setFont(font);
  return l;
}

}  // namespace

Form_Runora_SpeakerCard::Form_Runora_SpeakerCard(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("Form_Runora_SpeakerCard"));
  setWindowTitle(QStringLiteral("Runora HDMI SpeakerCard"));
  setAutoFillBackground(true);
  // A fixed white background and black text keep the card, and any image grabbed from it,
  // independent of the system theme; auto-fill makes the widget paint that Window colour.
  QPalette card = palette();
  card.setColor(QPalette::Window, Qt::white);
  card.setColor(QPalette::WindowText, Qt::black);
  setPalette(card);

  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  // setMenuBar places the bar above the layout's contents instead of as one of its rows.
  layout->setMenuBar(menu_bar);
  QMenu* form = menu_bar->addMenu(QStringLiteral("Form"));
  form->setObjectName(QStringLiteral("menu_form"));
  item_print_ = form->addAction(QStringLiteral("Print"));
  item_print_->setObjectName(QStringLiteral("item_print"));
  connect(item_print_, &QAction::triggered, this, &Form_Runora_SpeakerCard::item_print_Click);

  const QString arial = QStringLiteral("Arial");
  const QString times = QStringLiteral("Times New Roman");
  Label_event = card_label(this, "Label_event", "Event", arial, 20, true);
  layout->addWidget(Label_event);
  auto* heat_row = new QHBoxLayout();
  Label_heat_num = card_label(this, "Label_heat_num", "Heat number", arial, 28, true);
  heat_row->addWidget(Label_heat_num);
  Label_heat_name = card_label(this, "Label_heat_name", "Heat name", arial, 20, true);
  heat_row->addWidget(Label_heat_name, 1);
  layout->addLayout(heat_row);
  auto* when_row = new QHBoxLayout();
  // Captions carry no object name and are never changed; only the value labels beside them are
  // filled later.
  auto caption = [&](const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    QFont font(times);
    font.setPointSize(12);
    l->setFont(font);
    return l;
  };
  when_row->addWidget(caption("Start"));
  Label_start = card_label(this, "Label_start", "Start time", times, 16, false);
  when_row->addWidget(Label_start);
  when_row->addSpacing(24);
  when_row->addWidget(caption("Length"));
  Label_length = card_label(this, "Label_length", "Length", times, 16, false);
  when_row->addWidget(Label_length, 1);
  layout->addLayout(when_row);

  auto* dogs = new QGroupBox(this);
  dogs->setObjectName(QStringLiteral("Frame_dogs"));
  auto* grid = new QGridLayout(dogs);
  // Grid row i holds box i+1: the picture in column 0 and the dog's label in column 1, with names
  // numbered from 1.
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Picture_box[k] = new QLabel(dogs);
    Picture_box[k]->setObjectName(QStringLiteral("Picture_box_%1").arg(i + 1));
    Picture_box[k]->setAccessibleName(QStringLiteral("Box %1").arg(i + 1));
    Picture_box[k]->setFixedSize(64, 52);
    QFont box_font(QStringLiteral("Times"));
    box_font.setPointSize(48);
    Picture_box[k]->setFont(box_font);
    grid->addWidget(Picture_box[k], i, 0);
    // The empty names passed here are replaced with numbered ones on the next two lines.
    Label_dog_name[k] = card_label(dogs, "", "", times, 24, false);
    Label_dog_name[k]->setObjectName(QStringLiteral("Label_dog_name_%1").arg(i + 1));
    Label_dog_name[k]->setAccessibleName(QStringLiteral("Dog in box %1").arg(i + 1));
    Label_dog_name[k]->setMinimumWidth(360);
    grid->addWidget(Label_dog_name[k], i, 1);
  }
  layout->addWidget(dogs);

  // Never shown; it only keeps the last image taken by card_image().
  Picture1 = new QLabel(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->hide();
  fill_Boxes();
}

Form_Runora_SpeakerCard::~Form_Runora_SpeakerCard() = default;

void Form_Runora_SpeakerCard::fill_Boxes() {
  for (int i = 0; i < 6; ++i) Paint_box(Picture_box[static_cast<std::size_t>(i)], i + 1);
}

void Form_Runora_SpeakerCard::fill_from_editor(const SpeakerCardText& card) {
  // The window is shown and brought forward before the texts are set, so a hidden card also
  // appears.
  show();
  raise();
  activateWindow();
  Label_event->setText(q(card.event));
  Label_heat_name->setText(q(card.heat_name));
  Label_heat_num->setText(q(card.heat_number));
  Label_start->setText(q(card.start));
  Label_length->setText(q(card.length));
  // card.dogs and Label_dog_name both hold six entries, so every index stays in range.
  for (std::size_t i = 0; i < card.dogs.size(); ++i) Label_dog_name[i]->setText(q(card.dogs[i]));
  fill_Boxes();
}

// grab() renders the widget with its children into a pixmap, which is stored in Picture1 before
// conversion.
QImage Form_Runora_SpeakerCard::card_image() {
  const QPixmap image = grab();
  Picture1->setPixmap(image);
  return image.toImage();
}

void Form_Runora_SpeakerCard::item_print_Click() {
  try {
    PrintJob job(this);
    // When start() returns false nothing is printed and no waits or progress follow.
    if (!job.start(kPrintingSpeakerCardOn)) return;
    job.wait(600);
    job.percent(10);
    card_image();  // the card as printed also stands in Picture1
    job.print_window_image(this, 300, 1200);
    job.percent(100);
    job.wait(1000);
  } catch (const std::exception& e) {
    report_failure(kForm_Runora_SpeakerCard, "item_print_Click", e);
  }
}

void Form_Runora_SpeakerCard::showEvent(QShowEvent* event) {
  // The base handling runs first, then the boxes are redrawn on every show.
  QWidget::showEvent(event);
  fill_Boxes();
}

}  // namespace runora
