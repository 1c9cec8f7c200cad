// Resampling of images into block averages, and the refusals of unusable images.

#include "heat_conduction_2d/ImageLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using ky::image::bmp_image;

TEST(ImageBmp, ResamplesToBlockAverages)
{
    // 4 x 2 RGBA: left half pixel values 10/20/30/40 by row, right half 0 and 255.
    const std::vector<unsigned char> px = {
        10, 0, 0, 255, 30, 0, 0, 255, 0, 255, 1, 0, 0, 255, 2, 0,
        20, 0, 0, 255, 40, 0, 0, 255, 0, 255, 3, 0, 0, 255, 4, 0,
    };
    // Pixels are packed row by row without padding, so 4 x 2 RGBA takes exactly 32 bytes.
    const bmp_image src(4, 2, bmp_image::format_rgba, bmp_image::type_unsigned_byte, px);

    // Each target pixel covers a 2 x 2 block and every channel is averaged by itself. Left red is
    // (10+30+20+40)/4 = 25, right blue is (1+2+3+4)/4 = 2.5.
    const bmp_image halves(src, 2, 1);
    ASSERT_EQ(halves.pixels().size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(halves.pixels().begin(), halves.pixels().end()),
              (std::vector<unsigned char>{25, 0, 0, 255, 0, 255, 3, 0})); // 2.5 rounds up

    const bmp_image one(src, 1, 1);
    EXPECT_EQ(one.width(), 1);
    EXPECT_EQ(one.format(), bmp_image::format_rgba);
    // (10+30+20+40)/8 = 12.5 -> 13, 255*4/8 = 127.5 -> 128, 10/8 -> 1, 1020/8 -> 128.
    EXPECT_EQ(std::vector<unsigned char>(one.pixels().begin(), one.pixels().end()),
              (std::vector<unsigned char>{13, 128, 1, 128}));

    // Enlarging repeats pixels.
    const bmp_image rgb(1, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {1, 2, 3});
    // A target pixel smaller than a source pixel still has to take one whole source pixel, so the
    // 2 x 2 result holds the same three bytes four times.
    const bmp_image big(rgb, 2, 2);
    EXPECT_EQ(big.pixels(), (std::vector<unsigned char>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(ImageBmp, RefusesWhatItCannotRead)
{
    // Returns the text of the refusal, or an empty string when nothing was thrown, so a missing
    // exception shows up as a plain text mismatch.
    auto message = [](const bmp_image& src)
    {
        try
        {
            bmp_image(src, 1, 1);
        }
        catch (const std::runtime_error& e)
        {
            return std::string(e.what());
        }
        return std::string();
    };
    // The source image is built before the lambda's try block is entered. Building it with an
    // unsupported format or type must therefore succeed, and only the resampling refuses it.
    EXPECT_EQ(message(bmp_image(1, 1, 3, 1, {0})), "bmp_image::bmp_image - unsupported format");
    EXPECT_EQ(message(bmp_image()), "bmp_image::bmp_image - unsupported format");
    EXPECT_EQ(message(bmp_image(1, 1, bmp_image::format_rgb, 2, {0, 0, 0, 0})),
              "bmp_image::bmp_image - unsupported type");

    // Size errors are std::invalid_argument, which does not derive from std::runtime_error, so a
    // handler for the format errors does not catch them. Here 2 x 2 RGB needs 12 bytes and gets 3.
    EXPECT_THROW(bmp_image(2, 2, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {1, 2, 3}),
                 std::invalid_argument);
    EXPECT_THROW(bmp_image(-1, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {}),
                 std::invalid_argument);
    const bmp_image ok(1, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {1, 2, 3});
    EXPECT_THROW(bmp_image(ok, 0, 1), std::invalid_argument);
    // An image without pixels may exist, but it cannot be resampled, since a block would have
    // nothing to average.
    const bmp_image empty(0, 0, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {});
    EXPECT_THROW(bmp_image(empty, 1, 1), std::invalid_argument);
}

TEST(ImageLibrary, OutOfRangeGivesTheEmptyEntry)
{
    ky::image::ImageLibrary lib;
    const bmp_image img(1, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {1, 2, 3});
    // The result is the slot index, while 42 is the caller's own id stored beside the image.
    EXPECT_EQ(lib.addImage(img, 42), 0);
    EXPECT_EQ(lib.getImage(0).id, 42);
    EXPECT_EQ(lib.getImage(0).image.pixels(), img.pixels());
    // One below the range, one just past the single entry and one far beyond: each gives an entry
    // with format 0 and id -1 instead of an exception.
    for (int i : {-1, 1, 1000})
    {
        EXPECT_EQ(lib.getImage(i).image.format(), 0) << i;
        EXPECT_EQ(lib.getImage(i).id, -1) << i;
    }
}

TEST(ImageLibrary, SlotGenerationsChangeWithEverySlotChange)
{
    // Textures made from a slot are stale exactly when its generation has moved on.
    ky::image::ImageLibrary lib;
    const bmp_image img(1, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte, {1, 2, 3});
    // Zero stands for a slot that does not exist yet; a filled slot has a nonzero generation.
    EXPECT_EQ(lib.slotGeneration(0), 0u);
    ASSERT_EQ(lib.addImage(img, ky::image::ImageID{1, 1, "a"}, false), 0);
    ASSERT_EQ(lib.addImage(img, ky::image::ImageID{2, 2, "b"}, false), 1);
    const auto g0 = lib.slotGeneration(0), g1 = lib.slotGeneration(1);
    EXPECT_NE(g0, 0u);
    EXPECT_NE(g0, g1);

    // Finding an existing identity changes nothing.
    EXPECT_EQ(lib.addImage(img, ky::image::ImageID{1, 1, "a"}, false), 0);
    EXPECT_EQ(lib.slotGeneration(0), g0);

    // Removal frees slot 0 without moving slot 1, whose index and generation stay valid. The next
    // new image goes into the freed slot.
    lib.removeImage(0);
    const auto freed = lib.slotGeneration(0);
    EXPECT_NE(freed, g0);
    EXPECT_EQ(lib.slotGeneration(1), g1);
    ASSERT_EQ(lib.addImage(img, ky::image::ImageID{3, 3, "c"}, false), 0);
    // The refilled slot must match neither its freed state nor its first image, or a texture made
    // from the first image would pass as current.
    EXPECT_NE(lib.slotGeneration(0), freed);
    EXPECT_NE(lib.slotGeneration(0), g0);

    // After a clear, a new image in slot 0 never carries an old generation.
    const auto before = lib.slotGeneration(0);
    // Clearing resets what an absent slot reports but not the numbering itself, so the next image
    // gets a generation above all earlier ones of this slot.
    lib.clear();
    EXPECT_EQ(lib.slotGeneration(0), 0u);
    lib.addImage(img, ky::image::ImageID{1, 1, "a"}, false);
    EXPECT_GT(lib.slotGeneration(0), before);

    // A read-only library refuses the change and keeps its generations.
    ky::image::ImageLibrary ro(true);
    ro.assign({ky::image::ImageLibraryEntry{img, -1, {}}}, {true}, true);
    const auto r0 = ro.slotGeneration(0);
    EXPECT_NE(r0, 0u);
    // The refusal is silent: no exception is thrown, and the unchanged generation shows that the
    // slot was left alone.
    ro.removeImage(0);
    EXPECT_EQ(ro.slotGeneration(0), r0);
}

TEST(BmpImageSet, ChecksFormatAndTypeBeforeChangingAnything)
{
    bmp_image image(3, 1, bmp_image::format_rgb, bmp_image::type_unsigned_byte,
                    {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // A copy, not a reference, so that it still holds the old bytes if a refused call changes the
    // image.
    const std::vector<unsigned char> before = image.pixels();
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    // Each case has one bad value beside a good one, so the message shows which check refused it.
    const struct
    {
        int format, type;
        const char* message;
    } refused[] = {{3, 1, "bmp_image::set - unsupported format"},
                   {0, 1, "bmp_image::set - unsupported format"},
                   {1, 2, "bmp_image::set - unsupported type"}};
    for (const auto& c : refused)
    {
        try
        {
            image.set(c.format, c.type, 2, 2, bytes);
            ADD_FAILURE() << "no exception for " << c.format << "/" << c.type;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The same image goes through all refusals and is checked after each, so a partial change
        // cannot be hidden by a later case.
        EXPECT_EQ(image.width(), 3);
        EXPECT_EQ(image.height(), 1);
        EXPECT_EQ(image.format(), bmp_image::format_rgb);
        EXPECT_EQ(image.pixels(), before);
    }

    image.set(bmp_image::format_rgba, bmp_image::type_unsigned_byte, 2, 2, bytes);
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.format(), bmp_image::format_rgba);
    EXPECT_EQ(image.pixels(), std::vector<unsigned char>(bytes, bytes + 16));
    // A 0 x 0 image needs no bytes, so a null pointer is accepted and the old pixels are dropped.
    image.set(bmp_image::format_rgb, bmp_image::type_unsigned_byte, 0, 0, nullptr);
    EXPECT_TRUE(image.pixels().empty());
}
