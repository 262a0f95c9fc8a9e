// Feeds a capture file to the capture line reader (store/CaptureLineReader), line by line to its end,
// and every line to the marker parse. A line ends in "\n" and is no longer than the reader's limit
// and its continuation mark.
#include "store/CaptureLineReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString path = fuzz::WriteDataFile("CAPTURE.NE$", data, size);
    CCaptureLineReader reader;
    if (!reader.Open(path))
        fuzz::Fail("the capture cannot be opened");
    CString line;
    size_t lines = 0;
    while (reader.ReadLine(line)) {
        // Every line takes at least one byte of the file, its line end or the end of the file.
        if (++lines > size + 1)
            fuzz::Fail("the reader gives more lines than the file has bytes");
        const int length = line.GetLength();
        if (length == 0 || line[length - 1] != '\n')
            fuzz::Fail("a line does not end in a line feed");
        if (length > CCaptureLineReader::kMaxLineLength + 3)
            fuzz::Fail("a line is longer than the reader's limit", std::to_string(length));
        CString keyword, fields;
        if (ParseCaptureMarker(line, keyword, fields) && keyword.IsEmpty())
            fuzz::Fail("a marker with an empty keyword was taken");
    }
    reader.Close();
    return 0;
}
