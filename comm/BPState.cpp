/*
 * Carries a file transfer with a host through its states, each reacting to the packets it expects.
 * CBPStateStart settles the parameters, CBPStateTransfer takes the download or upload request and
 * opens the file, and the download and upload states move the data. The open file, the sizes, the
 * block size and the failure text live in the engine, because a state is replaced at every change.
 * A packet that a state does not override ends in SendFailure. The transfer is over once a state
 * sets the engine's m_bRunning to FALSE.
 */
#include "comm/BPState.h"

#include "core/PathUtils.h"
#include "comm/BPlus.h"
#include "comm/CheckValue.h"
#include "platform/base/Mbcs.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace {
constexpr int kTransportParameterCount = 17;

// Each text is a whole packet: the letter F, the code letter, then words for the reader. 'A' gives
// F, A, "Abort", and any code not listed is reported as N.
const char* FailureText(char code)
{
    switch (code) {
    case 'A':
        return "FAAbort";
    case 'I':
        return "FII/O error";
    case 'M':
        return "FMfile Missing";
    default:
        return "FNNot implemented";
    }
}

// The file name of a TD or TU packet: everything after the transfer type byte.
CString NameOf(const BYTE* data, int length)
{
    // A packet with no byte after the type gives an empty name, which ResolveTransferName refuses;
    // the test also keeps the length from going negative.
    return length > 1 ? CString(reinterpret_cast<const char*>(data + 1), length - 1) : CString();
}

// Counts the days from 1 January 1970 in the Gregorian calendar. The year is taken to start in
// March, so that a leap day falls at its end and needs no special case. For 1 January 1970 this
// gives year 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 = 0.
LONG DaysFromCivil(LONG year, LONG month, LONG day)
{
    year -= month <= 2;
    const LONG era = (year >= 0 ? year : year - 399) / 400;
    const LONG yoe = year - era * 400;
    // Months are numbered from March = 0 to February = 11, and the division yields the days before
    // each: April is 1, and (153 + 2) / 5 = 31.
    const LONG doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const LONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Minutes that the local zone lies west of UTC at the given time.
LONG MinutesWestOfUtc(const CTime& time)
{
    // The local clock reading is counted as if it were UTC, and its distance from the true time is
    // the zone. Nine hours east of UTC the reading is 32400 seconds ahead, so the result is -540.
    // The cast comes before the multiplication so that the seconds are formed in 64 bits.
    const std::int64_t localAsUtc =
        std::int64_t(DaysFromCivil(time.GetYear(), time.GetMonth(), time.GetDay())) * 86400 +
        time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond();
    return LONG((time.GetTime() - localAsUtc) / 60);
}
} // namespace

// Turns a name sent by the host into a path, where an empty result means refused. The host may
// name the armed path, or a bare file name that is then placed in the given folder.
CString ResolveTransferName(const CString& name, const CString& armedPath, const CString& folder)
{
    const int length = name.GetLength();
    if (length == 0)
        return CString();
    for (int i = 0; i < length; ++i) {
        const BYTE b = BYTE(name[i]);
        if (b < 0x20 || b == 0x7F)
            return CString(); // a zero byte would also cut the name short on its way to the disk
    }
    // This comes before the separator test, since an armed path may contain the drive and folders
    // that a bare name must not have.
    if (!armedPath.IsEmpty() && ComparePathsNoCase(name, armedPath))
        return MakePathIfRelative(folder, armedPath);
    if (name == "." || name == "..")
        return CString();
    for (int i = 0; i < length; ++i) {
        const BYTE b = BYTE(name[i]);
        if (_ismbblead(b)) {
            // A lead byte at the very end is half a character, so the whole name is refused.
            if (i + 1 == length)
                return CString();
            ++i; // a trail byte 0x5C is part of the character, not a separator
        } else if (b == '/' || b == '\\' || b == ':') {
            return CString();
        }
    }
    return MakePath(folder, name);
}

// ---- CBPState: what a state does with what it does not expect ----

void CBPState::ChangeState(std::unique_ptr<CBPState> next)
{
    // The name is traced before the move, because next is empty once it has been handed to the
    // engine.
    m_pEngine->TraceRaw("ChangeState(%s)\n", next->GetStateName());
    m_pEngine->ChangeState(std::move(next));
}

// Reports a failure to the host and then waits for its acknowledgement in CBPStateEnd.
void CBPState::SendFailure(char code)
{
    m_pEngine->m_strFailureText = FailureText(code);
    CBPlusLink* link = m_pEngine->GetLink();
    // With a window of 2 and two packets still unacknowledged there is no room to send. The text
    // then waits in the engine for CBPStateFailurePending, which is why it is stored there first.
    if (link->GetPendingCount() < link->GetWindowSize()) {
        const CString& text = m_pEngine->m_strFailureText;
        link->SendPacket(reinterpret_cast<const BYTE*>(text.GetString()), text.GetLength());
        ChangeState(std::make_unique<CBPStateEnd>(m_pEngine));
    } else {
        ChangeState(std::make_unique<CBPStateFailurePending>(m_pEngine));
    }
}

void CBPState::OnTransportParameters(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnDownload(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnUpload(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnTransferComplete(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnResume(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnUploadResume(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnResumeFailure(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnFileInformation(const BYTE*, int)
{
    SendFailure('N');
}
void CBPState::OnData(const BYTE*, int)
{
    SendFailure('N');
}

// A failure reported by the host is acknowledged but not answered with one of our own, and the
// transfer stops at once.
void CBPState::OnFailure(const BYTE*, int)
{
    m_pEngine->GetLink()->SendAck();
    m_pEngine->m_bRunning = FALSE;
}

void CBPState::OnTimeout()
{
    m_pEngine->m_bRunning = FALSE;
}

// An abort does not stop the engine directly: the host is told first, and the run ends through
// CBPStateEnd.
void CBPState::OnAbort()
{
    SendFailure('A');
}

// ---- Negotiation ----

UINT CBPStateStart::GetStatusTextId() const
{
    return IDS_10005;
}

// Reduces each of the host's offers to what this side can do, then returns the agreed set in a '+'
// packet. The bytes are changed in place, so what is sent back is what the engine and the link now
// use.
void CBPStateStart::OnTransportParameters(const BYTE* data, int length)
{
    CBPlus* engine = m_pEngine;
    CBPlusLink* link = engine->GetLink();
    link->SendAck();
    // A short packet leaves the rest at zero: window 1, block 512, checksum, no resume and no file
    // information, which any host can live with.
    BYTE p[kTransportParameterCount] = {};
    std::memcpy(p, data, size_t(std::clamp(length, 0, kTransportParameterCount)));

    // The byte holds the window size less one: an offer of 5 becomes 1, which is a window of 2.
    p[0] = std::min<BYTE>(p[0], 1);
    link->SetWindowSize(p[0] + 1);
    p[1] = std::min<BYTE>(p[1], 1);
    // The block size travels in units of 128 bytes: 4 means 512 and 8 means 1024, up to the
    // engine's maximum. Zero is read as 512, and the next line writes the agreed size back, so the
    // host then sees 4.
    engine->m_nBlockSize = p[2] == 0 ? 512 : std::min(p[2] * 128, engine->m_nMaxBlockSize);
    p[2] = BYTE(engine->m_nBlockSize / 128);
    p[3] = std::min<BYTE>(p[3], 1);
    p[5] = 0;
    link->MergeQuoteSet(p + 6);
    p[14] = std::min<BYTE>(p[14], 2);
    // The agreed resume level decides later, in OnDownload, whether a partly received file may be
    // continued.
    engine->m_nDownloadResume = p[14];
    p[15] = 0;
    engine->m_nUploadResume = 0;
    p[16] = std::min<BYTE>(p[16], 1);
    engine->m_nFileInformation = p[16];

    const BYTE type = '+';
    link->SendPacket(&type, 1, p, kTransportParameterCount);
    // The new check method is set only after the answer has gone to the link, so the answer itself
    // is sent under the old one.
    link->SetCheckMethod(p[3]);
    m_bAnswerSent = TRUE;
}

void CBPStateStart::OnAllAcknowledged()
{
    // Without the flag, an empty window before the host's parameters arrived would already leave
    // this state.
    if (m_bAnswerSent)
        ChangeState(std::make_unique<CBPStateTransfer>(m_pEngine));
}

// ---- Transfer request ----

UINT CBPStateTransfer::GetStatusTextId() const
{
    return IDS_10006;
}

// Runs the whole file through the check value. On success the engine's file stays open with its
// position at the end, where a resumed download goes on writing; after a read error it is closed
// again.
BOOL CBPStateTransfer::ComputeFileCrc(const char* path, CCheckValue& crc)
{
    crc.Reset();
    CBufferedFile& file = m_pEngine->m_file;
    // Opened for writing as well, because the same open file receives the rest of the download.
    if (!file.Open(path, CFile::modeReadWrite, m_pEngine->m_nFileBufferSize))
        return FALSE;
    try {
        BYTE block[1024];
        for (UINT n; (n = file.Read(block, sizeof block)) != 0;) {
            for (UINT i = 0; i < n; ++i)
                crc.Update(block[i]);
            // Called after each block of up to 1024 bytes, so that the link gets its turn while a
            // long file is being read.
            m_pEngine->GetLink()->KeepHostWait();
        }
    } catch (CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

void CBPStateTransfer::OnDownload(const BYTE* data, int length)
{
    CBPlus* engine = m_pEngine;
    // An armed upload never writes, and the host may only name the armed path or a bare name.
    const CString path = engine->m_nArmValue == CBPlus::armSend
                             ? CString()
                             : ResolveTransferName(NameOf(data, length), engine->m_strArmedPath,
                                                   CBPlus::GetTransferFolder("DOWNLOAD"));
    if (path.IsEmpty()) {
        engine->TraceRaw("DOWNLOAD: refused file name\n");
        SendFailure('I');
        return;
    }
    engine->m_chTransferType = length > 0 ? char(data[0]) : 0;
    engine->m_strFilePath = path;
    engine->ShowStatus();
    engine->TraceRaw("DOWNLOAD: type=%c filename=%s\n", engine->m_chTransferType, engine->m_strFilePath);

    CFileStatus status;
    // Resuming needs an agreed resume level and an existing file that is neither empty nor a
    // directory. In any other case the file is created anew below.
    if (engine->m_nDownloadResume != 0 && CFile::GetStatus(path, status) && status.m_size > 0 &&
        !(status.m_attribute & CFile::directory)) {
        engine->TraceRaw("Download - file already exists.  trying to resume\n");
        CCrc16 crc;
        if (!ComputeFileCrc(path, crc)) {
            // Starting over would empty the only copy of what arrived so far.
            SendFailure('I');
            return;
        }
        CString resume;
        // The host gets the length and the check value of what is already here: 2048 bytes with
        // the value 4660 give "Tr2048 4660".
        resume.Format("Tr%lu %u", DWORD(engine->m_file.GetLength()), UINT(crc.GetValue()));
        // Progress starts from the bytes already on disk, since OnData adds only what arrives from
        // now on.
        engine->m_nDoneSize = LONG(engine->m_file.GetLength());
        engine->GetLink()->SendPacket(reinterpret_cast<const BYTE*>(resume.GetString()), resume.GetLength());
        ChangeState(std::make_unique<CBPStateDownLoadResume>(engine));
        return;
    }
    engine->m_nDoneSize = 0;
    if (!engine->m_file.Open(path, CFile::modeReadWrite | CFile::modeCreate, engine->m_nFileBufferSize)) {
        SendFailure('I');
        return;
    }
    // Acknowledged only once the file is open, because the host may start sending data after this.
    engine->GetLink()->SendAck();
    ChangeState(std::make_unique<CBPStateDownLoad>(engine));
}

void CBPStateTransfer::OnUpload(const BYTE* data, int length)
{
    CBPlus* engine = m_pEngine;
    // Only an armed upload reads a file: the host cannot take one it was not given.
    const CString path = engine->m_nArmValue != CBPlus::armSend
                             ? CString()
                             : ResolveTransferName(NameOf(data, length), engine->m_strArmedPath,
                                                   CBPlus::GetTransferFolder("UPLOAD"));
    if (path.IsEmpty()) {
        engine->TraceRaw("UPLOAD: refused file name\n");
        SendFailure('M');
        return;
    }
    engine->m_chTransferType = length > 0 ? char(data[0]) : 0;
    engine->m_strFilePath = path;
    engine->ShowStatus();
    engine->TraceRaw("UPLOAD: type=%c filename=%s\n", engine->m_chTransferType, engine->m_strFilePath);

    CBufferedFile& file = engine->m_file;
    CFileStatus status;
    if (!file.Open(path, CFile::modeRead, engine->m_nFileBufferSize)) {
        SendFailure('M');
        return;
    }
    if (!file.GetStatus(status)) {
        // SendFailure does not close the file, so that has to happen here.
        file.Abort();
        SendFailure('M');
        return;
    }
    CBPlusLink* link = engine->GetLink();
    link->SendAck();
    engine->m_nDoneSize = 0;
    engine->m_nTotalSize = status.m_size;
    engine->ShowSizeText();

    if (engine->m_nFileInformation == 0) {
        auto upload = std::make_unique<CBPStateUpLoad>(engine);
        // The plain pointer is taken before the move, which leaves upload empty. No information
        // packet goes out on this path, so no acknowledgement of one would start the data; the new
        // state is started by hand.
        CBPState* next = upload.get();
        ChangeState(std::move(upload));
        next->OnAllAcknowledged();
        return;
    }
    const CTime modified = status.m_mtime;
    CString info;
    info += engine->m_chTransferType;
    // The zero byte is part of the packet, so the text must be sent by its length and not as a
    // zero-terminated string. It puts the size at the third byte, where OnFileInformation also
    // starts reading.
    info += CString('\0');
    info.AppendFormat("%ld ", status.m_size);
    info.AppendFormat("%ld ", MinutesWestOfUtc(CTime::GetCurrentTime()));
    info.AppendFormat("%04d%02d%02d ", modified.GetYear(), modified.GetMonth(), modified.GetDay());
    // The time of day goes out as seconds since midnight: 14:30:05 is 52205.
    info.AppendFormat("%ld ",
                      LONG(modified.GetHour() * 3600 + modified.GetMinute() * 60 + modified.GetSecond()));
    info += "0 0 ";
    info += char(BYTE(engine->m_strFilePath.GetLength()));
    info += engine->m_strFilePath;
    const BYTE head[2] = {'T', 'I'};
    link->SendPacket(head, 2, reinterpret_cast<const BYTE*>(info.GetString()), info.GetLength());
    ChangeState(std::make_unique<CBPStateUpLoad>(engine));
}

// ---- Download ----

UINT CBPStateDownLoad::GetStatusTextId() const
{
    return IDS_10007;
}

void CBPStateDownLoad::OnFileInformation(const BYTE* data, int length)
{
    // The size follows the transfer type and one more byte; anything but digits there leaves it
    // unknown, as does a number beyond what a size can hold. The digits add up in 64 bits, so a
    // number just past the 32-bit size is seen before it wraps.
    constexpr std::int64_t kLargestSize = std::numeric_limits<LONG>::max();
    std::int64_t size = 0;
    for (int i = 2; i < length && data[i] >= '0' && data[i] <= '9'; ++i) {
        size = size * 10 + (data[i] - '0');
        // Tested after every digit, so the sum never gets far beyond the limit: 2147483647 is
        // kept, while 2147483648 turns into 0, an unknown size.
        if (size > kLargestSize) {
            size = 0;
            break;
        }
    }
    m_pEngine->m_nTotalSize = LONG(size);
    m_pEngine->ShowSizeText();
    m_pEngine->GetLink()->SendAck();
}

void CBPStateDownLoad::OnData(const BYTE* data, int length)
{
    CBPlus* engine = m_pEngine;
    // The acknowledgement goes out before the write, so a write error reaches the host as a
    // separate failure packet. The byte count grows only after the write has succeeded.
    engine->GetLink()->SendAck();
    try {
        engine->m_file.Write(data, UINT(length));
    } catch (CFileException&) {
        SendFailure('I');
        return;
    }
    engine->m_nDoneSize += length;
    engine->ShowProgress();
}

void CBPStateDownLoad::OnTransferComplete(const BYTE*, int)
{
    CBPlus* engine = m_pEngine;
    try {
        // Closing can still fail while buffered bytes are written out. The host therefore gets its
        // acknowledgement, and the log its entry, only after the close has succeeded.
        engine->m_file.Close();
    } catch (CFileException&) {
        engine->m_file.Abort();
        SendFailure('I');
        return;
    }
    engine->GetLink()->SendAck();
    engine->m_bRunning = FALSE;
    engine->AppendBPlusLog(TRUE);
}

UINT CBPStateDownLoadResume::GetStatusTextId() const
{
    return IDS_10009;
}

// The host declined to continue the partial file, so it is emptied and the count returns to zero
// before the acknowledgement lets a plain download start from the beginning.
void CBPStateDownLoadResume::OnResumeFailure(const BYTE*, int)
{
    CBPlus* engine = m_pEngine;
    engine->TraceRaw("Resume Failure\n");
    try {
        engine->m_file.SetLength(0);
    } catch (CFileException&) {
        SendFailure('I');
        return;
    }
    engine->m_nDoneSize = 0;
    engine->GetLink()->SendAck();
    ChangeState(std::make_unique<CBPStateDownLoad>(engine));
}

// ---- Upload ----

UINT CBPStateUpLoad::GetStatusTextId() const
{
    return IDS_10013;
}

// Fills the free places in the window with blocks from the file and returns. It must run again
// after acknowledgements, until the end of the file moves the engine on to CBPStateUploadEnd.
void CBPStateUpLoad::SendData()
{
    CBPlus* engine = m_pEngine;
    CBPlusLink* link = engine->GetLink();
    // Nothing has been sent on the first call, so there is no progress to show yet. Later, 1536
    // bytes sent in blocks of 512 are shown as 1024.
    if (m_nSentBytes != 0) {
        // The block that may still be in flight does not count yet.
        engine->m_nDoneSize = std::max<LONG>(m_nSentBytes - engine->m_nBlockSize, 0);
        engine->ShowProgress();
    }
    // The first byte is the packet type and the data follows it. The buffer holds 1024 data bytes,
    // so the engine's maximum block size must not exceed that.
    BYTE block[1 + 1024];
    block[0] = 'N';
    const UINT blockSize = UINT(std::clamp(engine->m_nBlockSize, 1, engine->m_nMaxBlockSize));
    while (link->GetPendingCount() < link->GetWindowSize()) {
        UINT n = 0;
        try {
            n = engine->m_file.Read(block + 1, blockSize);
        } catch (CFileException&) {
            SendFailure('I');
            return;
        }
        // The end of the file is noticed only by a read that returns nothing, so even an empty
        // file sends the "TC" packet. The loop must not go on after the change of state.
        if (n == 0) {
            const BYTE complete[2] = {'T', 'C'};
            link->SendPacket(complete, 2);
            engine->m_nDoneSize = m_nSentBytes;
            engine->ShowProgress();
            ChangeState(std::make_unique<CBPStateUploadEnd>(engine));
            return;
        }
        // The count includes the type byte, so a block of 512 is sent as 513, while m_nSentBytes
        // counts file data only.
        link->SendPacket(block, int(n + 1));
        m_nSentBytes += LONG(n);
    }
}

// ---- The end ----

UINT CBPStateEnd::GetStatusTextId() const
{
    return IDS_10008;
}

void CBPStateEnd::OnTimeout()
{
    m_pEngine->m_bRunning = FALSE;
}

// The last packet has arrived, so there is nothing left to wait for.
void CBPStateEnd::OnAllAcknowledged()
{
    m_pEngine->m_bRunning = FALSE;
}

void CBPStateUploadEnd::OnAllAcknowledged()
{
    m_pEngine->m_bRunning = FALSE;
    // The upload is logged only here, once the host has acknowledged everything up to the "TC"
    // packet.
    m_pEngine->AppendBPlusLog(FALSE);
}

// Sends the text that SendFailure left in the engine when the window was full. The window is not
// tested again, so the caller must wait until there is room.
void CBPStateFailurePending::SendHeldFailure()
{
    const CString& text = m_pEngine->m_strFailureText;
    m_pEngine->GetLink()->SendPacket(reinterpret_cast<const BYTE*>(text.GetString()), text.GetLength());
    ChangeState(std::make_unique<CBPStateEnd>(m_pEngine));
}
