/*
 * Checks three parts of frame storage. HeatFrames is a collection of owned CVideobuff_RGB frames,
 * numbered from one in arrival order, with one program-wide instance behind g_Heat_frames.
 * CVideobuff_RGB holds its own copy of a picture's bytes plus three capture timestamps.
 * FrameBufferPool is a process-wide cache that gives freed frame buffers of the last used size
 * back to new frames. The pool tests call release_all at the start and the end, because the pool
 * outlives each test and would otherwise carry buffers from one test into the next.
 */
#include "capture/frame_buffer_pool.h"
#include "capture/heat_frames.h"

#include <gtest/gtest.h>

#include <cstring>

#include "infra/failure.h"
#include "picture_fixtures.h"

namespace runora {
namespace {

// What the capture channel does per stored frame: copy the working picture and stamp it.
std::unique_ptr<CVideobuff_RGB> stored_frame(const cDIBSection& picture, std::int32_t mill, std::int32_t local,
                                             std::int32_t delta) {
  // The raw-pointer FillData_RGB carries no size, so the length is set first; the copy then takes
  // the picture's whole byte count.
  auto frame = std::make_unique<CVideobuff_RGB>();
  frame->RGB_Length(picture.SizeImage());
  frame->FillData_RGB(picture.DIBSectionBitsPtr());
  frame->PutTimestamp(mill, local, delta);
  return frame;
}

TEST(HeatFrames, positions_count_from_one_in_arrival_order) {
  HeatFrames frames;
  EXPECT_EQ(frames.count(), 0);
  // Seed k marks frame k, and the arrival times step by 20, matching the delta of 20 stamped on
  // each frame.
  for (std::uint8_t k = 1; k <= 5; ++k) {
    const cDIBSection picture = testing_pictures::coordinate_picture(35, 39, k);
    frames.add(stored_frame(picture, 1000 + 20 * k, 50'000 + 20 * k, 20));
  }
  ASSERT_EQ(frames.count(), 5);
  for (std::int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(frames.item(i).Capture_Mill(), 1000 + 20 * i);
    EXPECT_EQ(frames.item(i).Capture_Local(), 50'000 + 20 * i);
    EXPECT_EQ(frames.item(i).Capture_Delta(), 20);
    EXPECT_EQ(frames.item(i).Video_Adress()[2], i) << "red of the bottom-left pixel carries the seed";
  }
  // Consecutive frames: the delta is the spacing of their arrival times.
  EXPECT_EQ(frames.item(3).Capture_Mill() - frames.item(2).Capture_Mill(), frames.item(3).Capture_Delta());
  // Five frames of 108 bytes per row (width 35) times 39 rows give 21,060 pixel bytes.
  EXPECT_EQ(frames.pixel_bytes(), 5 * 108 * 39);
}

// Position 1 is refused on an empty collection. With one frame, positions 0, -1 and 2 each raise
// failure number 9, and adding a null frame throws as well.
TEST(HeatFrames, positions_outside_the_collection_are_refused) {
  HeatFrames frames;
  EXPECT_THROW(frames.item(1), Failure);
  EXPECT_THROW(frames.remove_first(), Failure);
  // A frame with no picture still takes a position.
  frames.add(std::make_unique<CVideobuff_RGB>());
  for (const std::int32_t bad : {0, -1, 2}) {
    try {
      frames.item(bad);
      ADD_FAILURE() << bad;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 9) << bad;
    }
  }
  EXPECT_THROW(frames.add(nullptr), Failure);
}

// remove_first moves each later frame down one position without touching its buffer, so old item 3
// becomes item 2 at the same address.
TEST(HeatFrames, emptying_from_the_front_keeps_the_order_and_addresses) {
  HeatFrames frames;
  const cDIBSection picture = testing_pictures::coordinate_picture(4, 4);
  for (std::int32_t k = 1; k <= 3; ++k) frames.add(stored_frame(picture, k, k, 0));
  const std::uint8_t* third = frames.item(3).Video_Adress();
  frames.remove_first();
  EXPECT_EQ(frames.count(), 2);
  EXPECT_EQ(frames.item(1).Capture_Mill(), 2);
  EXPECT_EQ(frames.item(2).Video_Adress(), third);
  while (frames.count() >= 1) frames.remove_first();
  EXPECT_EQ(frames.count(), 0);
  EXPECT_EQ(frames.pixel_bytes(), 0);
}

// The program-wide collection is shared by every test, so it is cleared before use and again
// afterwards.
TEST(HeatFrames, program_wide_collection_is_one_object) {
  HeatFrames& a = g_Heat_frames();
  a.clear();
  a.add(std::make_unique<CVideobuff_RGB>());
  EXPECT_EQ(g_Heat_frames().count(), 1);
  EXPECT_EQ(&g_Heat_frames(), &a);
  g_Heat_frames().clear();
  EXPECT_EQ(a.count(), 0);
}

TEST(VideobuffRgb, holds_an_exact_copy_of_the_picture) {
  const cDIBSection picture = testing_pictures::coordinate_picture(35, 39);
  CVideobuff_RGB frame;
  EXPECT_EQ(frame.Video_Adress(), nullptr);
  frame.FillData_RGB(picture);
  EXPECT_EQ(frame.RGB_Length(), picture.SizeImage());
  EXPECT_EQ(frame.Width(), 35);
  EXPECT_EQ(frame.Height(), 39);
  EXPECT_EQ(frame.Direct_Compress(), 0);
  EXPECT_EQ(frame.Video_Adress(), frame.RGB_Buffer_Address());
  EXPECT_NE(frame.Video_Adress(), picture.DIBSectionBitsPtr());
  EXPECT_EQ(std::memcmp(frame.Video_Adress(), picture.DIBSectionBitsPtr(),
                        static_cast<std::size_t>(picture.SizeImage())), 0);
  EXPECT_THROW(frame.RGB_Length(-1), Failure);
  EXPECT_THROW(frame.FillData_RGB(cDIBSection{}), Failure);
  frame.RGB_Length(0);
  frame.FillData_RGB(static_cast<const std::uint8_t*>(nullptr));  // nothing to copy
  EXPECT_EQ(frame.RGB_Length(), 0);
}

// Frame buffers freed when the window goes out of scope go to the pool, and the next fill of the
// same size takes one back. The buffer only exists after FillData_RGB, since a new frame's address
// is null. That is why the address is read again after the fill.
TEST(FrameBufferPool, a_new_heat_window_reuses_the_last_ones_buffers_of_the_same_size) {
  FrameBufferPool& pool = FrameBufferPool::instance();
  pool.release_all();
  const cDIBSection picture = testing_pictures::coordinate_picture(35, 39);
  const std::uint8_t* first_address = nullptr;
  {
    HeatFrames window;
    first_address = window.add(std::make_unique<CVideobuff_RGB>()).Video_Adress();
    window.item(1).FillData_RGB(picture);
    first_address = window.item(1).Video_Adress();
  }
  // One frame of 35 x 39 is cached: 108 x 39 = 4,212 bytes.
  EXPECT_EQ(pool.cached_bytes(), static_cast<std::size_t>(picture.SizeImage()));
  CVideobuff_RGB reused;
  reused.FillData_RGB(picture);
  EXPECT_EQ(reused.Video_Adress(), first_address);
  EXPECT_EQ(std::memcmp(reused.Video_Adress(), picture.DIBSectionBitsPtr(),
                        static_cast<std::size_t>(picture.SizeImage())), 0);
  EXPECT_EQ(pool.cached_bytes(), 0u);

  // A new crop size drops the kept buffers of the old size.
  CVideobuff_RGB other;
  // other stays alive to the end. Freeing gone (35 x 39) caches its buffer, and freeing small
  // afterwards replaces that buffer with one of 24 x 8 = 192 bytes, because only the newest size
  // is kept.
  other.FillData_RGB(testing_pictures::coordinate_picture(8, 8));
  { CVideobuff_RGB gone; gone.FillData_RGB(picture); }
  EXPECT_EQ(pool.cached_bytes(), static_cast<std::size_t>(picture.SizeImage()));
  { CVideobuff_RGB small; small.FillData_RGB(testing_pictures::coordinate_picture(8, 8)); }
  EXPECT_EQ(pool.cached_bytes(), static_cast<std::size_t>(cDIBSection::bytes_per_scan_line(8) * 8));
  // Leaves the pool empty for later tests.
  pool.release_all();
}

// keep_at_most caps how many freed buffers the pool holds. A window of three frames frees three
// buffers, but only two are kept under a cap of two.
TEST(FrameBufferPool, keeps_no_more_buffers_than_the_last_heat_window_held) {
  FrameBufferPool& pool = FrameBufferPool::instance();
  pool.release_all();
  const cDIBSection picture = testing_pictures::coordinate_picture(16, 16);
  const auto one = static_cast<std::size_t>(picture.SizeImage());
  auto window_of = [&](int frames) {
    HeatFrames window;
    for (int i = 0; i < frames; ++i) window.add(std::make_unique<CVideobuff_RGB>()).FillData_RGB(picture);
  };
  pool.keep_at_most(2);
  window_of(3);
  EXPECT_EQ(pool.cached_bytes(), 2 * one);
  pool.keep_at_most(1);  // a shorter window: the rest goes back at once
  EXPECT_EQ(pool.cached_bytes(), one);
  pool.release_all();  // the camera stopped
  EXPECT_EQ(pool.cached_bytes(), 0u);
  // release_all empties the pool but keeps the cap of one, so the next window of three leaves a
  // single buffer.
  window_of(3);
  EXPECT_EQ(pool.cached_bytes(), one) << "the bound outlives the release";
  // Raises the cap to the largest size_t before emptying, so later tests do not inherit the cap of
  // one.
  pool.keep_at_most(static_cast<std::size_t>(-1));
  pool.release_all();
}

}  // namespace
}  // namespace runora
