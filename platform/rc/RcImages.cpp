/*
 * Converts bitmap, icon and cursor files into the form in which resources hold them. Each reader
 * loads the named file through the caller's RcFileReader, checks its header and copies out the
 * parts that a resource keeps. Icons and cursors are split into single images plus a directory
 * that refers to them by id instead of file offset. DirectoryCount must pass before the directory
 * entries are touched, as the byte readers check no bounds. The id counters belong to the caller
 * and move on only when a whole file has been converted.
 */
#include "platform/rc/RcImages.h"
#include "platform/rc/RcText.h"
#include <optional>
#include <string>

namespace {

constexpr size_t kFileHeaderSize = 14;        // BITMAPFILEHEADER
constexpr size_t kCoreHeaderSize = 12;        // BITMAPCOREHEADER, the smallest bitmap header
constexpr std::uint32_t kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr size_t kIconDirSize = 6;
constexpr size_t kIconDirEntrySize = 16;

// The casts to unsigned char keep bytes from 0x80 up from being sign-extended: the bytes 0x80,
// 0x01 give 0x0180. The caller must ensure that offset + 1 lies within the string.
std::uint16_t WordAt(const std::string& bytes, size_t offset)
{
    return std::uint16_t(static_cast<unsigned char>(bytes[offset]) |
                         (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::uint32_t DwordAt(const std::string& bytes, size_t offset)
{
    return std::uint32_t(WordAt(bytes, offset)) | (std::uint32_t(WordAt(bytes, offset + 2)) << 16);
}

// The file named by the next token, relative to the script that names it.
std::string ReadNamedFile(RcReader& reader, const RcFileReader& files, const char* kind)
{
    RcToken name = reader.ExpectString(std::string(kind) + " file name");
    std::string path = name.text;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty())
        RcReader::Fail(name, std::string(kind) + " file name is empty");
    // In res/app.rc the name icons/a.ico becomes res/icons/a.ico. A script path without a slash
    // leaves the name as it is.
    if (path[0] != '/') {
        size_t slash = name.file.rfind('/');
        if (slash != std::string::npos)
            path = name.file.substr(0, slash + 1) + path;
    }
    std::optional<std::string> bytes = files(path);
    if (!bytes)
        RcReader::Fail(name, "cannot open " + std::string(kind) + " file \"" + name.text + "\"");
    return *bytes;
}

[[noreturn]] void Damaged(const RcToken& file, const std::string& what)
{
    RcReader::Fail(file, "\"" + file.text + "\": " + what);
}

// The image count of an icon or cursor file (kind) whose header the caller has checked: its
// directory must lie within the file and its images fit the ids from nextId on.
std::uint16_t DirectoryCount(const RcToken& at, const std::string& file, std::uint16_t nextId,
                             const char* kind)
{
    std::uint16_t count = WordAt(file, 4);
    if (count == 0)
        Damaged(at, "no images");
    // Two images need 6 + 2 * 16 = 38 bytes.
    if (file.size() < kIconDirSize + size_t(count) * kIconDirEntrySize)
        Damaged(at, "the directory is cut short");
    // Adding in 32 bits avoids wrapping. The sum must fit a WORD, as the caller stores it back as
    // the next id: from 0xFFFE one image fits, two do not.
    if (std::uint32_t(nextId) + count > 0xFFFF)
        Damaged(at, std::string("too many ") + kind + " images");
    return count;
}

// The bytes of the image that directory entry i names, which must lie within the file.
std::string DirectoryImage(const RcToken& at, const std::string& file, std::uint16_t i)
{
    size_t entry = kIconDirSize + size_t(i) * kIconDirEntrySize;
    std::uint32_t size = DwordAt(file, entry + 8);
    std::uint32_t offset = DwordAt(file, entry + 12);
    // Testing offset first keeps the subtraction from wrapping, and subtracting avoids a 32-bit
    // sum that could. In a file of 100 bytes, offset 90 leaves 10, so a size of 20 fails.
    if (size == 0 || offset > file.size() || size > file.size() - offset)
        Damaged(at, "image " + std::to_string(i + 1) + " lies outside the file");
    return file.substr(offset, size);
}

} // namespace

std::vector<std::uint8_t> RcReadBitmap(RcReader& reader, const RcFileReader& files)
{
    reader.SkipLoadOptions();
    RcToken at = reader.Peek();
    std::string file = ReadNamedFile(reader, files, "bitmap");
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M')
        RcReader::Fail(at, "\"" + at.text + "\" is not a bitmap file");
    // The size test above makes these four bytes readable. They state the length of the header
    // that starts here, which must fit in what remains of the file.
    std::uint32_t headerSize = DwordAt(file, kFileHeaderSize);
    if (headerSize < kCoreHeaderSize || headerSize > file.size() - kFileHeaderSize)
        RcReader::Fail(at, "\"" + at.text + "\" has a damaged bitmap header");
    // A bitmap resource starts at the info header, so the 14-byte file header is left out.
    return std::vector<std::uint8_t>(file.begin() + kFileHeaderSize, file.end());
}

RcIconGroup RcReadIcon(RcReader& reader, const RcFileReader& files, std::uint16_t& nextIconId)
{
    reader.SkipLoadOptions();
    RcToken at = reader.Peek();
    std::string file = ReadNamedFile(reader, files, "icon");
    if (file.size() < kIconDirSize || WordAt(file, 0) != 0 || WordAt(file, 2) != 1)
        Damaged(at, "not an icon file");
    std::uint16_t count = DirectoryCount(at, file, nextIconId, "icon");

    RcIconGroup group;
    group.firstId = nextIconId;
    RcAppendWord(group.directory, 0); // idReserved
    RcAppendWord(group.directory, 1); // idType: icon
    RcAppendWord(group.directory, count);
    for (std::uint16_t i = 0; i < count; ++i) {
        size_t entry = kIconDirSize + size_t(i) * kIconDirEntrySize;
        std::string image = DirectoryImage(at, file, i);
        std::uint16_t planes = WordAt(file, entry + 4);
        std::uint16_t bitCount = WordAt(file, entry + 6);
        // Many .ico files leave these 0 in the directory; a bitmap image says them itself.
        if (image.size() >= kInfoHeaderSize && DwordAt(image, 0) == kInfoHeaderSize) {
            // The test on the size field passes over PNG images, which begin with a signature
            // instead; those keep the directory's values.
            planes = WordAt(image, 12);
            bitCount = WordAt(image, 14);
        }
        for (size_t k = 0; k < 4; ++k) // width, height, colour count, reserved
            group.directory.push_back(static_cast<std::uint8_t>(file[entry + k]));
        RcAppendWord(group.directory, planes);
        RcAppendWord(group.directory, bitCount);
        RcAppendDword(group.directory, std::uint32_t(image.size()));
        // The file's entry ends in a 4-byte offset; here a WORD id takes its place, making the
        // entry 14 bytes instead of 16. Image i gets firstId + i, matching its place in
        // group.images.
        RcAppendWord(group.directory, std::uint16_t(nextIconId + i));
        group.images.emplace_back(image.begin(), image.end());
    }
    nextIconId = std::uint16_t(nextIconId + count);
    return group;
}

RcIconGroup RcReadCursor(RcReader& reader, const RcFileReader& files, std::uint16_t& nextCursorId)
{
    reader.SkipLoadOptions();
    RcToken at = reader.Peek();
    std::string file = ReadNamedFile(reader, files, "cursor");
    if (file.size() < kIconDirSize || WordAt(file, 0) != 0 || WordAt(file, 2) != 2)
        Damaged(at, "not a cursor file");
    std::uint16_t count = DirectoryCount(at, file, nextCursorId, "cursor");

    RcIconGroup group;
    group.firstId = nextCursorId;
    RcAppendWord(group.directory, 0); // reserved
    RcAppendWord(group.directory, 2); // type: cursor
    RcAppendWord(group.directory, count);
    for (std::uint16_t i = 0; i < count; ++i) {
        size_t entry = kIconDirSize + size_t(i) * kIconDirEntrySize;
        std::string image = DirectoryImage(at, file, i);
        // A cursor's image is always a bitmap, whose header holds the height of colour and mask.
        if (image.size() < kInfoHeaderSize || DwordAt(image, 0) != kInfoHeaderSize)
            Damaged(at, "image " + std::to_string(i + 1) + " is not a bitmap");
        std::uint8_t width = static_cast<std::uint8_t>(file[entry]);
        std::uint8_t height = static_cast<std::uint8_t>(file[entry + 1]);
        // A byte cannot hold 256, so 0 stands for it. The height covers colour and mask and is
        // doubled: 32 by 32 is written as 32, 64, and 0 by 0 as 256, 512.
        RcAppendWord(group.directory, width ? width : 256);
        RcAppendWord(group.directory, std::uint16_t((height ? height : 256) * 2));
        // Planes and bit count have to come from the bitmap, since a cursor file's directory holds
        // the hot spot in their place.
        RcAppendWord(group.directory, WordAt(image, 12));
        RcAppendWord(group.directory, WordAt(image, 14));
        // The 4 extra bytes are the two hot spot WORDs put in front of the image below.
        RcAppendDword(group.directory, std::uint32_t(image.size() + 4));
        RcAppendWord(group.directory, std::uint16_t(nextCursorId + i));
        std::vector<std::uint8_t> resource;
        RcAppendWord(resource, WordAt(file, entry + 4)); // hot spot x
        RcAppendWord(resource, WordAt(file, entry + 6)); // hot spot y
        resource.insert(resource.end(), image.begin(), image.end());
        group.images.push_back(std::move(resource));
    }
    nextCursorId = std::uint16_t(nextCursorId + count);
    return group;
}
