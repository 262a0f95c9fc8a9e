#pragma once
// At "LIB>": registers one file in the library ("UPL TYPE:x PROT:BPL"): the data name, up to five
// keywords, the description, the confirmation and the file by B Plus. What the host says from the
// summary to the transfer's end is kept in UPLOAD\YYMMDDxx.LUP, which a failed upload deletes.
#include "areas/AreaAutoPilot.h"
#include "core/ShareFile.h"

class CForumUpLoadAP : public CAreaAutoPilot<CForumUpLoadAP> {
    DECLARE_DYNAMIC(CForumUpLoadAP)
public:
    static constexpr int kKeywordCount = 5;

    // type: "TXT", "BIN", "NAP" or "JPEG"; keywords: the quoted comma-separated fields of the
    // reservation. Ends with 0, -1 when the upload failed, -2 on congestion before the first question.
    CForumUpLoadAP(const CString& forum, const CString& library, const CString& dataName,
                   const CString& localFile, const CString& type, const CString& keywords,
                   const CString& descriptionFile);
    AutoPilotResult FirstStep() override;

    // UPLOAD\YYMMDDxx.LUP of the day: the first of the 1296 names not taken; empty when all are.
    static CString FindHistoryPath(CTime today);
    static CString BuildCommand(const CString& type);

protected:
    AutoPilotResult FirstQuestionStep();
    AutoPilotResult NameSentStep();
    AutoPilotResult ConfirmNameStep();
    AutoPilotResult KeywordPromptStep();
    AutoPilotResult KeywordSentStep();
    AutoPilotResult KeywordConfirmStep();
    AutoPilotResult EndKeywordsStep();
    AutoPilotResult AnswersSentStep();
    AutoPilotResult DescriptionStep();
    AutoPilotResult DescribedStep();
    AutoPilotResult SummaryStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult ConfirmedStep();
    AutoPilotResult FileQuestionStep();
    AutoPilotResult FilePromptStep();
    AutoPilotResult AfterFileStep();
    AutoPilotResult LastLineStep();
    AutoPilotResult DoneStep();
    AutoPilotResult FailureEnd(const CString& detail);
    AutoPilotResult FailedStep();
    void WriteHistoryLine();

    CString m_strForum;
    CString m_strLibrary;
    CString m_strDataName;
    CString m_strLocalFile;
    CString m_strType;
    CString m_strKeywords[kKeywordCount];
    CString m_strDescriptionFile;
    CString m_strHistoryPath;
    CTextFile m_HistoryFile;
    int m_nKeyword = 0;
    int m_nLinesAfterFile = 0;
    int m_nLinesToPass = 0;
};
