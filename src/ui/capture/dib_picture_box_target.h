#pragma once
// A DibPictureBox as the capture channel's picture box: its surface, cleared to the widget's
// background colour, repainted on Refresh.
#include <QPalette>

#include "capture/dib_picture_box.h"
#include "capture/picture_box_target.h"

namespace runora {

class DibPictureBoxTarget final : public PictureBoxTarget {
 public:
  explicit DibPictureBoxTarget(DibPictureBox& box) : m_Box(box) {}

  cDIBSection& surface() override { return m_Box.surface(); }
  void Cls() override {
    const QColor back = m_Box.palette().color(QPalette::Window);
    cDIBSection& s = m_Box.surface();
    if (!s.empty()) {
      s.Fill_with_RGB(static_cast<std::uint32_t>(back.red()) | (static_cast<std::uint32_t>(back.green()) << 8) |
                      (static_cast<std::uint32_t>(back.blue()) << 16));
    }
  }
  void Refresh() override { m_Box.update(); }

 private:
  DibPictureBox& m_Box;
};

}  // namespace runora
