/*
 * Turns forum files into CHostForum structures and answers look-ups on them. LoadForumFile and
 * ReadForumLines run a CForumFileReader, which gets keyword lines from TakeKeywordLines and passes
 * them to Take methods that check them and add to the forum. Order in the file matters: messages
 * and pointers belong to the last room, data to the last library, and "|" lines to the text opened
 * last. LoadMyForumFile reads its simpler lines without the reader.
 */
#include "hostsim/ForumFixture.h"

#include "hostsim/FixtureLines.h"
#include "hostsim/HostText.h"
#include "platform/base/CodePage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A whole decimal number within the bounds.
bool ReadNumber(const std::string& word, unsigned long low, unsigned long high, unsigned long& value)
{
    // At most six digits pass, so std::stoul can neither overflow nor throw; "000012" is 12, while
    // "0000012" is refused for its length.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 6)
        return false;
    value = std::stoul(word);
    return value >= low && value <= high;
}

bool ReadFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    content = bytes.str();
    return true;
}

// A "name=VALUE" word: its value, or FALSE when the word is not that option.
bool ReadOption(const std::string& word, const char* name, std::string& value)
{
    const std::string prefix = std::string(name) + "=";
    // For the name "count", "count=5" gives "5". "count=" also succeeds, with an empty value, so
    // the callers test the value themselves.
    if (word.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = word.substr(prefix.size());
    return true;
}

// "YY/MM/DD-hh:mm"
bool ReadStamp(const std::string& text, CForumMessage& message)
{
    const std::string form = "00/00/00-00:00";
    if (text.size() != form.size())
        return false;
    // Each "0" of the form stands for any digit and the other characters for themselves. Only the
    // shape is checked, not the ranges of month or hour.
    for (size_t i = 0; i < form.size(); ++i)
        if ((form[i] == '0') != (text[i] >= '0' && text[i] <= '9') || (form[i] != '0' && form[i] != text[i]))
            return false;
    // "26/01/05-10:00" is split around the dash at index 8 into "26/01/05" and "10:00".
    message.date = text.substr(0, 8);
    message.time = text.substr(9);
    return true;
}

// Adds one file's lines to one forum. m_pRoom, m_pLibrary and m_pText point into vectors of that
// forum, and adding an element may move the others. So a method that adds a room, library,
// message, data or announcement sets the matching pointer again at once, and TakeKeywordLines
// drops m_pText before each keyword line.
class CForumFileReader {
public:
    CForumFileReader(const std::string& path, CHostForum& forum, ForumLineHook hook = {})
        : m_path(path), m_forum(forum), m_hook(std::move(hook))
    {
    }

    bool Read(std::string& error)
    {
        std::vector<std::string> lines;
        if (!ReadFixtureLines(m_path, lines)) {
            error = m_path + ": cannot be read";
            return false;
        }
        const auto step = [this](const std::string& keyword, std::istringstream& words,
                                 std::string& problem) { return TakeKeyword(keyword, words, problem); };
        // m_pText is passed by reference: the step changes the member, and the next "|" line lands
        // where it then points.
        return TakeKeywordLines(m_path, lines, m_pText,
                                "\"screen\", a \"message\", a \"data\", an \"announcement\", \"room-list\" "
                                "or \"library-list\"",
                                step, error);
    }

private:
    bool TakeKeyword(const std::string& keyword, std::istringstream& words, std::string& problem)
    {
        if (TakeFlag(keyword, words))
            return true;
        if (keyword == "screen") {
            m_pText = &m_forum.screen;
            return true;
        }
        if (keyword == "room-list" || keyword == "library-list") {
            std::string more;
            if (words >> more) {
                problem = "\"" + keyword + "\" stands alone; its \"|\" lines follow";
                return false;
            }
            m_pText = keyword == "room-list" ? &m_forum.roomListLines : &m_forum.libraryListLines;
            return true;
        }
        if (keyword == "closed")
            return TakeClosed(words, problem);
        if (keyword == "member")
            return TakeMember(words, problem);
        if (keyword == "entry")
            return TakeEntry(words, problem);
        if (keyword == "room")
            return TakeRoom(words, problem);
        if (keyword == "pointer")
            return TakePointer(words, problem);
        if (keyword == "message")
            return TakeMessage(words, problem);
        if (keyword == "library")
            return TakeLibrary(words, problem);
        if (keyword == "upload-end")
            return TakeUploadEnd(words, problem);
        if (keyword == "data")
            return TakeData(words, problem);
        if (keyword == "announcement")
            return TakeAnnouncement(words, problem);
        // TRUE means the board knows the keyword; whether the line was well formed shows in
        // problem.
        if (TakeBoardLine(keyword, words, m_forum.board, m_pText, problem))
            return problem.empty();
        if (keyword == "sysop") {
            for (std::string id; words >> id;)
                m_forum.sysops.push_back(id);
            return true;
        }
        if (m_hook) {
            // The hook is asked last, so it cannot take over a keyword the forum already has. Its
            // 1 and -1 become TRUE and FALSE here, and 0 falls through to the unknown-line
            // problem.
            const int taken = m_hook(keyword, words, m_pText, problem);
            if (taken != 0)
                return taken > 0;
        }
        problem = "unknown line \"" + keyword + "\"";
        return false;
    }

    bool TakeFlag(const std::string& keyword, std::istringstream& words)
    {
        // Pairs of keyword and CHostForum member; a new plain flag needs only its member and a row
        // here.
        const struct Flag {
            const char* name;
            bool CHostForum::*member;
        } flags[] = {{"split", &CHostForum::bSplit},
                     {"menu-first", &CHostForum::bMenuFirst},
                     {"no-rooms", &CHostForum::bNoRooms},
                     {"no-libraries", &CHostForum::bNoLibraries},
                     {"no-function", &CHostForum::bNoFunction},
                     {"no-option", &CHostForum::bNoOption},
                     {"announcement-menu", &CHostForum::bAnnouncementMenu},
                     {"no-sysop-mail", &CHostForum::bNoSysopMail}};
        std::string more;
        for (const Flag& flag : flags)
            if (keyword == flag.name && !(words >> more)) {
                m_forum.*flag.member = true;
                return true;
            }
        return false;
    }

    bool TakeClosed(std::istringstream& words, std::string& problem)
    {
        m_forum.closed = RestOfLine(words);
        if (m_forum.closed.empty())
            problem = "\"closed\" needs the notice";
        return !m_forum.closed.empty();
    }

    bool TakeMember(std::istringstream& words, std::string& problem)
    {
        std::string id;
        if (!(words >> id)) {
            problem = "a member needs a user ID";
            return false;
        }
        const std::string handle = RestOfLine(words);
        if (handle.size() > 16) {
            problem = "a handle has at most 16 bytes";
            return false;
        }
        // A second line for the same ID replaces the handle. Being in this map, even with an empty
        // handle, is what makes a user a member.
        m_forum.members[Utf8ToCp932(id)] = handle;
        return true;
    }

    bool TakeEntry(std::istringstream& words, std::string& problem)
    {
        CForumEntry entry;
        if (!(words >> entry.name)) {
            problem = "an entry needs a forum name";
            return false;
        }
        entry.name = Utf8ToCp932(entry.name);
        entry.text = RestOfLine(words);
        // The order of the lines is the numbering of the split menu: the first entry is chosen
        // with 1.
        m_forum.entries.push_back(entry);
        return true;
    }

    bool TakeRoom(std::istringstream& words, std::string& problem)
    {
        std::string word;
        unsigned long number = 0;
        // Numbers have to be unique because FindRoom returns the first match, and a second room of
        // the same number could not be reached by it.
        if (!(words >> word) || !ReadNumber(word, 1, 99, number) || m_forum.FindRoom(int(number))) {
            problem = "a room needs a number from 1 to 99, once";
            return false;
        }
        CForumRoom room;
        room.number = int(number);
        const struct Flag {
            const char* name;
            bool CForumRoom::*member;
        } flags[] = {{"three-digit", &CForumRoom::bThreeDigit},
                     {"parent-link", &CForumRoom::bParentLink},
                     {"full", &CForumRoom::bFull},
                     {"limit-after-post", &CForumRoom::bLimitAfterPost},
                     {"no-list", &CForumRoom::bNoList}};
        for (bool flagged = true; flagged;) {
            flagged = false;
            // The position before each word is kept, so the first word that is no flag can be put
            // back as the start of the title. "3 full no-list Lounge" sets two flags and leaves
            // the title "Lounge".
            const std::streampos at = words.tellg();
            if (!(words >> word))
                break;
            for (const Flag& flag : flags)
                if (word == flag.name)
                    flagged = room.*flag.member = true;
            if (!flagged)
                words.seekg(at);
        }
        // Running out of words leaves the stream failed, so it is cleared before RestOfLine gets
        // it.
        words.clear();
        room.title = RestOfLine(words);
        m_forum.rooms.push_back(room);
        // Points at the copy in the vector, not at the local room, so that later message and
        // pointer lines reach the forum.
        m_pRoom = &m_forum.rooms.back();
        return true;
    }

    bool TakePointer(std::istringstream& words, std::string& problem)
    {
        std::string id, word;
        unsigned long number = 0;
        if (!m_pRoom || !(words >> id >> word) || !ReadNumber(word, 0, 99999, number)) {
            problem = "\"pointer ID NUMBER\" belongs under a room";
            return false;
        }
        // The number need not be that of a message: unread means any number above it, and 0 leaves
        // the whole room unread.
        m_pRoom->pointers[Utf8ToCp932(id)] = unsigned(number);
        return true;
    }

    bool TakeMessage(std::istringstream& words, std::string& problem)
    {
        std::string word;
        unsigned long number = 0;
        const unsigned long highest = m_pRoom && m_pRoom->bThreeDigit ? 999 : 99999;
        CForumMessage message;
        // Numbers must rise strictly, with gaps allowed: after 7, 9 is taken and 7 refused.
        // Highest, which reads the last element, depends on it.
        if (!m_pRoom || !(words >> word) || !ReadNumber(word, 1, highest, number) ||
            number <= m_pRoom->Highest() || !(words >> message.id)) {
            problem = "\"message NUMBER ID ...\" belongs under a room, numbers rising and within the "
                      "room's digits";
            return false;
        }
        message.number = unsigned(number);
        message.id = Utf8ToCp932(message.id);
        // "re=" and "at=" may come in either order before the title. The first word that is
        // neither, or is malformed, starts the title: "re=5 at=26/01/05-09:30 Hello" gives an
        // answer to 5, the stamp and "Hello", while "re=x Hello" is all title.
        for (std::streampos at = words.tellg(); words >> word; at = words.tellg()) {
            unsigned long replyTo = 0;
            if (word.compare(0, 3, "re=") == 0 && ReadNumber(word.substr(3), 1, highest, replyTo))
                message.replyTo = unsigned(replyTo);
            else if (word.compare(0, 3, "at=") == 0 && ReadStamp(word.substr(3), message))
                continue;
            else {
                words.seekg(at);
                break;
            }
        }
        words.clear();
        message.title = RestOfLine(words);
        m_pRoom->messages.push_back(message);
        m_pText = &m_pRoom->messages.back().lines;
        return true;
    }

    bool TakeLibrary(std::istringstream& words, std::string& problem)
    {
        std::string word;
        unsigned long number = 0;
        if (!(words >> word) || !ReadNumber(word, 1, 99, number) || m_forum.FindLibrary(int(number))) {
            problem = "a library needs a number from 1 to 99, once";
            return false;
        }
        CForumLibrary library;
        library.number = int(number);
        // The same put-back reading as for messages, so the options end where the title starts; an
        // option with a bad value becomes part of the title.
        for (std::streampos at = words.tellg(); words >> word; at = words.tellg()) {
            std::string value;
            unsigned long packets = 0;
            if (word == "full")
                library.bFull = true;
            else if (ReadOption(word, "fail-after", value) && ReadNumber(value, 0, 99999, packets))
                library.uploadFailAfter = int(packets);
            else if (ReadOption(word, "name", value) && !value.empty())
                library.uploadName = Utf8ToCp932(value);
            else {
                words.seekg(at);
                break;
            }
        }
        words.clear();
        library.title = RestOfLine(words);
        m_forum.libraries.push_back(library);
        m_pLibrary = &m_forum.libraries.back();
        return true;
    }

    bool TakeUploadEnd(std::istringstream& words, std::string& problem)
    {
        if (!m_pLibrary) {
            problem = "\"upload-end TEXT\" belongs under a library";
            return false;
        }
        m_pLibrary->uploadEnd = RestOfLine(words);
        return true;
    }

    // "data NUMBER ID YY/MM/DD TYPE FILE [count=N] [fail-after=N] [name=NAME] [DATA NAME]"
    bool TakeData(std::istringstream& words, std::string& problem)
    {
        std::string number, type, file, word;
        unsigned long value = 0;
        CLibraryData data;
        // The order of the tests matters: m_pLibrary is checked before it is used, and the length
        // of type before type[0]. Strictly rising numbers keep the vector sorted for Highest.
        if (!m_pLibrary || !(words >> number >> data.id >> data.date >> type >> file) ||
            !ReadNumber(number, 1, 65535, value) || value <= m_pLibrary->Highest() || !IsDate(data.date) ||
            type.size() != 1 || std::string("BTNJ").find(type[0]) == std::string::npos) {
            problem = "\"data NUMBER ID YY/MM/DD B|T|N|J FILE ...\" belongs under a library, numbers rising";
            return false;
        }
        data.number = unsigned(value);
        data.id = Utf8ToCp932(data.id);
        data.type = type[0];
        // The file is looked up beside the forum's own file, not in the working directory, and its
        // whole content is held in memory from here on.
        const std::string path = (std::filesystem::path(m_path).parent_path() / file).string();
        if (!ReadFile(path, data.content)) {
            problem = "the data's file " + path + " cannot be read";
            return false;
        }
        for (std::streampos at = words.tellg(); words >> word; at = words.tellg()) {
            std::string option;
            unsigned long n = 0;
            if (ReadOption(word, "count", option) && ReadNumber(option, 0, 99999, n))
                data.count = unsigned(n);
            else if (ReadOption(word, "fail-after", option) && ReadNumber(option, 0, 99999, n))
                data.failAfter = int(n);
            else if (ReadOption(word, "name", option) && !option.empty())
                data.transferName = Utf8ToCp932(option);
            else {
                words.seekg(at);
                break;
            }
        }
        words.clear();
        data.name = RestOfLine(words);
        // Without a data name the file's own name stands in, folders removed: "files/cat.bin"
        // gives "cat.bin".
        if (data.name.empty())
            data.name = Utf8ToCp932(std::filesystem::path(file).filename().string());
        m_pLibrary->data.push_back(data);
        m_pText = &m_pLibrary->data.back().description;
        return true;
    }

    // "announcement NUMBER YY/MM/DD [glued] TITLE"
    bool TakeAnnouncement(std::istringstream& words, std::string& problem)
    {
        std::string number, word;
        unsigned long value = 0;
        CForumAnnouncement announcement;
        // Unlike messages, the numbers need not rise or be unique; the file's order is kept as the
        // board's order.
        if (!(words >> number >> announcement.date) || !ReadNumber(number, 1, 999, value) ||
            !IsDate(announcement.date)) {
            problem = "\"announcement NUMBER YY/MM/DD [glued] TITLE\" needs a number from 1 to 999";
            return false;
        }
        announcement.number = unsigned(value);
        const std::streampos at = words.tellg();
        // Only the word directly after the date can be the option. Another word is put back and
        // begins the title.
        if (words >> word && word == "glued")
            announcement.bGlued = true;
        else
            words.seekg(at);
        words.clear();
        announcement.title = RestOfLine(words);
        m_forum.announcements.push_back(announcement);
        m_pText = &m_forum.announcements.back().lines;
        return true;
    }

    // A reference to the caller's string: the reader has to stay within the call that passed the
    // path, as the temporaries below do.
    const std::string& m_path;
    CHostForum& m_forum;
    ForumLineHook m_hook;
    CForumRoom* m_pRoom = nullptr;
    CForumLibrary* m_pLibrary = nullptr;
    std::vector<std::string>* m_pText = nullptr;
};

} // namespace

// A linear search that returns null for a missing number; CForumHost::ReadNumbers relies on that
// to end a reply chain.
const CForumMessage* CForumRoom::Find(unsigned number) const
{
    for (const CForumMessage& message : messages)
        if (message.number == number)
            return &message;
    return nullptr;
}

unsigned CForumRoom::Pointer(const std::string& id) const
{
    const auto found = pointers.find(id);
    // Message numbers start at 1, so 0 for an unknown user makes every message unread, and the
    // look-up adds no entry to the map.
    return found == pointers.end() ? 0 : found->second;
}

// The result points into rooms and stays valid only until that vector grows.
CForumRoom* CHostForum::FindRoom(int number)
{
    for (CForumRoom& room : rooms)
        if (room.number == number)
            return &room;
    return nullptr;
}

const CForumLibrary* CHostForum::FindLibrary(int number) const
{
    for (const CForumLibrary& library : libraries)
        if (library.number == number)
            return &library;
    return nullptr;
}

CForumLibrary* CHostForum::FindLibrary(int number)
{
    for (CForumLibrary& library : libraries)
        if (library.number == number)
            return &library;
    return nullptr;
}

const CLibraryData* CForumLibrary::Find(unsigned number) const
{
    for (const CLibraryData& entry : data)
        if (entry.number == number)
            return &entry;
    return nullptr;
}

// The entry judges the first line after "GO": an open forum always says something first.
bool LoadForumFile(const std::string& path, CHostForum& forum, std::string& error)
{
    // Lines are added to forum as they are read, so after a failure it may hold part of the file.
    if (!CForumFileReader(path, forum).Read(error))
        return false;
    // A closed forum passes without a screen, since CForumHost sends only its notice.
    if (forum.closed.empty() && forum.screen.empty()) {
        error = path + ": an open forum needs its opening screen (\"screen\" and \"|\" lines)";
        return false;
    }
    return true;
}

bool ReadForumLines(const std::string& path, CHostForum& forum, const ForumLineHook& hook, std::string& error)
{
    return CForumFileReader(path, forum, hook).Read(error);
}

// "ID FORUM TITLE" or "ID |LINE".
bool LoadMyForumFile(const std::string& path, std::vector<CMyForumLine>& lines, std::string& error)
{
    std::vector<std::string> text;
    if (!ReadFixtureLines(path, text))
        return true; // nobody has a forum list
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i].empty() || text[i][0] == '#')
            continue;
        std::istringstream words(text[i]);
        CMyForumLine line;
        // std::ws skips the blanks after the ID, so peek sees the first character of what follows.
        words >> line.id >> std::ws;
        line.id = Utf8ToCp932(line.id);
        if (words.peek() == '|') {
            // The bar is dropped and the rest kept as it is, leading blanks included: "ABC |  x"
            // gives the raw text "  x".
            words.get();
            line.bRaw = true;
            std::getline(words, line.text);
            line.text = Utf8ToCp932(line.text);
        } else if (words >> line.forum) {
            line.forum = Utf8ToCp932(line.forum);
            line.text = RestOfLine(words);
        } else {
            error = FixtureWhere(path, i) + "a line needs \"ID FORUM TITLE\" or \"ID |TEXT\"";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}
