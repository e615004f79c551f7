/*
 * Shows the finish strip of a recording, built on a worker thread and then drawn, marked and
 * clicked in a scrolling StripView. build() stops any earlier build, gives the new worker its own
 * stop flag, and the worker reports progress and its result only through queued calls guarded by a
 * QPointer, so only the window's thread touches widgets and a destroyed window is never called.
 * finished() joins the worker, keeps the strip and redraws it at the chosen column width;
 * show_position() marks the column of the review's position and strip_clicked() turns a click back
 * into a position for go_to_position_. stop() and the destructor raise the stop flag and join
 * before anything is emptied.
 */
#include "strip/finish_strip_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "capture/dib_section.h"
#include "platform/prompter.h"
#include "strip/strip_picture.h"

namespace runora {

// The strip picture, its marker for the picture the review shows, and clicks on it.
class StripView : public QWidget {
 public:
  // Made without a parent; the scroll area takes it over through setWidget.
  explicit StripView(FinishStripWindow& window) : QWidget(nullptr), window_(window) {
    setObjectName(QStringLiteral("Picture_strip"));
    setAccessibleName(QStringLiteral("Finish strip"));
    setCursor(Qt::PointingHandCursor);
  }
  // The last fit height is applied again, so a new picture follows the same sizing rule at once.
  void set_picture(QImage image) {
    image_ = std::move(image);
    fit_height(fit_height_);
  }
  // A strip taller than the room for it is shown squeezed to that height, so the whole line and
  // the time scale are in view; columns keep their width, so clicks keep their meaning.
  void fit_height(int height) {
    fit_height_ = height;
    if (image_.isNull()) {
      setFixedSize(1, 1);
    } else {
      // A fit height of zero or less means no room is known yet, so the full height is used; a
      // 900-row image with 600 rows of room is shown 600 high, but never lower than the scale plus
      // 20 rows.
      const int shown = fit_height_ > 0 ? std::min(image_.height(), fit_height_) : image_.height();
      setFixedSize(image_.width(), std::max(kStripScaleHeight + 20, shown));
    }
    update();
  }
  void set_marker(int x_from, int width) {
    marker_x_ = x_from;
    marker_width_ = width;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The strip squeezed to the height shown, the time scale at its own size under it.
    const int strip_rows = image_.height() - kStripScaleHeight;
    const int shown_rows = height() - kStripScaleHeight;
    painter.drawImage(QRect(0, 0, image_.width(), shown_rows), image_, QRect(0, 0, image_.width(), strip_rows));
    painter.drawImage(QPoint(0, shown_rows), image_, QRect(0, strip_rows, image_.width(), kStripScaleHeight));
    if (marker_x_ >= 0) {
      painter.setPen(QPen(QColor(255, 0, 255), 1));
      painter.setBrush(Qt::NoBrush);
      // A one-pixel pen outlines one pixel beyond the given size, so width and height are each
      // taken one less to keep the frame inside its column.
      painter.drawRect(marker_x_, 0, std::max(1, marker_width_ - 1), shown_rows - 1);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Columns are never scaled sideways, so the widget's x is the strip picture's x.
    if (event->button() == Qt::LeftButton) window_.strip_clicked(static_cast<int>(event->position().x()));
  }

 private:
  FinishStripWindow& window_;
  QImage image_;
  int marker_x_ = -1;
  int marker_width_ = 0;
  int fit_height_ = 0;
};

namespace {

// Bytes are swapped so that the picture's third byte of each pixel becomes red in the RGB888
// image; rows are copied from the top.
QImage image_of(const cDIBSection& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB888);
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* from = picture.row_from_top(y);
    std::uint8_t* to = image.scanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return image;
}

}  // namespace

FinishStripWindow::FinishStripWindow(std::function<void(int position)> go_to_position, QWidget* owner)
    : QWidget(owner, Qt::Tool), go_to_position_(std::move(go_to_position)) {
  setObjectName(QStringLiteral("Form_finish_strip"));
  setWindowTitle(QStringLiteral("Runora finish strip"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progress_strip"));
  progress_->setFormat(QStringLiteral("%v of %m frames"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Label_strip_status"));
  auto* width_label = new QLabel(QStringLiteral("Column width"), this);
  column_width_ = new QSpinBox(this);
  column_width_->setObjectName(QStringLiteral("Spin_column_width"));
  column_width_->setRange(kMinColumnWidth, kMaxColumnWidth);
  column_width_->setValue(6);
  column_width_->setSuffix(QStringLiteral(" px"));
  width_label->setBuddy(column_width_);
  save_ = new QPushButton(QStringLiteral("Save picture..."), this);
  save_->setObjectName(QStringLiteral("Cmd_save_strip"));
  save_->setEnabled(false);
  row->addWidget(progress_, 1);
  row->addWidget(status_, 2);
  row->addWidget(width_label);
  row->addWidget(column_width_);
  row->addWidget(save_);
  layout->addLayout(row);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Scroll_strip"));
  view_ = new StripView(*this);
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);
  resize(900, 700);
  // Does nothing until a strip exists, since redraw() returns without one.
  connect(column_width_, &QSpinBox::valueChanged, this, [this] { redraw(); });
  connect(save_, &QPushButton::clicked, this, [this] {
    // choose_save_path, when set, replaces the file dialog; an empty path saves nothing.
    const QString path = choose_save_path ? choose_save_path()
                                          : QFileDialog::getSaveFileName(this, QStringLiteral("Save the finish strip"),
                                                                         QString(), QStringLiteral("PNG pictures (*.png)"));
    if (!path.isEmpty()) save_png(path);
  });
}

// The worker is joined before the window goes, so no thread outlives it.
FinishStripWindow::~FinishStripWindow() { join_worker(); }

void FinishStripWindow::join_worker() {
  // The flag is null before the first build.
  if (stop_flag_) stop_flag_->store(true);
  if (worker_.joinable()) worker_.join();
}

void FinishStripWindow::stop() {
  join_worker();
  // finished_ set true makes building() false and keeps closeEvent from stopping again.
  finished_ = true;
  strip_.reset();
  view_->set_picture({});
  progress_->reset();
  status_->clear();
  save_->setEnabled(false);
}

void FinishStripWindow::build(const StripSource& source) {
  stop();
  finished_ = false;
  // Each build has its own flag, so stopping this one never touches a flag an earlier worker read.
  stop_flag_ = std::make_shared<std::atomic<bool>>(false);
  by_fields_ = source.by_fields;
  // At least 1, so a source of zero frames still gives the bar a usable range.
  progress_->setRange(0, std::max(1, source.frames));
  progress_->setValue(0);
  status_->setText(QStringLiteral("Building the finish strip..."));
  show();
  raise();
  // The worker only reads the file; everything it tells goes through the event loop to this thread.
  QPointer<FinishStripWindow> self(this);
  // The flag's pointer and the source are captured by copy, so the worker reads none of the
  // window's members.
  auto stop_flag = stop_flag_;
  worker_ = std::thread([self, stop_flag, source] {
    std::shared_ptr<FinishStrip> strip;
    QString problem;
    try {
      strip = std::make_shared<FinishStrip>(build_finish_strip(source, [&](std::int32_t done, std::int32_t) {
        // Once stop is asked the callback returns false and posts no more progress.
        if (stop_flag->load()) return false;
        // Every 8th frame and the last: the bar moves smoothly without flooding the event queue.
        if (done % 8 == 0 || done == source.frames) {
          QMetaObject::invokeMethod(
              self, [self, done] {
                if (FinishStripWindow* window = self.data()) window->progress_->setValue(done);
              },
              Qt::QueuedConnection);
        }
        return true;
      }));
    } catch (const std::exception& e) {
      problem = QString::fromStdString(e.what());
    }
    // A stopped build posts no result; stop() has already emptied the window.
    if (stop_flag->load()) return;
    QMetaObject::invokeMethod(
        self, [self, strip, problem] {
          if (FinishStripWindow* window = self.data()) window->finished(strip, problem);
        },
        Qt::QueuedConnection);
  });
}

void FinishStripWindow::finished(std::shared_ptr<FinishStrip> strip, const QString& problem) {
  // The worker posted this call as its last act, so the join returns once it has ended.
  if (worker_.joinable()) worker_.join();
  finished_ = true;
  strip_ = std::move(strip);
  // On failure the reason is shown, and the save button stays disabled from stop().
  if (!strip_) {
    status_->setText(QStringLiteral("No finish strip: ") + problem);
    return;
  }
  progress_->setValue(progress_->maximum());
  // The width of the unscaled strip picture is reported as the count of frames or fields.
  QString text = QStringLiteral("%1 %2; a click shows that one in the review")
                     .arg(strip_->picture.Width())
                     .arg(by_fields_ ? QStringLiteral("fields") : QStringLiteral("frames"));
  if (strip_->unreadable > 0) text += QStringLiteral("; %1 could not be read (grey)").arg(strip_->unreadable);
  status_->setText(text);
  save_->setEnabled(true);
  redraw();
  emit strip_ready();
}

void FinishStripWindow::redraw() {
  if (!strip_) return;
  try {
    // The image is rendered anew at the present column width; a failure is shown in the status
    // line.
    view_->set_picture(image_of(strip_picture(*strip_, column_width_->value())));
    view_->fit_height(room_for_strip());
    // The marker's x depends on the column width, so it is placed again after every redraw.
    show_position(shown_position_);
  } catch (const std::exception& e) {
    status_->setText(QString::fromStdString(e.what()));
  }
}

void FinishStripWindow::show_position(int position) {
  // Kept even without a strip, so a position given during a build is marked once the strip is
  // drawn.
  shown_position_ = position;
  if (!strip_) return;
  const int width = column_width_->value();
  for (std::size_t c = 0; c < strip_->position.size(); ++c) {
    if (strip_->position[c] != position) continue;
    // The first column with that position is marked, e.g. column 12 at 6 px starts at x 72, and
    // scrolled into view with 60 px to spare; with no such column the marker is removed.
    const int x = static_cast<int>(c) * width;
    view_->set_marker(x, width);
    scroll_->ensureVisible(x, 0, 60, 0);
    return;
  }
  view_->set_marker(-1, 0);
}

void FinishStripWindow::strip_clicked(int x) {
  if (!strip_) return;
  const std::int32_t column = strip_column_at(*strip_, column_width_->value(), x);
  // A negative column means the click hit no column, and the review is not moved.
  if (column < 0) return;
  const int position = strip_->position[static_cast<std::size_t>(column)];
  if (go_to_position_) go_to_position_(position);
  show_position(position);
}

bool FinishStripWindow::save_png(const QString& path) {
  if (!strip_) return false;
  try {
    // Rendered afresh at the present column width, so the file matches what is shown; a failed
    // write is reported and returns false.
    if (image_of(strip_picture(*strip_, column_width_->value())).save(path, "PNG")) return true;
    prompter().message("The finish strip could not be saved to " + path.toStdString(), "Runora finish strip");
  } catch (const std::exception& e) {
    prompter().message(e.what(), "Runora finish strip");
  }
  return false;
}

int FinishStripWindow::room_for_strip() const {
  // Room for the strip without a vertical scroll bar; the horizontal one may take its share.
  return scroll_->height() - 2 * scroll_->frameWidth() - scroll_->horizontalScrollBar()->sizeHint().height();
}

void FinishStripWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The view is refitted on every resize, so the strip fills the new room without a vertical
  // scroll bar.
  view_->fit_height(room_for_strip());
}

void FinishStripWindow::closeEvent(QCloseEvent* event) {
  // A closed window builds nothing more; the strip built stays until the recording closes.
  if (!finished_) stop();
  QWidget::closeEvent(event);
}

}  // namespace runora
