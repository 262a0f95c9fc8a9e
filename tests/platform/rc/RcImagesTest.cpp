// Bitmaps and icons from files beside the script: RT_BITMAP is the .bmp without its file header;
// an icon becomes one RT_ICON per image and an RT_GROUP_ICON directory naming them by id.
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

namespace {

// A 1x1 24-bit bitmap: file header, info header, one padded row.
std::string TinyBitmap()
{
    // The info header takes 40 bytes. The one pixel needs 3 bytes and its row is padded to 4.
    Bytes info;
    info.D(40).D(1).D(1).W(1).W(24).D(0).D(4).D(0).D(0).D(0).D(0);
    info.B({0x10, 0x20, 0x30, 0x00});
    Bytes file;
    file.B({'B', 'M'}).D(14 + 56).W(0).W(0).D(14 + 40);
    return file.Str() + info.Str();
}

// A bitmap image of an icon: its info header says 1 plane and 4 bits, then some bits.
std::string IconBitmapImage()
{
    // The height of 32 is twice the 16 of the directory entry, because an icon's bitmap counts its
    // colour rows and mask rows together. The image is 40 + 3 = 43 bytes long.
    Bytes image;
    image.D(40).D(16).D(32).W(1).W(4).D(0).D(0).D(0).D(0).D(0).D(0);
    image.B({0xAA, 0xBB, 0xCC});
    return image.Str();
}

// The eight signature bytes of a PNG and seven bytes of filler. There is nothing to decode, so
// tests using it depend on the signature and the length of 15 alone.
std::string PngImage()
{
    return std::string("\x89PNG\r\n\x1a\n-image-", 15);
}

// Two images: a bitmap whose directory entry leaves planes and bit count 0, and a PNG.
std::string TwoImageIcon()
{
    std::string first = IconBitmapImage();
    std::string second = PngImage();
    Bytes file;
    // The header is 6 bytes and each directory entry 16, so the first image starts at 6 + 32 = 38
    // and the second at 38 + 43 = 81. The second entry's zero width and height stand for 256 in
    // the icon format.
    file.W(0).W(1).W(2);
    file.B({16, 16, 16, 0}).W(0).W(0).D(std::uint32_t(first.size())).D(6 + 32);
    file.B({0, 0, 0, 0}).W(1).W(32).D(std::uint32_t(second.size())).D(std::uint32_t(6 + 32 + first.size()));
    return file.Str() + first + second;
}

// The conversion to std::uint8_t keeps byte values above 0x7F intact even where char is signed.
std::vector<std::uint8_t> ToBytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(RcImages, BitmapWithoutItsFileHeader)
{
    Files files;
    // Both spellings in the script must reach this one key. The path is taken relative to the
    // script's directory, and the backslash left after unescaping has to become a slash.
    files.texts["res/bitmaps/toolbar.bmp"] = TinyBitmap();
    std::vector<RcResource> resources =
        files.Compile("IDR_MAINFRAME BITMAP DISCARDABLE \"bitmaps\\\\toolbar.bmp\"\n"
                      "129 BITMAP \"bitmaps/toolbar.bmp\"\n");
    ASSERT_EQ(resources.size(), 2u);
    // The ordinal comes first although the script names IDR_MAINFRAME before it.
    EXPECT_EQ(resources[0].type, kRcTypeBitmap);
    EXPECT_EQ(resources[0].id, 129u);
    EXPECT_EQ(resources[1].name, "IDR_MAINFRAME");
    EXPECT_EQ(resources[0].data, ToBytes(TinyBitmap().substr(14)));
    EXPECT_EQ(resources[1].data, resources[0].data);
}

TEST(RcImages, IconImagesAndGroupDirectory)
{
    Files files;
    files.texts["res/icons/app.ico"] = TwoImageIcon();
    files.texts["res/one.ico"] = TwoImageIcon();
    std::vector<RcResource> resources = files.Compile("128 ICON \"icons/app.ico\"\nDOC ICON \"one.ico\"\n");
    // Two files of two images give four icons, then one group for each statement. Equal contents
    // are not merged, so the second file's images get ids of their own.
    ASSERT_EQ(resources.size(), 6u);
    // Images are numbered from 1 across the script.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(resources[size_t(i)].type, kRcTypeIcon);
        EXPECT_EQ(resources[size_t(i)].id, std::uint32_t(i + 1));
        // Even positions hold the bitmap and odd ones the PNG, since each file's images keep their
        // order.
        EXPECT_EQ(resources[size_t(i)].data, ToBytes(i % 2 ? PngImage() : IconBitmapImage())) << i;
    }
    std::uint32_t firstSize = std::uint32_t(IconBitmapImage().size());
    std::uint32_t secondSize = std::uint32_t(PngImage().size());
    // A group entry is the file's directory entry with the DWORD offset replaced by a WORD id, so
    // it takes 14 bytes instead of 16.
    Bytes group;
    group.W(0).W(1).W(2);
    group.B({16, 16, 16, 0}).W(1).W(4).D(firstSize).W(1); // planes and bits from the bitmap header
    group.B({0, 0, 0, 0}).W(1).W(32).D(secondSize).W(2);  // a PNG keeps the directory's
    EXPECT_EQ(resources[4].type, kRcTypeGroupIcon);
    EXPECT_EQ(resources[4].id, 128u);
    EXPECT_EQ(resources[4].data, group.data);
    // The second group differs from the first in its ids alone, 3 and 4, which shows that
    // numbering does not restart with each statement.
    Bytes second;
    second.W(0).W(1).W(2);
    second.B({16, 16, 16, 0}).W(1).W(4).D(firstSize).W(3);
    second.B({0, 0, 0, 0}).W(1).W(32).D(secondSize).W(4);
    EXPECT_EQ(resources[5].name, "DOC");
    EXPECT_EQ(resources[5].data, second.data);
}

TEST(RcImages, DamagedFilesFailWithTheLine)
{
    std::string icon = TwoImageIcon();
    std::string outside = icon;
    // The second entry begins at 6 + 16 and its offset field 12 bytes later. Changing the low byte
    // turns 81 into 240, while the file has 96 bytes.
    outside[6 + 16 + 12] = char(0xF0); // the second image's offset beyond the end
    struct Case {
        std::string file;
        const char* statement;
        const char* fault;
    } cases[] = {
        {TinyBitmap(), "\n1 BITMAP \"none.bmp\"\n", "res/test.rc:2: cannot open bitmap file \"none.bmp\""},
        {"GIF89a-not-a-bitmap-at-all-x", "\n1 BITMAP \"x\"\n", "res/test.rc:2: \"x\" is not a bitmap file"},
        {TinyBitmap().substr(0, 20), "\n1 BITMAP \"x\"\n", "res/test.rc:2: \"x\" is not a bitmap file"},
        {"BM" + std::string(12, '\0') + Bytes().D(500).Str() + std::string(8, '\0'), "\n1 BITMAP \"x\"\n",
         "res/test.rc:2: \"x\" has a damaged bitmap header"},
        {TinyBitmap(), "\n1 ICON \"x\"\n", "res/test.rc:2: \"x\": not an icon file"},
        {Bytes().W(0).W(1).W(0).Str(), "\n1 ICON \"x\"\n", "res/test.rc:2: \"x\": no images"},
        {icon.substr(0, 30), "\n1 ICON \"x\"\n", "res/test.rc:2: \"x\": the directory is cut short"},
        {outside, "\n1 ICON \"x\"\n", "res/test.rc:2: \"x\": image 2 lies outside the file"},
        {icon, "\n1 ICON x.ico\n", "res/test.rc:2: icon file name expected, found 'x'"},
    };
    for (const Case& c : cases) {
        // A new set of files for each case keeps one case's contents from reaching the next.
        // "none.bmp" is not in it, which gives the open failure.
        Files files;
        files.texts["res/x"] = c.file;
        EXPECT_EQ(FaultOf(files, c.statement), c.fault) << c.statement;
    }
}

namespace {

// A cursor file of one 32 x 32 monochrome image with its hot spot at (4, 9).
std::string CursorBitmapImage()
{
    Bytes image;
    // The height again counts picture and mask rows, 2 x 32. The two colours used add an 8-byte
    // palette, so the image is 40 + 8 + 2 = 50 bytes.
    image.D(40).D(32).D(64).W(1).W(1).D(0).D(0).D(0).D(0).D(2).D(0);
    image.B({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x12, 0x34});
    return image.Str();
}

std::string OneImageCursor()
{
    std::string image = CursorBitmapImage();
    Bytes file;
    // Type 2 marks a cursor. Its directory entries hold the hot spot in the two WORDs that an icon
    // uses for planes and bit count.
    file.W(0).W(2).W(1);
    file.B({32, 32, 0, 0}).W(4).W(9).D(std::uint32_t(image.size())).D(6 + 16);
    return file.Str() + image;
}

} // namespace

TEST(RcImages, CursorImagesCarryTheirHotSpotAndTheGroupNamesThem)
{
    Files files;
    files.texts["res/margin.cur"] = OneImageCursor();
    std::vector<RcResource> resources =
        files.Compile("130 CURSOR \"margin.cur\"\nPEN CURSOR DISCARDABLE \"margin.cur\"\n");
    ASSERT_EQ(resources.size(), 4u);
    // The hot spot moves from the file's directory to the front of the image data. The size in the
    // group must include these 4 bytes, so it is 54 and not 50.
    Bytes image;
    image.W(4).W(9);
    image.Raw(CursorBitmapImage());
    const std::uint32_t size = std::uint32_t(image.data.size());
    // Sorted by type, then ordinals before names.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(resources[i].type, kRcTypeCursor);
        EXPECT_EQ(resources[i].id, std::uint32_t(i + 1));
        EXPECT_EQ(resources[i].data, image.data);
    }
    Bytes group;
    // A cursor group stores width and height as WORDs, and the height is the doubled 64 of the
    // bitmap header rather than the directory's 32. Planes and bit count also come from that
    // header.
    group.W(0).W(2).W(1).W(32).W(64).W(1).W(1).D(size).W(1);
    EXPECT_EQ(resources[2].type, kRcTypeGroupCursor);
    EXPECT_EQ(resources[2].id, 130u);
    EXPECT_EQ(resources[2].data, group.data);
    EXPECT_EQ(resources[3].type, kRcTypeGroupCursor);
    EXPECT_EQ(resources[3].name, "PEN");
}

TEST(RcImages, DamagedCursorFilesFailWithTheLine)
{
    std::string cursor = OneImageCursor();
    std::string png = cursor;
    // Overwriting the first four bytes of the image keeps the file's length, so the bounds still
    // hold and the image's kind is what fails.
    png.replace(6 + 16, 4, "\x89PNG");
    // Twelve bytes end inside the 22-byte directory, while thirty bytes hold the whole directory
    // but just 8 of the image's 50 bytes. The two cuts therefore give different faults.
    struct Case {
        std::string file;
        const char* fault;
    } cases[] = {
        {TwoImageIcon(), "res/test.rc:2: \"x\": not a cursor file"},
        {Bytes().W(0).W(2).W(0).Str(), "res/test.rc:2: \"x\": no images"},
        {cursor.substr(0, 12), "res/test.rc:2: \"x\": the directory is cut short"},
        {cursor.substr(0, 30), "res/test.rc:2: \"x\": image 1 lies outside the file"},
        {png, "res/test.rc:2: \"x\": image 1 is not a bitmap"},
    };
    for (const Case& c : cases) {
        Files files;
        files.texts["res/x"] = c.file;
        EXPECT_EQ(FaultOf(files, "\n1 CURSOR \"x\"\n"), c.fault) << c.fault;
    }
}
