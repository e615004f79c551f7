#pragma once
// Form_Runora_SpeakerCard, "Runora HDMI SpeakerCard": one heat as a card for the commentator —
// event, heat number and name, start time, length, and the dogs beside their box colours. The
// event editor fills and shows it ("Make speaker card").
//
// Printing: "Print" puts card_image(), the picture of the card, on the current printer.
#include <QWidget>

#include <array>
#include <string>

class QAction;
class QLabel;

namespace runora {

// The texts of one card, as the editor's fields hold them.
struct SpeakerCardText {
  std::string event;
  std::string heat_number;
  std::string heat_name;
  std::string start;
  std::string length;
  std::array<std::string, 6> dogs{};
};

class Form_Runora_SpeakerCard : public QWidget {
  Q_OBJECT
 public:
  explicit Form_Runora_SpeakerCard(QWidget* owner = nullptr);
  ~Form_Runora_SpeakerCard() override;

  // Shows the window, gives it the focus and fills every label from the editor's fields.
  void fill_from_editor(const SpeakerCardText& card);
  // Draws the six box pictures.
  void fill_Boxes();
  // The image of the window's client area, also kept in the hidden picture Picture1.
  QImage card_image();

 public slots:
  // "Print": the print rule, the progress window, the card's picture on the printer.
  void item_print_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QAction* item_print_ = nullptr;
  QLabel* Label_event = nullptr;
  QLabel* Label_heat_num = nullptr;
  QLabel* Label_heat_name = nullptr;
  QLabel* Label_start = nullptr;
  QLabel* Label_length = nullptr;
  std::array<QLabel*, 6> Picture_box{};
  std::array<QLabel*, 6> Label_dog_name{};
  QLabel* Picture1 = nullptr;
};

}  // namespace runora
