/*
 * Drives the compilation of a script: Parse takes one statement after another from reader_, and
 * Statement reads name and type and hands the body to the reader for that type. The finished bytes
 * pass through Add, which refuses a second resource of the same type and name and collects the
 * rest in resources_. Strings take another way: they gather in strings_ across all STRINGTABLE
 * statements and become resources once the script has ended. Parse then sorts the result and moves
 * it out, so a parser serves for one call.
 */
#include "platform/rc/RcParser.h"
#include "platform/rc/RcAccelerators.h"
#include "platform/rc/RcDialog.h"
#include "platform/rc/RcDlgInit.h"
#include "platform/rc/RcError.h"
#include "platform/rc/RcImages.h"
#include "platform/rc/RcMenu.h"
#include "platform/rc/RcText.h"
#include "platform/rc/RcToolbar.h"
#include <algorithm>
#include <optional>

std::vector<RcResource> RcParser::Parse()
{
    // The token is a copy, since Statement reads on through reader_ and still needs it to place
    // its errors.
    for (RcToken token = reader_.Peek(); token.kind != RcTokenKind::End; token = reader_.Peek())
        Statement(token);
    strings_.AppendBlocks(resources_);
    // Within a type, ordinals come first, then names; lookups do not depend on the order.
    std::stable_sort(resources_.begin(), resources_.end(), [](const RcResource& a, const RcResource& b) {
        // An ordinal resource has an empty name, which sorts before other names: ("", 2), ("",
        // 10), then ("ABOUT", 0).
        return std::tie(a.type, a.name, a.id) < std::tie(b.type, b.name, b.id);
    });
    return std::move(resources_);
}

void RcParser::Statement(const RcToken& first)
{
    // Tested before a name is read, because a string table has none. An unquoted STRINGTABLE can
    // therefore not be a resource's name.
    if (RcReader::IsKeyword(first, "STRINGTABLE")) {
        reader_.Next();
        StringTable();
        return;
    }
    if (first.kind != RcTokenKind::Name && first.kind != RcTokenKind::Number &&
        first.kind != RcTokenKind::String)
        RcReader::Fail(first, "resource statement expected, found " + RcReader::Describe(first));
    RcNameOrOrdinal name = reader_.Name("resource name");
    // MAKEINTRESOURCE(0) is a null name: nothing could find the resource.
    if (name.isOrdinal && name.ordinal == 0)
        RcReader::Fail(first, "resource name 0 is not allowed");
    RcToken type = reader_.Next();
    if (type.kind != RcTokenKind::Name)
        RcReader::Fail(type, "resource type expected after " + RcReader::Describe(first) + ", found " +
                                 RcReader::Describe(type));
    // In each branch the body is read before Add runs, so an error in the body is reported ahead
    // of a duplicate name.
    if (RcReader::IsKeyword(type, "DIALOG")) {
        Add(first, kRcTypeDialog, name, RcReadDialog(reader_));
    } else if (RcReader::IsKeyword(type, "DIALOGEX")) {
        RcReader::Fail(type, "DIALOGEX is not supported: dialogs are standard templates (DIALOG)");
    } else if (RcReader::IsKeyword(type, "DLGINIT")) {
        Add(first, kRcTypeDlgInit, name, RcReadDlgInit(reader_));
    } else if (RcReader::IsKeyword(type, "MENU")) {
        Add(first, kRcTypeMenu, name, RcReadMenu(reader_));
    } else if (RcReader::IsKeyword(type, "ACCELERATORS")) {
        Add(first, kRcTypeAccelerator, name, RcReadAccelerators(reader_));
    } else if (RcReader::IsKeyword(type, "TOOLBAR")) {
        Add(first, kRcTypeToolbar, name, RcReadToolbar(reader_));
    } else if (RcReader::IsKeyword(type, "BITMAP")) {
        Add(first, kRcTypeBitmap, name, RcReadBitmap(reader_, files_));
    } else if (RcReader::IsKeyword(type, "ICON")) {
        // Icons and cursors count their images separately; ids need to differ within one type, and
        // RT_ICON and RT_CURSOR are two types.
        AddGroup(first, kRcTypeIcon, kRcTypeGroupIcon, name, RcReadIcon(reader_, files_, nextIconId_));
    } else if (RcReader::IsKeyword(type, "CURSOR")) {
        AddGroup(first, kRcTypeCursor, kRcTypeGroupCursor, name,
                 RcReadCursor(reader_, files_, nextCursorId_));
    } else {
        RcReader::Fail(type, "unsupported resource type " + type.text);
    }
}

void RcParser::AddGroup(const RcToken& at, std::uint16_t imageType, std::uint16_t groupType,
                        const RcNameOrOrdinal& name, RcIconGroup group)
{
    for (size_t i = 0; i < group.images.size(); ++i) {
        RcNameOrOrdinal image;
        image.isOrdinal = true;
        // With firstId 4, three images get the ordinals 4, 5 and 6, the ids that the group's
        // directory refers to. They go through Add like other resources, so a clash is refused.
        image.ordinal = std::uint16_t(group.firstId + i);
        Add(at, imageType, image, std::move(group.images[i]));
    }
    Add(at, groupType, name, std::move(group.directory));
}

void RcParser::StringTable()
{
    reader_.SkipLoadOptions();
    reader_.ExpectBegin("STRINGTABLE");
    while (!reader_.AtBlockEnd()) {
        RcToken at = reader_.Peek();
        std::uint32_t id = reader_.Expression();
        // The comma between id and string is optional.
        reader_.SkipComma();
        RcToken text = reader_.Next();
        if (text.kind != RcTokenKind::String)
            RcReader::Fail(text, "string expected after the id, found " + RcReader::Describe(text));
        // The position of the id goes along with the string, as the token itself is gone by the
        // time the table is turned into blocks.
        strings_.Add(id, text.text, at.file, at.line);
    }
}

void RcParser::Add(const RcToken& at, std::uint16_t type, const RcNameOrOrdinal& name,
                   std::vector<std::uint8_t> data)
{
    RcResource resource;
    resource.type = type;
    if (name.isOrdinal) {
        // Either id or name is filled in and the other keeps its default. Statement refuses
        // ordinal 0, so a named resource's id of 0 is not mistaken for a statement's ordinal.
        resource.id = name.ordinal;
    } else {
        // The program asks for names in code page 932.
        std::optional<std::string> cp932 = RcUtf8ToCp932(name.text);
        if (!cp932)
            RcReader::Fail(at, "resource name \"" + name.text + "\" has no code page 932 form");
        resource.name = *cp932;
    }
    std::string where = at.file + ":" + std::to_string(at.line);
    // emplace leaves an existing entry alone, so on a duplicate previous->second still tells where
    // the first definition stands.
    auto [previous, added] = defined_.emplace(std::make_tuple(type, resource.id, resource.name), where);
    if (!added)
        RcReader::Fail(at, "resource " + (name.isOrdinal ? std::to_string(name.ordinal) : name.text) +
                               " of this type already defined at " + previous->second);
    resource.data = std::move(data);
    resources_.push_back(std::move(resource));
}

std::vector<RcResource> CompileResourceScript(const std::string& path, const RcFileReader& reader)
{
    // One file reader serves the script, its includes and its images. The preprocessor is a local
    // that outlives the parser reading from it.
    RcPreprocessor tokens(reader);
    tokens.Open(path);
    return RcParser(tokens, reader).Parse();
}
