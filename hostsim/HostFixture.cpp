/*
 * Turns a fixture folder into in-memory lists of users, news, forums and the other areas, and
 * finds entries in them by linear search. Load starts from an empty object and runs the loaders
 * one after another until one fails. The Find methods return pointers into the vectors, so such a
 * pointer dies when its vector grows or Load runs again. The user and forum loaders use the same
 * lookups to catch duplicates.
 */
#include "hostsim/HostFixture.h"

#include "hostsim/FixtureLines.h"
#include "platform/base/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

// A line of blanks alone is no comment: LoadUsers would reject it for lacking an ID.
bool IsComment(const std::string& line)
{
    return line.empty() || line[0] == '#';
}

} // namespace

// The && chain stops at the first failure, so error names that one. The second reset drops what
// earlier loaders had stored, which keeps a failed Load from leaving half a fixture.
bool CHostFixture::Load(const std::string& folder, std::string& error)
{
    *this = CHostFixture();
    const bool loaded = LoadUsers(folder + "/users.txt", error) && LoadNews(folder + "/news.txt", error) &&
                        LoadMyForumFile(folder + "/myforum.txt", myForums, error) &&
                        LoadForums(folder + "/forums", error) &&
                        LoadMailboxes(folder + "/mail", mailboxes, error) &&
                        LoadBills(folder + "/bills", bills, error) &&
                        LoadProfiles(folder + "/profiles", profiles, error) && LoadBBS(folder + "/bbs.txt", bbs, error) &&
                        LoadClip(folder + "/clip.txt", clip, error) &&
                        LoadKiosas(folder + "/kiosas", kiosas, error);
    if (!loaded)
        *this = CHostFixture();
    return loaded;
}

// Compares bytes, case included, so id must already be in CP932 like the stored IDs.
const CHostUser* CHostFixture::FindUser(const std::string& id) const
{
    for (const CHostUser& user : users)
        if (user.id == id)
            return &user;
    return nullptr;
}

// A const fixture can hand out a writable mailbox because the vector is mutable.
CHostMailbox* CHostFixture::FindMailbox(const std::string& id) const
{
    for (CHostMailbox& mailbox : mailboxes)
        if (mailbox.id == id)
            return &mailbox;
    return nullptr;
}

CHostForum* CHostFixture::FindForum(const std::string& name) const
{
    // Both names pass through this, so "Train" finds "TRAIN". It works on bytes and may alter
    // trail bytes of double-byte characters, hence the copies serve the comparison alone.
    const auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return text;
    };
    for (CHostForum& forum : forums)
        if (upper(forum.name) == upper(name))
            return &forum;
    return nullptr;
}

// A file a forum, named after it: forums/TRAIN.txt is "GO TRAIN".
bool CHostFixture::LoadForums(const std::string& folder, std::string& error)
{
    // With the error code, a folder that cannot be opened yields an empty listing instead of an
    // exception, so forums/ may be absent.
    std::error_code failed;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same forum order on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        CHostForum forum;
        forum.name = Utf8ToCp932(file.stem().string());
        if (!LoadForumFile(file.string(), forum, error))
            return false;
        // The new forum is not in the list yet, so a hit is an earlier file, such as TRAIN.txt
        // before train.txt.
        if (FindForum(forum.name)) {
            error = file.string() + ": the forum is there twice";
            return false;
        }
        forums.push_back(forum);
    }
    // This needs a second pass: an entry may name a forum whose file sorts later.
    for (const CHostForum& forum : forums)
        for (const CForumEntry& entry : forum.entries)
            if (!FindForum(entry.name)) {
                error = folder + "/" + Cp932ToUtf8(forum.name) + ".txt: the entry " +
                        Cp932ToUtf8(entry.name) + " has no file of its own";
                return false;
            }
    return true;
}

// One user a line: ID, password, then flags, separated by blanks.
bool CHostFixture::LoadUsers(const std::string& path, std::string& error)
{
    std::vector<std::string> lines;
    if (!ReadFixtureLines(path, lines)) {
        error = path + ": cannot be read";
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsComment(lines[i]))
            continue;
        std::istringstream words(lines[i]);
        CHostUser user;
        // Blanks separate the words, so a password cannot contain one; what follows it is read as
        // flags.
        if (!(words >> user.id >> user.password)) {
            error = FixtureWhere(path, i) + "a user needs an ID and a password";
            return false;
        }
        user.id = Utf8ToCp932(user.id);
        user.password = Utf8ToCp932(user.password);
        // Maps a flag word to the field it sets: "U1 pw cug absence" sets bCug and bAbsence. A new
        // flag needs a field and a row here.
        const struct Flag {
            const char* name;
            bool CHostUser::*member;
        } flags[] = {{"unread-mail", &CHostUser::bUnreadMail}, {"read-mail", &CHostUser::bReadMail},
                     {"absence", &CHostUser::bAbsence},        {"cug", &CHostUser::bCug},
                     {"no-news", &CHostUser::bNoNews},         {"page-control", &CHostUser::bPageControl}};
        for (std::string word; words >> word;) {
            bool known = false;
            for (const Flag& flag : flags)
                if (word == flag.name) {
                    user.*flag.member = true;
                    known = true;
                }
            if (!known) {
                error = FixtureWhere(path, i) + "unknown flag \"" + word + "\"";
                return false;
            }
        }
        // Done after the conversion, because the stored IDs are CP932 too.
        if (FindUser(user.id)) {
            error = FixtureWhere(path, i) + "the ID is there twice";
            return false;
        }
        users.push_back(user);
    }
    return true;
}

// "= NUMBER TITLE" opens a document; the lines up to the next one are its text. "closed" alone
// closes the area.
bool CHostFixture::LoadNews(const std::string& path, std::string& error)
{
    std::vector<std::string> lines;
    if (!ReadFixtureLines(path, lines))
        return true; // no news this week
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Tested before the text, so this line is not stored even between the lines of a document.
        if (line == "closed") {
            bNewsClosed = true;
            continue;
        }
        if (line.compare(0, 2, "= ") == 0) {
            std::istringstream words(line.substr(2));
            CNewsDocument document;
            // A number too large for int fails the extraction and is rejected here as well.
            if (!(words >> document.number) || document.number <= 0) {
                error = FixtureWhere(path, i) + "a document needs a number above 0";
                return false;
            }
            // "= 12 New rooms" gives number 12 and title "New rooms"; without a title the string
            // stays empty.
            std::getline(words >> std::ws, document.title);
            document.title = Utf8ToCp932(document.title);
            news.push_back(document);
            continue;
        }
        // Blank and # lines are skipped only before the first document. After it they are part of
        // the text.
        if (news.empty()) {
            if (IsComment(line))
                continue;
            error = FixtureWhere(path, i) + "text before the first \"= NUMBER TITLE\"";
            return false;
        }
        news.back().lines.push_back(Utf8ToCp932(line));
    }
    return true;
}
