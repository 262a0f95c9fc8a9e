// Feeds the received-mail reader (CMimeMultipartReader) a mail received as a file: folded headers,
// encoded words, boundaries nested to any depth, JIS and shift-out text. The capture it writes
// must stay in proportion to the mail. The first line also goes to the two header helpers alone.
#include "mail/MimeMultipartReader.h"

#include "app/QuilvexApp.h"
#include "store/OutputFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

long long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App().WhatsNew = FALSE; // the capture alone, no journal beside it
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const CString firstLine(bytes.substr(0, bytes.find('\n')).c_str());
    const CString decoded = CMimeMultipartReader::DecodeHeaderWords(firstLine);
    // A word is at least "=??B??=" and gains only the four bytes that end its JIS state.
    fuzz::Check(decoded.GetLength() <= firstLine.GetLength() * 2, "decoded header longer than its words");
    fuzz::Check(CMimeMultipartReader::GetMultipartBoundary(firstLine).GetLength() <= firstLine.GetLength(),
                "boundary longer than its header");

    const CString inPath = fuzz::WriteDataFile("MAIL/RECEIVED.EML", data, size);
    const std::string capturePath = std::string(fuzz::DataFolder()) + "/MAIL/CAPTURE.NE$";
    COutputFile output;
    fuzz::Check(output.Open("MAIL\\CAPTURE.NE$", FALSE) == TRUE, "the capture does not open");
    CMimeMultipartReader reader;
    fuzz::Check(reader.ReadFile(inPath, &output) == TRUE, "the received file was not read");
    output.Close();
    // Per line: the words' trailers, a line end, an escape prefix; per mail the headers' empty line.
    fuzz::Check(FileSize(capturePath) <= static_cast<long long>(size) * 4 + 64, "capture out of proportion");
    return 0;
}
