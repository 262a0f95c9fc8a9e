#pragma once
// The upload wizards' templates: %-placeholders for the writer, the partner, the target and the
// moment, and field markers that align the text after them in a field of given width. Also the
// "TO:" lines of a mail's destination.
#include "platform/base/CString.h"
#include "platform/base/CTime.h"

// Alignment codes of the piece that a marker ends.
enum WizardPieceEnd : int {
    kPieceEndOfTemplate = 0,
    kPieceLineBreak = 1, // "%/"
    kPieceRight = 2,     // "+"
    kPieceLeft = 3,      // "-"
    kPieceCentre = 4,    // "="
};

// The values a template is filled with; the moment is shown in local time.
class CWizardTemplate {
public:
    // The text up to the next field marker or the end; the cursor moves past the marker. The width
    // the marker gives is negative when it counts from the start of the line ("#").
    CString ExpandPiece(const char*& cursor, const char* end, int& alignment, int& width) const;
    // The whole template, every line ended by CR LF and without trailing blanks; empty for a
    // template that gives nothing but blanks.
    CString FillTemplate(const CString& text) const;

    CString m_strArea;
    CString m_strSubArea;
    CString m_strPartnerHandle;
    CString m_strPartnerId;
    CString m_strOwnHandle;
    CString m_strOwnId;
    CString m_strSourceNumber;
    CTime m_Moment;

private:
    // The value of one placeholder letter; FALSE when the letter is none.
    BOOL PlaceholderValue(char code, CString& value) const;
    // %F and %R apply to a forum's rooms only.
    BOOL IsForumRoom() const;
};

// Whether an address of a mail's destination goes on a "TO:" line of its own: Internet and CCM
// addresses, "F" and a digit, and everything that is not a TAVIX ID.
BOOL IsSeparateAddress(const CString& address);
// The "TO:" lines of a destination of addresses separated by ",": the separate ones first, one a
// line, then the TAVIX IDs joined by "," on lines kept below 80 columns.
CString BuildToLines(const CString& destination);
