/*
 * Builds the simulated host's mailboxes from a folder tree: a subfolder is a mailbox, and its
 * ".txt" files are either settings known by their file name or single mails. LoadMailboxes() walks
 * the subfolders, LoadMailbox() sorts the files by kind, and LoadMail() parses a mail's header and
 * body. Displayed text is converted from UTF-8 to CP932 on the way in. The first bad file stops
 * the load, with its path in the error text. The CHostMailbox methods then work on the loaded
 * mails, by key or by read state.
 */
#include "hostsim/MailFixture.h"

#include "platform/base/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& bytes)
{
    // Binary mode keeps a mail's separate content file byte for byte; SplitLines() removes the
    // carriage returns where text is wanted.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the end of the text adds no empty line, while empty lines in between are kept:
    // "a\r\n\r\nb\r\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::set<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    // Being a set, it drops repeated words and the order they were written in.
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

// "name: value" lines up to the first empty line, then the body.
bool LoadMail(const std::filesystem::path& path, CHostMail& mail, std::string& error)
{
    std::string text;
    if (!ReadFile(path, text)) {
        error = path.string() + ": cannot be read";
        return false;
    }
    const std::vector<std::string> lines = SplitLines(text);
    size_t i = 0;
    std::string file;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        // Split at the first ": ", so a value may contain another. A line without it is taken
        // whole as the name: "subject" sets an empty subject, but "subject:" is unknown and fails.
        const size_t colon = lines[i].find(": ");
        const std::string name = colon == std::string::npos ? lines[i] : lines[i].substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : Utf8ToCp932(lines[i].substr(colon + 2));
        // The value checks are part of the conditions, so a known name with a bad value, such as
        // "read: maybe", falls through to the error at the end of the chain.
        if (name == "key")
            mail.key = value;
        else if (name == "kind" && value.size() == 1 && std::string("TSMBNA").find(value[0]) != std::string::npos)
            mail.kind = value[0];
        else if (name == "flag" && value.size() == 1)
            mail.flag = value[0];
        else if (name == "sender")
            mail.sender = value;
        else if (name == "name")
            mail.name = value;
        else if (name == "subject")
            mail.subject = value;
        else if (name == "read" && (value == "yes" || value == "no"))
            mail.bRead = value == "yes";
        else if (name == "file")
            file = value;
        else if (name == "faults")
            mail.faults = Words(value);
        else {
            error = path.string() + ":" + std::to_string(i + 1) + ": unknown or malformed: " + lines[i];
            return false;
        }
    }
    // Counted after the conversion to CP932, in bytes and not characters.
    if (mail.key.size() != 8) {
        error = path.string() + ": a mail needs a key of 8 bytes";
        return false;
    }
    std::string raw;
    // The first ++i steps over the empty line that ended the header. Without such a line i is
    // already at the end, and the body stays empty.
    for (++i; i < lines.size(); ++i) {
        mail.lines.push_back(Utf8ToCp932(lines[i]));
        // Line ends become CR LF whatever the fixture uses: the lines "a" and "b" give 6 bytes.
        raw += mail.lines.back() + "\r\n";
    }
    mail.content = raw;
    // A named file, looked up beside the mail, replaces the content only; mail.lines keeps the
    // body's text.
    if (!file.empty() && !ReadFile(path.parent_path() / file, mail.content)) {
        error = path.string() + ": the file " + file + " beside it cannot be read";
        return false;
    }
    return true;
}

// "GROUP ID [NAME]": the member joins the group, which is made at its first line.
bool AddAddressLine(const std::string& line, CHostMailbox& mailbox)
{
    // Empty lines are accepted and add nothing.
    if (line.empty())
        return true;
    std::istringstream words(line);
    std::string group, id, name;
    if (!(words >> group >> id))
        return false;
    // The rest of the line is the name, inner blanks included; with nothing left it stays empty
    // and the line is still good.
    std::getline(words >> std::ws, name);
    auto found = std::find_if(mailbox.addressBook.begin(), mailbox.addressBook.end(),
                              [&](const CHostAddressGroup& g) { return g.name == group; });
    if (found == mailbox.addressBook.end())
        found = mailbox.addressBook.insert(mailbox.addressBook.end(), CHostAddressGroup{group, {}});
    found->members.emplace_back(id, name);
    return true;
}

bool LoadMailbox(const std::filesystem::path& folder, CHostMailbox& mailbox, std::string& error)
{
    mailbox.id = Utf8ToCp932(folder.filename().string());
    std::vector<std::filesystem::path> files;
    std::error_code failed;
    // If the folder cannot be opened, the iterator starts at its end and the mailbox stays empty.
    // Only ".txt" files count, so a mail's content file needs another extension or it is parsed as
    // a mail itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the mails come out in file name order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (file.filename() == "mailbox.txt") {
            std::string text;
            if (!ReadFile(file, text)) {
                error = file.string() + ": cannot be read";
                return false;
            }
            mailbox.flags = Words(text);
            continue;
        }
        if (file.filename() == "absence.txt" || file.filename() == "sdl.txt") {
            std::string text;
            if (!ReadFile(file, text)) {
                error = file.string() + ": cannot be read";
                return false;
            }
            // Both branches are members of the same type, so the reference binds to the member
            // itself and the lines land in the mailbox, not in a copy.
            auto& lines = file.filename() == "sdl.txt" ? mailbox.sentBook : mailbox.absence;
            for (const std::string& line : SplitLines(text))
                lines.push_back(Utf8ToCp932(line));
            continue;
        }
        if (file.filename() == "address.txt") {
            std::string text;
            if (!ReadFile(file, text)) {
                error = file.string() + ": cannot be read";
                return false;
            }
            for (const std::string& line : SplitLines(text))
                if (!AddAddressLine(Utf8ToCp932(line), mailbox)) {
                    error = file.string() + ": \"" + line + "\" is no \"GROUP ID [NAME]\" line";
                    return false;
                }
            continue;
        }
        CHostMail mail;
        if (!LoadMail(file, mail, error))
            return false;
        mailbox.mails.push_back(mail);
    }
    return true;
}

} // namespace

// Returns a pointer into mails, so do not keep it across Remove(). The loader does not check for
// repeated keys; the first match wins here and in Remove().
CHostMail* CHostMailbox::Find(const std::string& key)
{
    for (CHostMail& mail : mails)
        if (mail.key == key)
            return &mail;
    return nullptr;
}

bool CHostMailbox::Remove(const std::string& key)
{
    const auto found = std::find_if(mails.begin(), mails.end(), [&](const CHostMail& mail) { return mail.key == key; });
    if (found == mails.end())
        return false;
    mails.erase(found);
    return true;
}

bool CHostMailbox::HasUnread() const
{
    return std::any_of(mails.begin(), mails.end(), [](const CHostMail& mail) { return !mail.bRead; });
}

bool LoadMailboxes(const std::string& folder, std::vector<CHostMailbox>& mailboxes, std::string& error)
{
    std::error_code failed;
    // A missing folder is no error and simply adds no mailboxes.
    if (!std::filesystem::is_directory(folder, failed))
        return true;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.is_directory())
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path& path : folders) {
        CHostMailbox mailbox;
        // On failure the mailboxes loaded before this one remain in the vector.
        if (!LoadMailbox(path, mailbox, error))
            return false;
        mailboxes.push_back(mailbox);
    }
    return true;
}
