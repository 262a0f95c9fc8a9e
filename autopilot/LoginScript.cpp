/*
 * Interprets a network's script: Load deciphers the file and splits each line into tokens, and
 * ExecuteStep then runs one statement per call until the script ends or aborts. A "wait" statement
 * hands control to WaitStep, which tests the incoming text against that statement and the "or"
 * lines directly below it, then hands back to ExecuteStep. The two steps share the program
 * counter, an index into the statements and not a line number, and the wait mode that decides when
 * the next step runs. FirstStep must come before either, since it loads the script and starts the
 * clock of the run limit. Failures end in AP_ABORT after a closing log entry.
 */
#include "autopilot/LoginScript.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/LoginScriptCipher.h"
#include "comm/CommLine.h"
#include "platform/base/Mbcs.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CCustomScriptAP, CAutoPilot)

namespace {

const char kUndefinedLabel[] = "未定義のラベルを参照しました";
// Takes the script path and the line number of the file, counted from 1.
const char kSyntaxErrorFormat[] = "文法エラー %s(%d)";

bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A string token keeps its opening quote as first character, without the closing one. That is how
// a quoted "on" stays different from the word on, and why users of the text take it from index 1.
bool IsString(const CString& token)
{
    return !token.IsEmpty() && token[0] == '"';
}

// An empty token is refused, as is a sign, so ToNumber can subtract '0' from each character
// unchecked.
bool IsNumber(const CString& token)
{
    if (token.IsEmpty())
        return false;
    for (int i = 0; i < token.GetLength(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
    }
    return true;
}

// A number too large for a DWORD stands for the largest: a limit or a wait longer than any run,
// never what is left after it wraps.
DWORD ToNumber(const CString& token)
{
    // The loop stops as soon as the value passes the limit. The largest value still multiplied is
    // 0xFFFFFFFF, and ten times that plus 9 fits easily in 64 bits, so the sum itself cannot wrap.
    // "4294967296" gives 4294967295.
    constexpr unsigned long long kLargest = 0xFFFFFFFFu;
    unsigned long long value = 0;
    for (int i = 0; i < token.GetLength() && value <= kLargest; ++i)
        value = value * 10 + unsigned(token[i] - '0');
    return DWORD(value > kLargest ? kLargest : value);
}

// Returns -1 for a character that is no digit of the base: '8' has the value 8, which is refused
// in base 8 and accepted in base 16.
int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// A number of `count` characters in the base; the characters are consumed whatever they hold, but
// never past the end of the line.
char ReadEscapedNumber(const std::string& line, size_t& pos, int count, int base)
{
    // Octal "101" gives 1*64 + 0*8 + 1 = 65, the letter A. After the first bad character the value
    // stays as it was while the remaining characters are still skipped, so "1x1" gives 1. The
    // result is cut to one byte.
    int value = 0;
    bool digits = true;
    for (int i = 0; i < count && pos < line.size() && line[pos] != '\n'; ++i, ++pos) {
        const int digit = DigitValue(line[pos], base);
        if (digit < 0)
            digits = false;
        if (digits)
            value = value * base + digit;
    }
    return char(value);
}

// The decoded text of a string token; pos stands after the opening quote. FALSE when the line ends
// before the closing quote.
bool ReadString(const std::string& line, size_t& pos, std::string& text)
{
    while (pos < line.size() && line[pos] != '\n') {
        const char c = line[pos];
        // Double-byte characters are copied whole before the quote and backslash tests, because a
        // trail byte may be 0x5C and would otherwise be taken for the start of an escape.
        if (_ismbblead(BYTE(c)) && pos + 1 < line.size() && line[pos + 1] != '\n') {
            text += line.substr(pos, 2);
            pos += 2;
            continue;
        }
        if (c == '"') {
            // A doubled quote stands for one quote inside the text: "a""b" reads as a"b. A single
            // one closes the string, and pos is left behind it.
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
                text += '"';
                pos += 2;
                continue;
            }
            ++pos;
            return true;
        }
        if (c != '\\') {
            text += c;
            ++pos;
            continue;
        }
        // A backslash as the last character of the line leaves no room for a closing quote, so the
        // string counts as unclosed.
        if (++pos >= line.size() || line[pos] == '\n')
            return false;
        const char e = line[pos];
        // pos still stands on the first octal digit here, so it counts among the three characters:
        // \015 gives 13, a carriage return. For \x the letter has already been passed, and two
        // hexadecimal characters follow.
        if (e >= '0' && e <= '7') {
            text += ReadEscapedNumber(line, pos, 3, 8);
            continue;
        }
        ++pos;
        switch (e) {
        case 'a':
            text += '\a';
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'v':
            text += '\v';
            break;
        case 'x':
            text += ReadEscapedNumber(line, pos, 2, 16);
            break;
        default:
            text += e;
            break; // \' \" \\ and any other character stand for themselves
        }
    }
    return false;
}

// FALSE for a string that is not closed.
bool Tokenize(const CString& lineText, std::vector<CString>& tokens)
{
    // Tokens are words, decoded strings, "==" and single characters. On failure the vector holds
    // what was read before the open string, so the caller must look at the result before it uses
    // the tokens.
    const std::string& line = lineText.str();
    tokens.clear();
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
            continue;
        }
        if (c == '\r' || c == '\n')
            break;
        if (IsWordChar(c)) {
            const size_t start = pos;
            while (pos < line.size() && IsWordChar(line[pos]))
                ++pos;
            tokens.emplace_back(line.substr(start, pos - start));
            continue;
        }
        if (c == '"') {
            std::string text = "\"";
            ++pos;
            if (!ReadString(line, pos, text))
                return false;
            tokens.emplace_back(text);
            continue;
        }
        // Tested after the string branch, so "//" inside quotes is kept as text. A single slash
        // falls through and becomes a token of its own.
        if (line.compare(pos, 2, "//") == 0)
            break;
        if (line.compare(pos, 2, "==") == 0) {
            tokens.emplace_back("==");
            pos += 2;
            continue;
        }
        // A double-byte character outside quotes becomes one token of two bytes; splitting it
        // would let its trail byte pass for an ASCII character.
        const size_t length = _ismbblead(BYTE(c)) && pos + 1 < line.size() ? 2 : 1;
        tokens.emplace_back(line.substr(pos, length));
        pos += length;
    }
    return true;
}

bool IsKanjiCodeName(const CString& name)
{
    return name == "SJIS" || name == "OJIS" || name == "NJIS" || name == "EUC";
}

// Control characters as C escapes; everything else, double-byte characters included, as it is.
CString EscapeBuffer(const CString& buffer)
{
    static const char kNames[] = "abtnvfr"; // 0x07 .. 0x0D
    CString out;
    for (int i = 0; i < buffer.GetLength(); ++i) {
        // Taken as an unsigned byte, since a double-byte character's bytes could be negative as
        // char and would fall into the branch for control characters.
        const BYTE b = BYTE(buffer[i]);
        if (b >= 0x07 && b <= 0x0D) {
            out += '\\';
            // 0x0D gives index 6, the letter r, so a carriage return is written as \r. Control
            // characters outside this range, such as 0x1B, become \x1B.
            out += kNames[b - 0x07];
        } else if (b < 0x20) {
            CString hex;
            hex.Format("\\x%02X", unsigned(b));
            out += hex;
        } else {
            out += char(b);
        }
    }
    return out;
}

} // namespace

BOOL MakeLoginScriptPath(const CString& network, CString& path)
{
    // Cleared first, so a refused name leaves no earlier path with the caller.
    path.Empty();
    if (network.Left(1) != "*")
        return FALSE;
    const CString name = network.Mid(1);
    // Find never matches a trail byte, so a double-byte character ending in 0x5C is no separator.
    if (name.IsEmpty() || name.Find('/') >= 0 || name.Find('\\') >= 0 || name.Find("..") >= 0)
        return FALSE;
    path = GetDataFolderPath(name + ".LSC");
    return TRUE;
}

// The script is not read here: the kanji code stays "SJIS" until Load meets a "code" line, and an
// empty start label means the first statement.
CCustomScriptAP::CCustomScriptAP(LPCTSTR scriptPath, LPCTSTR startLabel)
    : m_strScriptPath(scriptPath), m_strStartLabel(startLabel), m_strKanjiCode("SJIS")
{
}

CCustomScriptAP::~CCustomScriptAP()
{
    // Abort closes the file without throwing, which a destructor must not do; Close could throw
    // when the last buffered text cannot be written.
    if (m_bTrace)
        m_traceFile.Abort();
}

BOOL CCustomScriptAP::Load()
{
    const CQuilvexApp* app = GetQuilvexApp();
    CStringArray lines;
    CString error;
    if (!DecipherTextFile(lines, m_strScriptPath, app ? app->ScriptKey : CString(), error)) {
        ErrorLog(IDS_10242, nullptr, nullptr, error);
        return FALSE;
    }
    m_statements.clear();
    m_lineNumbers.clear();
    for (int i = 0; i < lines.GetSize(); ++i) {
        // Counted over all lines of the file, blank ones and comments included, so that messages
        // name the line an editor shows.
        const int lineNumber = i + 1;
        Statement tokens;
        bool ok = Tokenize(lines[i], tokens);
        // "timeout" and "code" take effect while loading, wherever they stand in the file, and a
        // later one replaces an earlier one. With any other number of tokens they are kept as
        // ordinary statements, and ExecuteStatement reports them as syntax errors when the run
        // reaches them.
        const bool directive = tokens.size() == 2 && (tokens[0] == "timeout" || tokens[0] == "code");
        if (ok && directive && tokens[0] == "timeout") {
            ok = IsNumber(tokens[1]);
            if (ok)
                m_dwRunLimit = ToNumber(tokens[1]);
        } else if (ok && directive) {
            ok = IsKanjiCodeName(tokens[1]);
            if (ok)
                m_strKanjiCode = tokens[1];
        }
        if (!ok) {
            CString detail;
            detail.Format(kSyntaxErrorFormat, m_strScriptPath, lineNumber);
            ErrorLog(IDS_10240, nullptr, nullptr, detail);
            return FALSE;
        }
        // Lines without tokens are dropped, so each stored statement has at least one and the
        // other methods may read s[0] unchecked. Both vectors grow together; an index into one is
        // valid for the other.
        if (directive || tokens.empty())
            continue;
        m_statements.push_back(std::move(tokens));
        m_lineNumbers.push_back(WORD(lineNumber));
    }
    return TRUE;
}

AutoPilotResult CCustomScriptAP::FirstStep()
{
    if (!Load())
        return Fail(IDS_10240, nullptr);
    m_nProgramCounter = 0;
    if (!m_strStartLabel.IsEmpty()) {
        const int label = FindLabel(m_strStartLabel);
        if (label < 0)
            return Fail(IDS_10240, nullptr);
        // The run starts behind the label. A label on the last statement puts the counter at the
        // end, which ExecuteStep treats as a finished script.
        m_nProgramCounter = label + 1;
    }
    // Started after loading, so the time spent reading the file does not count against the run
    // limit.
    m_dwRunStart = GetTickCount();
    m_nWaitMode = WAIT_NOW;
    SetStep(&CCustomScriptAP::ExecuteStep);
    return AP_RUNNING;
}

// The first match wins when a label occurs twice. Labels are searched by name at each jump, so a
// missing one is noticed when the jump is taken and not at load time.
int CCustomScriptAP::FindLabel(const CString& name)
{
    for (size_t i = 0; i < m_statements.size(); ++i) {
        const Statement& s = m_statements[i];
        if (s.size() >= 2 && s[0] == ":" && s[1] == name)
            return int(i);
    }
    const CString text = CString(kUndefinedLabel) + name;
    Trace(text + "\n");
    ErrorLog(IDS_10240, nullptr, nullptr, text);
    return -1;
}

// IDS_10210 is the closing entry. Callers that have already logged the cause pass it as id, and
// then it is written once, without a second cause.
AutoPilotResult CCustomScriptAP::Fail(UINT id, const char* detail)
{
    if (id != IDS_10210)
        ErrorLog(id, nullptr, nullptr, detail);
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

BOOL CCustomScriptAP::RunTimeExceeded() const
{
    // In 64 bits: a limit of more than 49 days of milliseconds must not wrap into a short one.
    return m_dwRunLimit != 0 &&
           GetTickCount() - m_dwRunStart > static_cast<unsigned long long>(m_dwRunLimit) * 1000;
}

void CCustomScriptAP::Trace(const CString& text)
{
    if (!m_bTrace)
        return;
    try {
        m_traceFile.WriteString(text);
    } catch (CFileException&) {
        // The trace is a help for the script's author; a full disk must not stop the access.
    }
}

void CCustomScriptAP::SetTrace(const CString& argument)
{
    // "on" while already tracing, "off" while not, and any other word change nothing.
    if (argument == "on" && !m_bTrace) {
        const CString path = GetDataFolderPath("SCRIPTTR.TXT");
        StripTrailingEof(path);
        // modeNoTruncate together with SeekToEnd adds to the trace of earlier runs. If the file
        // cannot be opened, the script simply runs on untraced.
        if (m_traceFile.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                       CFile::typeText)) {
            m_traceFile.SeekToEnd();
            m_bTrace = TRUE;
        }
    } else if (argument == "off" && m_bTrace) {
        // Cleared before closing, so that a failing Close leaves neither Trace nor the destructor
        // to touch the file again.
        m_bTrace = FALSE;
        try {
            m_traceFile.Close();
        } catch (CFileException&) {
            m_traceFile.Abort();
        }
    }
}

// Takes a statement index and looks up the file's line number itself. With fatal FALSE the fault
// is only logged, and the caller carries on.
AutoPilotResult CCustomScriptAP::SyntaxError(int index, BOOL fatal)
{
    CString detail;
    detail.Format(kSyntaxErrorFormat, m_strScriptPath, int(m_lineNumbers[size_t(index)]));
    Trace(detail + "\n");
    ErrorLog(IDS_10240, nullptr, nullptr, detail);
    if (!fatal)
        return AP_RUNNING;
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

AutoPilotResult CCustomScriptAP::JumpTo(const CString& label)
{
    const int index = FindLabel(label);
    // FindLabel has already logged the missing name, so only the closing entry is added.
    if (index < 0)
        return Fail(IDS_10210, nullptr);
    m_nProgramCounter = index + 1;
    m_nWaitMode = WAIT_NOW;
    SetStep(&CCustomScriptAP::ExecuteStep);
    return AP_RUNNING;
}

AutoPilotResult CCustomScriptAP::ExecuteStep()
{
    if (RunTimeExceeded())
        return Fail(IDS_10422, m_strScriptPath);
    // Running off the last statement ends the script as successfully as "end" does.
    if (m_nProgramCounter >= int(m_statements.size()))
        return AP_DONE;
    // The counter is not advanced here, so the statement that was due runs first at the next
    // event. WaitStep also resets the count; a script that waits regularly does not reach this
    // pause.
    if (++m_nStatementsThisEvent > kMaxStatementsPerEvent) {
        m_nStatementsThisEvent = 0;
        m_nWaitMode = WAIT_TEXT;
        return AP_RUNNING;
    }
    CString line;
    line.Format("line: %d\n", int(m_lineNumbers[size_t(m_nProgramCounter)]));
    Trace(line);
    m_nWaitMode = WAIT_NOW;
    return ExecuteStatement(m_statements[size_t(m_nProgramCounter)]);
}

AutoPilotResult CCustomScriptAP::ExecuteStatement(const Statement& s)
{
    const CString& keyword = s[0];
    // Remembered for error messages and as the start of a wait. Branches that return leave the
    // program counter to themselves or to JumpTo; those that fall out of the chain advance by one
    // at the end.
    const int index = m_nProgramCounter;
    const size_t args = s.size() - 1;
    if (keyword == ":") {
        // A label without a name is only a place that no jump can find.
    } else if (keyword == "send" || keyword == "sendx") {
        if (args != 1 || !IsString(s[1]))
            return SyntaxError(index);
        CCommLine* line = m_ppLine ? *m_ppLine : nullptr;
        if (keyword == "send") {
            Send(s[1].Mid(1));
        } else if (line) {
            // The priority setting covers this one text and is taken back at once, so later sends
            // are ordinary again. With no open line "sendx" does nothing, and the script goes on.
            line->SetPrioritySend(TRUE);
            Send(s[1].Mid(1));
            line->SetPrioritySend(FALSE);
        }
    } else if (keyword == "wait") {
        m_nWaitStatement = index;
        // Set once when the wait begins and not in WaitStep, so "elapsed" measures the whole wait,
        // however many texts arrive meanwhile.
        m_dwWaitStart = GetTickCount();
        m_nWaitMode = WAIT_TEXT;
        SetStep(&CCustomScriptAP::WaitStep);
        return AP_RUNNING;
    } else if (keyword == "goto") {
        if (args != 1)
            return SyntaxError(index);
        return JumpTo(s[1]);
    } else if (keyword == "end") {
        return AP_DONE;
    } else if (keyword == "abort") {
        if (args != 1 || !IsString(s[1]))
            return SyntaxError(index);
        return Fail(IDS_10241, s[1].Mid(1));
    } else if (keyword == "disconnect") {
        // Hanging up does not end the script; the next statement still runs.
        if (m_ppLine && *m_ppLine)
            (*m_ppLine)->HangUp();
    } else if (keyword == "trace") {
        // A wrong number of arguments is logged but does not stop the script, since tracing has no
        // effect on the dialogue. A first argument is still used if there is one.
        if (args != 1)
            SyntaxError(index, FALSE);
        if (args >= 1)
            SetTrace(s[1]);
    } else {
        return SyntaxError(index); // "or" out of place, or no statement at all
    }
    ++m_nProgramCounter;
    return AP_RUNNING;
}

AutoPilotResult CCustomScriptAP::WaitStep()
{
    m_nStatementsThisEvent = 0;
    m_strBuffer = m_strText;
    // Lets a script tell a finished line from a prompt still standing open: with "ID:" received,
    // exact == "ID:" holds for the partial text and no longer once the line is complete.
    if (m_bLineComplete)
        m_strBuffer += "\r";
    m_dwElapsed = GetTickCount() - m_dwWaitStart;
    if (RunTimeExceeded())
        return Fail(IDS_10422, m_strScriptPath);
    // The "wait" statement and the "or" lines below it are alternatives, tried from top to bottom;
    // the first true one decides. Lines further down are then not evaluated, so a syntax error
    // there stays unnoticed.
    for (int index = m_nWaitStatement;;) {
        CString label;
        const int result = Evaluate(index, label);
        if (result == kSyntaxError)
            return SyntaxError(index);
        CString trace;
        trace.Format("line:%d buffer=\"", int(m_lineNumbers[size_t(index)]));
        CString tail;
        tail.Format("\" time=%ld result=%s\n", LONG(m_dwElapsed), result == kTrue ? "TRUE" : "FALSE");
        Trace(trace + EscapeBuffer(m_strBuffer) + tail);
        if (result == kTrue) {
            if (!label.IsEmpty())
                return JumpTo(label);
            m_nProgramCounter = index + 1;
            // Without a goto the run continues behind the whole group. Its remaining "or" lines
            // must be skipped, because ExecuteStatement rejects an "or" it meets on its own.
            while (m_nProgramCounter < int(m_statements.size()) &&
                   m_statements[size_t(m_nProgramCounter)][0] == "or")
                ++m_nProgramCounter;
            m_nWaitMode = WAIT_NOW;
            SetStep(&CCustomScriptAP::ExecuteStep);
            return AP_RUNNING;
        }
        ++index;
        if (index >= int(m_statements.size()) || m_statements[size_t(index)][0] != "or")
            break;
    }
    // Nothing matched: WaitStep remains the current step and tests the group again on the next
    // text, with the start time unchanged.
    m_nProgramCounter = m_nWaitStatement;
    m_nWaitMode = WAIT_TEXT;
    return AP_RUNNING;
}

int CCustomScriptAP::Evaluate(int index, CString& label)
{
    const Statement& s = m_statements[size_t(index)];
    const std::string& buffer = m_strBuffer.str();
    int result = kTrue;
    // Index 0 holds "wait" or "or". From there the form is one or more conditions joined by "and",
    // then optionally "goto" and a label.
    size_t i = 1;
    for (;;) {
        if (i >= s.size())
            return kSyntaxError; // a condition was due
        const CString& kind = s[i++];
        if (kind == "elapsed") {
            if (i >= s.size() || !IsNumber(s[i]))
                return kSyntaxError;
            // Compared in milliseconds, unlike the run limit: elapsed 5000 holds from five seconds
            // on. A false result returns at once, and the rest of the statement is not checked.
            if (m_dwElapsed < ToNumber(s[i++]))
                return kFalse;
        } else if (kind == "left" || kind == "right" || kind == "exact" || kind == "mid") {
            if (i + 1 >= s.size() || s[i] != "==" || !IsString(s[i + 1]))
                return kSyntaxError;
            const std::string text = s[i + 1].str().substr(1);
            i += 2;
            if (kind == "left" || kind == "right") {
                const bool holds =
                    text.size() <= buffer.size() &&
                    (kind == "left" ? buffer.compare(0, text.size(), text) == 0
                                    : buffer.compare(buffer.size() - text.size(), text.size(), text) == 0);
                if (!holds)
                    return kFalse;
            } else {
                // "mid" needs the first occurrence to lie behind the first character: "ID" is
                // found at 1 in "xID" and holds, but at 0 in "ID:" and does not.
                const bool holds = kind == "exact" ? buffer == text : m_strBuffer.Find(text.c_str()) >= 1;
                if (!holds)
                    result = kFalse;
            }
        } else {
            return kSyntaxError;
        }
        if (i >= s.size())
            return result;
        if (s[i] == "and") {
            ++i;
            continue;
        }
        if (s[i] != "goto" || i + 1 >= s.size())
            return kSyntaxError;
        // Set for a true result alone; WaitStep takes an empty label as a wait without a jump.
        if (result == kTrue)
            label = s[i + 1];
        return result;
    }
}
