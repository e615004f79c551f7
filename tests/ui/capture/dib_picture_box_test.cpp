/*
 * Checks that DibPictureBox keeps its drawing surface at the widget's size and shows that surface
 * the right way up when grabbed. It also checks that DIB_DrawDib2 stretches a source rectangle
 * over the whole box.
 */
#include "capture/dib_picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "core/capture/picture_fixtures.h"

namespace runora {
namespace {

class DibPictureBoxTest : public ::testing::Test {};

TEST_F(DibPictureBoxTest, surface_follows_the_widget_size) {
  DibPictureBox box;
  QSignalSpy resized(&box, &DibPictureBox::surface_resized);
  box.resize(35, 39);
  box.show();
  // The resize and show events must be handled before the surface is read, or it would still have
  // its old size.
  QApplication::processEvents();
  EXPECT_EQ(box.surface().Width(), 35);
  EXPECT_EQ(box.surface().Height(), 39);
  EXPECT_GE(resized.count(), 1);
}

TEST_F(DibPictureBoxTest, paints_the_surface_upright) {
  DibPictureBox box;
  box.resize(20, 10);
  // Top-left pixel red, bottom-right blue: a widget that forgot the rows are bottom-up swaps them.
  const cDIBSection picture = testing_pictures::striped_picture(20, 10, [](std::int32_t) { return 0; });
  ASSERT_TRUE(box.DIB_PaintPicture(picture));
  // Bgr takes blue, green, red in that order. So {0,0,255} puts red at the top-left and {255,0,0}
  // puts blue at the bottom-right, and the grab must show them at the same corners.
  box.surface().set_pixel(0, 0, Bgr{0, 0, 255});
  box.surface().set_pixel(19, 9, Bgr{255, 0, 0});
  const QImage shot = box.grab().toImage();
  ASSERT_EQ(shot.width(), 20);
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(19, 9), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(10, 5), QColor(0, 0, 0));
}

TEST_F(DibPictureBoxTest, draw_dib2_scales_the_rectangle_over_the_box) {
  DibPictureBox box;
  box.resize(8, 8);
  const cDIBSection picture = testing_pictures::coordinate_picture(4, 4);
  ASSERT_TRUE(box.DIB_DrawDib2(picture, 0, 0, 4, 4));
  // A 4x4 rectangle drawn over an 8x8 box scales by two. Box pixel (7,7) comes from source (3,3)
  // and box (2,5) from source (1,2), which the first two channels of the coordinate picture give
  // back.
  EXPECT_EQ(box.surface().pixel(7, 7), (Bgr{3, 3, 7}));
  EXPECT_EQ(box.surface().pixel(2, 5), (Bgr{1, 2, 7}));
}

}  // namespace
}  // namespace runora
